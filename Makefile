# make run   — install what is missing, build, start the sample service and open the app
# make test  — install what is missing, build, run every test
# make test-asan — the same tests built with AddressSanitizer + UndefinedBehaviorSanitizer
# make bench — build and run every benchmark program (bench/README.md reads the figures)

PACKAGES := cmake g++ make qt6-base-dev qt6-httpserver-dev qcoro-qt6-dev fonts-dejavu-core ccache
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
PORT := 28471
JOBS := $(shell nproc 2>/dev/null || echo 2)
SERVICE := build/dev/sample-service/burnaleda-sample-service
APP := build/dev/src/app/burnaleda

.PHONY: all deps build build-asan run test test-asan format-check bench clean

all: build

deps:
	@missing=""; \
	for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi

build: deps
	cmake --preset dev -DBURNALEDA_SAMPLE_PORT=$(PORT)
	cmake --build --preset dev -j$(JOBS)

build-asan: deps
	cmake --preset dev-asan
	cmake --build --preset dev-asan -j$(JOBS)

run: build
	@$(SERVICE) & svc=$$!; \
	trap 'kill $$svc 2>/dev/null' EXIT INT TERM; \
	for i in $$(seq 1 100); do \
	  (exec 3<>/dev/tcp/127.0.0.1/$(PORT)) 2>/dev/null && break; sleep 0.1; \
	done; \
	$(APP)

test: build
	ctest --preset dev

test-asan: build-asan
	ctest --preset dev-asan

format-check:
	@command -v clang-format >/dev/null || { $(SUDO) apt-get update -qq && $(SUDO) apt-get install -y -qq clang-format; }
	git ls-files -- '*.cpp' '*.h' | xargs clang-format --dry-run -Werror

# Every benchmark program, and nothing else: they all land in build/dev/bench/bin as bench_*.
bench: deps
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
