# Particle systems of one material, drawn with the sprite kit's additive
# shader (the colour added to the camera's blue, 0,0,128) by an orthographic
# camera of size 1 on the ES 3.0 and the ES 2.0 device: the view maps -1..1
# onto 0..200, 100 pixels a unit.
# - Red and Green: a burst of one still particle of size 0.4 each, at x -0.5
#   and 0.5: 40-pixel squares around (50, 100) and (150, 100).
# - Tinted, at y 0.6 (a square around (100, 40)): white tinted by a
#   colour-over-lifetime gradient, red until a third of its 2 s life and
#   green from six tenths: with frames of 0.05 s red at frame 4 and green at
#   frame 30.
# - Counter, at (-0.6, -0.6) and turned to face +x: 10 particles a second of
#   size 0.05 living 1 s and moving right at 1 a second, so once it has run a
#   second it holds 10, one every 0.1 along row 160 from x 40.
# - Returner: Tinted's burst at (0.7, -0.8) (a square around (170, 180)),
#   which a script takes out of view in frame 3 and back in frame 26.
# - Meshy: one white particle of size 0.4 at (-0.7, 0.6) drawn in mesh mode
#   as a copy of a triangle mesh (apex up): apex (30, 20), base from (10, 60)
#   to (50, 60), where a billboard would fill the square.
foreach(device gles3 gles2)
    if(device STREQUAL "gles2")
        set(ENV{ARDYN_SYSTEM_VERSION} 6.0)
    endif()
    run_player(out FRAMES 6 ARGS -screen 200x200 -screenshot-at 4 ${WORK}/${device}.png)
    unset(ENV{ARDYN_SYSTEM_VERSION})
    expect_line("${out}" "^particle draw awake$")
    expect_no_line("${out}" "\\(Filename: Runtime/")
    expect_pixels(${WORK}/${device}.png 1 50,100=255,0,128 150,100=0,255,128 35,85=255,0,128 65,115=255,0,128
        25,100=0,0,128 75,100=0,0,128 100,100=0,0,128 50,75=0,0,128 150,125=0,0,128
        30,30=255,255,255 30,50=255,255,255 15,55=255,255,255 14,24=0,0,128 46,24=0,0,128)
endforeach()
foreach(shot "4;255,0,128" "30;0,255,128")
    list(GET shot 0 frame)
    list(GET shot 1 colour)
    run_player(out FRAMES 32 ARGS -screen 200x200 -fixed-frame-delta 0.05 -screenshot-at ${frame}
        ${WORK}/tinted-${frame}.png)
    expect_no_line("${out}" "\\(Filename: Runtime/")
    expect_pixels(${WORK}/tinted-${frame}.png 1 100,40=${colour} 85,25=${colour} 100,75=0,0,128)
endforeach()

# The billboard systems of one material merge into one draw: with the
# Returner out of view four renderers, and five once it is back; the mesh
# particles draw on their own.
foreach(frame "20;4" "30;5")
    list(GET frame 1 renderers)
    list(GET frame 0 frame)
    run_player(out FRAMES 32 ARGS -screen 200x200 -fixed-frame-delta 0.05 -frame-stats-at ${frame})
    expect_line("${out}" "^frame ${frame} statistics: draw calls 2, triangles [0-9]+, vertices [0-9]+, batches 1, batched draw calls ${renderers}$")
endforeach()

# The Counter after 2.05 s (frames of 0.025 s): its rate times its life.
run_player(out FRAMES 84 ARGS -screen 200x200 -fixed-frame-delta 0.025 -screenshot-at 82 ${WORK}/count.png)
expect_regions(${WORK}/count.png 0,0,128 runs:160,30,150=10 dark:30,150,150,156 dark:30,165,150,200)

# The Returner away from frame 3 to 26 is culled while unseen and, back in
# view, fast-forwarded: at frame 28 (1.4 s) its particle is green, as if it
# had played on; at frame 20, away, nothing of it is drawn.
foreach(shot "28;170,180=0,255,128 155,165=0,255,128" "20;170,180=0,0,128")
    list(GET shot 0 frame)
    list(GET shot 1 points)
    separate_arguments(points)
    run_player(out FRAMES 30 ARGS -screen 200x200 -fixed-frame-delta 0.05 -screenshot-at ${frame}
        ${WORK}/returner-${frame}.png)
    expect_pixels(${WORK}/returner-${frame}.png 1 ${points})
endforeach()
