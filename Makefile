# The two front-door commands: `make run` and `make test` install what is
# missing, configure, build and then run the game or every test.
PRESET ?= debug
# The game is played from an optimised build: the debug one plays several times slower.
RUN_PRESET ?= release
JOBS ?= $(shell nproc)
RUN_ARGS ?=
# Programs that draw need a display; without one they run on a virtual X server.
ON_A_DISPLAY = $(if $(DISPLAY),,xvfb-run -a)

.PHONY: run test check-content deps configure build asan bench fuzz format format-check clean

run:
	$(MAKE) build PRESET=$(RUN_PRESET)
	./build/$(RUN_PRESET)/src/rotwalker $(RUN_ARGS)

test: build
	$(ON_A_DISPLAY) ctest --preset $(PRESET) -j $(JOBS)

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

clean:
	rm -rf build
