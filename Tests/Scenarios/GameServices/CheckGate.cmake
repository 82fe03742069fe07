# The recording gate over its three preferences, and the facade without a
# recorder: nothing records and the other operations do nothing.
set(ENV{GAME_CASE} gate)
run_player(out FRAMES 3)
foreach(row "0 off 0 legacy 0 -> False" "1 off 0 legacy 0 -> True" "0 off 1 legacy 0 -> False"
            "1 off 1 legacy 0 -> False" "0 off 0 legacy 1 -> False" "1 off 0 legacy 1 -> False"
            "0 off 1 legacy 1 -> False" "1 off 1 legacy 1 -> False")
    expect_line("${out}" "^gate platform ${row}$")
endforeach()
expect_line("${out}" "^facade recording False False$")
expect_no_line("${out}" "\\(Filename: ")

# Without a recording folder the recording case records nothing either.
set(ENV{GAME_CASE} record)
run_player(off FRAMES 110)
expect_line("${off}" "^record started False ")
expect_no_line("${off}" "Recording: ")
