# A behaviour whose script class does not exist, and one without a script:
# the warnings name the game object and the script asked for.
run_player(output FRAMES 2 TIMEOUT 30)
expect_line("${output}" "^The referenced script on this Behaviour is missing! \\(game object 'Ghost', script 'Scenarios.NoSuchScript' of \"ScenarioScripts.dll\"\\)$")
expect_line("${output}" "^The referenced script on this Behaviour is missing! \\(game object 'Empty', no script asset\\)$")
