# The match in a window, as players see it, on a fixed frame step so the
# pictures are the same on every run (each seed picks the round's modifiers):
# on a tablet's 1024 x 768 both goals show whole, each one's outer outline
# and white post inside the picture; at night (seed 32 draws the night sky)
# the modifier text is pale yellow on the dark sky; in the snow
# (seed 2: sand and snow) the flakes fall behind the score board, whose face
# shows plain across; a match over shows its result. Points are pixels from
# the top left. Skipped with a message when Xvfb is missing.
set(step -fixed-frame-delta 0.016666667)
function(match_picture name seed prefs)
    if(NOT prefs MATCHES "MatchOver")
        string(PREPEND prefs "i MatchOver=0\n")
    endif()
    file(WRITE ${WORK}/${name}.prefs "ArdynPrefs 1\ni MusicOff=1\ni VersusComputer=1\ni TwoPerSide=0\n${prefs}")
    run_player(out FRAMES 62 WINDOWED ARGS -seed ${seed} ${step} -prefs ${WORK}/${name}.prefs ${ARGN}
        -screenshot-at 60 ${WORK}/${name}.png)
    set(shown "${out}" PARENT_SCOPE)
endfunction()

match_picture(tablet 1 "i NewMatch=1\ni ScoreFirst=0\ni ScoreSecond=0\n" -screen 1024x768)
if(NOT shown)
    return()
endif()
set(white 255,255,255)
set(outline 43,45,66)
expect_pixels(${WORK}/tablet.png 16 26,520=${outline} 31,520=${white} 992,520=${white} 997,520=${outline}
    # The sky beyond either goal.
    10,520=165,219,252 1012,520=165,219,252
    # Side A's button in the tablet's own picture: its face is that wide
    # only there (the phone's is narrower).
    251,710=230,57,70 318,710=230,57,70 284,735=230,57,70)

match_picture(night 32 "i NewMatch=0\ni ScoreFirst=1\ni ScoreSecond=0\n")
expect_pixels(${WORK}/night.png 16 433,50=255,237,153 566,30=15,34,81)

match_picture(snow 2 "i NewMatch=0\ni ScoreFirst=1\ni ScoreSecond=0\n")
expect_pixels(${WORK}/snow.png 8 475,90=${outline} 475,120=${outline} 650,90=${outline} 650,120=${outline}
    480,104=${outline} 640,104=${outline})

# A match over at 5:0 shows its result in front of the play, in the middle
# of the view: the winner's banner below the score, the shut-out, the panel
# with its five buttons and the match-over panel below, each in its own
# picture (their collection is read when the result first shows).
match_picture(result 1 "i MatchOver=1\ni NewMatch=0\ni ScoreFirst=5\ni ScoreSecond=0\n")
expect_pixels(${WORK}/result.png 12
    # "HOME WINS!" between the score board and the panel, "SHUT OUT!" in
    # the panel's top strip, the panel's face.
    430,170=230,57,70 505,245=255,214,10 620,248=255,214,10 560,320=${white}
    # Rematch, new match, replay and share.
    440,290=108,197,81 690,290=255,214,10 532,352=72,202,228 628,352=255,93,143
    # The match-over panel.
    430,490=${outline} 700,490=${outline})
