# The player on damaged copies of small data folders: each case damages a
# fresh copy (DamageDataFolder.py) and runs the player headless without
# graphics. It must end with the case's status (0: ran on, 1: refused to
# start), never by a signal, an abort or a time-out, and print the case's
# message once and never the unwanted one. In an address-sanitized build a
# run that loses memory fails too: the leak checker's report is looked for
# (it keeps a failure status the player chose itself).
#   cmake -DPLAYER=<ardyn-player> -DPYTHON3=<python> -DQUIT=<a data folder with scripts>
#         -DLEVELS=<a data folder whose scripts change the level> -DWORK=<scratch folder>
#         [-DONLY=<case name>] -P RunPlayerOnDamagedData.cmake
cmake_policy(SET CMP0007 NEW)
cmake_policy(SET CMP0057 NEW)
set(tool ${CMAKE_CURRENT_LIST_DIR}/DamageDataFolder.py)
file(REMOVE_RECURSE ${WORK})
set(ENV{XDG_CONFIG_HOME} ${WORK}/config)
set(ENV{XDG_CACHE_HOME} ${WORK}/cache)
set(ENV{XDG_DATA_HOME} ${WORK}/data)

# case: "<name>|<QUIT or LEVELS>|<damage, operations split by ' -- '>|<player switches>|<status>|
#        <regular expression of the one line of its kind it prints>|<regular expression it never prints>"
set(cases
    "MainDataIsAFolder|QUIT|folder mainData||1|^mainData is not a regular file, quitting player!$|No mainData file was found"
    "EngineAssemblyTruncated|QUIT|truncate Managed/ArdynEngine.dll 4000||1|script assembly loading failed$|gfx initialization failed"
    "EngineAssemblyTruncatedWithGraphics|QUIT|truncate Managed/ArdynEngine.dll 4000|--graphics|1|script assembly loading failed$|gfx initialization failed"
    "EngineAssemblyIsAFolder|QUIT|folder Managed/ArdynEngine.dll||1|Failed loading assembly Managed/ArdynEngine.dll$|gfx initialization failed"
    "UndamagedWithoutGraphics|QUIT|||0|^-> applicationWillTerminate\\(\\)$|Has No SubShaders|Internal thread activation error"
    "SharedAssetsMissing|LEVELS|remove sharedassets0.assets||0|^The data file 'sharedassets0.assets' is missing: the objects it holds are not loaded$|Internal thread activation error|referenced script on this Behaviour is missing"
    "SharedAssetsDamaged|LEVELS|truncate sharedassets0.assets 10||0|^-> applicationWillTerminate\\(\\)$|Internal thread activation error|referenced script on this Behaviour is missing"
    "LevelFileMissing|LEVELS|remove level0||0|^Level '' \\(1\\) couldn't be loaded because its file 'level0' is missing from the data folder$|has not been added to the build settings")

foreach(entry ${cases})
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 name)
    if(ONLY AND NOT name STREQUAL ONLY)
        continue()
    endif()
    list(GET parts 1 source)
    list(GET parts 2 damage)
    list(GET parts 3 switches)
    list(GET parts 4 expected_status)
    list(GET parts 5 expected)
    # The unwanted expression may hold alternatives: the rest of the entry.
    list(SUBLIST parts 6 -1 unwanted)
    list(JOIN unwanted "|" unwanted)
    set(data ${WORK}/${name})
    file(COPY ${${source}}/ DESTINATION ${data})
    if(damage)
        separate_arguments(damage UNIX_COMMAND "${damage}")
        execute_process(COMMAND ${PYTHON3} ${tool} ${data} ${damage} RESULT_VARIABLE status ERROR_VARIABLE errors)
        if(NOT status EQUAL 0)
            message(FATAL_ERROR "${name}: the data folder could not be damaged: ${errors}")
        endif()
    endif()
    separate_arguments(switches UNIX_COMMAND "${switches}")
    # "--graphics" runs the case with the graphics device, which the start
    # creates before it loads the script assemblies.
    set(graphics -nographics)
    if("--graphics" IN_LIST switches)
        list(REMOVE_ITEM switches "--graphics")
        set(graphics)
    endif()
    execute_process(COMMAND ${PLAYER} -batchmode ${graphics} -frames 30 -datafolder ${data} ${switches}
        WORKING_DIRECTORY ${WORK} TIMEOUT 60
        RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
    set(output "${output}${errors}")
    if(output MATCHES "ERROR: LeakSanitizer")
        message(FATAL_ERROR "${name}: the player lost memory:\n${output}")
    endif()
    if(NOT status STREQUAL expected_status)
        message(FATAL_ERROR "${name}: the player ended with '${status}', not ${expected_status}:\n${output}")
    endif()
    string(REPLACE "\n" ";" lines "${output}")
    set(seen 0)
    foreach(line ${lines})
        if(line MATCHES "${expected}")
            math(EXPR seen "${seen} + 1")
        endif()
        if(unwanted AND line MATCHES "${unwanted}")
            message(FATAL_ERROR "${name}: the player printed '${line}':\n${output}")
        endif()
    endforeach()
    if(NOT seen EQUAL 1)
        message(FATAL_ERROR "${name}: ${seen} lines, not one, match '${expected}':\n${output}")
    endif()
    file(REMOVE_RECURSE ${data})
endforeach()
file(REMOVE_RECURSE ${WORK})
