// GUI textures kept inside the current GUI clip: the texture tinted by the
// vertex colour, its alpha cut by the clip texture, which the clip matrix
// lays over the clip rectangle in GUI coordinates.
Shader "Hidden/Internal-GUITextureClip" {
    Properties {
        _MainTex ("Texture", 2D) = "white" {}
    }
    SubShader {
        Tags { "Queue"="Transparent" "IgnoreProjector"="True" "RenderType"="Transparent" }
        Pass {
            Lighting Off Cull Off ZWrite Off ZTest Always Fog { Mode Off }
            Blend SrcAlpha OneMinusSrcAlpha
            Program "vp" {
                SubProgram "gles " {
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp mat4 _GUIClipTextureMatrix;
varying lowp vec4 v_color;
varying mediump vec2 v_uv;
varying highp vec2 v_clip;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_color = _glesColor;
    v_uv = _glesMultiTexCoord0.xy;
    v_clip = (_GUIClipTextureMatrix * (glstate_matrix_modelview0 * _glesVertex)).xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D _GUIClipTexture;
varying lowp vec4 v_color;
varying mediump vec2 v_uv;
varying highp vec2 v_clip;
void main() {
    gl_FragColor = texture2D(_MainTex, v_uv) * v_color;
    gl_FragColor.a *= texture2D(_GUIClipTexture, v_clip).a;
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
uniform highp mat4 glstate_matrix_modelview0;
uniform highp mat4 _GUIClipTextureMatrix;
out lowp vec4 v_color;
out mediump vec2 v_uv;
out highp vec2 v_clip;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_color = _glesColor;
    v_uv = _glesMultiTexCoord0.xy;
    v_clip = (_GUIClipTextureMatrix * (glstate_matrix_modelview0 * _glesVertex)).xy;
}
#endif
#ifdef FRAGMENT
#version 300 es
out lowp vec4 _glesFragData;
uniform sampler2D _MainTex;
uniform sampler2D _GUIClipTexture;
in lowp vec4 v_color;
in mediump vec2 v_uv;
in highp vec2 v_clip;
void main() {
    _glesFragData = texture(_MainTex, v_uv) * v_color;
    _glesFragData.a *= texture(_GUIClipTexture, v_clip).a;
}
#endif
"
                }
            }
        }
    }
    Fallback Off
}
