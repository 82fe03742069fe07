// The near patches of a terrain: up to four splat layers, each tiled by its
// own scale and offset, blended by the weights of one control texture. The
// first group of four draws opaque; every further group adds its share
// through the add pass. Far patches draw the base map with "Diffuse". Unlit.
Shader "Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass"
{
    Properties
    {
        _Control ("Control (RGBA)", 2D) = "red" {}
        _Splat3 ("Layer 3 (A)", 2D) = "white" {}
        _Splat2 ("Layer 2 (B)", 2D) = "white" {}
        _Splat1 ("Layer 1 (G)", 2D) = "white" {}
        _Splat0 ("Layer 0 (R)", 2D) = "white" {}
        _MainTex ("Base map (RGB)", 2D) = "white" {}
        _Color ("Main Color", Color) = (1, 1, 1, 1)
    }
    SubShader
    {
        Tags { "SplatCount"="4" "Queue"="Geometry-100" "RenderType"="Opaque" }
        Pass
        {
            Lighting Off
        Program "vp"
        {
SubProgram "gles " { "!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _Splat0_ST;
uniform highp vec4 _Splat1_ST;
uniform highp vec4 _Splat2_ST;
uniform highp vec4 _Splat3_ST;
varying highp vec2 v_control;
varying highp vec4 v_uv01;
varying highp vec4 v_uv23;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec2 uv = _glesMultiTexCoord0.xy;
    v_control = uv;
    v_uv01 = vec4(uv * _Splat0_ST.xy + _Splat0_ST.zw, uv * _Splat1_ST.xy + _Splat1_ST.zw);
    v_uv23 = vec4(uv * _Splat2_ST.xy + _Splat2_ST.zw, uv * _Splat3_ST.xy + _Splat3_ST.zw);
}
#endif
#ifdef FRAGMENT
uniform sampler2D _Control;
uniform sampler2D _Splat0;
uniform sampler2D _Splat1;
uniform sampler2D _Splat2;
uniform sampler2D _Splat3;
varying highp vec2 v_control;
varying highp vec4 v_uv01;
varying highp vec4 v_uv23;
void main()
{
    lowp vec4 weights = texture2D(_Control, v_control);
    lowp vec3 colour = weights.r * texture2D(_Splat0, v_uv01.xy).rgb + weights.g * texture2D(_Splat1, v_uv01.zw).rgb +
                       weights.b * texture2D(_Splat2, v_uv23.xy).rgb + weights.a * texture2D(_Splat3, v_uv23.zw).rgb;
    gl_FragColor = vec4(colour, 0.0);
}
#endif
" }
SubProgram "gles3 " { "!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
in highp vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 _Splat0_ST;
uniform highp vec4 _Splat1_ST;
uniform highp vec4 _Splat2_ST;
uniform highp vec4 _Splat3_ST;
out highp vec2 v_control;
out highp vec4 v_uv01;
out highp vec4 v_uv23;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec2 uv = _glesMultiTexCoord0.xy;
    v_control = uv;
    v_uv01 = vec4(uv * _Splat0_ST.xy + _Splat0_ST.zw, uv * _Splat1_ST.xy + _Splat1_ST.zw);
    v_uv23 = vec4(uv * _Splat2_ST.xy + _Splat2_ST.zw, uv * _Splat3_ST.xy + _Splat3_ST.zw);
}
#endif
#ifdef FRAGMENT
#version 300 es
uniform sampler2D _Control;
uniform sampler2D _Splat0;
uniform sampler2D _Splat1;
uniform sampler2D _Splat2;
uniform sampler2D _Splat3;
in highp vec2 v_control;
in highp vec4 v_uv01;
in highp vec4 v_uv23;
out lowp vec4 _glesFragData;
void main()
{
    lowp vec4 weights = texture(_Control, v_control);
    lowp vec3 colour = weights.r * texture(_Splat0, v_uv01.xy).rgb + weights.g * texture(_Splat1, v_uv01.zw).rgb +
                       weights.b * texture(_Splat2, v_uv23.xy).rgb + weights.a * texture(_Splat3, v_uv23.zw).rgb;
    _glesFragData = vec4(colour, 0.0);
}
#endif
" }
        }
        }
    }
    Dependency "AddPassShader" = "Hidden/TerrainEngine/Splatmap/Lightmap-AddPass"
    Dependency "BaseMapShader" = "Diffuse"
    Fallback Off
}
