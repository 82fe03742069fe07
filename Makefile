# The two commands of the README, plus the benchmarks and the sanitizer runs.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test bench tsan asan clean

all: build

deps:
	@tools/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/ardyn-player $(ARGS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) $(CTEST_ARGS)

bench: build
	@for b in $(BUILD)/bench/*; do echo "== $$b"; $$b; done

# Thread-sanitized build of the core tests: the job scheduler and locks run under it.
tsan: deps
	@cmake -S . -B build-tsan -G Ninja -DARDYN_SANITIZE=thread -DARDYN_BUILD_BENCHMARKS=OFF >/dev/null
	@cmake --build build-tsan -j $(JOBS) --target CoreTests
	@cd build-tsan && ctest --output-on-failure -j $(JOBS) -L CoreTests -R 'Thread|Job|Mutex|Semaphore|FastLock'

clean:
	@rm -rf build build-tsan build-asan
