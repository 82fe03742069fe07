# The two commands of the README, plus the benchmarks and the sanitizer runs.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test bench tsan asan fuzz clean

all: build

deps:
	@tools/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Without a display the player runs headless for RUN_FRAMES frames.
RUN_FRAMES ?= 600
run: build
	@$(BUILD)/ardyn-player $(if $(DISPLAY)$(WAYLAND_DISPLAY),,-batchmode -frames $(RUN_FRAMES)) $(ARGS)

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) $(CTEST_ARGS)

bench: build
	@for b in $(BUILD)/bench/*; do echo "== $$b"; $$b; done

# Thread-sanitized build of the core tests: the job scheduler and locks run under it.
tsan: deps
	@cmake -S . -B build-tsan -G Ninja -DARDYN_SANITIZE=thread -DARDYN_BUILD_BENCHMARKS=OFF >/dev/null
	@cmake --build build-tsan -j $(JOBS) --target CoreTests
	@cd build-tsan && ctest --output-on-failure -j $(JOBS) -L CoreTests -R 'Thread|Job|Mutex|Semaphore|FastLock'

# Address-sanitized build of the core tests: the allocators' stress run, the
# stream and archive parsers and every other core test run under it.
asan: deps
	@cmake -S . -B build-asan -G Ninja -DARDYN_SANITIZE=address -DARDYN_BUILD_BENCHMARKS=OFF >/dev/null
	@cmake --build build-asan -j $(JOBS) --target CoreTests
	@cd build-asan && ctest --output-on-failure -j $(JOBS) -L CoreTests

# The web archive and serialized-file fuzzers (clang, libFuzzer, address sanitizer), FUZZ_SECONDS each;
# what it finds is written to the build folder and becomes a fixture of a normal test.
FUZZ_SECONDS ?= 60
FUZZ_BUILD ?= build-fuzz
fuzz: deps
	@CC=clang CXX=clang++ cmake -S Tests/Fuzz -B $(FUZZ_BUILD) -G Ninja >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@mkdir -p $(FUZZ_BUILD)/corpus
	@$(FUZZ_BUILD)/WebArchiveFuzzer -max_total_time=$(FUZZ_SECONDS) -detect_leaks=0 -rss_limit_mb=2560 \
		-max_len=300000 -print_final_stats=1 -artifact_prefix=$(FUZZ_BUILD)/ $(FUZZ_BUILD)/corpus \
		Tests/Fuzz/WebArchiveCorpus
	@mkdir -p $(FUZZ_BUILD)/serialized-corpus
	@$(FUZZ_BUILD)/SerializedFileFuzzer -max_total_time=$(FUZZ_SECONDS) -detect_leaks=0 -rss_limit_mb=2560 \
		-print_final_stats=1 -artifact_prefix=$(FUZZ_BUILD)/ $(FUZZ_BUILD)/serialized-corpus \
		Tests/Fuzz/SerializedFileCorpus

clean:
	@rm -rf build build-tsan build-asan build-fuzz
