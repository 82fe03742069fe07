# The two commands of the README, plus the benchmarks, the aims and the sanitizer runs.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps configure build run test any-order bench aims tsan tsan-core asan fuzz damaged-data damaged-assemblies clean

all: build

deps:
	@tools/install-deps

# A configured build folder is configured again only when CMAKE_FLAGS are given:
# the build itself re-runs cmake when a CMakeLists file or a globbed folder
# changes, so a build with nothing changed regenerates nothing.
configure: deps
	@if [ -n "$(CMAKE_FLAGS)" ] || [ ! -f $(BUILD)/build.ninja ]; then \
		cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) >/dev/null; fi

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Without a display the player runs headless for RUN_FRAMES frames; a frame
# count given in ARGS wins. Only the player and its data folder are built.
RUN_FRAMES ?= 600
RUN_DEFAULTS = $(if $(DISPLAY)$(WAYLAND_DISPLAY),,-batchmode $(if $(filter -frames,$(ARGS)),,-frames $(RUN_FRAMES)))
run: configure
	@cmake --build $(BUILD) -j $(JOBS) --target ardyn-player ardyn_data
	@$(BUILD)/ardyn-player $(RUN_DEFAULTS) $(ARGS)

# Tests wait as well as compute (the loader yields a millisecond every frame,
# windowed runs are paced at 60 frames a second, others wait for child
# processes), so twice as many run at once as there are cores.
TEST_JOBS ?= $(shell echo $$((2 * $(JOBS))))
# After a failed ctest run, the end of each failed test's output once more:
# printed where it failed, it sits among the output of the tests around it.
FAILED_TAILS = || { $(CURDIR)/tools/failed-test-tails .; exit 1; }
test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(TEST_JOBS) $(CTEST_ARGS) $(FAILED_TAILS)

# ctest runs each case in a process of its own; here each suite runs as one
# process, whole and in three shuffled orders, so that a test which leaves
# state behind, or needs another to run first, fails. The runs of a suite go
# at once, each with user folders of its own (the preferences, the player's
# documents), as two users' would be. The suites whose four runs are cheap;
# a list on the command line runs those instead.
ANY_ORDER_SUITES ?= AnimationEventTests AnimationTests AnimatorTests AudioKitTests AudioTests BindingsTests CameraTests \
	CoreTests GUIDrawingTests GUIElementsTests GameCenterTests GfxDeviceTests GraphicsTests HostTests IMGUITests \
	ManagedAudioTests ManagedBindingsTests ManagedNavigationTests ManagedPhysics2DTests ManagedPhysicsTests ManagedRenderingTests ManagedTextTests \
	MasterServerTests MonoTests NavigationTests ObjectsTests ParticlesTests PeripheryTests Physics2DTests \
	PhysicsKitLoaderTests PhysicsKitTests PhysicsTests PlatformEventsTests PlayerPrefsTests PlayerTests \
	RecordingKitTests ScriptBehaviourTests SerializeTests ShadersTests ShellTests SpriteKitTests TerrainTests \
	TextTests UITests WebTests
ANY_ORDER_SEEDS ?= 1 2 3
any-order: build
	@cd $(BUILD) && rm -rf any-order && mkdir any-order && \
	for s in $(ANY_ORDER_SUITES); do for order in whole $(ANY_ORDER_SEEDS); do echo $$s $$order; done; done | \
	xargs -n 2 -P $(JOBS) sh -c 'args=""; [ "$$1" = whole ] || args="--gtest_shuffle --gtest_random_seed=$$1"; \
		user=$$PWD/any-order/$$0.$$1.user; mkdir -p $$user/cache $$user/data $$user/config; \
		env MESA_SHADER_CACHE_DIR=$$PWD/ShaderCache TEST_TMPDIR=$$PWD/TestTemp XDG_CACHE_HOME=$$user/cache \
		XDG_DATA_HOME=$$user/data XDG_CONFIG_HOME=$$user/config \
		Tests/$$0 $$args >any-order/$$0.$$1.log 2>&1 || { echo "$$0 ($$1) failed:"; \
		grep -E "^\[  FAILED  \] [A-Za-z]" any-order/$$0.$$1.log | grep -v "listed below"; exit 1; }'

# Every benchmark program, then the aims table. `make aims` builds and runs
# only what the table needs (Benchmarks/aims; AIMS_ARGS="--only memory,start-up"
# narrows it) and prints it as Benchmarks/README.md shows it.
AIMS_TARGETS = ardyn-player ardyn_data ardyn_scenario_MatchFigures_data MatchFrameBenchmark \
	PlayerProcessBenchmark Physics2DRagdollBenchmark MemoryBenchmark JobSchedulerBenchmark PlayerLoopBenchmark
