# Every component shortcut a script can name, asked through a component and
# through its game object, on an object with one component of each kind
# (3D physics), on one with the 2D physics pair and on a bare one: each
# answer is the component GetComponent finds for that type, or null.
foreach(device gles3 gles2 none)
    set(args)
    if(device STREQUAL "gles2")
        # A system older than 7.0 gets the ES 2.0 device.
        set(ENV{ARDYN_SYSTEM_VERSION} 6.0)
    elseif(device STREQUAL "none")
        set(args ARGS -nographics)
    endif()
    run_player(out FRAMES 3 ${args})
    unset(ENV{ARDYN_SYSTEM_VERSION})
    # Both devices support textures of any size fully (Mesa lists
    # GL_OES_texture_npot on ES 2.0), and so does a run without graphics.
    expect_line("${out}" "^npot support 2$")
    expect_line("${out}" "^bundle request assetBundle NullReferenceException$")
    expect_line("${out}" "^bundle request DisableCompatibilityChecks NullReferenceException$")
endforeach()
expect_no_line("${out}" "\\(Filename: ")

# <shortcut>=<class found on Solid>,<on Flat>; the bare object answers null
# everywhere.
set(cases
    component.rigidbody=Rigidbody,null
    component.rigidbody2D=null,Rigidbody2D
    component.renderer=MeshRenderer,null
    component.audio=AudioSource,null
    component.collider=BoxCollider,null
    component.collider2D=null,BoxCollider2D
    gameObject.rigidbody=Rigidbody,null
    gameObject.rigidbody2D=null,Rigidbody2D
    gameObject.light=Light,null
    gameObject.animation=Animation,null
    gameObject.constantForce=ConstantForce,null
    gameObject.renderer=MeshRenderer,null
    gameObject.audio=AudioSource,null
    gameObject.guiText=GUIText,null
    gameObject.networkView=null,null
    gameObject.guiElement=GUIText,null
    gameObject.guiTexture=null,null
    gameObject.collider=BoxCollider,null
    gameObject.collider2D=null,BoxCollider2D
    gameObject.hingeJoint=HingeJoint,null
    gameObject.particleEmitter=null,null
    gameObject.particleSystem=ParticleSystem,null)
foreach(case ${cases})
    string(REGEX MATCH "^([^=]+)=([^,]+),(.+)$" parsed "${case}")
    set(shortcut ${CMAKE_MATCH_1})
    set(solid ${CMAKE_MATCH_2})
    set(flat ${CMAKE_MATCH_3})
    string(REPLACE "." "\\." pattern "${shortcut}")
    expect_line("${out}" "^shortcut Solid ${pattern} ${solid} same$")
    expect_line("${out}" "^shortcut Flat ${pattern} ${flat} same$")
    expect_line("${out}" "^shortcut Bare ${pattern} null same$")
endforeach()
