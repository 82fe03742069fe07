// GUI text kept inside the current GUI clip: the vertex colour tinted by
// _Color, its alpha the font texture's coverage cut by the clip texture.
Shader "Hidden/Internal-GUITextureClipText" {
    Properties {
        _MainTex ("Texture", 2D) = "white" {}
        _Color ("Text Color", Color) = (1,1,1,1)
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
uniform lowp vec4 _Color;
varying lowp vec4 v_color;
varying mediump vec2 v_uv;
varying highp vec2 v_clip;
void main() {
    gl_FragColor = vec4(v_color.rgb * _Color.rgb, v_color.a * _Color.a * texture2D(_MainTex, v_uv).a);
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
uniform lowp vec4 _Color;
in lowp vec4 v_color;
in mediump vec2 v_uv;
in highp vec2 v_clip;
void main() {
    _glesFragData = vec4(v_color.rgb * _Color.rgb, v_color.a * _Color.a * texture(_MainTex, v_uv).a);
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
