# The two front-door commands: `make run` and `make test` install what is
# missing, configure, build and then run the game or every test.
PRESET ?= debug
JOBS ?= $(shell nproc)
RUN_ARGS ?=

.PHONY: run test deps configure build asan bench fuzz format clean

run: build
	./build/$(PRESET)/src/rotwalker $(RUN_ARGS)

# The render tests need a display; without one they run on a virtual X server.
test: build
	$(if $(DISPLAY),,xvfb-run -a) ctest --preset $(PRESET) -j $(JOBS)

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
	for b in build/release/bench/bench_*; do $$b; done

# Each fuzz program (fuzz/) for FUZZ_SECONDS, seeded from the shipped content; findings
# land in build/fuzz/findings.
FUZZ_SECONDS ?= 60
fuzz:
	scripts/install-deps fuzz
	FUZZ_SECONDS=$(FUZZ_SECONDS) JOBS=$(JOBS) fuzz/run

format:
	clang-format -i $$(git ls-files '*.h' '*.cpp')

clean:
	rm -rf build
