# One static library per subsystem folder: every .cpp in the folder (and its
# subfolders) belongs to it, so adding a file never means editing a list.
function(ardyn_library name dir)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.c)
    if(NOT sources)
        # A folder with headers only so far.
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
        if(ARGN)
            target_link_libraries(${name} INTERFACE ${ARGN})
        endif()
        return()
    endif()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    if(ARGN)
        target_link_libraries(${name} PUBLIC ${ARGN})
    endif()
endfunction()

# How the engine's own code compiles: against one precompiled header of the
# standard headers its files include most (parsing them was most of an engine
# file's compile time), made once and reused by every library and program of
# the engine, its tools and the benchmarks under the given folders. It holds
# standard headers only, so that its text is the same in every checkout and a
# compiler cache shares it, and every file made with it, between checkouts.
# C files compile without it.
# Each function and datum gets a section of its own, so that the player's link
# drops what nothing references and places the code a match runs together
# (Classes/CMakeLists.txt); the precompiled header is made the same way.
# With ARDYN_UNITY_ENGINE (on by default) the C++ files of each of those
# libraries and programs also compile in units of ARDYN_UNITY_ENGINE_BATCH
# neighbouring files, which parse the engine headers they share once a unit.
# So the names an engine file keeps to itself (its anonymous namespace, file
# statics, its macros, the namespaces it brings in with a using-directive)
# must not clash with those of the files after it; a file that must keep
# such names is marked SKIP_UNITY_BUILD_INCLUSION where its target is made.
# In a unit the files are included ones, which gcc takes for headers: it
# would warn about every class with a field of a file-local type.
option(ARDYN_UNITY_ENGINE "Compile the engine's files in units of several" ON)
set(ARDYN_UNITY_ENGINE_BATCH 8 CACHE STRING "Files in a unit of the engine's libraries and programs")
function(ardyn_use_engine_precompiled_header)
    if(NOT TARGET ardyn_engine_pch)
        set(source ${PROJECT_BINARY_DIR}/ardyn_engine_pch.cpp)
        if(NOT EXISTS ${source})
            file(WRITE ${source} "// The precompiled header of the engine's code is made with this unit.\n")
        endif()
        add_library(ardyn_engine_pch OBJECT ${source})
        target_compile_options(ardyn_engine_pch PRIVATE -ffunction-sections -fdata-sections)
        target_precompile_headers(ardyn_engine_pch PRIVATE
            <algorithm> <atomic> <chrono> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring> <functional>
            <limits> <map> <memory> <mutex> <set> <string> <utility> <vector>)
    endif()
    foreach(dir ${ARGN})
        get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
        foreach(target ${targets})
            get_target_property(type ${target} TYPE)
            if(NOT type MATCHES "^(STATIC_LIBRARY|EXECUTABLE)$")
                continue()
            endif()
            target_precompile_headers(${target} REUSE_FROM ardyn_engine_pch)
            target_compile_options(${target} PRIVATE -ffunction-sections -fdata-sections)
            get_target_property(unity ${target} UNITY_BUILD)
            if(ARDYN_UNITY_ENGINE AND NOT unity)
                set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ARDYN_UNITY_ENGINE_BATCH})
                target_compile_options(${target} PRIVATE $<$<COMPILE_LANG_AND_ID:CXX,GNU>:-Wno-subobject-linkage>)
            endif()
            get_target_property(sources ${target} SOURCES)
            list(FILTER sources INCLUDE REGEX "\\.c$")
            if(sources)
                set_source_files_properties(${sources} DIRECTORY ${dir} PROPERTIES SKIP_PRECOMPILE_HEADERS ON
                    SKIP_UNITY_BUILD_INCLUSION ON)
            endif()
        endforeach()
        get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
        if(subdirs)
            ardyn_use_engine_precompiled_header(${subdirs})
        endif()
    endforeach()
endfunction()

# How every test program compiles: against one precompiled header of
# GoogleTest, GoogleMock and the standard headers the tests use most (parsing
# them was a large part of a test file's compile time), built once by the
# object library below and reused by each suite; and not optimised, with
# line tables only, which more than halves the test files' compile time (and
# keeps gcc 12's false array-bounds warnings about inlined string copies out
# of test code). The engine's libraries the tests link keep the build's own
# optimisation.
option(ARDYN_UNITY_TESTS "Compile the test programs' files in units of several" ON)
set(ARDYN_TEST_COMPILE_OPTIONS $<$<CONFIG:RelWithDebInfo>:-O0 -g1>)
function(ardyn_test_compile_settings target)
    if(NOT TARGET ardyn_test_pch)
        set(source ${PROJECT_BINARY_DIR}/ardyn_test_pch.cpp)
        if(NOT EXISTS ${source})
            file(WRITE ${source} "// The precompiled header of the test programs is made with this unit.\n")
        endif()
        add_library(ardyn_test_pch OBJECT ${source})
        target_link_libraries(ardyn_test_pch PRIVATE GTest::gtest GTest::gmock)
        target_compile_options(ardyn_test_pch PRIVATE ${ARDYN_TEST_COMPILE_OPTIONS})
        target_precompile_headers(ardyn_test_pch PRIVATE
            <gtest/gtest.h> <gmock/gmock.h>
            <algorithm> <cstdint> <cstdio> <cstdlib> <cstring> <functional> <map> <memory> <mutex> <set>
            <string> <thread> <unordered_map> <vector>)
    endif()
    target_compile_options(${target} PRIVATE ${ARDYN_TEST_COMPILE_OPTIONS})
    target_precompile_headers(${target} REUSE_FROM ardyn_test_pch)
    # The test files compile in units of up to eight: the engine headers each
    # includes are parsed once a unit instead of once a file, which more than
    # halves a suite's compile time. So the names a test file keeps to itself
    # (in its anonymous namespace, or brought in by a using-directive) must
    # differ from its suite neighbours'; -DARDYN_UNITY_TESTS=OFF compiles
    # file by file.
    # In a unit the files are included ones, which gcc takes for headers: it
    # would warn about every fixture in an anonymous namespace.
    if(ARDYN_UNITY_TESTS)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
        target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