bench: build
	@for b in $(BUILD)/bench/*; do [ -f "$$b" ] || continue; echo "== $$b"; $$b; done
	@Benchmarks/aims --build $(BUILD) $(AIMS_ARGS)

aims: configure
	@cmake --build $(BUILD) -j $(JOBS) --target $(AIMS_TARGETS)
	@Benchmarks/aims --build $(BUILD) $(AIMS_ARGS)

# The sanitizer runs cover suites that do not start the managed runtime (a
# runtime that cannot restart in a process and is kept out of instrumented
# builds): the core, objects, serialization, player and particles, the
# graphics, device, 3D physics, UI and GUI element suites, the cameras',
# animation and terrain suites drawing on Mesa, the leak checker over a
# loaded library's thread-local block, and the player run headless
# (among its scenarios a script's OnGUI, whose styles the runtime's exit
# leaves to the engine to free). A narrower SANITIZED_SUITES on the command
# line builds and runs only those.
ENGINE_CORE_SUITES = CoreTests ObjectsTests SerializeTests PlayerTests ParticlesTests
SANITIZED_SUITES = $(ENGINE_CORE_SUITES) GraphicsTests GfxDeviceTests PhysicsTests UITests GUIElementsTests \
	CameraTests AnimationTests TerrainTests LeakCheckerTests
SANITIZED_PLAYER_TARGETS = ardyn-player ardyn_data ExitWithoutCleanup ardyn_scenario_SelfDestroy_data \
	ardyn_scenario_Quit_data ardyn_scenario_LevelChange_data ardyn_scenario_ScriptFaults_data ardyn_scenario_GUIEvents_data
SANITIZED_TARGETS = $(SANITIZED_SUITES) $(SANITIZED_PLAYER_TARGETS)
SANITIZED_LABELS = ^($(subst $(eval) ,|,$(SANITIZED_SUITES)))$$
# Optimised lightly and with line tables only, so that the instrumented
# builds compile fast and still name source lines in their reports.
SANITIZE_FLAGS = -DARDYN_BUILD_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	"-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1" \
	$(if $(CI),-DARDYN_WERROR=ON)

# Thread-sanitized build: the job scheduler, the loading thread and every
# other thread of the core, objects, serialization, player and particle
# suites run under it, and the audio suite too: the mixer and the capture
# threads feed the main thread every frame; and the clip recorder's, whose
# writer thread finishes a clip the main thread stopped.
TSAN_SUITES = $(ENGINE_CORE_SUITES) AudioTests RecordingKitTests
tsan: deps
	@cmake -S . -B build-tsan -G Ninja -DARDYN_SANITIZE=thread $(SANITIZE_FLAGS) "-DCMAKE_CXX_FLAGS=-Wno-tsan" >/dev/null
	@cmake --build build-tsan -j $(JOBS) --target $(TSAN_SUITES) $(SANITIZED_PLAYER_TARGETS)
	@cd build-tsan && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
		ctest --output-on-failure -j $(JOBS) -L '^($(subst $(eval) ,|,$(TSAN_SUITES)))$$' $(FAILED_TAILS)

# The core's thread tests (scheduler, locks, threads) under the thread
# sanitizer: the part of tsan that CI runs.
tsan-core: deps
	@cmake -S . -B build-tsan -G Ninja -DARDYN_SANITIZE=thread $(SANITIZE_FLAGS) "-DCMAKE_CXX_FLAGS=-Wno-tsan" >/dev/null
	@cmake --build build-tsan -j $(JOBS) --target CoreTests
	@cd build-tsan && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
		ctest --output-on-failure -j $(JOBS) -L CoreTests -R 'Thread|Job|Mutex|Semaphore|FastLock' $(FAILED_TAILS)

# Address-sanitized build (with its leak checker): the allocators, the
# parsers, the object model, loading and the player.
asan: deps
	@cmake -S . -B build-asan -G Ninja -DARDYN_SANITIZE=address $(SANITIZE_FLAGS) >/dev/null
	@cmake --build build-asan -j $(JOBS) --target $(SANITIZED_TARGETS)
	@cd build-asan && ASAN_OPTIONS="detect_stack_use_after_return=1" \
		ctest --output-on-failure -j $(JOBS) -L '$(SANITIZED_LABELS)' $(FAILED_TAILS)

# Every fuzzer Tests/Fuzz/CMakeLists.txt registers (clang, libFuzzer, address
# sanitizer) runs for its share of FUZZ_SECONDS over its starting corpus and a
# working corpus in the build folder; what one finds is written to the build
# folder as <Name>-crash-... and becomes a fixture of a normal test. A fuzzer
# runs on one core: FUZZ_JOBS of them run at a time (each may hold up to its
# 2.5 GB limit), each printing its report when it ends.
FUZZ_SECONDS ?= 600
FUZZ_BUILD ?= build-fuzz
FUZZ_JOBS ?= $(if $(filter 1,$(JOBS)),1,2)
fuzz: deps
	@CC=clang CXX=clang++ cmake -S Tests/Fuzz -B $(FUZZ_BUILD) -G Ninja $(if $(CI),-DARDYN_WERROR=ON) >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@count=$$(grep -c . $(FUZZ_BUILD)/fuzzers.txt); share=$$(( $(FUZZ_SECONDS) / count )); \
	[ $$share -ge 1 ] || share=1; rm -f $(FUZZ_BUILD)/failed.txt; \
	xargs -d '\n' -n 1 -P $(FUZZ_JOBS) sh -c 'set -- $$1; name=$$1; shift; mkdir -p $(FUZZ_BUILD)/corpus/$$name; \
		$(FUZZ_BUILD)/$${name}Fuzzer -max_total_time='$$share' -rss_limit_mb=2560 -print_final_stats=1 \
			"$$@" -artifact_prefix=$(FUZZ_BUILD)/$$name- $(FUZZ_BUILD)/corpus/$$name \
			Tests/Fuzz/$${name}Corpus </dev/null >$(FUZZ_BUILD)/$$name.log 2>&1 || echo $$name >>$(FUZZ_BUILD)/failed.txt; \
		echo "== $${name}Fuzzer, '$$share' s"; cat $(FUZZ_BUILD)/$$name.log' sh < $(FUZZ_BUILD)/fuzzers.txt; \
	if [ -s $(FUZZ_BUILD)/failed.txt ]; then echo "Fuzzers that failed:" $$(cat $(FUZZ_BUILD)/failed.txt); exit 1; fi

# The game on several hundred seeded byte-flipped copies of its data folder
# (test PlayerEndsCleanlyOnFlippedGameData runs a few); with DAMAGED_ASAN=1
# the address-sanitized player (built by `make asan`) plays a smaller set,
# looking for memory errors and lost memory.
DAMAGED_COPIES ?= 400
DAMAGED_ASAN_COPIES ?= 60
damaged-data: build
	@$(if $(DAMAGED_ASAN),test -x build-asan/ardyn-player || { echo "run make asan first"; exit 1; };) \
	$(if $(DAMAGED_ASAN),LSAN_OPTIONS=suppressions=$(CURDIR)/Tests/lsan.supp:intercept_tls_get_addr=0) cmake -DPLAYER=$(if $(DAMAGED_ASAN),$(CURDIR)/build-asan/ardyn-player,$(CURDIR)/$(BUILD)/ardyn-player) \
		-DPYTHON3=python3 -DDATA=$(CURDIR)/$(BUILD)/Data -DWORK=$(CURDIR)/$(BUILD)/damaged-data \
		-DFIRST=1000 -DCOUNT=$(if $(DAMAGED_ASAN),$(DAMAGED_ASAN_COPIES),$(DAMAGED_COPIES)) \
		-P Tests/Player/RunPlayerOnFlippedData.cmake

# The game on ASSEMBLY_COPIES seeded copies of its data folder, each with one
# byte of its assembly or the sprite kit's changed (test
# PlayerEndsCleanlyOnChangedGameAssemblies runs a few).
ASSEMBLY_COPIES ?= 1500
damaged-assemblies: build
	@cmake -DPLAYER=$(CURDIR)/$(BUILD)/ardyn-player -DPYTHON3=python3 -DDATA=$(CURDIR)/$(BUILD)/Data \
		-DWORK=$(CURDIR)/$(BUILD)/damaged-assemblies -DFIRST=1000 -DCOUNT=$(ASSEMBLY_COPIES) -DFLIPS=1 -DBYTES=ON \
		"-DFILES=Game.dll;SpriteKit.dll" -DFRAMES=60 -P Tests/Player/RunPlayerOnFlippedData.cmake

clean:
	@rm -rf build build-tsan build-asan build-fuzz
