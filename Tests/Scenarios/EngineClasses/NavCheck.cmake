# Navigation over the terrain (included by Check.cmake with the run's
# output in `out`): the agent crossed the off-mesh link from its platform to
# the terrain and stands at its destination on the terrain's ground, the
# height the terrain's heightmap gives there (make-heightmap's levels, each
# sample level * 32766 / 255 rounded, of 4 units full height, interpolated
# over the sample's two triangles as the terrain does).
expect_line("${out}" "^nav destination set$")
expect_line("${out}" "^nav link crossed at frame [0-9]+$")
if(NOT out MATCHES "\nnav arrived at frame [0-9]+ at (-?[0-9.]+) (-?[0-9.]+) (-?[0-9.]+)")
    message(FATAL_ERROR "the agent did not arrive at its destination")
endif()
set(x ${CMAKE_MATCH_1})
set(y ${CMAKE_MATCH_2})
set(z ${CMAKE_MATCH_3})
execute_process(COMMAND ${PYTHON3} -c "
import math, sys
def level(x, z):
    return int(round(255 * (0.5 + 0.35 * math.sin(2 * math.pi * x / 32) * math.sin(math.pi * z / 32))))
def h(x, z):
    return round(level(x, z) * 32766 / 255) * 4 / 32766
fx, fz = ${x} - 100, ${z}
ix, iz = int(fx), int(fz)
dx, dz = fx - ix, fz - iz
if dx > dz:
    g = h(ix, iz) + dx * (h(ix + 1, iz) - h(ix, iz)) + dz * (h(ix + 1, iz + 1) - h(ix + 1, iz))
else:
    g = h(ix, iz) + dz * (h(ix, iz + 1) - h(ix, iz)) + dx * (h(ix + 1, iz + 1) - h(ix, iz + 1))
print('%.3f' % g)
sys.exit(0 if abs(g - ${y}) < 0.01 else 1)"
    RESULT_VARIABLE off OUTPUT_VARIABLE ground OUTPUT_STRIP_TRAILING_WHITESPACE)
message("nav arrived at ${x} ${y} ${z}, the terrain's ground there ${ground}")
if(off)
    message(FATAL_ERROR "the agent stands at height ${y}, the terrain's ground is at ${ground}")
endif()

# The terrain's own camera draws into the top right of the screen (x 110 to
# 200, y 0 to 90 of the picture) over a sky of (128, 192, 255): the sky
# above, the hills below it, and four trees standing up from them into the
# sky along row 34.
function(expect_terrain_picture file)
    expect_regions(${file} 128,192,255 dark:112,0,200,20 lit:112,50,200,80 runs:34,110,200=4)
endfunction()
expect_terrain_picture(${WORK}/lit.png)
