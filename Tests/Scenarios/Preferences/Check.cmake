# Preferences a run stores are there in the next run (the scratch folder is
# the user's configuration folder for both).
run_player(first FRAMES 5)
expect_line("${first}" "^prefs runs 0 best -1$")
run_player(second FRAMES 5)
expect_line("${second}" "^prefs runs 1 best 40$")
run_player(third FRAMES 5)
expect_line("${third}" "^prefs runs 2 best 41$")
# The store is named for the bundle identifier, which the project's settings
# leave at its template here: it follows their company and product names.
if(NOT EXISTS ${WORK}/config/com.Ardyn.Preferences-scenario.prefs)
    file(GLOB stored RELATIVE ${WORK}/config ${WORK}/config/*)
    message(FATAL_ERROR "the preferences are not in com.Ardyn.Preferences-scenario.prefs but in '${stored}'")
endif()

# A store written under the template's name by an earlier version is taken
# over, not lost.
file(RENAME ${WORK}/config/com.Ardyn.Preferences-scenario.prefs ${WORK}/config/com.Company.ProductName.prefs)
run_player(fourth FRAMES 5)
expect_line("${fourth}" "^prefs runs 3 best 42$")
