# Front door. `make run` and `make test` set up everything they need on a fresh Debian machine.
JOBS ?= $(shell nproc)
PRESET ?= release
BUILD := build/$(PRESET)

.PHONY: deps configure build run test bench asan clean format icons

deps:
	@scripts/install-deps

configure: deps
	@cmake --preset $(PRESET) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/app/orchard $(ARGS)

test: build
	@ctest --preset $(PRESET) -j $(JOBS)

bench: build
	@scripts/run-benchmarks $(BUILD)

asan:
	@$(MAKE) --no-print-directory test PRESET=asan

# Redraws the goods' icons (assets/sprites) from their models in the game scene.
icons: configure
	@cmake --build $(BUILD) -j $(JOBS) --target make_icons
	$(BUILD)/tools/icons/make_icons --scene assets/scenes/game.json --out assets/sprites

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
