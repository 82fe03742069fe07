// Terrain grass meshes: each blade bends with the terrain's wave in
// proportion to its vertex alpha (0 at the root), is tinted as it bends and
// fades out towards the detail distance. Unlit.
Shader "Hidden/TerrainEngine/Details/WavingDoublePass"
{
    Properties
    {
        _WavingTint ("Fade Color", Color) = (0.7, 0.6, 0.5, 0)
        _MainTex ("Base (RGB) Alpha (A)", 2D) = "white" {}
        _WaveAndDistance ("Wave and distance", Vector) = (12, 3.6, 1, 1)
        _Cutoff ("Cutoff", Float) = 0.5
    }
    SubShader
    {
        Tags { "Queue"="Geometry+200" "IgnoreProjector"="True" "RenderType"="Grass" }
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
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _CameraPosition;
uniform highp vec4 _WaveAndDistance;
uniform lowp vec4 _WavingTint;
varying mediump vec2 v_uv;
varying lowp vec4 v_color;
void main()
{
    highp vec4 position = _glesVertex;
    // The top of a blade moves, its root stays.
    lowp float weight = _glesColor.a;
    // The wave: a travelling sine over the terrain, scaled by the amount.
    highp float wave = sin(_WaveAndDistance.x * 6.2831853 + dot(position.xz, vec2(0.31, 0.17)) *
                           (1.0 + _WaveAndDistance.y));
    position.xz += vec2(wave, wave * 0.5) * _WaveAndDistance.z * 0.05 * weight;
    highp vec3 away = position.xyz - _CameraPosition.xyz;
    gl_Position = glstate_matrix_mvp * position;
    v_uv = _glesMultiTexCoord0.xy;
    // Tinted as it bends, faded out towards the view distance.
    lowp vec3 tint = mix(vec3(1.0), _WavingTint.rgb, clamp(wave * weight, 0.0, 1.0) * 0.5);
    v_color = vec4(_glesColor.rgb * tint, clamp(2.0 * (1.0 - dot(away, away) * _CameraPosition.w), 0.0, 1.0));
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp float _Cutoff;
varying mediump vec2 v_uv;
varying lowp vec4 v_color;
void main()
{
    lowp vec4 colour = texture2D(_MainTex, v_uv);
    if (colour.a * v_color.a < _Cutoff)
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
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _CameraPosition;
uniform highp vec4 _WaveAndDistance;
uniform lowp vec4 _WavingTint;
out mediump vec2 v_uv;
out lowp vec4 v_color;
void main()
{
    highp vec4 position = _glesVertex;
    // The top of a blade moves, its root stays.
    lowp float weight = _glesColor.a;
    // The wave: a travelling sine over the terrain, scaled by the amount.
    highp float wave = sin(_WaveAndDistance.x * 6.2831853 + dot(position.xz, vec2(0.31, 0.17)) *
                           (1.0 + _WaveAndDistance.y));
    position.xz += vec2(wave, wave * 0.5) * _WaveAndDistance.z * 0.05 * weight;
    highp vec3 away = position.xyz - _CameraPosition.xyz;
    gl_Position = glstate_matrix_mvp * position;
    v_uv = _glesMultiTexCoord0.xy;
    // Tinted as it bends, faded out towards the view distance.
    lowp vec3 tint = mix(vec3(1.0), _WavingTint.rgb, clamp(wave * weight, 0.0, 1.0) * 0.5);
    v_color = vec4(_glesColor.rgb * tint, clamp(2.0 * (1.0 - dot(away, away) * _CameraPosition.w), 0.0, 1.0));
}
#endif
#ifdef FRAGMENT
#version 300 es
uniform sampler2D _MainTex;
uniform lowp float _Cutoff;
in mediump vec2 v_uv;
in lowp vec4 v_color;
out lowp vec4 _glesFragData;
void main()
{
    lowp vec4 colour = texture(_MainTex, v_uv);
    if (colour.a * v_color.a < _Cutoff)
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
