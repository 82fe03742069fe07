// Lights' halos: each a fan around the light, its vertex colour (already
// faded near the camera) shaped by the halo falloff texture and added to
// what is drawn, with no depth written.
Shader "Hidden/Internal-Halo" {
    SubShader {
        Tags { "RenderType"="Overlay" }
        Pass {
            ZWrite Off Cull Off Fog { Mode Off }
            Blend One One
            Program "vp" {
                SubProgram "gles " {
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying lowp vec4 v_color;
varying mediump vec2 v_uv;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_color = _glesColor;
    v_uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _HaloFalloff;
varying lowp vec4 v_color;
varying mediump vec2 v_uv;
void main() {
    gl_FragColor = v_color * texture2D(_HaloFalloff, v_uv).a;
}
#endif
"
                }
                SubProgram "gles3" {
"!!GLES3
#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec4 _glesColor;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out lowp vec4 v_color;
out mediump vec2 v_uv;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_color = _glesColor;
    v_uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
#version 300 es
out lowp vec4 _glesFragData;
uniform sampler2D _HaloFalloff;
in lowp vec4 v_color;
in mediump vec2 v_uv;
void main() {
    _glesFragData = v_color * texture(_HaloFalloff, v_uv).a;
}
#endif
"
                }
            }
        }
    }
    Fallback Off
}
