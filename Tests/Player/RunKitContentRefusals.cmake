# Kit content the builder refuses, each a one-line change of a good project:
# the builder fails with the reason and writes nothing; the unchanged project
# builds.
#   cmake -DBUILDER=<ardyn-content-builder> -DCONTENT=<kit project> -DGENERATED=<generated content>
#         -DMANAGED=<folder with the assemblies> -DWORK=<scratch folder> -P RunKitContentRefusals.cmake
file(REMOVE_RECURSE ${WORK})
file(GLOB assemblies ${MANAGED}/*.dll)

# change: "<file>|<text>|<replacement>|<pattern of the message, with no semicolon>"
set(changes
    "Scenes/KitData.json|\"sprite\": \"boot\"|\"sprite\": \"boots\"|Content: Scenes/KitData.json: #[0-9]+ \\('Boot'\\): the collection 'atlasSprites' has no sprite named 'boots'"
    "Scenes/KitData.json|\"spriteId\": { \"sprite\": \"dot\" }|\"spriteId\": { \"sprite\": \"dots\" }|Content: Scenes/KitData.json: #[0-9]+ \\('Blinks'\\): the collection 'looseSprites' has no sprite named 'dots'"
    "Scenes/KitData.json|\"_spriteId\": { \"sprite\": \"ball\" } }|\"_spriteId\": { \"sprite\": \"dot\", \"collection\": \"atlasSprites\" } }|Content: Scenes/KitData.json: #[0-9]+ \\('Blinker'\\): the collection 'atlasSprites' has no sprite named 'dot'"
    "Scenes/KitData.json|\"id\": \"looseSprites\",|\"id\": \"looseSprites\", \"path\": \"Sprites/Loose\",|Content: Scenes/KitData.json: only resources have a .path., and it is a text"
    "Kit/atlas.txt|s 19 13 4 18|s 17 13 4 18|Content: Scenes/KitData.json: atlasSprites: the sprites 'ball' and 'post' touch: regions must keep a pixel apart"
    "Kit/atlas.txt|s 1 1 16 16|s 0 1 16 16|Content: Scenes/KitData.json: atlasSprites: the sprite 'ball' \\(0, 1, 16 x 16\\) must keep a pixel from the edges of the 64 x 32 texture"
    "Scenes/KitData.json|\"m_Script\": \"cameraScript\"|\"m_Script\": \"cameraScript\", \"dataVersion\": 0|lumoCamera.dataVersion is written current \\(1\\), so that loading never upgrades it. the content sets 0"
    "Scenes/KitData.json|\"m_Script\": \"batcherScript\"|\"m_Script\": \"batcherScript\", \"version\": 2|lumoStaticSpriteBatcher.version is written current \\(3\\), so that loading never upgrades it. the content sets 2"
    "Scenes/KitData.json|\"_scale\": [2, 2, 1]|\"_scale\": [2, 2, 1], \"legacyLayout\": true|lumoSlicedSprite.legacyLayout is written current \\(false\\), so that loading never upgrades it. the content sets true"
    "Scenes/KitData.json|\"m_Script\": \"kitFontScript\"|\"m_Script\": \"kitFontScript\", \"version\": 0|lumoFont.version is written current \\(1\\), so that loading never upgrades it. the content sets 0"
    "Scenes/KitData.json|\"anchorPoint\": 0|\"anchorPoint\": 0, \"legacyAnchor\": 2|lumoCameraAnchor.legacyAnchor is written current \\(-1\\), so that loading never upgrades it. the content sets 2"
    "Scenes/KitData.json|\"name\": \"Atlas Sprites\"|\"name\": \"Atlas Sprites\", \"fields\": { \"runtimeBuilt\": true }|a collection built from content is written with runtimeBuilt false and version 3"
    "Scenes/KitData.json|\"name\": \"Atlas Sprites\"|\"name\": \"Atlas Sprites\", \"cutToDrawnParts\": [\"boots\"]|atlasSprites: .cutToDrawnParts. names .boots., not a sprite of the collection"
    "Scenes/KitData.json|\"m_FilterMode\": 0|\"m_FilterMode\": 0, \"m_Sharpness\": 1|Content: Scenes/KitData.json: atlasSprites/texture: m_TextureSettings has no field 'm_Sharpness'"
    "Kit/Resources.json|0123456789abcdef0123456789abcdef|0123456789abcdef0123456789abcdeg|Content: Kit/Resources.json: kitSystem: the GUID '0123456789abcdef0123456789abcdeg' of looseSprites is not hexadecimal"
    "Kit/Resources.json|\"size\": 12|\"size\": 0|Content: Kit/Resources.json: holderFont: a font is baked at 1 to 512 pixels, not 0"
    "Scenes/KitData.json|\"box\": [1, 1, 16, 16]|\"box\": [50, 1, 16, 16]|Content: Scenes/KitData.json: drawnFont: the glyph of character 111 \\(50, 1, 16 x 16\\) must lie inside the 64 x 32 image"
    "Scenes/KitData.json|\"lineHeight\": 18|\"lineHeight\": 18, \"size\": 12|Content: Scenes/KitData.json: drawnFont: unknown entry 'size' of a font drawn as an image"
    "Scenes/KitData.json|\"image\": \"KitData/atlas.png\",\n                \"lineHeight|\"image\": \"Kit/atlas.txt\",\n                \"lineHeight|Content: Scenes/KitData.json: drawnFont: the image is not a PNG or JPEG image"
    "Scenes/KitData.json|\"script\": \"collectionScript\",\n                \"name\": \"Atlas|\"script\": \"spriteShader\",\n                \"name\": \"Atlas|atlasSprites: \"script\" names no script of the content"
    "Project.json|\"settings\": \"ProjectSettings.json\"|\"settings\": \"\"|can not read [^\n]*/Content[0-9]+/?\n"
    "Project.json|\"Scenes/KitData.json\"|\"Scenes\"|can not read [^\n]*/Content[0-9]+/Scenes\n")
