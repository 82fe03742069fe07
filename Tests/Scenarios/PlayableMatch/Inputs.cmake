# write_match_input(<file>): the scripted input of a match from the menu. A
# tap on the versus-computer button (view point (568, 420) of the 1136 x 640
# screen), then side A's key, Up, pressed for 6 frames every 2 s: its first
# press gets side A ready, the later ones hop its players.
function(write_match_input file)
    set(lines "30 down 0 568 420\n34 up 0 568 420\n")
    foreach(frame RANGE 120 12000 120)
        math(EXPR release "${frame} + 6")
        string(APPEND lines "${frame} keydown 273\n${release} keyup 273\n")
    endforeach()
    file(WRITE ${file} "${lines}")
endfunction()

# expect_no_log_entry(<output>): no error or warning (nor any other engine
# log entry, all of which name their source file) in the output.
function(expect_no_log_entry output)
    expect_no_line("${output}" "\\(Filename: ")
endfunction()
