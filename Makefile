# Castaway: the two set-up commands (`make run`, `make test`) and a few helpers.
# Every target installs what is missing first, so a fresh Debian 12 machine
# needs nothing else.

PACKAGES := cmake g++ make pkg-config \
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev \
  libopenal-dev libsndfile1-dev libvorbis-dev \
  nlohmann-json3-dev libsodium-dev \
  libgtest-dev libgmock-dev libbenchmark-dev \
  fontconfig fonts-wqy-microhei \
  clang-format clang libclang-rt-dev \
  help2man appstream desktop-file-utils

# What `make package` needs besides: dpkg-shlibdeps (dpkg-dev), which reads
# the programs' libraries with file.
PACKAGE_PACKAGES := dpkg-dev file

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PRESET ?= default
BIN := build/$(PRESET)/src/app

# The fuzz targets (tests/fuzz), one per reader of outside bytes. `make test`
# runs each over its corpus (CTest) and, in the default preset, a few seconds
# of libFuzzer on each. A target whose reader has a known fault still to mend
# (its inputs in tests/fuzz/findings/<target>/) is left out of that short
# run by naming it in FUZZ_PENDING.
FUZZ_TARGETS := save_entry save_file csv terms settings layout animation script
FUZZ_PENDING :=
FUZZ_QUICK_TARGETS := $(filter-out $(FUZZ_PENDING),$(FUZZ_TARGETS))
FUZZ_SECONDS ?= 3
FUZZ_LONG_SECONDS ?= 600
FUZZ_PARALLEL ?= 4

.PHONY: deps package-deps configure build run test test-asan install package fuzz fuzz-quick fuzz-long monkey bench bounds bounds-run screenshots sfx format format-check tidy clean web web-scripts web-serve web-pwa web-test web-test-deps web-figures

