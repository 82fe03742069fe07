// The main directional light's shadows of the deferred path collected on
// the screen: each pixel's depth along its far-plane ray gives its world
// position, which the light's shadow map shadows (1 lit, 1 - strength in
// shadow).
Shader "Hidden/Internal-PrePassCollectShadows" {
    Properties {
        _ShadowMapTexture ("", any) = "" {}
    }
    SubShader {
        Pass {
            ZWrite Off ZTest Always Cull Off Fog { Mode Off }
            Program "vp" {
                SubProgram "gles " {
Keywords { "SHADOWS_DEPTH" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
varying highp vec2 v_uv;
varying highp vec3 v_ray;
uniform highp mat4 glstate_matrix_mvp;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_uv = _glesMultiTexCoord0.xy;
    v_ray = _glesNormal;
}
#endif
#ifdef FRAGMENT
precision highp float;
varying highp vec2 v_uv;
varying highp vec3 v_ray;
uniform sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
uniform highp sampler2D _ShadowMapTexture;
void main() {
    highp float depth = texture2D(_CameraDepthTexture, v_uv).r;
    highp float linear01 = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
    highp vec4 world = _CameraToWorld * vec4(v_ray * linear01, 1.0);
    highp vec4 coord = _World2Shadow * world;
    highp float lit = (texture2D(_ShadowMapTexture, coord.xy).r < coord.z - 0.005 ? 0.0 : 1.0);
    gl_FragColor = vec4(mix(_LightShadowData.x, 1.0, lit));
}
#endif
"
                }
                SubProgram "gles3" {
Keywords { "SHADOWS_DEPTH" }
"!!GLES3
#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
out highp vec2 v_uv;
out highp vec3 v_ray;
uniform highp mat4 glstate_matrix_mvp;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_uv = _glesMultiTexCoord0.xy;
    v_ray = _glesNormal;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision highp float;
out lowp vec4 _glesFragData;
in highp vec2 v_uv;
in highp vec3 v_ray;
uniform sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
uniform highp sampler2D _ShadowMapTexture;
void main() {
    highp float depth = texture(_CameraDepthTexture, v_uv).r;
    highp float linear01 = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
    highp vec4 world = _CameraToWorld * vec4(v_ray * linear01, 1.0);
    highp vec4 coord = _World2Shadow * world;
    highp float lit = (texture(_ShadowMapTexture, coord.xy).r < coord.z - 0.005 ? 0.0 : 1.0);
    _glesFragData = vec4(mix(_LightShadowData.x, 1.0, lit));
}
#endif
"
                }
                SubProgram "gles3" {
Keywords { "SHADOWS_DEPTH" "SHADOWS_NATIVE" }
"!!GLES3
#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
out highp vec2 v_uv;
out highp vec3 v_ray;
uniform highp mat4 glstate_matrix_mvp;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_uv = _glesMultiTexCoord0.xy;
    v_ray = _glesNormal;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision highp float;
out lowp vec4 _glesFragData;
in highp vec2 v_uv;
in highp vec3 v_ray;
uniform sampler2D _CameraDepthTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
uniform highp sampler2DShadow _ShadowMapTexture;
void main() {
    highp float depth = texture(_CameraDepthTexture, v_uv).r;
    highp float linear01 = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
    highp vec4 world = _CameraToWorld * vec4(v_ray * linear01, 1.0);
    highp vec4 coord = _World2Shadow * world;
    highp float lit = texture(_ShadowMapTexture, vec3(coord.xy, coord.z - 0.005));
    _glesFragData = vec4(mix(_LightShadowData.x, 1.0, lit));
}
#endif
"
                }
            }
        }
    }
    Fallback Off
}
