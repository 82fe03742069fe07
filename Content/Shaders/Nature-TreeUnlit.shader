// The mesh of a terrain tree: its instance's scale, the wind's bend and the
// squash towards the camera-facing plane over the cross-fade band; the
// texture times the tint, cut out below the cutoff. Unlit; its imposter
// pictures are drawn with the same shader.
Shader "Nature/Tree Unlit"
{
    Properties
    {
        _Color ("Main Color", Color) = (1, 1, 1, 1)
        _MainTex ("Base (RGB) Alpha (A)", 2D) = "white" {}
        _Cutoff ("Alpha cutoff", Range(0, 1)) = 0.3
        _Scale ("Scale", Vector) = (1, 1, 1, 1)
        _SquashAmount ("Squash", Float) = 1
    }
    SubShader
    {
        Tags { "Queue"="Geometry" "RenderType"="TreeOpaque" }
        Pass
        {
            Lighting Off
            Cull Off
        Program "vp"
        {
SubProgram "gles " { "!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _TerrainEngineBendTree;
uniform highp vec4 _Scale;
uniform highp vec4 _SquashPlaneNormal;
uniform highp float _SquashAmount;
varying mediump vec2 v_uv;
void main()
{
    highp vec4 position = vec4(_glesVertex.xyz * _Scale.xyz, 1.0);
    // A matrix never set reads as zeros: no bend then.
    if (_TerrainEngineBendTree[3][3] != 0.0)
        position = vec4((_TerrainEngineBendTree * vec4(position.xyz, 0.0)).xyz, 1.0);
    // Flattened towards the plane through the tree facing the camera as
    // the tree fades into its billboard.
    highp float side = dot(_SquashPlaneNormal.xyz, position.xyz) + _SquashPlaneNormal.w;
    highp vec3 flattened = position.xyz - side * _SquashPlaneNormal.xyz;
    position.xyz = mix(flattened, position.xyz, _SquashAmount);
    gl_Position = glstate_matrix_mvp * position;
    v_uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform lowp float _Cutoff;
varying mediump vec2 v_uv;
void main()
{
    lowp vec4 colour = texture2D(_MainTex, v_uv) * _Color;
    if (colour.a < _Cutoff)
        discard;
    gl_FragColor = vec4(colour.rgb, 1.0);
}
#endif
" }
SubProgram "gles3 " { "!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
in highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _TerrainEngineBendTree;
uniform highp vec4 _Scale;
uniform highp vec4 _SquashPlaneNormal;
uniform highp float _SquashAmount;
out mediump vec2 v_uv;
void main()
{
    highp vec4 position = vec4(_glesVertex.xyz * _Scale.xyz, 1.0);
    // A matrix never set reads as zeros: no bend then.
    if (_TerrainEngineBendTree[3][3] != 0.0)
        position = vec4((_TerrainEngineBendTree * vec4(position.xyz, 0.0)).xyz, 1.0);
    // Flattened towards the plane through the tree facing the camera as
    // the tree fades into its billboard.
    highp float side = dot(_SquashPlaneNormal.xyz, position.xyz) + _SquashPlaneNormal.w;
    highp vec3 flattened = position.xyz - side * _SquashPlaneNormal.xyz;
    position.xyz = mix(flattened, position.xyz, _SquashAmount);
    gl_Position = glstate_matrix_mvp * position;
    v_uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
#version 300 es
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform lowp float _Cutoff;
in mediump vec2 v_uv;
out lowp vec4 _glesFragData;
void main()
{
    lowp vec4 colour = texture(_MainTex, v_uv) * _Color;
    if (colour.a < _Cutoff)
        discard;
    _glesFragData = vec4(colour.rgb, 1.0);
}
#endif
" }
        }
        }
    }
    Fallback Off
}
