# make run   — install what is missing, build the app and the sample service, start both
# make test  — install what is missing, build everything, run every test
# make test-asan — the same tests built with AddressSanitizer + UndefinedBehaviorSanitizer
# make bench — build and run every benchmark program (bench/README.md reads the figures)

PACKAGES := cmake g++ make ninja-build qt6-base-dev qt6-httpserver-dev qcoro-qt6-dev qt6-translations-l10n \
            fonts-dejavu-core ccache tzdata libqt6sql6-sqlite libical-dev pkg-config dbus ghostscript \
            desktop-file-utils
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
PORT := 28471
JOBS := $(shell nproc 2>/dev/null || echo 2)
SERVICE := build/dev/sample-service/burnaleda-sample-service
APP := build/dev/src/app/burnaleda

.PHONY: all deps configure build build-app build-asan run test test-asan test-desktop package fuzz format-check bench clean

all: build

deps:
	@missing=""; \
	for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update -qq && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	fi

# Trees configured before the build moved to Ninja are configured afresh: CMake refuses to switch
# a tree's generator.
ninja = @grep -qs '^CMAKE_GENERATOR:INTERNAL=Ninja$$' $(1)/CMakeCache.txt || rm -rf $(1)/CMakeCache.txt $(1)/CMakeFiles

configure: deps
	$(call ninja,build/dev)
	cmake --preset dev -DBURNALEDA_SAMPLE_PORT=$(PORT)

build: configure
	cmake --build --preset dev -j$(JOBS)

# Only what run starts: tests, benchmarks and fuzz replays wait for make test.
build-app: configure
	cmake --build --preset dev -j$(JOBS) --target burnaleda burnaleda-sample-service

build-asan: deps
	$(call ninja,build/asan)
	cmake --preset dev-asan
	cmake --build --preset dev-asan -j$(JOBS)

run: build-app
	@$(SERVICE) --hoy $$(date +%F) & svc=$$!; \
	trap 'kill $$svc 2>/dev/null' EXIT INT TERM; \
	for i in $$(seq 1 100); do \
	  (exec 3<>/dev/tcp/127.0.0.1/$(PORT)) 2>/dev/null && break; sleep 0.1; \
	done; \
	$(APP)

test: build
	ctest --preset dev

test-asan: build-asan
	ctest --preset dev-asan

# Installs into a temporary prefix, validates the desktop entry and metainfo, and drives the
# installed app through the accessibility bus under Xvfb.
DESKTOP_PACKAGES := xvfb xauth dbus at-spi2-core python3-pyatspi desktop-file-utils appstream
test-desktop: build
	@$(MAKE) --no-print-directory deps PACKAGES="$(DESKTOP_PACKAGES)"
	tests/desktop/prueba_escritorio.sh build/dev $(SERVICE) $(PORT)

# A .deb of a release build, its library dependencies worked out by dpkg-shlibdeps.
package: deps
	@$(MAKE) --no-print-directory deps PACKAGES="dpkg-dev file"
	$(call ninja,build/package)
	cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
	  -DBURNALEDA_BUILD_TESTS=OFF
	cmake --build build/package -j$(JOBS)
	cd build/package && cpack
	@ls build/package/*.deb

# The libFuzzer targets, built with clang under ASan+UBSan, each run for FUZZ_SECONDS (or until
# FUZZ_RUNS executions, when set); prints executions, their rate, coverage and crashes per target.
# Crash inputs land in build/fuzz/crashes/.
FUZZ_SECONDS := 60
FUZZ_RUNS :=
fuzz:
	@$(MAKE) --no-print-directory deps PACKAGES="cmake make ninja-build clang-14 libfuzzer-14-dev qt6-base-dev qt6-httpserver-dev qcoro-qt6-dev libical-dev"
	$(call ninja,build/fuzz)
	CC=clang-14 CXX=clang++-14 cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DBURNALEDA_LIBFUZZER=ON -DBURNALEDA_SANITIZE=ON
	cmake --build build/fuzz -j$(JOBS) --target fuzz_objetivos
	fuzz/corre.sh build/fuzz $(FUZZ_SECONDS) $(FUZZ_RUNS)

format-check:
	@command -v clang-format >/dev/null || { $(SUDO) apt-get update -qq && $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq clang-format; }
	git ls-files -- '*.cpp' '*.h' | xargs clang-format --dry-run -Werror

# Every benchmark program, and nothing else: they all land in build/dev/bench/bin as bench_*.
bench: deps
	$(call ninja,build/dev)
	cmake --preset dev -DBURNALEDA_SAMPLE_PORT=$(PORT) -DBURNALEDA_BENCH_APP=ON
	cmake --build --preset dev -j$(JOBS)
	@fallos=0; \
	for b in build/dev/bench/bin/bench_*; do \
	  [ -f "$$b" ] && [ -x "$$b" ] || continue; \
	  QT_QPA_PLATFORM=offscreen "$$b" || { echo "$$b failed"; fallos=1; }; \
	done; \
	exit $$fallos

clean:
	rm -rf build
