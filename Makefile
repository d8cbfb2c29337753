# Frostfruit: the two commands a newcomer needs are `make run` and `make test`.
# Every target first installs the Debian packages the build needs.
JOBS      ?= $(shell nproc)
TEST_DIR  := build/test
REL_DIR   := build/release
FUZZ_DIR  := build/fuzz
WEB_DIR   := build/web
PORT      ?= 8000
GEN       := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")
FUZZ_SECONDS ?= 60
RUN_ARGS  ?=
PREFIX    ?= /usr/local

.PHONY: all deps release run run-java test bench soak fuzz install package web serve clean

all: release

deps:
	@./tools/deps/install.sh

release: deps
	@test -f $(REL_DIR)/CMakeCache.txt || cmake -S . -B $(REL_DIR) $(GEN) -DCMAKE_BUILD_TYPE=Release -DFF_TESTS=OFF -DFF_BENCH=ON
	cmake --build $(REL_DIR) -j $(JOBS)

run: release
	$(REL_DIR)/platform/desktop/frostfruit $(RUN_ARGS)

# The game in the desktop Java host (JOGL): the shipped JNI library in a GL window.
JAVA_DATA ?= $(HOME)/.local/share/frostfruit-java
run-java: deps
	@test -f $(REL_DIR)/CMakeCache.txt || cmake -S . -B $(REL_DIR) $(GEN) -DCMAKE_BUILD_TYPE=Release -DFF_TESTS=OFF -DFF_BENCH=ON
	cmake -S . -B $(REL_DIR) -DFF_JNI=ON >/dev/null
	cmake --build $(REL_DIR) -j $(JOBS) --target frostfruit_java_desktop ffassets
	. $(REL_DIR)/jni/run-java.env && java -Djava.library.path=$$LIBPATH -cp $$CP \
	  com.frostfruit.desktop.FrostDesktop $(REL_DIR) $(JAVA_DATA)

test: deps web
	@test -f $(TEST_DIR)/CMakeCache.txt || cmake -S . -B $(TEST_DIR) $(GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFF_SANITIZE=ON
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure -j $(JOBS) --no-tests=error --timeout 900

# The game for a browser in $(WEB_DIR)/site: index.html, frostfruit.{js,wasm,data}.
# Its C libraries are built once from Debian's sources into $(WEB_DIR)/libs;
# the pictures and sounds are the release build's (the art generator runs natively).
web: deps
	@test -f $(REL_DIR)/CMakeCache.txt || cmake -S . -B $(REL_DIR) $(GEN) -DCMAKE_BUILD_TYPE=Release -DFF_TESTS=OFF -DFF_BENCH=ON
	cmake --build $(REL_DIR) -j $(JOBS) --target ffassets
	JOBS=$(JOBS) ./platform/web/build-libs.sh $(WEB_DIR)/libs
	@test -f $(WEB_DIR)/game/CMakeCache.txt || NODE_PATH=/usr/share/nodejs emcmake cmake -S platform/web -B $(WEB_DIR)/game $(GEN) \
	  -DCMAKE_BUILD_TYPE=Release -DFF_WEB_LIBS=$(CURDIR)/$(WEB_DIR)/libs/prefix \
	  -DFF_WEB_ASSETS=$(CURDIR)/$(REL_DIR)/assets -DFF_WEB_SITE=$(CURDIR)/$(WEB_DIR)/site
	NODE_PATH=/usr/share/nodejs cmake --build $(WEB_DIR)/game -j $(JOBS)

# Serves the web build on this machine only (PORT=8000 unless told).
serve: web
	node platform/web/serve.mjs $(WEB_DIR)/site $(PORT)

# games/frostfruit, games/frostfruit-autoplay and share/games/frostfruit/{assets,content}
# under PREFIX, with the menu entry, icons, metainfo and manual pages.
install: release
	cmake --install $(REL_DIR) --prefix $(PREFIX)

# The Debian packages frostfruit and frostfruit-tools, in build/release/packages/.
package: release
	./packaging/build-debs.sh $(REL_DIR) $(REL_DIR)/packages

bench: release
	@for b in $(REL_DIR)/bench_*; do echo "== $$b"; $$b --benchmark_min_time=0.2 || exit 1; done

soak: deps
	@test -f $(TEST_DIR)/CMakeCache.txt || cmake -S . -B $(TEST_DIR) $(GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFF_SANITIZE=ON
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && FF_SOAK=long ctest --output-on-failure -R 'Soak' --timeout 7200

fuzz: deps
	@test -f $(FUZZ_DIR)/CMakeCache.txt || CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) $(GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFF_SANITIZE=ON -DFF_FUZZ=ON -DFF_TESTS=OFF
	cmake --build $(FUZZ_DIR) -j $(JOBS)
	./fuzz/run.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

clean:
	rm -rf build
