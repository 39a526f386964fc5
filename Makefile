# Front door. `make run` and `make test` install what is missing, build and run.
.PHONY: deps build run test test-asan bench format format-check install package test-package clean

PRESET ?= release
BUILD := build/$(PRESET)
HOPBALL := $(BUILD)/hopball
ARGS ?=
# Where `make install` puts the game: the user's own tree, or /usr/local for root.
PREFIX ?= $(if $(filter 0,$(shell id -u)),/usr/local,$(HOME)/.local)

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

install: build
	@cmake --install $(BUILD) --prefix "$(PREFIX)"

# A Debian package of the release build (build/release/hopball_<version>_<arch>.deb).
package: build
	@cd $(BUILD) && cpack -G DEB

# Installs the package, runs it with the build tree and assets/ moved away, then removes it.
test-package: package
	@bash packaging/test-package.sh $(BUILD)

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; ./$$b; done

format:
	@clang-format -i $$(git ls-files '*.cpp' '*.h')

# Fails, naming the files, when a tracked source is not formatted as .clang-format says.
format-check: deps
	@clang-format --dry-run -Werror $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build
