# The managed side of the build: the embedded runtime's library and headers,
# and the C# assemblies compiled by mcs into a data folder's "Managed" folder.

find_package(PkgConfig REQUIRED)
# Only the headers of the pkg-config module: the engine links the runtime's
# non-moving (Boehm) build, so native records may keep managed pointers.
pkg_check_modules(ARDYN_MONO_HEADERS REQUIRED mono-2)
find_library(ARDYN_MONO_LIBRARY monoboehm-2.0 REQUIRED)
find_program(ARDYN_MCS mcs REQUIRED)

# A program with the ARDYN_STATIC_DEPENDENCIES property (the player) links
# the runtime's static archive instead: its objects then sit in the
# program's own code, where the linker places those a match runs together
# (Classes/CodeOrder.txt), instead of in a shared library of which a start
# touches every 64 KB. The test programs keep the shared library.
find_library(ARDYN_MONO_STATIC_LIBRARY libmonoboehm-2.0.a)
add_library(ardyn_mono_runtime INTERFACE)
target_include_directories(ardyn_mono_runtime SYSTEM INTERFACE ${ARDYN_MONO_HEADERS_INCLUDE_DIRS})
target_link_libraries(ardyn_mono_runtime INTERFACE
    "$<IF:$<AND:$<BOOL:${ARDYN_MONO_STATIC_LIBRARY}>,$<BOOL:$<TARGET_PROPERTY:ARDYN_STATIC_DEPENDENCIES>>>,${ARDYN_MONO_STATIC_LIBRARY},${ARDYN_MONO_LIBRARY}>"
    m dl Threads::Threads)

# The game's data folder, and the one the managed test suites run on.
set(ARDYN_DATA_FOLDER ${PROJECT_BINARY_DIR}/Data)
# Files the content names that the build makes (the built-in font, ...).
set(ARDYN_GENERATED_CONTENT ${PROJECT_BINARY_DIR}/ContentGenerated)
set(ARDYN_TEST_DATA_FOLDER ${PROJECT_BINARY_DIR}/TestData)

# ardyn_managed_assembly(<target> <source folder> <output .dll> [REFERENCES <assembly target>...]
#                        [SOURCES <extra .cs file>...])
# Compiles every .cs file below the source folder (globbed: a new file joins
# without list edits) into the output assembly, with debug information beside
# it so managed stack traces carry file names and lines. REFERENCES name other
# assembly targets made by this function; SOURCES adds files kept elsewhere
# (support code shared by several assemblies). Compiled without -unsafe: with
# it the compiler asks the runtime to skip verification of the whole
# assembly, and the player's runtime then trusts a damaged method body it
# would otherwise refuse.
function(ardyn_managed_assembly target source_dir output)
    cmake_parse_arguments(ARG "" "" "REFERENCES;SOURCES" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${source_dir}/*.cs)
    list(APPEND sources ${ARG_SOURCES})
    if(NOT sources)
        message(FATAL_ERROR "ardyn_managed_assembly(${target}): no .cs files under ${source_dir}")
    endif()
    set(references)
    set(dependencies)
    foreach(reference ${ARG_REFERENCES})
        get_target_property(reference_file ${reference} ARDYN_ASSEMBLY_FILE)
        list(APPEND references -r:${reference_file})
        list(APPEND dependencies ${reference_file} ${reference})
    endforeach()
    get_filename_component(output_dir ${output} DIRECTORY)
    get_filename_component(output_name ${output} NAME_WE)
    set(symbols ${output}.mdb)
    # The source list goes through a response file: command lines stay short.
    set(response ${CMAKE_CURRENT_BINARY_DIR}/${target}.sources)
    string(REPLACE ";" "\n" source_lines "${sources}")
    file(WRITE ${response}.in "${source_lines}\n")
    configure_file(${response}.in ${response} COPYONLY)
    add_custom_command(
        OUTPUT ${output} ${symbols}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${output_dir}
        COMMAND ${ARDYN_MCS} -nologo -target:library -debug -warnaserror+ -nowarn:414,169,649
                -out:${output} ${references} @${response}
        DEPENDS ${sources} ${dependencies} ${response}
        COMMENT "Compiling ${output_name}.dll"
        VERBATIM)
    add_custom_target(${target} ALL DEPENDS ${output})
    set_target_properties(${target} PROPERTIES ARDYN_ASSEMBLY_FILE ${output})
endfunction()

# ardyn_managed_test_suite(<name> <test folder> [ASSEMBLIES <assembly target>...] [LIBRARIES <library>...])
# A GoogleTest suite that runs with the managed runtime started on the test
# data folder (Tests/ManagedHost): the folder's .cpp files (globbed) plus the
# host's main, run as one ctest test (one process, one runtime) labelled
# <name>. The engine assembly is always loaded first, then the ASSEMBLIES in
# order. Left out of sanitized builds: the runtime's collector scans memory
# the sanitizers cannot follow.
function(ardyn_managed_test_suite name dir)
    if(ARDYN_SANITIZE)
        return()
    endif()
    cmake_parse_arguments(ARG "" "" "ASSEMBLIES;LIBRARIES" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    set(names ArdynEngine.dll)
    set(assembly_targets ArdynEngineTestAssembly)
    foreach(assembly ${ARG_ASSEMBLIES})
        get_target_property(assembly_file ${assembly} ARDYN_ASSEMBLY_FILE)
        get_filename_component(assembly_name ${assembly_file} NAME)
        list(APPEND names ${assembly_name})
        list(APPEND assembly_targets ${assembly})
    endforeach()
    string(REPLACE ";" "\\;" names_text "${names}")
    add_executable(${name} ${sources} ${PROJECT_SOURCE_DIR}/Tests/ManagedHost/ManagedTestMain.cpp)
    target_link_libraries(${name} PRIVATE ardyn_managed_test_host ${ARG_LIBRARIES} GTest::gtest GTest::gmock
                          Threads::Threads)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    ardyn_test_compile_settings(${name})
    target_compile_definitions(${name} PRIVATE
        ARDYN_MANAGED_TEST_DATA_FOLDER="${ARDYN_TEST_DATA_FOLDER}"
        "ARDYN_MANAGED_TEST_ASSEMBLIES=\"${names_text}\"")
    add_dependencies(${name} ${assembly_targets})
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS ${name} TIMEOUT 300)
endfunction()
