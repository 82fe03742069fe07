# Data folders damaged where the loader must catch it, each a copy of the
# scenario's built from content with one value changed (or with a file
# patched, cut short or removed after the build): a time scale of 10^9, of
# infinity, of not-a-number; a maximum allowed timestep of infinity; a game
# object in layer 128; a missing or cut-short "sharedassets0.assets". Each
# is reported once and the run goes on to its end with usable clocks. The
# undamaged folder's run logs no error- or warning-looking line.
set(NOTHING_DRAWN TRUE)
set(error_like "([Ee]rror|ERROR|[Ww]arning|WARNING|[Ff]ailed|[Uu]nsupported)")

run_player(clean FRAMES 6)
expect_line("${clean}" "^clock: frame 5 time [0-9.]+ scale 1 maximum step 0.33 layer 0$")
expect_line("${clean}" "^layered: frame 5 time [0-9.]+ scale 1 maximum step 0.33 layer 5$")
expect_no_line("${clean}" "${error_like}")
expect_line("${clean}" "ended normally")

# variant(<name> <content file> <text> <replacement>): the data folder
# ${WORK}/<name>/Data built from the content with the text replaced.
function(variant name file text replacement)
    set(folder ${WORK}/${name})
    file(REMOVE_RECURSE ${folder})
    file(COPY ${SCENARIO}/ DESTINATION ${folder}/Content PATTERN "*.cmake" EXCLUDE PATTERN "*.py" EXCLUDE)
    file(READ ${folder}/Content/${file} content)
    string(REPLACE "${text}" "${replacement}" changed "${content}")
    if(changed STREQUAL content)
        message(FATAL_ERROR "${file} has no '${text}'")
    endif()
    file(WRITE ${folder}/Content/${file} "${changed}")
    file(COPY ${DATA}/Managed DESTINATION ${folder}/Data)
    execute_process(COMMAND ${BUILDER} ${folder}/Content ${folder}/Data ${GENERATED}
        RESULT_VARIABLE status OUTPUT_VARIABLE built ERROR_VARIABLE built)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "the data folder ${name} could not be built: ${built}")
    endif()
endfunction()

# damaged_run(<name> <output variable>): runs the damaged folder; the run
# ends normally with no line repeated.
function(damaged_run name out)
    run_player(output FRAMES 6 DATAFOLDER ${WORK}/${name}/Data TIMEOUT 60)
    expect_line("${output}" "ended normally")
    expect_no_line_repeated("${output}" 10)
    set(${out} "${output}" PARENT_SCOPE)
endfunction()

set(scale "\"m_TimeScale\": 1.0")
set(step "\"Maximum Allowed Timestep\": 0.33333334")
foreach(case "huge-scale|${scale}|\"m_TimeScale\": 1000000000.0|time scale 1e\\+09"
             "infinite-scale|${scale}|\"m_TimeScale\": 1e39|time scale inf"
             "nan-scale|${scale}|\"m_TimeScale\": 1234.5|time scale nan"
             "infinite-step|${step}|\"Maximum Allowed Timestep\": 1e39|maximum allowed timestep inf")
    string(REPLACE "|" ";" case "${case}")
    list(GET case 0 name)
    list(GET case 1 text)
    list(GET case 2 replacement)
    list(GET case 3 reported)
    variant(${name} ProjectSettings.json "${text}" "${replacement}")
    if(name STREQUAL "nan-scale")
        # JSON has no not-a-number: the stored float is patched.
        execute_process(COMMAND ${PYTHON3} ${SCENARIO}/PatchFloat.py ${WORK}/${name}/Data/mainData 1234.5 nan
            RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
            message(FATAL_ERROR "mainData could not be patched")
        endif()
    endif()
    damaged_run(${name} output)
    expect_line("${output}" "^The stored ${reported} is out of range")
    if(name STREQUAL "infinite-step")
        expect_line("${output}" "^clock: frame 5 time [0-9.]+ scale 1 maximum step 10.00 layer 0$")
    else()
        expect_line("${output}" "^clock: frame 5 time [0-9.]+ scale 1 maximum step 0.33 layer 0$")
    endif()
endforeach()

variant(layer Scenes/Damaged.json "\"m_Layer\": 5" "\"m_Layer\": 128")
damaged_run(layer output)
expect_line("${output}" "^The game object 'Layered' is stored in layer 128")
expect_line("${output}" "^layered: frame 5 time [0-9.]+ scale 1 maximum step 0.33 layer 0$")

# The shared assets missing, then cut to half their length.
foreach(name missing-shared cut-shared)
    set(folder ${WORK}/${name})
    file(REMOVE_RECURSE ${folder})
    file(COPY ${DATA}/ DESTINATION ${folder}/Data)
    set(shared ${folder}/Data/sharedassets0.assets)
    if(name STREQUAL "missing-shared")
        file(REMOVE ${shared})
    else()
        file(SIZE ${shared} size)
        math(EXPR half "${size} / 2")
        execute_process(COMMAND ${PYTHON3} -c "import sys; open(sys.argv[1], 'r+b').truncate(int(sys.argv[2]))"
            ${shared} ${half} RESULT_VARIABLE status)
        if(NOT status EQUAL 0)
            message(FATAL_ERROR "the shared assets could not be cut short")
        endif()
    endif()
    damaged_run(${name} output)
    expect_line("${output}" "sharedassets0.assets")
    expect_no_line("${output}" "different serialization layout")
endforeach()
