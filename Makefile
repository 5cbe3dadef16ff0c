# The two commands a newcomer needs: `make run` plays the game, `make test` runs every test.
# Both install missing Debian packages first (scripts/setup.sh) and build with CMake.

# PRESET is one of CMakePresets.json's configure presets: default (the developer build: warnings
# are errors) or ci (the same in build/ci); the sanitizer build has its own target below.
PRESET ?= default
BUILD_DIR ?= build/$(PRESET)
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# The sanitizer build (clang, AddressSanitizer + UndefinedBehaviorSanitizer, leak checks), which
# also holds the fuzz harnesses; and how long `make fuzz` runs each harness, in seconds.
SAN_DIR ?= build/asan
FUZZ_SECONDS ?= 60
SAN_ENV = ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1 \
          UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
          LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizers.supp:print_suppressions=0

.PHONY: all setup configure build run test test-asan fuzz release-check clean
# Each step needs the one before it (packages, configure, build) even under make -j; the build
# itself runs in parallel inside cmake.
.NOTPARALLEL:

all: build

setup:
	bash scripts/setup.sh

configure:
	cmake --preset $(PRESET) -B $(BUILD_DIR) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Builds only what the game needs (not the tests and benchmarks), so a first start does not wait.
run: setup configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target game
	bash scripts/run.sh $(BUILD_DIR) $(ARGS)

test: setup build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS) --timeout 600

# Every test again in the sanitizer build: a memory error, a leak or undefined behaviour fails it.
test-asan: setup
	cmake --preset asan -B $(SAN_DIR) $(CMAKE_FLAGS)
	$(SAN_ENV) cmake --build $(SAN_DIR) -j $(JOBS)
	cd $(SAN_DIR) && $(SAN_ENV) ctest --output-on-failure -j $(JOBS) --timeout 900

# Each fuzz harness for FUZZ_SECONDS (after make test-asan has built them).
fuzz:
	$(SAN_ENV) bash scripts/fuzz.sh -t $(FUZZ_SECONDS) -b $(SAN_DIR)

# A packager's plain Release configure (no preset, so no -Werror, CMake's default generator) must
# build the programs; only they are built, so the check costs CI little.
release-check: setup
	cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTINTARO_BUILD_TESTS=OFF
	cmake --build build/release -j $(JOBS) --target tintaro tintaro-server tintaro-picture tintaro-synth

clean:
	rm -rf $(BUILD_DIR) $(SAN_DIR) build/release
