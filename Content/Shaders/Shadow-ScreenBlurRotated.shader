// Soft shadows collected on the screen, blurred like the plain blur, with the
// eight Poisson-disc offsets turned by an angle that changes from pixel to
// pixel: neighbouring pixels sample different places, so the disc's pattern
// shows as fine noise instead of bands (the engine narrows the disc for it).
Shader "Hidden/Shadow-ScreenBlurRotated" {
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
uniform highp vec4 _MainTex_TexelSize;
// The offsets are in texture coordinates: turned in pixels, so that the
// disc stays round on a texture that is not square.
highp vec2 Turned(highp vec4 offset, highp vec2 turn) {
    highp vec2 pixels = offset.xy * _MainTex_TexelSize.zw;
    return vec2(turn.x * pixels.x - turn.y * pixels.y, turn.y * pixels.x + turn.x * pixels.y) * _MainTex_TexelSize.xy;
}
void main() {
    // The centre and the eight turned disc taps, equally weighted.
    highp float angle = 6.2831853 * fract(sin(dot(floor(gl_FragCoord.xy), vec2(12.9898, 78.233))) * 43758.5453);
    highp vec2 turn = vec2(cos(angle), sin(angle));
    highp float shadow = texture2D(_MainTex, v_uv).r;
    shadow += texture2D(_MainTex, v_uv + Turned(_BlurOffsets0, turn)).r;
    shadow += texture2D(_MainTex, v_uv + Turned(_BlurOffsets1, turn)).r;
    shadow += texture2D(_MainTex, v_uv + Turned(_BlurOffsets2, turn)).r;
    shadow += texture2D(_MainTex, v_uv + Turned(_BlurOffsets3, turn)).r;
    shadow += texture2D(_MainTex, v_uv + Turned(_BlurOffsets4, turn)).r;
    shadow += texture2D(_MainTex, v_uv + Turned(_BlurOffsets5, turn)).r;
    shadow += texture2D(_MainTex, v_uv + Turned(_BlurOffsets6, turn)).r;
    shadow += texture2D(_MainTex, v_uv + Turned(_BlurOffsets7, turn)).r;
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
uniform highp vec4 _MainTex_TexelSize;
// The offsets are in texture coordinates: turned in pixels, so that the
// disc stays round on a texture that is not square.
highp vec2 Turned(highp vec4 offset, highp vec2 turn) {
    highp vec2 pixels = offset.xy * _MainTex_TexelSize.zw;
    return vec2(turn.x * pixels.x - turn.y * pixels.y, turn.y * pixels.x + turn.x * pixels.y) * _MainTex_TexelSize.xy;
}
void main() {
    // The centre and the eight turned disc taps, equally weighted.
    highp float angle = 6.2831853 * fract(sin(dot(floor(gl_FragCoord.xy), vec2(12.9898, 78.233))) * 43758.5453);
    highp vec2 turn = vec2(cos(angle), sin(angle));
    highp float shadow = texture(_MainTex, v_uv).r;
    shadow += texture(_MainTex, v_uv + Turned(_BlurOffsets0, turn)).r;
    shadow += texture(_MainTex, v_uv + Turned(_BlurOffsets1, turn)).r;
    shadow += texture(_MainTex, v_uv + Turned(_BlurOffsets2, turn)).r;
    shadow += texture(_MainTex, v_uv + Turned(_BlurOffsets3, turn)).r;
    shadow += texture(_MainTex, v_uv + Turned(_BlurOffsets4, turn)).r;
    shadow += texture(_MainTex, v_uv + Turned(_BlurOffsets5, turn)).r;
    shadow += texture(_MainTex, v_uv + Turned(_BlurOffsets6, turn)).r;
    shadow += texture(_MainTex, v_uv + Turned(_BlurOffsets7, turn)).r;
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
