# A native crash on a thread the managed runtime does not know
# (CrashThreadHook.cpp) ends the player as a crash: the runtime reports it
# with the native stack and the process aborts. The runtime's full crash
# report walked every thread, failed its own assertion on the unknown one
# and then ended the process through exit with status 0, after writing crash
# files into the working folder.
# Loaded into the player alone, whose own status is the result.
set(ENV{LD_PRELOAD} ${HOOKS}/CrashThreadHook.so)
execute_process(COMMAND ${PLAYER} -batchmode -frames 100000000 -datafolder ${DATA}
    WORKING_DIRECTORY ${WORK} TIMEOUT 60 RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE errors)
unset(ENV{LD_PRELOAD})
message("status: ${status}\n${out}${errors}")
set(out "${out}${errors}")
expect_line("${out}" "^CrashThreadHook: a thread of its own writes through a null pointer$")
expect_line("${out}" "^Got a SIGSEGV while executing native code")
if(NOT status MATCHES "abort|^134$")
    message(FATAL_ERROR "the crash did not end the player as an abort (status: ${status})")
endif()
file(GLOB left ${WORK}/mono_crash*)
if(left)
    message(FATAL_ERROR "the crash report left files in the working folder: ${left}")
endif()
