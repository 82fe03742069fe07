// Distant terrain trees: each tree's quad turned to the camera from its base
// position, corner offsets and the imposter camera's vectors, textured
// from its strip of the imposter texture. Unlit.
Shader "Hidden/TerrainEngine/BillboardTree"
{
    Properties
    {
        _MainTex ("Base (RGB) Alpha (A)", 2D) = "white" {}
    }
    SubShader
    {
        Tags { "Queue"="Geometry+200" "IgnoreProjector"="True" "RenderType"="TreeBillboard" }
        Pass
        {
            Lighting Off
            Cull Off
        Program "vp"
        {
SubProgram "gles " { "!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute lowp vec4 _glesColor;
attribute highp vec4 _glesMultiTexCoord0;
attribute highp vec4 _glesMultiTexCoord1;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _TreeBillboardCameraRight;
uniform highp vec4 _TreeBillboardCameraUp;
uniform highp vec4 _TreeBillboardCameraPos;
uniform highp vec4 _TreeBillboardDistances;
varying mediump vec2 v_uv;
varying lowp vec4 v_color;
void main()
{
    // Four copies of the tree's base spread to the corners along the
    // imposter camera's right and up.
    highp vec3 position = _glesVertex.xyz + _TreeBillboardCameraRight.xyz * _glesMultiTexCoord1.x +
                          _TreeBillboardCameraUp.xyz * _glesMultiTexCoord1.y;
    highp vec2 away = _glesVertex.xz - _TreeBillboardCameraPos.xz;
    // Beyond the tree distance the quad collapses.
    if (dot(away, away) > _TreeBillboardDistances.x)
        position = _glesVertex.xyz;
    gl_Position = glstate_matrix_mvp * vec4(position, 1.0);
    // The strip's u; v from the sign of the half height.
    v_uv = vec2(_glesMultiTexCoord0.x, _glesMultiTexCoord0.y > 0.0 ? 1.0 : 0.0);
    v_color = _glesColor;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
varying mediump vec2 v_uv;
varying lowp vec4 v_color;
void main()
{
    lowp vec4 colour = texture2D(_MainTex, v_uv);
    // The strip's background is clear.
    if (colour.a < 0.5)
        discard;
    gl_FragColor = vec4(colour.rgb * v_color.rgb, 1.0);
}
#endif
" }
SubProgram "gles3 " { "!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
in lowp vec4 _glesColor;
in highp vec4 _glesMultiTexCoord0;
in highp vec4 _glesMultiTexCoord1;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _TreeBillboardCameraRight;
uniform highp vec4 _TreeBillboardCameraUp;
uniform highp vec4 _TreeBillboardCameraPos;
uniform highp vec4 _TreeBillboardDistances;
out mediump vec2 v_uv;
out lowp vec4 v_color;
void main()
{
    // Four copies of the tree's base spread to the corners along the
    // imposter camera's right and up.
    highp vec3 position = _glesVertex.xyz + _TreeBillboardCameraRight.xyz * _glesMultiTexCoord1.x +
                          _TreeBillboardCameraUp.xyz * _glesMultiTexCoord1.y;
    highp vec2 away = _glesVertex.xz - _TreeBillboardCameraPos.xz;
    // Beyond the tree distance the quad collapses.
    if (dot(away, away) > _TreeBillboardDistances.x)
        position = _glesVertex.xyz;
    gl_Position = glstate_matrix_mvp * vec4(position, 1.0);
    // The strip's u; v from the sign of the half height.
    v_uv = vec2(_glesMultiTexCoord0.x, _glesMultiTexCoord0.y > 0.0 ? 1.0 : 0.0);
    v_color = _glesColor;
}
#endif
#ifdef FRAGMENT
#version 300 es
uniform sampler2D _MainTex;
in mediump vec2 v_uv;
in lowp vec4 v_color;
out lowp vec4 _glesFragData;
void main()
{
    lowp vec4 colour = texture(_MainTex, v_uv);
    // The strip's background is clear.
    if (colour.a < 0.5)
        discard;
    _glesFragData = vec4(colour.rgb * v_color.rgb, 1.0);
}
#endif
" }
        }
        }
    }
    Fallback Off
}
