# Front door. `make run` and `make test` install what is missing, build and run.
.PHONY: deps build run test test-asan bench format format-check check-layers screenshots install \
        package test-package test-server-package install-server web serve-web test-web fuzz fuzz-ci clean run-server load-test \
        install-sdk test-sdk docs bench-report

PRESET ?= release
WEB_PORT ?= 8080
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

# The fuzz targets of fuzz/ (clang, libFuzzer, ASan, UBSan), each run for FUZZ_SECONDS.
FUZZ_SECONDS ?= 60
fuzz:
	@bash scripts/deps.sh fuzz
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz
	@FUZZ_SECONDS=$(FUZZ_SECONDS) bash scripts/fuzz.sh

fuzz-ci:
	@$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=10

# The game, the board server and the SDK (headers, libraries, CMake and pkg-config files for games
# of your own).
install: build
	@cmake --install $(BUILD) --prefix "$(PREFIX)"

# The SDK alone: only the two libraries are built for it.
install-sdk: $(BUILD)/build.ninja
	@cmake --build $(BUILD) --target hop_platform hop_toolkit
	@cmake --install $(BUILD) --prefix "$(PREFIX)" --component sdk

# The SDK installed into a temporary prefix, templates/hello built on it out of the tree and run
# headless with a screenshot check.
test-sdk: $(BUILD)/build.ninja
	+@bash scripts/test-sdk.sh

# The API reference of the installed headers (Doxygen) in build/docs/html; fails on a warning.
docs:
	@bash scripts/docs.sh

# The board server alone: its binary, the systemd unit and the service's config file.
install-server: $(BUILD)/build.ninja
	@cmake --build $(BUILD) --target hopball-server
	@cmake --install $(BUILD) --prefix "$(PREFIX)" --component server

# The Debian packages of the release build: build/release/hopball_<version>_<arch>.deb (the game)
# and hopball-server_<version>_<arch>.deb (the board server, which depends on the game's).
package: build
	@cd $(BUILD) && cpack -G DEB

# Installs the package, runs it with the build tree and assets/ moved away, then removes it.
test-package: package
	@bash packaging/test-package.sh $(BUILD)

# Installs the server's package with the game's, starts its unit (or the unit's command line as an
# unprivileged user where systemd is not running), ranks a bot's run on it, then removes both.
test-server-package: package
	@bash packaging/test-server-package.sh $(BUILD)

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; ./$$b; done

# The benchmarks beside their peers and floors on one core (BENCH_CORE, else the one core the
# caller is pinned to, else core 0), the ratio table written into docs/performance.md. Takes a few
# minutes (not part of CI); BENCH_ARGS=--quick is a smoke check that only prints. The first run
# fetches Box2D's Debian source (deb-src) for the timer-free floor.
BENCH_ARGS ?=
bench-report: build
	@python3 scripts/bench-report.py --preset $(PRESET) $(BENCH_ARGS)

