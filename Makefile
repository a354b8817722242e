# Two commands for players and developers: `make run` and `make test`. Both install what is missing,
# configure and build first.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test bench fuzz lint clean

all: build

deps:
	@bash scripts/install-deps

$(BUILD)/CMakeCache.txt:
	@$(MAKE) --no-print-directory deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

configure: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/korvane $(ARGS)

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software SDL_AUDIODRIVER=dummy \
		ctest --output-on-failure -j $(JOBS) --timeout 600

# The linters: the C++ layout and clang-tidy's checks (.clang-format, .clang-tidy), and qmllint over every
# QML file against the modules the build wrote.
lint: build
	bash scripts/lint-qml $(BUILD)
	JOBS=$(JOBS) bash scripts/lint-cpp $(BUILD)

# The window benches open offscreen windows with the software scene graph and no sound device.
bench: build
	@for b in $(BUILD)/bench/bench_*; do \
		[ -x "$$b" ] || continue; echo "== $$(basename $$b)"; \
		QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software SDL_AUDIODRIVER=dummy "$$b" || exit 1; \
	done

fuzz: deps
	cmake -S . -B $(BUILD)-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DKORVANE_FUZZ=ON \
		-DKORVANE_TESTS=OFF -DKORVANE_BENCH=OFF -DKORVANE_UI=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD)-fuzz -j $(JOBS)
	bash scripts/run-fuzzers $(BUILD)-fuzz $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD) $(BUILD)-fuzz

# The long automated play: a thousand rounds of every mode across simulated days, first built with the
# address (leaks included) and undefined-behaviour sanitizers in build-asan/, where the heap in use must
# stay level, then in the everyday build, where resident memory must. The same test plays a hundred
# rounds in `make test`.
SOAK_ROUNDS ?= 1000
SOAK_ENV = QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software SDL_AUDIODRIVER=dummy KORVANE_SOAK_ROUNDS=$(SOAK_ROUNDS)
.PHONY: soak
soak: build
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	cd build-asan && $(SOAK_ENV) \
		ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:strict_string_checks=1:check_initialization_order=1 \
		UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		./tests/ui/ui_tests --gtest_filter='AutoplayTest.*'
	cd $(BUILD) && $(SOAK_ENV) ./tests/ui/ui_tests --gtest_filter='AutoplayTest.*'
