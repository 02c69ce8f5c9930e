# Front door. `make run` and `make test` set up everything they need on a fresh Debian machine.
JOBS ?= $(shell nproc)
PRESET ?= release
BUILD := build/$(PRESET)
# Extra ctest arguments, e.g. CTEST_ARGS="-R Routine".
CTEST_ARGS ?=
# Seconds each libFuzzer target runs in `make fuzz`; 0 only replays the corpora.
FUZZ_SECONDS ?= 60

.PHONY: deps configure build run test bench asan clang clang-asan fuzz clean format icons

deps:
	@scripts/install-deps

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/app/orchard $(ARGS)

test: build
	@ctest --preset $(PRESET) -j $(JOBS) $(CTEST_ARGS)

bench: build
	@scripts/run-benchmarks $(BUILD)

asan:
	@$(MAKE) --no-print-directory test PRESET=asan

clang:
	@$(MAKE) --no-print-directory test PRESET=clang

clang-asan:
	@$(MAKE) --no-print-directory test PRESET=clang-asan

# libFuzzer targets built with clang, every module instrumented for coverage.
fuzz:
	@$(MAKE) --no-print-directory build PRESET=clang-fuzz
	@scripts/run-fuzzers build/clang-fuzz $(FUZZ_SECONDS)

# Redraws the goods' icons (assets/sprites) from their models in the game scene.
icons: configure
	@cmake --build $(BUILD) -j $(JOBS) --target make_icons
	$(BUILD)/tools/icons/make_icons --scene assets/scenes/game.json --out assets/sprites

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