endfunction()

# The environment of every test process: the GL driver keeps the shaders it
# compiles in the build folder, shared by every test and every run of them, so
# a test that draws compiles only the shaders no earlier process compiled. The
# driver keys an entry by the shader's text and its own build and writes it
# whole under a lock, so tests in parallel share it and a changed shader or
# driver finds no stale entry. (The scenario scripts give each run its own
# user cache folder, which would otherwise start the driver's cache empty.)
set(ARDYN_TEST_SHADER_CACHE ${PROJECT_BINARY_DIR}/ShaderCache)
# The tests' temporary files (GoogleTest's TempDir) go to a folder of the
# build too: their names are fixed, and another build's suites running at the
# same time would otherwise write the same files in /tmp.
set(ARDYN_TEST_TEMP_DIR ${PROJECT_BINARY_DIR}/TestTemp)
file(MAKE_DIRECTORY ${ARDYN_TEST_TEMP_DIR})
# And the user's cache, data and settings folders (the engine's program
# binaries; the game's documents and recorded clips, of which it keeps only
# the newest few; its preferences) are the build's too: a test neither
# changes the user's own folders nor reads what another program left there.
set(ARDYN_TEST_USER_CACHE ${PROJECT_BINARY_DIR}/TestUser/cache)
set(ARDYN_TEST_USER_DATA ${PROJECT_BINARY_DIR}/TestUser/data)
set(ARDYN_TEST_USER_CONFIG ${PROJECT_BINARY_DIR}/TestUser/config)
file(MAKE_DIRECTORY ${ARDYN_TEST_USER_CACHE} ${ARDYN_TEST_USER_DATA} ${ARDYN_TEST_USER_CONFIG})
set(ARDYN_TEST_ENVIRONMENT MESA_SHADER_CACHE_DIR=${ARDYN_TEST_SHADER_CACHE} TEST_TMPDIR=${ARDYN_TEST_TEMP_DIR}
    XDG_CACHE_HOME=${ARDYN_TEST_USER_CACHE} XDG_DATA_HOME=${ARDYN_TEST_USER_DATA}
    XDG_CONFIG_HOME=${ARDYN_TEST_USER_CONFIG})
# The leak checker's settings for every address-sanitized process a test or
# a build step starts. It takes the suppressions of what third-party code
# keeps or loses inside itself (Mesa's driver, the managed runtime's own
# tables). And it does not follow __tls_get_addr: this toolchain's runtime
# then guesses the bounds of a loaded library's thread-local block from a
# header that the C library stopped writing long ago, and when the block
# happens to start 16 bytes into a page (Mesa's and LLVM's blocks do, now
# and then, depending on what was allocated before) it reads a garbage
# start and size, and the tracer dies scanning them after the test passed
# ("Tracer caught signal 11" in ScanRangeForPointers; every time, for a GL
# test whose Mesa shader cache starts empty). Those blocks are
# still scanned: the thread's vector of them is reachable from its own
# thread-local area, which the checker does scan.
set(ARDYN_LSAN_OPTIONS suppressions=${PROJECT_SOURCE_DIR}/Tests/lsan.supp:intercept_tls_get_addr=0)
if(ARDYN_SANITIZE STREQUAL "address")
    list(APPEND ARDYN_TEST_ENVIRONMENT LSAN_OPTIONS=${ARDYN_LSAN_OPTIONS})
endif()
# Gives the tests a directory adds (with add_test) that environment, once the
# directory's list file has added them all.
function(ardyn_set_test_environment)
    cmake_language(DEFER CALL ardyn_apply_test_environment)
endfunction()
function(ardyn_apply_test_environment)
    get_property(tests DIRECTORY PROPERTY TESTS)
    if(tests)
        set_property(TEST ${tests} APPEND PROPERTY ENVIRONMENT ${ARDYN_TEST_ENVIRONMENT})
    endif()
endfunction()

# ardyn_set_test_costs(<test>:<seconds>...): the long tests start first in a
# run with no times of an earlier run (ctest then orders by COST, in seconds
# on two cores): a long one started last would leave the other core idle at
# the end. Names of tests this configuration does not add are passed over.
function(ardyn_set_test_costs)
    foreach(long ${ARGN})
        string(REPLACE ":" ";" long ${long})
        list(GET long 0 name)
        list(GET long 1 seconds)
        if(TEST ${name})
            set_tests_properties(${name} PROPERTIES COST ${seconds})
        endif()
    endforeach()
endfunction()

# One GoogleTest executable per test area, registered with ctest test by test.
function(ardyn_test_suite name dir)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest_main GTest::gmock Threads::Threads)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    ardyn_test_compile_settings(${name})
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
        PROPERTIES LABELS ${name} TIMEOUT 300)
    # The same environment, set on the cases the discovery found by a file
    # ctest reads after the discovery's own: the discovery flattens
    # list-valued properties given to it, and a command that sets the
    # environment before each case (cmake -E env) cost every case a process
    # start of 21 ms of CPU, more than most cases take.
    set(environment_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_environment.cmake)
    file(WRITE ${environment_file} "if(${name}_TESTS)\n"
        "    set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT \"${ARDYN_TEST_ENVIRONMENT}\")\n"
        "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${environment_file})
endfunction()
