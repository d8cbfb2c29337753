#!/usr/bin/env bash
# Runs every libFuzzer target of a fuzz build for FUZZ_SECONDS each, one after
# the other, from a corpus folder per target seeded with fuzz/seeds/<name> and
# with the shipped content the loader reads in the game (tables, tutorial
# script, generated atlases, fonts and pictures, real settings stores).
# Usage: fuzz/run.sh BUILD_DIR [SECONDS] [TARGET...]
set -euo pipefail
build=${1:?usage: fuzz/run.sh BUILD_DIR [SECONDS] [TARGET...]}
seconds=${2:-60}
shift $(( $# >= 2 ? 2 : 1 ))
src=$(cd "$(dirname "$0")/.." && pwd)
assets="$build/assets"

seed_files() { # target name -> shipped files to seed it with
  case "$1" in
    csv)      ls "$src"/content/CSV/*.csv ;;
    tutorial) ls "$src"/content/Tutorial.xml ;;
    plist)    find "$assets" -name '*.plist' 2>/dev/null ;;
    fnt)      find "$assets" -name '*.fnt' 2>/dev/null ;;
    animation) find "$assets" -name '*.ExportJson' 2>/dev/null ;;
    replay)   ls "$src"/tests/scenarios/replays/*.json 2>/dev/null ;;
    picture)  find "$assets" \( -name '*.png' -o -name '*.jpg' \) -size -24k 2>/dev/null | sort | head -n 60 ;;
    *)        true ;;
  esac
}

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in "$build"/fuzz_*; do targets+=("$(basename "$f" | sed 's/^fuzz_//')"); done
fi
for name in "${targets[@]}"; do
  bin="$build/fuzz_$name"
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  [ -d "$src/fuzz/seeds/$name" ] && cp -n "$src/fuzz/seeds/$name"/* "$corpus"/ 2>/dev/null || true
  { seed_files "$name" || true; } | while read -r f; do
    cp -n "$f" "$corpus/shipped-$(basename "$(dirname "$f")")-$(basename "$f")" || true
  done
  # A target may write its own seeds (the settings store makes real store files).
  FF_FUZZ_SEED_DIR="$corpus" "$bin" -runs=0 >/dev/null 2>&1 || true
  echo "== fuzz_$name: ${seconds}s from $(ls "$corpus" | wc -l) inputs"
  "$bin" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$build/crash-$name-" "$corpus"
done