set(index 0)
foreach(change ${changes})
    string(REPLACE "|" ";" parts "${change}")
    list(GET parts 0 file)
    list(GET parts 1 text)
    list(GET parts 2 replacement)
    list(GET parts 3 expected)
    string(REPLACE "\\n" "\n" text "${text}")
    string(REPLACE "\\n" "\n" replacement "${replacement}")
    set(content ${WORK}/Content${index})
    set(data ${WORK}/Data${index})
    file(COPY ${CONTENT}/ DESTINATION ${content})
    file(READ ${content}/${file} original)
    string(FIND "${original}" "${text}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "${file} has no '${text}' to change")
    endif()
    string(REPLACE "${text}" "${replacement}" changed "${original}")
    file(WRITE ${content}/${file} "${changed}")
    file(MAKE_DIRECTORY ${data}/Managed)
    file(COPY ${assemblies} DESTINATION ${data}/Managed)
    execute_process(COMMAND ${BUILDER} ${content} ${data} ${GENERATED}
        RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
    if(status EQUAL 0)
        message(FATAL_ERROR "the builder took '${replacement}' in ${file}")
    endif()
    if(NOT "${output}${errors}" MATCHES "${expected}")
        message(FATAL_ERROR "'${replacement}' in ${file} was refused without '${expected}':\n${output}${errors}")
    endif()
    if(EXISTS ${data}/mainData)
        message(FATAL_ERROR "a refused build wrote ${data}/mainData")
    endif()
    math(EXPR index "${index} + 1")
endforeach()

file(MAKE_DIRECTORY ${WORK}/Good/Managed)
file(COPY ${assemblies} DESTINATION ${WORK}/Good/Managed)
execute_process(COMMAND ${BUILDER} ${CONTENT} ${WORK}/Good ${GENERATED}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the unchanged kit project was refused:\n${output}${errors}")
endif()
