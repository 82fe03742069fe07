// Soft shadows collected on the screen, blurred: each pixel averages the
// collected shadow at its place and at the eight Poisson-disc offsets the
// engine scales by the light's softness.
Shader "Hidden/Shadow-ScreenBlur" {
    Properties {
        _MainTex ("", 2D) = "" {}
    }
    SubShader {
        Pass {
            ZWrite Off ZTest Always Cull Off Fog { Mode Off }
            Program "vp" {
                SubProgram "gles " {
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
varying highp vec2 v_uv;
uniform highp mat4 glstate_matrix_mvp;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
precision highp float;
varying highp vec2 v_uv;
uniform sampler2D _MainTex;
uniform highp vec4 _BlurOffsets0;
uniform highp vec4 _BlurOffsets1;
uniform highp vec4 _BlurOffsets2;
uniform highp vec4 _BlurOffsets3;
uniform highp vec4 _BlurOffsets4;
uniform highp vec4 _BlurOffsets5;
uniform highp vec4 _BlurOffsets6;
uniform highp vec4 _BlurOffsets7;
void main() {
    // The centre and the eight disc taps, equally weighted.
    highp float shadow = texture2D(_MainTex, v_uv).r;
    shadow += texture2D(_MainTex, v_uv + _BlurOffsets0.xy).r;
    shadow += texture2D(_MainTex, v_uv + _BlurOffsets1.xy).r;
    shadow += texture2D(_MainTex, v_uv + _BlurOffsets2.xy).r;
    shadow += texture2D(_MainTex, v_uv + _BlurOffsets3.xy).r;
    shadow += texture2D(_MainTex, v_uv + _BlurOffsets4.xy).r;
    shadow += texture2D(_MainTex, v_uv + _BlurOffsets5.xy).r;
    shadow += texture2D(_MainTex, v_uv + _BlurOffsets6.xy).r;
    shadow += texture2D(_MainTex, v_uv + _BlurOffsets7.xy).r;
    gl_FragColor = vec4(shadow / 9.0);
}
#endif
"
                }
                SubProgram "gles3" {
"!!GLES3
#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
out highp vec2 v_uv;
uniform highp mat4 glstate_matrix_mvp;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision highp float;
out lowp vec4 _glesFragData;
in highp vec2 v_uv;
uniform sampler2D _MainTex;
uniform highp vec4 _BlurOffsets0;
uniform highp vec4 _BlurOffsets1;
uniform highp vec4 _BlurOffsets2;
uniform highp vec4 _BlurOffsets3;
uniform highp vec4 _BlurOffsets4;
uniform highp vec4 _BlurOffsets5;
uniform highp vec4 _BlurOffsets6;
uniform highp vec4 _BlurOffsets7;
void main() {
    // The centre and the eight disc taps, equally weighted.
    highp float shadow = texture(_MainTex, v_uv).r;
    shadow += texture(_MainTex, v_uv + _BlurOffsets0.xy).r;
    shadow += texture(_MainTex, v_uv + _BlurOffsets1.xy).r;
    shadow += texture(_MainTex, v_uv + _BlurOffsets2.xy).r;
    shadow += texture(_MainTex, v_uv + _BlurOffsets3.xy).r;
    shadow += texture(_MainTex, v_uv + _BlurOffsets4.xy).r;
    shadow += texture(_MainTex, v_uv + _BlurOffsets5.xy).r;
    shadow += texture(_MainTex, v_uv + _BlurOffsets6.xy).r;
    shadow += texture(_MainTex, v_uv + _BlurOffsets7.xy).r;
    _glesFragData = vec4(shadow / 9.0);
}
#endif
"
                }
            }
        }
    }
    Fallback Off
}
