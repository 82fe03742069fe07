# Classes the game's build leaves out, described in content and run by the
# player headless: a white quad drawn with the lit shader takes the lamp's
# colour (a directional light of colour (1, 0.25, 0.25) at intensity 0.5,
# which lights double, with no ambient light), a door swings on its hinge
# about the hinge's anchor, and a source plays a 200 Hz and 4000 Hz tone
# through a low-pass filter at 300 Hz inside a reverb zone: the high tone is
# gone, the low one stays, and the reverberation sounds on after the tone
# ends.
run_player(out FRAMES 90 ARGS -screen 200x200 -screenshot-at 10 ${WORK}/lit.png -audio-output wav:${WORK}/sound.wav)
expect_line("${out}" "^lit shader Diffuse$")
expect_no_line("${out}" "\\(Filename: ")
# An agent walks over the terrain (NavCheck.cmake).
include(${SCENARIO}/NavCheck.cmake)

# The view maps -2..2 onto 0..200: the quad covers x 10..90, y 60..140.
expect_pixels(${WORK}/lit.png 3 50,100=255,64,64 20,70=255,64,64 150,100=0,0,128 50,20=0,0,128)

# The door's centre stays half a unit from the anchor at (1, 1) while it
# turns: down past the vertical, and back.
set(angles "")
string(REPLACE "\n" ";" lines "${out}")
foreach(line ${lines})
    if(line MATCHES "^hinge frame ([0-9]+) angle (-?[0-9]+) centre (-?[0-9.]+) (-?[0-9.]+)$")
        list(APPEND angles ${CMAKE_MATCH_2})
        set(x ${CMAKE_MATCH_3})
        set(y ${CMAKE_MATCH_4})
        execute_process(COMMAND ${PYTHON3} -c "import sys; d=((${x}-1)**2+(${y}-1)**2)**0.5; sys.exit(0 if abs(d-0.5)<0.03 else 1)"
            RESULT_VARIABLE off)
        if(off)
            message(FATAL_ERROR "the door's centre ${x} ${y} left its hinge")
        endif()
    endif()
endforeach()
message("hinge angles: ${angles}")
list(LENGTH angles count)
if(count LESS 4)
    message(FATAL_ERROR "the door reported ${count} angles")
endif()
list(GET angles 0 first)
list(GET angles 2 third)
list(GET angles 3 fourth)
if(NOT first LESS -20 OR NOT third LESS -150 OR NOT fourth GREATER third)
    message(FATAL_ERROR "the door did not swing down and back: ${angles}")
endif()

# The tone plays for its first half second.
find_program(SOX sox REQUIRED)
function(band_peak filter out)
    execute_process(COMMAND ${SOX} ${WORK}/sound.wav -n trim 0.1 0.3 ${filter} stat
        RESULT_VARIABLE status ERROR_VARIABLE report)
    if(NOT status EQUAL 0 OR NOT report MATCHES "Maximum amplitude: +([0-9.]+)")
        message(FATAL_ERROR "sox cannot read the sound: ${report}")
    endif()
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()
band_peak("lowpass;400" low)
band_peak("highpass;2000" high)
wav_peak(${WORK}/sound.wav 0.8 0.3 tail)
message("low band ${low}, high band ${high}, tail ${tail}")
# Each tone is 0.3 in the clip.
if(low LESS 0.15 OR high GREATER 0.1 OR tail LESS 0.01)
    message(FATAL_ERROR "the filter or the reverb zone did not shape the sound: low ${low}, high ${high}, tail ${tail}")
endif()

# The data reads back with the classes its own class list keeps, and writes
# the same bytes again (a reverb zone of a kit preset is written with the
# preset's values, which its load gives it).
execute_process(COMMAND ${BUILDER} --check ${DATA} RESULT_VARIABLE status OUTPUT_VARIABLE report ERROR_VARIABLE report)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the data does not read back: ${report}")
endif()
