# The player on damaged copies of data folders: each case damages a fresh
# copy (DamageDataFolder.py) and runs the player headless without graphics.
# It must end with the case's status (0: ran on, 1: refused to start), never
# by a signal, an abort or a time-out, print each of the case's messages once
# and never the unwanted one. In an address-sanitized build a run that loses
# memory fails too: the leak checker's report is looked for (it keeps a
# failure status the player chose itself).
#   cmake -DPLAYER=<ardyn-player> -DPYTHON3=<python> -DQUIT=<a data folder with scripts>
#         -DLEVELS=<a data folder whose scripts change the level> -DGAME=<the game's data folder>
#         -DWORK=<scratch folder> [-DONLY=<case name>] -P RunPlayerOnDamagedData.cmake
cmake_policy(SET CMP0007 NEW)
cmake_policy(SET CMP0057 NEW)
set(tool ${CMAKE_CURRENT_LIST_DIR}/DamageDataFolder.py)
file(REMOVE_RECURSE ${WORK})
set(ENV{XDG_CONFIG_HOME} ${WORK}/config)
set(ENV{XDG_CACHE_HOME} ${WORK}/cache)
set(ENV{XDG_DATA_HOME} ${WORK}/data)

# case: "<name>|<QUIT, LEVELS or GAME>|<damage, operations split by ' -- '>|<player switches>|<status>|
#        <regular expressions, split by '&&', each of the one line of its kind it prints>|
#        <regular expression it never prints>"
# The switch BUNDLE runs the player as an application whose own "Data"
# folder is the damaged copy (a hard link of the player beside it), with no
# -datafolder: what the player takes from beside itself is damaged too.
set(cases
    "MainDataIsAFolder|QUIT|folder mainData||1|^mainData is not a regular file, quitting player!$|No mainData file was found"
    "EngineAssemblyTruncated|QUIT|truncate Managed/ArdynEngine.dll 4000||1|script assembly loading failed$|gfx intialization failed"
    "EngineAssemblyTruncatedWithGraphics|QUIT|truncate Managed/ArdynEngine.dll 4000|--graphics|1|script assembly loading failed$|gfx intialization failed"
    "EngineAssemblyIsAFolder|QUIT|folder Managed/ArdynEngine.dll||1|Failed loading assembly Managed/ArdynEngine.dll$|gfx intialization failed"
    "UndamagedWithoutGraphics|QUIT|||0|^-> applicationWillTerminate\\(\\)$|Has No SubShaders|Internal thread activation error"
    "SharedAssetsMissing|LEVELS|remove sharedassets0.assets||0|^The data file 'sharedassets0.assets' is missing: the objects it holds are not loaded$|Internal thread activation error|referenced script on this Behaviour is missing"
    "SharedAssetsDamaged|LEVELS|truncate sharedassets0.assets 10||0|^-> applicationWillTerminate\\(\\)$|Internal thread activation error|referenced script on this Behaviour is missing"
    "LevelFileMissing|LEVELS|remove level0||0|^Level '' \\(1\\) couldn't be loaded because it has not been added to the build settings\\.$|is missing from the data folder"
    "ClassListLosesTimeManager|QUIT|replace classlist '5 TimeManager' '5 TimeMXnager'||1|^The build's class list does not keep the TimeManager class, quitting player!$|Assertion failed"
    "ClassListLineDamaged|QUIT|replace classlist '4 Transform' '4 Transfxrm'||1|^The build's class list is damaged, quitting player!$|Assertion failed"
    "SecondSharedAssetsMissing|LEVELS|remove sharedassets1.assets||0|^The data file 'sharedassets1.assets' is missing: the objects it holds are not loaded$|Internal thread activation error"
    "BuiltinResourcesMissing|GAME|remove 'ardyn default resources'|BUNDLE|0|^The data file 'Library/ardyn default resources' is missing: the objects it holds are not loaded$&&^The resource Internal-ErrorShader.shader could not be loaded from the resource file!$|No mainData file"
    "ResourcesTruncated|GAME|truncate resources.assets 100||0|^Failed to read file '.*/resources.assets' because it is corrupted.$|Exception"
    "ShaderLeftOut|GAME|leaveout resources.assets 48 2||0|^The data file 'resources.assets' lacks object [0-9]+ \\(a Shader\\): what refers to it reads as missing$|Exception"
    "MaterialLeftOut|GAME|leaveout resources.assets 21 2||0|^The data file 'resources.assets' lacks object [0-9]+ \\(a Material\\): what refers to it reads as missing$|Exception"
    "SpriteCollectionLeftOut|GAME|leaveout resources.assets 114 2||0|^The data file 'resources.assets' lacks object [0-9]+ \\(a MonoBehaviour\\): what refers to it reads as missing$|Exception"
    "Alpha8OverARGB32|GAME|object resources.assets 28 2 name+12 01000000||0|^Texture2D '[^']+' stores images of ([0-9]+) bytes, but one of [0-9]+x[0-9]+ in format 1 takes [0-9]+: its data is not of its format$|No Texture memory available to upload")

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
        execute_process(COMMAND ${PYTHON3} -S ${tool} ${data} ${damage} RESULT_VARIABLE status ERROR_VARIABLE errors)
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
    set(player ${PLAYER})
    list(FIND switches BUNDLE bundle)
    if(bundle EQUAL -1)
        list(APPEND switches -datafolder ${data})
    else()
        list(REMOVE_ITEM switches BUNDLE)
        file(MAKE_DIRECTORY ${data}-bundle)
        file(RENAME ${data} ${data}-bundle/Data)
        file(CREATE_LINK ${PLAYER} ${data}-bundle/ardyn-player COPY_ON_ERROR)
        set(player ${data}-bundle/ardyn-player)
    endif()
    execute_process(COMMAND ${player} -batchmode ${graphics} -frames 30 ${switches}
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
    foreach(line ${lines})
        if(unwanted AND line MATCHES "${unwanted}")
            message(FATAL_ERROR "${name}: the player printed '${line}':\n${output}")
        endif()
    endforeach()
    string(REPLACE "&&" ";" expected_lines "${expected}")
    foreach(wanted ${expected_lines})
        set(seen 0)
        foreach(line ${lines})
            if(line MATCHES "${wanted}")
                math(EXPR seen "${seen} + 1")
            endif()
        endforeach()
        if(NOT seen EQUAL 1)
            message(FATAL_ERROR "${name}: ${seen} lines, not one, match '${wanted}':\n${output}")
        endif()
    endforeach()
    file(REMOVE_RECURSE ${data} ${data}-bundle)
endforeach()
file(REMOVE_RECURSE ${WORK})
