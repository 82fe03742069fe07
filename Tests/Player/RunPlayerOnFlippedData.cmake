# The game on seeded byte-flipped copies of its data folder: each copy gets
# FLIPS bits flipped at places a seeded generator picks over every data
# file (file, then offset), or with FILES (a list of file name patterns) over
# those files, and the player plays it headless without graphics for FRAMES
# frames. With BYTES=ON each place gets a seeded byte of any value instead of
# one flipped bit. Every run must end by itself with status 0
# (ran on) or 1 (refused to start, with its message): never by a signal, an
# abort or the time-out. Prints the tally, and for a failure its seed, what
# was flipped and the player's output.
#   cmake -DPLAYER=<ardyn-player> -DPYTHON3=<python> -DDATA=<the game's data folder> -DWORK=<scratch folder>
#         [-DFIRST=<first seed, 1>] [-DCOUNT=<copies, 8>] [-DFLIPS=<bits per copy, 8>] [-DFRAMES=<60>]
#         [-DTIMEOUT=<seconds per run, 120>] [-DFILES=<patterns>] [-DBYTES=ON]
#         -P RunPlayerOnFlippedData.cmake
set(tool ${CMAKE_CURRENT_LIST_DIR}/DamageDataFolder.py)
foreach(setting FIRST:1 COUNT:8 FLIPS:8 FRAMES:60 TIMEOUT:120)
    string(REPLACE ":" ";" setting "${setting}")
    list(GET setting 0 name)
    list(GET setting 1 value)
    if(NOT DEFINED ${name})
        set(${name} ${value})
    endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(ENV{XDG_CONFIG_HOME} ${WORK}/config)
set(ENV{XDG_CACHE_HOME} ${WORK}/cache)
set(ENV{XDG_DATA_HOME} ${WORK}/data)

set(ran 0)
set(refused 0)
math(EXPR last "${FIRST} + ${COUNT} - 1")
foreach(seed RANGE ${FIRST} ${last})
    set(copy ${WORK}/Data${seed})
    # Hard links: the tool writes each changed file anew, the source stays.
    execute_process(COMMAND cp -al ${DATA} ${copy} RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "the data folder could not be copied to ${copy}")
    endif()
    if(BYTES)
        set(damage scramble ${seed} ${FLIPS} 1 ${FILES})
    else()
        set(damage flip ${seed} ${FLIPS} ${FILES})
    endif()
    execute_process(COMMAND ${PYTHON3} -S ${tool} ${copy} ${damage}
        RESULT_VARIABLE status OUTPUT_VARIABLE flipped ERROR_VARIABLE errors)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "seed ${seed}: the copy could not be damaged: ${errors}")
    endif()
    file(REMOVE_RECURSE ${WORK}/config)
    execute_process(COMMAND ${PLAYER} -batchmode -nographics -frames ${FRAMES} -datafolder ${copy}
        WORKING_DIRECTORY ${WORK} TIMEOUT ${TIMEOUT}
        RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
    if(status STREQUAL "0")
        math(EXPR ran "${ran} + 1")
    elseif(status STREQUAL "1")
        math(EXPR refused "${refused} + 1")
    else()
        message(FATAL_ERROR "seed ${seed}: the player ended with '${status}' after these flips:\n${flipped}\n"
            "${output}${errors}")
    endif()
    # A leak report keeps a status 1 the player chose itself: it is looked for.
    if("${output}${errors}" MATCHES "ERROR: (Address|Leak)Sanitizer")
        message(FATAL_ERROR "seed ${seed}: the address sanitizer reported:\n${flipped}\n${output}${errors}")
    endif()
    file(REMOVE_RECURSE ${copy})
endforeach()
if(BYTES)
    set(what "${FLIPS} bytes each")
else()
    set(what "${FLIPS} bits each")
endif()
if(FILES)
    list(JOIN FILES ", " files)
    string(APPEND what " of ${files}")
endif()
message("${COUNT} flipped copies (seeds ${FIRST} to ${last}, ${what}): ${ran} ran on, ${refused} refused to start")
file(REMOVE_RECURSE ${WORK})
