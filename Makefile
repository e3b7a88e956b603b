# The two front-door commands: `make run` and `make test` install what is
# missing, configure, build and then run the game or every test.
PRESET ?= debug
# The game is played from an optimised build: the debug one plays several times slower.
RUN_PRESET ?= release
JOBS ?= $(shell nproc)
RUN_ARGS ?=
# Programs that draw need a display; without one they run on a virtual X server.
ON_A_DISPLAY = $(if $(DISPLAY),,xvfb-run -a)

.PHONY: run test check-content deps configure build asan bench fuzz format format-check clean \
	web web-serve web-test

run:
	$(MAKE) build PRESET=$(RUN_PRESET)
	./build/$(RUN_PRESET)/src/rotwalker $(RUN_ARGS)

test: build
	$(ON_A_DISPLAY) ctest --preset $(PRESET) -j $(JOBS)
	@if [ -e build/web/index.html ] && [ "$(PRESET)" = debug ]; then $(MAKE) --no-print-directory web-test; fi

# Every scene and template read and checked without playing: one line per problem, exit 1
# when there is any.
check-content: build
	./build/$(PRESET)/src/rotwalker --check-content

deps:
	scripts/install-deps

configure: deps
	cmake --preset $(PRESET)

build: configure
	cmake --build --preset $(PRESET) -j $(JOBS)

asan:
	$(MAKE) test PRESET=asan

bench:
	$(MAKE) build PRESET=release
	for b in build/release/bench/bench_*; do $(ON_A_DISPLAY) $$b || exit 1; done

# Each fuzz program (fuzz/) for FUZZ_SECONDS, seeded from the shipped content; findings
# land in build/fuzz/findings.
FUZZ_SECONDS ?= 60
fuzz:
	scripts/install-deps fuzz
	FUZZ_SECONDS=$(FUZZ_SECONDS) JOBS=$(JOBS) fuzz/run

format: deps
	clang-format -i $$(git ls-files '*.h' '*.cpp')

# Fails, naming each file and line, when the tree is not as `make format` leaves it.
format-check: deps
	clang-format --dry-run --Werror $$(git ls-files '*.h' '*.cpp')

# The browser build: build/web holds the page, its script, the WebAssembly module and the
# packed content. Debian's emscripten compiles it; SDL2, Bullet and SQLite are built once
# from Debian's sources into build/web-deps. Four jobs: the machine is shared.
WEB_JOBS ?= 4
web:
	scripts/install-deps web
	JOBS=$(WEB_JOBS) web/build-deps build/web-deps
	cmake --preset web
	cmake --build --preset web -j $(WEB_JOBS)

# Serves the page on the loopback address only: http://127.0.0.1:$(WEB_PORT)/
WEB_PORT ?= 8080
web-serve: web
	/usr/bin/python3 -m http.server --bind 127.0.0.1 --directory build/web $(WEB_PORT)

# The page played in headless Chromium through touches (tests/web); `make test` runs it
# when the browser build is there.
web-test:
	scripts/install-deps web
	/usr/bin/python3 tests/web/browser_play.py build/web build/web-test

clean:
	rm -rf build
