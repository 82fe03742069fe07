# The end-of-match screen's pictures are a collection the match reads only
# when the screen first shows: at the result every one of them has it (and
# draws), after a rematch its atlas is gone, and while the rematch is played
# none of them has it. The match starts over (5:0) at once from the menu,
# on a tablet, whose shown player buttons have the tablet's own pictures.
# Nothing is drawn: what is checked is which collection each picture shows.
set(NOTHING_DRAWN ON)
include(${SCENARIO}/Inputs.cmake)
file(WRITE ${WORK}/over.prefs "ArdynPrefs 1\ni MusicOff=1\ni MatchOver=1\ni ScoreFirst=5\ni ScoreSecond=0\n"
    "i NewMatch=0\ni VersusComputer=1\ni TwoPerSide=0\n")
set(ENV{MATCH_AT_ONCE} 1)
set(ENV{MATCH_REMATCH} 1)
run_player(out FRAMES 600 ARGS -seed 3 -screen 1024x768 -prefs ${WORK}/over.prefs)
unset(ENV{MATCH_AT_ONCE})
unset(ENV{MATCH_REMATCH})
set(tablet "Tablet Sprites buttonA_tablet, Tablet Sprites buttonB_tablet")
expect_line("${out}" "^match load 2 Match at 5:0 newmatch 0 versus 1 matchover 1 ")
# Over from its first frame: the result shows at once, with its pictures.
expect_line("${out}" "^match pictures buttons ${tablet} end of match given 16 of 16 matchover 1$")
expect_line("${out}" "^match result shown 5:0 at [0-9.]+ frame [0-9]+ matchover 1 panel True winner True False shutout True$")
expect_line("${out}" "^match result pictures given 16 of 16$")
# The rematch's match: the end-of-match atlas went with the scene that
# showed it, none of its pictures has a collection while it is played, and
# the tablet's buttons read their collection again (it went with the scene
# too).
expect_line("${out}" "^match load 3 Match at 0:0 newmatch 1 versus 1 matchover 0 ")
expect_line("${out}" "^match end atlas released True$")
expect_line("${out}" "^match pictures buttons ${tablet} end of match given 0 of 16 matchover 0$")
expect_line("${out}" "^match quit at frame ")
expect_no_error_logged("${out}")
