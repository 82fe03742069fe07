# The player in a window on a private X server: the GLES 3.0 device renders
# a few frames and a quit request ends the run cleanly.
run_player(window FRAMES 300 INPUT Quit.input WINDOWED)
if(NOT window)
    return()
endif()
expect_line("${window}" "^Creating OpenGL ES 3\\.0 graphics device$")
expect_line("${window}" "^window view ([0-9]+x[0-9]+)$" view)
expect_line("${window}" "^window quits after ([0-9]+) frames$" frames)
if(frames LESS 5)
    message(FATAL_ERROR "only ${frames} frames ran before the quit")
endif()
# A window run is not headless and leaves no error behind.
expect_no_line("${window}" "headless")
expect_no_line("${window}" "\\(Filename: ")
