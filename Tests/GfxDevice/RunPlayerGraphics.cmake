# Runs the player headless twice: by default it must draw through a real
# OpenGL ES 3.0 device on Mesa; with -nographics it must keep the null
# device and never touch GL.
#   cmake -DPLAYER=<ardyn-player> -P RunPlayerGraphics.cmake
execute_process(COMMAND ${PLAYER} -batchmode -frames 3
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the player ended with status ${status}\n${output}${errors}")
endif()
if(NOT output MATCHES "Renderer: [^\n]+\nVendor:   [^\n]+\nVersion:  OpenGL ES [^\n]+\n")
    message(FATAL_ERROR "the player printed no GL driver lines\n${output}")
endif()
if(NOT output MATCHES "Creating OpenGL ES 3\\.0 graphics device\n")
    message(FATAL_ERROR "the player did not create the OpenGL ES 3.0 device\n${output}")
endif()

execute_process(COMMAND ${PLAYER} -batchmode -frames 3 -nographics
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the player ended with status ${status} under -nographics\n${output}${errors}")
endif()
if(output MATCHES "Renderer:|graphics device")
    message(FATAL_ERROR "-nographics still created a GL device\n${output}")
endif()
if(NOT output MATCHES "Initialize engine version")
    message(FATAL_ERROR "-nographics did not start the engine's graphics stage\n${output}")
endif()
