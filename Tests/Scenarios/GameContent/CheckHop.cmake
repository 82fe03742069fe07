# The game's match scene, played headless with fixed seeds, with nothing drawn
# (-nographics): what is checked is the bodies' and the score's.

# One press and release of a player's key (0.25 s, a quick tap), once the
# round's drop has settled, makes it hop (its body rises at least 0.5 above
# its rest) and land on its feet (TuningProbe's hop case): it stood at the
# press, its first touch of the ground is by its lower legs, not its head,
# body or thighs, and it ends up standing, within 30 degrees of upright over
# the watch's last second. The ragdoll is loose and every seed drops, spins
# and dresses the players differently, so this holds for most starts, not
# all: at least 9 of the 10 seeds, for a first player of side A and a second
# player (the stronger jump) of side B.
set(ENV{GAME_CASE} hop)
foreach(player PlayerA1 PlayerB2)
    set(ENV{GAME_PLAYER} ${player})
    set(landed 0)
    set(misses)
    foreach(seed RANGE 1 10)
        clear_preferences()
        run_player(out FRAMES 700 INPUT Hop${player}.input ARGS -nographics -seed ${seed})
        expect_line("${out}" "^(hop ${player} stood at press .* landed (yes|no))$" report)
        # The probe's "landed" holds the standing at the press.
        string(REGEX MATCH " rise ([0-9.]+) " rise "${report}")
        set(rise ${CMAKE_MATCH_1})
        if(report MATCHES " landed yes$" AND NOT rise LESS 0.5)
            math(EXPR landed "${landed} + 1")
        else()
            list(APPEND misses "seed ${seed}: ${report}")
        endif()
    endforeach()
    if(landed LESS 9)
        list(JOIN misses "\n" misses)
        message(FATAL_ERROR "${player} landed on its feet in ${landed} of 10 seeds:\n${misses}")
    endif()
endforeach()
