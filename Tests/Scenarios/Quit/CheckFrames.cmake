# "-frames N" runs exactly N frames of the player loop: the scripts see
# frames 1 to N, and the player says it ran N.
foreach(frames 1 2 3 7)
    run_player(output FRAMES ${frames} TIMEOUT 30)
    expect_line("${output}" "^update in frame ${frames}$")
    math(EXPR after "${frames} + 1")
    expect_no_line("${output}" "^update in frame ${after}$")
    expect_line("${output}" "^The player ran ${frames} frames headless")
endforeach()
