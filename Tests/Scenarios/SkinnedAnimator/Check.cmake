# Skinned meshes drawn by an orthographic camera on the ES 3.0 and the ES 2.0
# device: an arm of three bones bent by a generic clip of bone rotations, and
# a human's arms (seven bones) moved by a humanoid clip of muscle curves.
# Under an animator without bone transforms (the renderer's bones are nodes
# of the avatar's skeleton, their matrices from the evaluated pose) each must
# read back as the same mesh skinned by the bone transforms an ordinary
# animator writes, within 1 per channel; and it must have moved from its rest
# pose.
foreach(device gles3 gles2)
    if(device STREQUAL "gles2")
        set(ENV{ARDYN_SYSTEM_VERSION} 6.0)
    endif()
    foreach(mode flat rig human-flat human-rig)
        set(ENV{ARDYN_SKIN_MODE} ${mode})
        foreach(frame 1 10)
            run_player(out FRAMES 11 ARGS -screen 200x200 -fixed-frame-delta 0.05 -screenshot-at ${frame}
                ${WORK}/${device}-${mode}-${frame}.png)
            expect_line("${out}" "^skinned figure ${mode}$")
            expect_no_line("${out}" "\\(Filename: Runtime/")
        endforeach()
    endforeach()
    unset(ENV{ARDYN_SKIN_MODE})
    unset(ENV{ARDYN_SYSTEM_VERSION})
    foreach(figure "" human-)
        expect_same_pictures(${WORK}/${device}-${figure}flat-10.png ${WORK}/${device}-${figure}rig-10.png 1 400)
        expect_same_pictures(${WORK}/${device}-${figure}flat-1.png ${WORK}/${device}-${figure}rig-1.png 1 400)
        expect_different_pictures(${WORK}/${device}-${figure}rig-1.png ${WORK}/${device}-${figure}rig-10.png 100)
    endforeach()
endforeach()
