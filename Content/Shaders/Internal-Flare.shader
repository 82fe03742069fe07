// Lens flares: each element a quad cut from the flare texture, tinted by
// its vertex colour (the element's colour, already scaled by the flare's
// brightness) and added over everything drawn; whether a flare is seen is
// decided by ray casts, not by the depth buffer.
Shader "Hidden/Internal-Flare" {
    SubShader {
        Tags { "RenderType"="Overlay" }
        Pass {
            ZWrite Off ZTest Always Cull Off Fog { Mode Off }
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
uniform sampler2D _FlareTexture;
varying lowp vec4 v_color;
varying mediump vec2 v_uv;
void main() {
    gl_FragColor = v_color * texture2D(_FlareTexture, v_uv);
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
uniform sampler2D _FlareTexture;
in lowp vec4 v_color;
in mediump vec2 v_uv;
void main() {
    _glesFragData = v_color * texture(_FlareTexture, v_uv);
}
#endif
"
                }
            }
        }
    }
    Fallback Off
}
