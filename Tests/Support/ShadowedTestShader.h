#pragma once

// What the shadow tests and the shadow benchmark draw with: a white
// surface that is a quarter as bright where the main light's shadow map
// says something lies between it and the light (a variant per shadow
// keyword set, for both OpenGL ES devices), with a depth-only shadow-caster
// pass; and a box mesh.

#include <string>

#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Graphics/Mesh.h"

namespace TestSupport
{
// One GLSL program of the device's language: the vertex and fragment
// bodies (inside main) with their declarations, where VARYING, ATTRIBUTE,
// SAMPLE( and OUT stand for the language's words.
inline std::string ShadowProgram(int api, const std::string& keyword, const std::string& vertexDeclarations,
                                 const std::string& vertex, const std::string& fragmentDeclarations,
                                 const std::string& fragment)
{
    const bool es2 = api == 2;
    const std::string head = es2 ? "" : "#version 300 es\n";
    const std::string attribute = es2 ? "attribute" : "in";
    const std::string varyingOut = es2 ? "varying" : "out";
    const std::string varyingIn = es2 ? "varying" : "in";
    std::string fragmentText = fragment;
    for (size_t at = fragmentText.find("SAMPLE("); at != std::string::npos; at = fragmentText.find("SAMPLE(", at))
        fragmentText.replace(at, 6, es2 ? "texture2D" : "texture");
    std::string declarations = fragmentDeclarations;
    for (size_t at = declarations.find("VARYING"); at != std::string::npos; at = declarations.find("VARYING", at))
        declarations.replace(at, 7, varyingIn);
    std::string vertexDecl = vertexDeclarations;
    for (size_t at = vertexDecl.find("VARYING"); at != std::string::npos; at = vertexDecl.find("VARYING", at))
        vertexDecl.replace(at, 7, varyingOut);
    for (size_t at = vertexDecl.find("ATTRIBUTE"); at != std::string::npos; at = vertexDecl.find("ATTRIBUTE", at))
        vertexDecl.replace(at, 9, attribute);
    const std::string output = es2 ? "gl_FragColor" : "_glesFragData";
    for (size_t at = fragmentText.find("OUT"); at != std::string::npos; at = fragmentText.find("OUT", at))
        fragmentText.replace(at, 3, output);
    const std::string keywords = keyword.empty() ? "" : "Keywords { " + keyword + " } ";
    return std::string("SubProgram \"") + (es2 ? "gles " : "gles3 ") + "\" { " + keywords + "\"" +
           (es2 ? "!!GLES" : "!!GLES3") + "\n#ifdef VERTEX\n" + head + attribute +
           " vec4 _glesVertex;\nuniform highp mat4 glstate_matrix_mvp;\n" + vertexDecl + "void main() { " + vertex +
           " }\n#endif\n#ifdef FRAGMENT\n" + head + "precision highp float;\n" +
           (es2 ? "" : "out lowp vec4 _glesFragData;\n") + declarations + "void main() { " + fragmentText +
           " }\n#endif\n\" } ";
}

// A white surface that is a quarter as bright where the main light's
// shadow map says something lies between it and the light, and a
// shadow-caster pass that writes depth only.
inline std::string ShadowedShaderText(int api)
{
    const std::string receiverVertex = "uniform highp mat4 _Object2World;\nuniform highp mat4 _World2Shadow;\n"
                                       "VARYING highp vec4 shadowCoord;\n";
    const std::string receiverFragment = "VARYING highp vec4 shadowCoord;\nuniform highp sampler2D _ShadowMapTexture;\n";
    const std::string vertexBody =
        "gl_Position = glstate_matrix_mvp * _glesVertex; shadowCoord = _World2Shadow * (_Object2World * _glesVertex);";
    const std::string lit = ShadowProgram(api, "\"SHADOWS_OFF\"", receiverVertex, vertexBody, receiverFragment,
                                    "OUT = vec4(1.0, 1.0, 1.0, 1.0);");
    const std::string shadowed =
        ShadowProgram(api, "\"SHADOWS_DEPTH\"", receiverVertex, vertexBody, receiverFragment,
                "float depth = SAMPLE(_ShadowMapTexture, shadowCoord.xy).r; "
                "float light = shadowCoord.z - 0.01 > depth ? 0.25 : 1.0; OUT = vec4(light, light, light, 1.0);");
    const std::string caster =
        ShadowProgram(api, "", "", "gl_Position = glstate_matrix_mvp * _glesVertex;", "", "OUT = vec4(1.0);");
    // Where the device has native shadow maps the map compares depth
    // itself (OpenGL ES 3.0 only).
    const std::string native =
        api == 3 ? ShadowProgram(api, "\"SHADOWS_DEPTH\" \"SHADOWS_NATIVE\"", receiverVertex, vertexBody,
                           "VARYING highp vec4 shadowCoord;\nuniform highp sampler2DShadow _ShadowMapTexture;\n",
                           "float light = mix(0.25, 1.0, texture(_ShadowMapTexture, vec3(shadowCoord.xy, "
                           "shadowCoord.z - 0.01))); OUT = vec4(light, light, light, 1.0);")
                 : "";
    return "Shader \"Test/Shadowed\" { SubShader { Tags { \"RenderType\"=\"Opaque\" } "
           "Pass { Tags { \"LightMode\"=\"ForwardBase\" } Program \"vp\" { " +
           lit + shadowed + native +
           "} } "
           "Pass { Tags { \"LightMode\"=\"ShadowCaster\" } Program \"vp\" { " +
           caster + "} } } }";
}

// A closed box of the half-sizes around the origin (positions only).
inline bool FillBoxMesh(Mesh& mesh, const Vector3f& half)
{
    Vector3f corners[8];
    for (int i = 0; i < 8; ++i)
        corners[i] = Vector3f(i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y, i & 4 ? half.z : -half.z);
    const uint32_t indices[36] = {0, 1, 3, 0, 3, 2, 4, 6, 7, 4, 7, 5, 0, 4, 5, 0, 5, 1,
                                  2, 3, 7, 2, 7, 6, 0, 2, 6, 0, 6, 4, 1, 5, 7, 1, 7, 3};
    mesh.SetVertices(corners, 8);
    return mesh.SetIndices(indices, 36, 0, kPrimitiveTriangles);
}
} // namespace TestSupport
