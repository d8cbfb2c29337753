#!/bin/sh
# Read first: formats every C++ file of the tree with the repository's
# .clang-format (Debian 12's clang-format 14). With --check it changes nothing:
# it lists the files that differ and fails, which is how `make test` keeps the
# tree formatted. Run it with no argument after editing, or after a merge.
#   tools/format.sh [--check]
set -eu
cd "$(dirname "$0")/.."
tool=${CLANG_FORMAT:-clang-format}
check=0
case "${1:-}" in
  --check) check=1 ;;
  "") ;;
  *) echo "usage: tools/format.sh [--check]" >&2; exit 2 ;;
esac
command -v "$tool" >/dev/null 2>&1 || { echo "format: $tool is not installed (tools/deps/packages.txt)" >&2; exit 2; }

# Our C++: every folder that holds the game, its engine, hosts, tools and tests.
files=$(find Classes engine platform jni tools tests bench fuzz \
          \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' \) -type f 2>/dev/null | LC_ALL=C sort)

if [ "$check" -eq 0 ]; then
  # shellcheck disable=SC2086
  printf '%s\n' $files | xargs "$tool" -i --style=file
  exit 0
fi

bad=0
for f in $files; do
  if ! "$tool" --style=file "$f" | cmp -s - "$f"; then
    echo "format: $f differs from .clang-format (tools/format.sh fixes it)"
    bad=$((bad + 1))
  fi
done
if [ "$bad" -gt 0 ]; then
  echo "format: $bad file(s) to format" >&2
  exit 1
fi
