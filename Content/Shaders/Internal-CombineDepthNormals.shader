// The deferred path's depth and normals combined into one colour texture:
// x and y hold the camera-space normal (stereographic, scaled by 1 / 1.7777
// and mapped to 0 .. 1; a normal facing the camera is (0.5, 0.5)), z and w
// the linear 0 .. 1 depth split over two 8-bit channels (z + w / 255).
Shader "Hidden/Internal-CombineDepthNormals" {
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
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
void main() {
    highp float depth = texture2D(_CameraDepthTexture, v_uv).r;
    // Where nothing deferred drew the cleared value stays.
    if (depth >= 1.0)
        discard;
    highp float linear01 = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
    // World normals to the camera's space: the transpose of the camera's
    // rotation.
    highp vec3 world = texture2D(_CameraNormalsTexture, v_uv).xyz * 2.0 - 1.0;
    highp vec3 view = normalize((vec4(world, 0.0) * _CameraToWorld).xyz);
    highp vec2 normal = view.xy / ((view.z + 1.0) * 1.7777) * 0.5 + 0.5;
    highp vec2 split = fract(vec2(1.0, 255.0) * linear01);
    split.x -= split.y / 255.0;
    gl_FragColor = vec4(normal, split);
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
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
void main() {
    highp float depth = texture(_CameraDepthTexture, v_uv).r;
    // Where nothing deferred drew the cleared value stays.
    if (depth >= 1.0)
        discard;
    highp float linear01 = 1.0 / (_ZBufferParams.x * depth + _ZBufferParams.y);
    // World normals to the camera's space: the transpose of the camera's
    // rotation.
    highp vec3 world = texture(_CameraNormalsTexture, v_uv).xyz * 2.0 - 1.0;
    highp vec3 view = normalize((vec4(world, 0.0) * _CameraToWorld).xyz);
    highp vec2 normal = view.xy / ((view.z + 1.0) * 1.7777) * 0.5 + 0.5;
    highp vec2 split = fract(vec2(1.0, 255.0) * linear01);
    split.x -= split.y / 255.0;
    _glesFragData = vec4(normal, split);
}
#endif
"
                }
            }
        }
    }
    Fallback Off
}
