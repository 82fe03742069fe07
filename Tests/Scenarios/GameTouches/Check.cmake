# The round player buttons take touches over their whole area, and only they
# do, also where a player stands in front of them or the floor lies behind:
# against the computer, between two people, with one and two players a side,
# on the phone's and the tablet's screen. For each layout a first run names
# the touch points (the probe prints each button's centre, corners and a
# point over a player standing in front of it, where one does, in view points, at the frame it is to be touched); a
# second run of the same seed touches them with scripted input, and each
# touch must lie in its button's area, press exactly that button and release
# it when it lifts.
function(touch_layout name screen versus pairs)
    set(prefs "ArdynPrefs 1\ni MusicOff=1\ni NewMatch=1\ni MatchOver=0\ni ScoreFirst=0\ni ScoreSecond=0\n")
    string(APPEND prefs "i VersusComputer=${versus}\ni TwoPerSide=${pairs}\n")
    file(WRITE ${WORK}/${name}-plan.prefs "${prefs}")
    file(WRITE ${WORK}/${name}-touch.prefs "${prefs}")
    set(args -nographics -seed 3 -screen ${screen} -fixed-frame-delta 0.016666667)
    run_player(plan FRAMES 260 ARGS ${args} -prefs ${WORK}/${name}-plan.prefs)
    expect_line("${plan}" "^touch plan ([0-9]+) points on Match screen ${screen} versus ${versus} pairs ${pairs}$" count)
    string(REPLACE "\n" ";" lines "${plan}")
    set(input)
    set(targets 0)
    foreach(line ${lines})
        if(line MATCHES "^touch target ([0-9]+) ([A-Za-z0-9]+) ([a-z]+) has no point$")
            message(FATAL_ERROR "${name}: ${line}")
        elseif(line MATCHES "^touch target ([0-9]+) [A-Za-z0-9]+ [a-z]+ at frame ([0-9]+) view (-?[0-9]+) (-?[0-9]+)$")
            math(EXPR up "${CMAKE_MATCH_2} + 3")
            string(APPEND input "${CMAKE_MATCH_2} down 0 ${CMAKE_MATCH_3} ${CMAKE_MATCH_4}\n"
                "${up} up 0 ${CMAKE_MATCH_3} ${CMAKE_MATCH_4}\n")
            math(EXPR targets "${targets} + 1")
        endif()
    endforeach()
    if(NOT targets EQUAL count OR count LESS 6)
        message(FATAL_ERROR "${name}: ${targets} touch points of a plan of ${count}")
    endif()
    file(WRITE ${WORK}/${name}.input "${input}")
    run_player(touched FRAMES 260 ARGS ${args} -prefs ${WORK}/${name}-touch.prefs -input ${WORK}/${name}.input)
    math(EXPR last "${count} - 1")
    foreach(k RANGE ${last})
        expect_line("${touched}" "^touch began ${k} ([A-Za-z0-9]+) [a-z]+: " button)
        expect_line("${touched}" "^touch began ${k} ${button} player: inside True player True other [A-Za-z]+ pressed ${button}$|^touch began ${k} ${button} [a-z]+: inside True player [A-Za-z]+ other [A-Za-z]+ pressed ${button}$")
        expect_line("${touched}" "^touch lifted ${k}: pressed none$")
    endforeach()
    # Some player stands in front of a button in every layout.
    expect_line("${touched}" "^touch began [0-9]+ [A-Za-z0-9]+ player: inside True player True ")
endfunction()

touch_layout(phone-versus 1136x640 1 0)
touch_layout(phone-humans 1136x640 0 0)
touch_layout(phone-pairs-versus 1136x640 1 1)
touch_layout(phone-pairs-humans 1136x640 0 1)
touch_layout(tablet-versus 1024x768 1 0)
touch_layout(tablet-humans 1024x768 0 0)
touch_layout(tablet-pairs-humans 1024x768 0 1)
