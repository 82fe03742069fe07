// A camera's depth-normals texture, drawn through the objects' "RenderType"
// tags like the depth texture: x and y hold the camera-space normal
// (stereographic, scaled by 1 / 1.7777 and mapped to 0 .. 1; a normal facing
// the camera is (0.5, 0.5)), z and w the distance along the view divided by
// the far plane, split over two 8-bit channels (z + w / 255). Where nothing
// opaque drew, the clear colour (0.5, 0.5, 1, 1) reads as the far plane.
Shader "Hidden/Camera-DepthNormalTexture" {
    Properties {
        _MainTex ("Base", 2D) = "white" {}
        _Cutoff ("Alpha cutoff", Range(0, 1)) = 0.5
        _Color ("Main Color", Color) = (1, 1, 1, 1)
    }
    SubShader {
        Tags { "RenderType"="Opaque" }
        Pass {
            Fog { Mode Off }
            Program "vp" {
                SubProgram "gles " {
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp mat4 glstate_matrix_invtrans_modelview0;
uniform highp vec4 _ProjectionParams;
varying highp vec4 v_normalDepth;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_normalDepth.xyz = mat3(glstate_matrix_invtrans_modelview0) * _glesNormal;
    v_normalDepth.w = -(glstate_matrix_modelview0 * _glesVertex).z * _ProjectionParams.w;
}
#endif
#ifdef FRAGMENT
precision highp float;
varying highp vec4 v_normalDepth;
void main() {
    highp vec3 n = normalize(v_normalDepth.xyz);
    highp vec2 split = fract(vec2(1.0, 255.0) * clamp(v_normalDepth.w, 0.0, 1.0));
    split.x -= split.y / 255.0;
    gl_FragColor = vec4(n.xy / ((n.z + 1.0) * 1.7777) * 0.5 + 0.5, split);
}
#endif
"
                }
                SubProgram "gles3" {
"!!GLES3
#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp mat4 glstate_matrix_invtrans_modelview0;
uniform highp vec4 _ProjectionParams;
out highp vec4 v_normalDepth;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_normalDepth.xyz = mat3(glstate_matrix_invtrans_modelview0) * _glesNormal;
    v_normalDepth.w = -(glstate_matrix_modelview0 * _glesVertex).z * _ProjectionParams.w;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision highp float;
out lowp vec4 _glesFragData;
in highp vec4 v_normalDepth;
void main() {
    highp vec3 n = normalize(v_normalDepth.xyz);
    highp vec2 split = fract(vec2(1.0, 255.0) * clamp(v_normalDepth.w, 0.0, 1.0));
    split.x -= split.y / 255.0;
    _glesFragData = vec4(n.xy / ((n.z + 1.0) * 1.7777) * 0.5 + 0.5, split);
}
#endif
"
                }
            }
        }
    }
    SubShader {
        Tags { "RenderType"="TransparentCutout" }
        Pass {
            Fog { Mode Off }
            Program "vp" {
                SubProgram "gles " {
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp mat4 glstate_matrix_invtrans_modelview0;
uniform highp vec4 _ProjectionParams;
varying mediump vec2 v_uv;
varying highp vec4 v_normalDepth;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_uv = _glesMultiTexCoord0.xy;
    v_normalDepth.xyz = mat3(glstate_matrix_invtrans_modelview0) * _glesNormal;
    v_normalDepth.w = -(glstate_matrix_modelview0 * _glesVertex).z * _ProjectionParams.w;
}
#endif
#ifdef FRAGMENT
precision highp float;
uniform sampler2D _MainTex;
uniform lowp float _Cutoff;
uniform lowp vec4 _Color;
varying mediump vec2 v_uv;
varying highp vec4 v_normalDepth;
void main() {
    if (texture2D(_MainTex, v_uv).a * _Color.a < _Cutoff)
        discard;
    highp vec3 n = normalize(v_normalDepth.xyz);
    highp vec2 split = fract(vec2(1.0, 255.0) * clamp(v_normalDepth.w, 0.0, 1.0));
    split.x -= split.y / 255.0;
    gl_FragColor = vec4(n.xy / ((n.z + 1.0) * 1.7777) * 0.5 + 0.5, split);
}
#endif
"
                }
                SubProgram "gles3" {
"!!GLES3
#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec3 _glesNormal;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp mat4 glstate_matrix_invtrans_modelview0;
uniform highp vec4 _ProjectionParams;
out mediump vec2 v_uv;
out highp vec4 v_normalDepth;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_uv = _glesMultiTexCoord0.xy;
    v_normalDepth.xyz = mat3(glstate_matrix_invtrans_modelview0) * _glesNormal;
    v_normalDepth.w = -(glstate_matrix_modelview0 * _glesVertex).z * _ProjectionParams.w;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision highp float;
out lowp vec4 _glesFragData;
uniform sampler2D _MainTex;
uniform lowp float _Cutoff;
uniform lowp vec4 _Color;
in mediump vec2 v_uv;
in highp vec4 v_normalDepth;
void main() {
    if (texture(_MainTex, v_uv).a * _Color.a < _Cutoff)
        discard;
    highp vec3 n = normalize(v_normalDepth.xyz);
    highp vec2 split = fract(vec2(1.0, 255.0) * clamp(v_normalDepth.w, 0.0, 1.0));
    split.x -= split.y / 255.0;
    _glesFragData = vec4(n.xy / ((n.z + 1.0) * 1.7777) * 0.5 + 0.5, split);
}
#endif
"
                }
            }
        }
    }
    Fallback Off
}