# The pictures of docs/, each from the real command (headless, seeded, a fresh data directory);
# the screens reached by tapping replay the inputs in docs/replays/.
SHOT = ./$(HOPBALL) --headless --quiet --data-dir "$$(mktemp -d)"
screenshots: build
	@$(SHOT) --frames 5 --seed 3 --screenshot docs/menu.png >/dev/null
	@$(SHOT) --frames 5 --seed 3 --scene gamePlay --screenshot docs/game-start.png >/dev/null
	@$(SHOT) --bot --frames 700 --seed 3 --screenshot docs/game-midrun.png >/dev/null
	@$(SHOT) --platform android --frames 5 --seed 3 --screenshot docs/phone-menu.png >/dev/null
	@$(SHOT) --platform android --bot --frames 700 --seed 3 --screenshot docs/phone-midrun.png >/dev/null
	@$(SHOT) --bot --frames 2880 --seed 3 --screenshot docs/world-banner.png >/dev/null
	@$(SHOT) --replay docs/replays/pause.txt --seed 3 --screenshot docs/pause.png >/dev/null
	@$(SHOT) --replay docs/replays/game-over.txt --seed 3 --screenshot docs/game-over.png >/dev/null
	@$(SHOT) --replay docs/replays/game-over.txt --seed 3 --leaderboard http://127.0.0.1:9 \
	    --board-test --screenshot docs/name-card.png >/dev/null
	@$(SHOT) --replay docs/replays/reset.txt --seed 3 --screenshot docs/reset-popup.png >/dev/null
	@$(SHOT) --platform android --replay docs/replays/scores.txt --seed 3 \
	    --screenshot docs/phone-scores.png >/dev/null
	@$(SHOT) --window-size 1920x1080 --frames 5 --seed 3 --screenshot docs/wide-menu.png >/dev/null
	@$(SHOT) --window-size 1920x1080 --bot --frames 700 --seed 3 \
	    --screenshot docs/wide-midrun.png >/dev/null
	@$(SHOT) --window-size 2520x1080 --bot --frames 700 --seed 3 \
	    --screenshot docs/ultrawide-midrun.png >/dev/null
	@$(SHOT) --window-size 540x1260 --bot --frames 700 --seed 3 \
	    --screenshot docs/tall-midrun.png >/dev/null
	@$(SHOT) --bot --replay docs/replays/resize.txt --seed 3 \
	    --screenshot docs/resized-midrun.png >/dev/null
	@bash scripts/board_pictures.sh ./$(HOPBALL) ./$(BUILD)/hopball-server docs
	@mkdir -p docs/examples
	@$(SHOT) --frames 60 --scene demo --screenshot docs/examples/demo.png >/dev/null
	@$(SHOT) --frames 60 --scene sprite-demo --screenshot docs/examples/sprite-demo.png >/dev/null
	@$(SHOT) --overlay --replay examples/replays/touch-example.txt --scene touch-example \
	    --screenshot docs/examples/touch.png >/dev/null
	@$(SHOT) --frames 50 --scene keyframes-example --screenshot docs/examples/keyframes.png >/dev/null
	@$(SHOT) --frames 50 --scene sprites-example --screenshot docs/examples/sprites.png >/dev/null
	@$(SHOT) --frames 90 --scene effects-example --screenshot docs/examples/effects.png >/dev/null
	@echo "docs/examples/: demo.png sprite-demo.png touch.png keyframes.png sprites.png effects.png"
	@echo "docs/: menu.png game-start.png game-midrun.png phone-menu.png phone-midrun.png" \
	    "world-banner.png pause.png game-over.png reset-popup.png phone-scores.png" \
	    "wide-menu.png wide-midrun.png ultrawide-midrun.png tall-midrun.png resized-midrun.png scores.png" \
	    "scores-online.png"

format:
	@clang-format -i $$(git ls-files '*.cpp' '*.h')

# Fails, naming the files, when a tracked source is not formatted as .clang-format says.
format-check: deps
	@clang-format --dry-run -Werror $$(git ls-files '*.cpp' '*.h')

# No include runs from a lower folder to a higher one (order in docs/architecture.md).
check-layers:
	@bash scripts/check-layers.sh

# A board server on 127.0.0.1 with its SQLite file in a fresh temporary data directory; pages
# served by serve-web may call it.
SERVER_PORT ?= 8081
run-server: build
	@d="$$(mktemp -d)"; echo "hopball-server: data in $$d"; \
	  ./$(BUILD)/hopball-server --host 127.0.0.1 --port $(SERVER_PORT) --data-dir "$$d" \
	    --allow-origin http://127.0.0.1:$(WEB_PORT) $(if $(filter 0,$(shell id -u)),--user nobody) $(ARGS)

# The board under load (SQLite, then PostgreSQL when installed): 16 clients on the loopback
# through a server killed half way, then checks per core-second for runs of 30 s, 2 and 10 min,
# then 1, 2, ... instances on one PostgreSQL, each pinned to cores of its own, for loads of 30 s,
# 2 and 10 min (HOP_LOAD_CORES=11-14 picks the cores; see docs/performance.md).
# LOAD_TESTS picks the load tests by name (gtest's filter), e.g. LOAD_TESTS='BoardScaleOut.*'.
LOAD_TESTS ?= *
load-test: build
	@$(BUILD)/tests/test_board_load --gtest_filter='$(LOAD_TESTS)'

# The browser build (web/): build/web/ holds the page, and serve-web serves it on 127.0.0.1 with
# its precompressed files and caching headers (README shows the same for nginx and Caddy).
# JOBS caps the parallel jobs (default: the number of processors).
web:
	@bash web/build.sh

serve-web: web
	@python3 web/serve.py build/web --port $(WEB_PORT)

# The browser test builds what it needs: the test page beside build/web/, and the native board
# server the page posts its runs to.
test-web:
	@bash web/build.sh --test
	@bash web/test.sh

clean:
	rm -rf build