# Installs exactly the Debian packages of the list that are missing (sudo
# when not root).
define install-missing
	@missing=""; \
	for p in $(1); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  if [ "$$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi; \
	  $$sudo apt-get update -q && DEBIAN_FRONTEND=noninteractive $$sudo apt-get install -y -q $$missing; \
	fi
endef

deps:
	$(call install-missing,$(PACKAGES))

package-deps: deps
	$(call install-missing,$(PACKAGE_PACKAGES))

configure: deps
	cmake --preset $(PRESET)

build: configure
	cmake --build --preset $(PRESET) -j $(JOBS)

# Builds and starts the game. Extra flags go in ARGS, e.g. make run ARGS=--headless
run: build
	$(BIN)/castaway $(ARGS)

# Builds and runs every test, then prints CTest's summary. Tests never open a
# window on the developer's display or play sound: SDL's dummy drivers, as on CI.
test: build
	SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ctest --preset $(PRESET) -j $(JOBS)
	@if [ "$(PRESET)" != default ]; then :; \
	elif command -v clang++ >/dev/null; then $(MAKE) --no-print-directory fuzz-quick; \
	else echo "clang++ not found: the short libFuzzer run is skipped"; fi

# Installs an optimised build (preset "release", no tests) under PREFIX:
# the two programs, the assets, the menu entry, the icon, the metainfo and
# the man pages, e.g. make install PREFIX=~/.local, or for a staging
# tree make install DESTDIR=/tmp/stage PREFIX=/usr.
PREFIX ?= /usr/local
install: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	DESTDIR="$(DESTDIR)" cmake --install build/release --prefix "$(PREFIX)"

# Builds the .deb of the same build: build/release/castaway_<version>_<arch>.deb.
package: package-deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	cpack --preset release
	@ls build/release/*.deb

# The same tests under AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan:
	$(MAKE) test PRESET=asan

# Builds the libFuzzer targets with clang, ASan and UBSan (preset "fuzz").
fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)

# A few seconds of each target, with a fixed seed (part of `make test`).
fuzz-quick: fuzz
	FUZZ_SEED=1 tests/fuzz/run_fuzzers.sh $(FUZZ_SECONDS) 1 $(FUZZ_QUICK_TARGETS)

# The long run: every target for FUZZ_LONG_SECONDS, FUZZ_PARALLEL at a time.
fuzz-long: fuzz
	tests/fuzz/run_fuzzers.sh $(FUZZ_LONG_SECONDS) $(FUZZ_PARALLEL) $(FUZZ_TARGETS)

# The long monkey run (`make test` has a short one): SEEDS seeds from FIRST,
# STEPS random inputs each, MONKEY_JOBS at a time, each on a fresh data
# directory under build/$(PRESET)/monkey. PRESET=asan runs it on the
# sanitizers' build, e.g. make monkey PRESET=asan SEEDS=100 STEPS=20000
SEEDS ?= 24
STEPS ?= 20000
FIRST ?= 0
MONKEY_JOBS ?= 4
monkey: build
	SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy CASTAWAY_ASSETS_DIR=$(CURDIR)/assets \
	  tools/monkey/long_run.sh $(BIN)/castaway build/$(PRESET)/monkey \
	  $(FIRST) $(SEEDS) $(STEPS) $(MONKEY_JOBS)

# The benchmarks: first the in-process ones, then the running game against
# the two bare SDL programs (bench/bounds), as processes on a virtual X
# server (xvfb), ROUNDS interleaved rounds, printing medians and ratios.
# BOUNDS_GAME measures another build of the game the same way (add
# BOUNDS_ARGS=--dump-marks for one without the script's mark command).
BENCH_PACKAGES := xvfb xauth
ROUNDS ?= 3
BOUNDS_GAME ?= $(BIN)/castaway
BOUNDS_ARGS ?=
bench: build
	$(call install-missing,$(BENCH_PACKAGES))
	build/$(PRESET)/bench/castaway_bench
	@$(MAKE) --no-print-directory bounds-run

bounds: build
	$(call install-missing,$(BENCH_PACKAGES))
	@$(MAKE) --no-print-directory bounds-run

bounds-run:
	xvfb-run -a -s "-screen 0 1080x1920x24" build/$(PRESET)/bench/castaway_bounds \
	  --game $(BOUNDS_GAME) --still build/$(PRESET)/bench/castaway_bare_still \
	  --moving build/$(PRESET)/bench/castaway_bare_moving --assets $(CURDIR)/assets \
	  --scripts $(CURDIR)/bench/bounds/scripts --rounds $(ROUNDS) $(BOUNDS_ARGS)

# Renders the pictures of docs/screens/: every script in
# tests/scripts/screenshots/ runs offscreen on a new data directory, with the
# flags of its "# args:" line, and saves its shots; a driver there (*.sh)
# prepares the saves a screen needs and plays its own scripts.
screenshots: build
	@for s in tests/scripts/screenshots/*.txt; do \
	  args=$$(sed -n 's/^# args: //p' $$s); dir=$$(mktemp -d); \
	  echo "$$s $$args"; \
	  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy $(BIN)/castaway --offscreen --log-level error \
	    --data-dir $$dir $$args --script $$s || exit 1; \
	  rm -rf $$dir; \
	done
	@for s in tests/scripts/screenshots/*.sh; do \
	  echo "$$s"; SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy sh $$s $(BIN)/castaway || exit 1; \
	done

# The game as a web page in build/web (tools/web/build.sh): the libraries
# are built once from Debian's sources into a cache outside the clone
# (CASTAWAY_WEB_CACHE, else ~/.cache/castaway-web), then the game with
# emscripten. `web-scripts` adds build/web-scripts, the same page with the
# test scripts packed (?script=NAME). `web-serve` serves a build on
# localhost (WEB_DIR, WEB_PORT).
WEB_DIR ?= build/web
WEB_PORT ?= 8080
web:
	JOBS=$(JOBS) tools/web/build.sh
	@$(MAKE) --no-print-directory web-pwa

web-scripts:
	JOBS=$(JOBS) tools/web/build.sh --scripts
	@$(MAKE) --no-print-directory web-pwa
	@$(MAKE) --no-print-directory web-pwa WEB_OUT=build/web-scripts

web-serve:
	@[ -f $(WEB_DIR)/index.html ] || $(MAKE) --no-print-directory web
	python3 tools/web/serve.py --dir $(WEB_DIR) --port $(WEB_PORT)

# Renders the game's own sound effects and music into assets/sfx. The clips
# are committed; the generator is deterministic, so a rerun changes nothing
# unless its code did.
sfx: configure
	cmake --build --preset $(PRESET) -j $(JOBS) --target castaway-sfxgen
	build/$(PRESET)/tools/sfxgen/castaway-sfxgen --out assets/sfx

# One formatting for every C++ file, from .clang-format (clang-format 14, as
# Debian 12 ships it): `format` rewrites the files, `format-check` only
# lists the differences and fails on any, as CI does.
CLANG_FORMAT ?= clang-format

format: deps
	git ls-files '*.cpp' '*.h' | xargs $(CLANG_FORMAT) -i

format-check: deps
	git ls-files '*.cpp' '*.h' | xargs $(CLANG_FORMAT) --dry-run -Werror

tidy: configure
	git ls-files 'src/*.cpp' | xargs clang-tidy -p build/$(PRESET) --quiet

# The installable app for the web build: icons rendered from assets/icon by
# the native castaway-icongen, the manifest, and a service worker that keeps
# every file of build/web for offline starts. `make web` runs it last, since
# it hashes every file of the build.
WEB_OUT ?= build/web
ICONGEN := build/$(PRESET)/tools/icongen/castaway-icongen

web-pwa: configure
	cmake --build --preset $(PRESET) -j $(JOBS) --target castaway-icongen
	node tools/web/pwa/make_pwa.mjs --out $(WEB_OUT) --icongen $(ICONGEN)

# Plays the web build in the system Chromium, headless, at phone sizes
# (tools/webtest); `web-scripts` builds both pages it plays. WEB_CASES names some of its cases, e.g.
# make web-test WEB_CASES=offline-copy; CHROMIUM=PATH picks the browser.
WEB_CASES ?=
WEB_SEED ?= 1
web-test-deps: deps
	@command -v chromium >/dev/null || [ -n "$(CHROMIUM)" ] || { \
	  if [ "$$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi; \
	  $$sudo apt-get update -q && DEBIAN_FRONTEND=noninteractive $$sudo apt-get install -y -q chromium; }

web-test: web-test-deps web-scripts
	node --experimental-websocket tools/webtest/run.mjs --build $(WEB_OUT) --scripts-build build/web-scripts --screens docs/screens \
	  --icongen $(ICONGEN) --seed $(WEB_SEED) $(WEB_CASES)

# The web build's figures measured in the same Chromium: sizes, download,
# first frame, idle CPU, memory.
web-figures: web-test-deps web
	node --experimental-websocket tools/webtest/run.mjs --build $(WEB_OUT) figures

clean:
	rm -rf build
