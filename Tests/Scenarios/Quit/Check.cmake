# A script that asks to quit in Awake, Start, the first Update or a later one:
# the frame that asked is the last, and the player ends with status 0 (with
# no frame limit: a player that runs on is stopped by the time-out, and fails).
foreach(case "Awake;1" "Start;1" "Update;1" "5;5")
    list(GET case 0 when)
    list(GET case 1 frames)
    set(ENV{QUIT_IN} ${when})
    run_player(output FRAMES 0 TIMEOUT 30)
    expect_line("${output}" "^quit asked in ")
    expect_line("${output}" "^The player ran ${frames} frames headless")
    math(EXPR after "${frames} + 1")
    expect_no_line("${output}" "^update in frame ${after}$")
endforeach()
