# Preferences a run stores are there in the next run (the scratch folder is
# the user's configuration folder for both).
run_player(first FRAMES 5)
expect_line("${first}" "^prefs runs 0 best -1$")
run_player(second FRAMES 5)
expect_line("${second}" "^prefs runs 1 best 40$")
run_player(third FRAMES 5)
expect_line("${third}" "^prefs runs 2 best 41$")
