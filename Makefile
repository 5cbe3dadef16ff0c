# The two commands a newcomer needs: `make run` plays the game, `make test` runs every test.
# Both install missing Debian packages first (scripts/setup.sh) and build with CMake.

BUILD_DIR ?= build/default
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# The sanitizer build (clang, AddressSanitizer + UndefinedBehaviorSanitizer, leak checks), which
# also holds the fuzz harnesses; and how long `make fuzz` runs each harness, in seconds.
SAN_DIR ?= build/asan
FUZZ_SECONDS ?= 60
SAN_ENV = ASAN_OPTIONS=detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1 \
          UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
          LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizers.supp:print_suppressions=0

.PHONY: all setup configure build run test test-asan fuzz clean
# Each step needs the one before it (packages, configure, build) even under make -j; the build
# itself runs in parallel inside cmake.
.NOTPARALLEL:

all: build

setup:
	bash scripts/setup.sh

configure:
	cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS)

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
	cmake -S . -B $(SAN_DIR) -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DTINTARO_SANITIZE=ON -DTINTARO_WERROR=OFF $(CMAKE_FLAGS)
	$(SAN_ENV) cmake --build $(SAN_DIR) -j $(JOBS)
	cd $(SAN_DIR) && $(SAN_ENV) ctest --output-on-failure -j $(JOBS) --timeout 900

# Each fuzz harness for FUZZ_SECONDS (after make test-asan has built them).
fuzz:
	$(SAN_ENV) bash scripts/fuzz.sh -t $(FUZZ_SECONDS) -b $(SAN_DIR)

clean:
	rm -rf $(BUILD_DIR) $(SAN_DIR)
