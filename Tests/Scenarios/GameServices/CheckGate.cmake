# The recording gate over its three preferences, and the facade without a
# recorder (no user data folder to record into: neither XDG_DATA_HOME nor
# HOME names one): nothing records and the other operations do nothing.
# The game's state is checked, not its pictures: nothing is drawn.
set(NOTHING_DRAWN ON)
set(ENV{GAME_CASE} gate)
set(data_home $ENV{XDG_DATA_HOME})
set(ENV{XDG_DATA_HOME} relative)
set(ENV{HOME} relative)
run_player(out FRAMES 3)
foreach(row "0 off 0 legacy 0 -> False" "1 off 0 legacy 0 -> True" "0 off 1 legacy 0 -> False"
            "1 off 1 legacy 0 -> False" "0 off 0 legacy 1 -> False" "1 off 0 legacy 1 -> False"
            "0 off 1 legacy 1 -> False" "1 off 1 legacy 1 -> False")
    expect_line("${out}" "^gate platform ${row}$")
endforeach()
expect_line("${out}" "^facade recording False False$")
# The one log entry says why recording is off.
expect_line("${out}" "^Neither XDG_DATA_HOME nor HOME names a folder: recording stays off")
string(REGEX MATCHALL "\\(Filename: [^)]*\\)" entries "${out}")
list(LENGTH entries count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "the run logged ${count} entries, not only the one that recording is off")
endif()

# Without a recording folder the recording case records nothing either.
set(ENV{GAME_CASE} record)
run_player(off FRAMES 110)
expect_line("${off}" "^record started False ")
expect_no_line("${off}" "Recording: ")
set(ENV{XDG_DATA_HOME} ${data_home})
