# Front door. `make run` and `make test` install what is missing, build and run.
.PHONY: deps build run test test-asan bench format format-check clean

PRESET ?= release
BUILD := build/$(PRESET)
HOPBALL := $(BUILD)/hopball
ARGS ?=

deps:
	@bash scripts/deps.sh

$(BUILD)/build.ninja: deps
	@cmake --preset $(PRESET) >/dev/null

build: deps
	@cmake --preset $(PRESET) >/dev/null
	@cmake --build --preset $(PRESET)

run: build
	./$(HOPBALL) $(ARGS)

test: build
	@ctest --preset $(PRESET) --output-on-failure

test-asan:
	@$(MAKE) --no-print-directory test PRESET=asan-ubsan

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; ./$$b; done

format:
	@clang-format -i $$(git ls-files '*.cpp' '*.h')

# Fails, naming the files, when a tracked source is not formatted as .clang-format says.
format-check: deps
	@clang-format --dry-run -Werror $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build
