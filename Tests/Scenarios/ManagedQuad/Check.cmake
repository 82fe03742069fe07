# A picture built from C# alone (a mesh made vertex by vertex, its filter and
# renderer added from a script, a material of a shader found by name) is
# drawn by the scene's camera on the ES 3.0 and the ES 2.0 device: the left
# quad red, the right one half green, the background the camera's blue, the
# same on both devices.
foreach(device gles3 gles2)
    if(device STREQUAL "gles2")
        # A system older than 7.0 gets the ES 2.0 device.
        set(ENV{ARDYN_SYSTEM_VERSION} 6.0)
    endif()
    run_player(out FRAMES 6 ARGS -screen 200x200 -screenshot-at 4 ${WORK}/${device}.png)
    unset(ENV{ARDYN_SYSTEM_VERSION})
    expect_line("${out}" "^quad shader Scenario/Vertex Colour$")
    expect_line("${out}" "^quad bounds 1.80$")
    expect_no_line("${out}" "\\(Filename: ")
    # The view maps -1..1 onto 0..200: the left quad covers x 10..90, the
    # right one 110..190, both y 50..150.
    expect_pixels(${WORK}/${device}.png 2 50,100=255,0,0 150,100=0,128,0 100,100=0,0,128 5,5=0,0,128 50,20=0,0,128)
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/gles3.png ${WORK}/gles2.png RESULT_VARIABLE different)
if(different)
    message(FATAL_ERROR "the two devices drew different pictures")
endif()
