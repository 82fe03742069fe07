// The lights of the deferred path drawn into the light buffer: the light's
// colour by the facing of the base pass's normals, times the main light's
// shadows collected on the screen. Lights multiply into the buffer as powers
// of two (the buffer is cleared to white); the final passes read the light
// back as -log2 of it. An HDR camera's buffer is cleared to black and its
// pass, the second, adds the lights as they are. Point and spot lights fall
// off with the built-in attenuation texture over their range (spot lights
// within their cone's cookie), drawn as their volume meshes or, across both
// clip planes, as screen quads; shadowed spot lights compare with their depth
// map (natively on the ES 3.0 device), shadowed point lights with the caster
// distances their cube map holds, soft ones over four taps.
Shader "Hidden/Internal-PrePassLighting" {
    Properties {
        _LightTexture0 ("", any) = "" {}
        _LightTextureB0 ("", 2D) = "" {}
        _ShadowMapTexture ("", any) = "" {}
    }
    SubShader {
        Pass {
            ZWrite Off Fog { Mode Off }
            Blend DstColor Zero
            Program "vp" {
                SubProgram "gles " {
Keywords { "SHADOWS_OFF" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
varying highp vec4 v_screen;
uniform highp mat4 glstate_matrix_mvp;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_screen = gl_Position;
}
#endif
#ifdef FRAGMENT
precision highp float;
varying highp vec4 v_screen;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
void main() {
    highp vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
    highp vec3 normal = texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0;
    highp float facing = max(0.0, dot(normal, -_LightDir.xyz));
    highp float attenuation = 1.0;
    // Lights multiply into the buffer as powers of two, so that the sum of
    // their light comes back as -log2 of the buffer.
    gl_FragColor = exp2(-vec4(_LightColor.rgb * facing * attenuation, 0.0));
}
#endif
"
                }
                SubProgram "gles3" {
Keywords { "SHADOWS_OFF" }
"!!GLES3
#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
out highp vec4 v_screen;
uniform highp mat4 glstate_matrix_mvp;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_screen = gl_Position;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision highp float;
out lowp vec4 _glesFragData;
in highp vec4 v_screen;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
void main() {
    highp vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
    highp vec3 normal = texture(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0;
    highp float facing = max(0.0, dot(normal, -_LightDir.xyz));
    highp float attenuation = 1.0;
    // Lights multiply into the buffer as powers of two, so that the sum of
    // their light comes back as -log2 of the buffer.
    _glesFragData = exp2(-vec4(_LightColor.rgb * facing * attenuation, 0.0));
}
#endif
"
                }
                SubProgram "gles " {
Keywords { "SHADOWS_SCREEN" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
varying highp vec4 v_screen;
uniform highp mat4 glstate_matrix_mvp;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_screen = gl_Position;
}
#endif
#ifdef FRAGMENT
precision highp float;
varying highp vec4 v_screen;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform sampler2D _ShadowMapTexture;
void main() {
    highp vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
    highp vec3 normal = texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0;
    highp float facing = max(0.0, dot(normal, -_LightDir.xyz));
    highp float attenuation = texture2D(_ShadowMapTexture, uv).r;
    // Lights multiply into the buffer as powers of two, so that the sum of
    // their light comes back as -log2 of the buffer.
    gl_FragColor = exp2(-vec4(_LightColor.rgb * facing * attenuation, 0.0));
}
#endif
"
                }
                SubProgram "gles3" {
Keywords { "SHADOWS_SCREEN" }
"!!GLES3
#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
out highp vec4 v_screen;
uniform highp mat4 glstate_matrix_mvp;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_screen = gl_Position;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision highp float;
out lowp vec4 _glesFragData;
in highp vec4 v_screen;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform sampler2D _ShadowMapTexture;
void main() {
    highp vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
    highp vec3 normal = texture(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0;
    highp float facing = max(0.0, dot(normal, -_LightDir.xyz));
    highp float attenuation = texture(_ShadowMapTexture, uv).r;
    // Lights multiply into the buffer as powers of two, so that the sum of
    // their light comes back as -log2 of the buffer.
    _glesFragData = exp2(-vec4(_LightColor.rgb * facing * attenuation, 0.0));
}
#endif
"
                }
                SubProgram "gles " {
Keywords { "POINT" "SHADOWS_OFF" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_screen = gl_Position;
    // A quad carries its far-plane ray in the normal; a volume passes its
    // camera-space position, scaled onto the far plane per pixel.
    v_ray = mix((glstate_matrix_modelview0 * _glesVertex).xyz, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
precision highp float;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _LightTextureB0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightColor;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _LightAsQuad;
void main() {
    highp vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
    highp vec3 normal = texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0;
    // The pixel's world position from its depth along its far-plane ray.
    highp float depth = texture2D(_CameraDepthTexture, uv).r;
    highp vec3 ray = _LightAsQuad.x > 0.5 ? v_ray : v_ray * (_ProjectionParams.z / -v_ray.z);
    highp vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
    highp vec3 toLight = _LightPos.xyz - world;
    highp float facing = max(0.0, dot(normal, normalize(toLight)));
    highp float attenuation = texture2D(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w, 0.5)).a;
    gl_FragColor = exp2(-vec4(_LightColor.rgb * facing * attenuation, 0.0));
}
#endif
"
                }
                SubProgram "gles3" {
Keywords { "POINT" "SHADOWS_OFF" }
"!!GLES3
#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec3 _glesNormal;
out highp vec4 v_screen;
out highp vec3 v_ray;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_screen = gl_Position;
    // A quad carries its far-plane ray in the normal; a volume passes its
    // camera-space position, scaled onto the far plane per pixel.
    v_ray = mix((glstate_matrix_modelview0 * _glesVertex).xyz, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
#version 300 es
precision highp float;
out lowp vec4 _glesFragData;
in highp vec4 v_screen;
in highp vec3 v_ray;
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _LightTextureB0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightColor;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _LightAsQuad;
void main() {
    highp vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
    highp vec3 normal = texture(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0;
    // The pixel's world position from its depth along its far-plane ray.
    highp float depth = texture(_CameraDepthTexture, uv).r;
    highp vec3 ray = _LightAsQuad.x > 0.5 ? v_ray : v_ray * (_ProjectionParams.z / -v_ray.z);
    highp vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
    highp vec3 toLight = _LightPos.xyz - world;
    highp float facing = max(0.0, dot(normal, normalize(toLight)));
    highp float attenuation = texture(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w, 0.5)).a;
    _glesFragData = exp2(-vec4(_LightColor.rgb * facing * attenuation, 0.0));
}
#endif
"
                }
                SubProgram "gles " {
Keywords { "SPOT" "SHADOWS_OFF" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_screen = gl_Position;
    // A quad carries its far-plane ray in the normal; a volume passes its
    // camera-space position, scaled onto the far plane per pixel.
    v_ray = mix((glstate_matrix_modelview0 * _glesVertex).xyz, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
precision highp float;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _LightTextureB0;
uniform sampler2D _LightTexture0;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightColor;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _LightAsQuad;
void main() {
    highp vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
    highp vec3 normal = texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0;
    // The pixel's world position from its depth along its far-plane ray.
    highp float depth = texture2D(_CameraDepthTexture, uv).r;
    highp vec3 ray = _LightAsQuad.x > 0.5 ? v_ray : v_ray * (_ProjectionParams.z / -v_ray.z);
    highp vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
    highp vec3 toLight = _LightPos.xyz - world;
    highp float facing = max(0.0, dot(normal, normalize(toLight)));
    highp float attenuation = texture2D(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w, 0.5)).a;
    // Inside the cone: in front of the light (the perspective turns its w
    // negative), through the cookie.
    highp vec4 cone = _LightMatrix0 * vec4(world, 1.0);
    attenuation *= cone.w < 0.0 ? texture2D(_LightTexture0, cone.xy / cone.w).w : 0.0;
    gl_FragColor = exp2(-vec4(_LightColor.rgb * facing * attenuation, 0.0));
}
#endif
"
                }
                SubProgram "gles3" {
Keywords { "SPOT" "SHADOWS_OFF" }
"!!GLES3
#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec3 _glesNormal;
out highp vec4 v_screen;
out highp vec3 v_ray;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_screen = gl_Position;
    // A quad carries its far-plane ray in the normal; a volume passes its
    // camera-space position, scaled onto the far plane per pixel.
    v_ray = mix((glstate_matrix_modelview0 * _glesVertex).xyz, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
#version 300 es
precision highp float;
out lowp vec4 _glesFragData;
in highp vec4 v_screen;
in highp vec3 v_ray;
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _LightTextureB0;
uniform sampler2D _LightTexture0;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightColor;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _LightAsQuad;
void main() {
    highp vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
    highp vec3 normal = texture(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0;
    // The pixel's world position from its depth along its far-plane ray.
    highp float depth = texture(_CameraDepthTexture, uv).r;
    highp vec3 ray = _LightAsQuad.x > 0.5 ? v_ray : v_ray * (_ProjectionParams.z / -v_ray.z);
    highp vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
    highp vec3 toLight = _LightPos.xyz - world;
    highp float facing = max(0.0, dot(normal, normalize(toLight)));
    highp float attenuation = texture(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w, 0.5)).a;
    // Inside the cone: in front of the light (the perspective turns its w
    // negative), through the cookie.
    highp vec4 cone = _LightMatrix0 * vec4(world, 1.0);
    attenuation *= cone.w < 0.0 ? texture(_LightTexture0, cone.xy / cone.w).w : 0.0;
    _glesFragData = exp2(-vec4(_LightColor.rgb * facing * attenuation, 0.0));
}
#endif
"
                }
                SubProgram "gles " {
Keywords { "POINT" "SHADOWS_CUBE" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_screen = gl_Position;
    // A quad carries its far-plane ray in the normal; a volume passes its
    // camera-space position, scaled onto the far plane per pixel.
    v_ray = mix((glstate_matrix_modelview0 * _glesVertex).xyz, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
precision highp float;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _LightTextureB0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightColor;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
uniform highp vec4 _LightShadowData;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _LightAsQuad;
void main() {
    highp vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
    highp vec3 normal = texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0;
    // The pixel's world position from its depth along its far-plane ray.
    highp float depth = texture2D(_CameraDepthTexture, uv).r;
    highp vec3 ray = _LightAsQuad.x > 0.5 ? v_ray : v_ray * (_ProjectionParams.z / -v_ray.z);
    highp vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
    highp vec3 toLight = _LightPos.xyz - world;
    highp float facing = max(0.0, dot(normal, normalize(toLight)));
    highp float attenuation = texture2D(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w, 0.5)).a;
    // The cube holds the nearest caster's distance over the range, split
    // over its four channels.
    highp vec3 fromLight = world - _LightPositionRange.xyz;
    highp float caster = dot(textureCube(_ShadowMapTexture, fromLight), vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
    attenuation *= caster < length(fromLight) * _LightPositionRange.w - 0.01 ? _LightShadowData.x : 1.0;
    gl_FragColor = exp2(-vec4(_LightColor.rgb * facing * attenuation, 0.0));
}
#endif
"
                }
                SubProgram "gles " {
Keywords { "SPOT" "SHADOWS_DEPTH" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_screen = gl_Position;
    // A quad carries its far-plane ray in the normal; a volume passes its
    // camera-space position, scaled onto the far plane per pixel.
    v_ray = mix((glstate_matrix_modelview0 * _glesVertex).xyz, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
precision highp float;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _LightTextureB0;
uniform sampler2D _LightTexture0;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightColor;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp sampler2D _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _LightAsQuad;
void main() {
    highp vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
    highp vec3 normal = texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0;
    // The pixel's world position from its depth along its far-plane ray.
    highp float depth = texture2D(_CameraDepthTexture, uv).r;
    highp vec3 ray = _LightAsQuad.x > 0.5 ? v_ray : v_ray * (_ProjectionParams.z / -v_ray.z);
    highp vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
    highp vec3 toLight = _LightPos.xyz - world;
    highp float facing = max(0.0, dot(normal, normalize(toLight)));
    highp float attenuation = texture2D(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w, 0.5)).a;
    // Inside the cone: in front of the light (the perspective turns its w
    // negative), through the cookie.
    highp vec4 cone = _LightMatrix0 * vec4(world, 1.0);
    attenuation *= cone.w < 0.0 ? texture2D(_LightTexture0, cone.xy / cone.w).w : 0.0;
    highp vec4 shadow = _World2Shadow * vec4(world, 1.0);
    highp vec3 coord = shadow.xyz / shadow.w;
    attenuation *= texture2D(_ShadowMapTexture, coord.xy).r < coord.z - 0.005 ? _LightShadowData.x : 1.0;
    gl_FragColor = exp2(-vec4(_LightColor.rgb * facing * attenuation, 0.0));
}
#endif
"
                }
                SubProgram "gles3" {
Keywords { "POINT" "SHADOWS_CUBE" }
"!!GLES3
#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec3 _glesNormal;
out highp vec4 v_screen;
out highp vec3 v_ray;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_screen = gl_Position;
    // A quad carries its far-plane ray in the normal; a volume passes its
    // camera-space position, scaled onto the far plane per pixel.
    v_ray = mix((glstate_matrix_modelview0 * _glesVertex).xyz, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
#version 300 es
precision highp float;
out lowp vec4 _glesFragData;
in highp vec4 v_screen;
in highp vec3 v_ray;
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _LightTextureB0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightColor;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
uniform highp vec4 _LightShadowData;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _LightAsQuad;
void main() {
    highp vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
    highp vec3 normal = texture(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0;
    // The pixel's world position from its depth along its far-plane ray.
    highp float depth = texture(_CameraDepthTexture, uv).r;
    highp vec3 ray = _LightAsQuad.x > 0.5 ? v_ray : v_ray * (_ProjectionParams.z / -v_ray.z);
    highp vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
    highp vec3 toLight = _LightPos.xyz - world;
    highp float facing = max(0.0, dot(normal, normalize(toLight)));
    highp float attenuation = texture(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w, 0.5)).a;
    // The cube holds the nearest caster's distance over the range, split
    // over its four channels.
    highp vec3 fromLight = world - _LightPositionRange.xyz;
    highp float caster = dot(texture(_ShadowMapTexture, fromLight), vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
    attenuation *= caster < length(fromLight) * _LightPositionRange.w - 0.01 ? _LightShadowData.x : 1.0;
    _glesFragData = exp2(-vec4(_LightColor.rgb * facing * attenuation, 0.0));
}
#endif
"
                }
                SubProgram "gles3" {
Keywords { "SPOT" "SHADOWS_DEPTH" }
"!!GLES3
#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec3 _glesNormal;
out highp vec4 v_screen;
out highp vec3 v_ray;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_screen = gl_Position;
    // A quad carries its far-plane ray in the normal; a volume passes its
    // camera-space position, scaled onto the far plane per pixel.
    v_ray = mix((glstate_matrix_modelview0 * _glesVertex).xyz, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
#version 300 es
precision highp float;
out lowp vec4 _glesFragData;
in highp vec4 v_screen;
in highp vec3 v_ray;
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _LightTextureB0;
uniform sampler2D _LightTexture0;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightColor;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp sampler2D _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _LightAsQuad;
void main() {
    highp vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
    highp vec3 normal = texture(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0;
    // The pixel's world position from its depth along its far-plane ray.
    highp float depth = texture(_CameraDepthTexture, uv).r;
    highp vec3 ray = _LightAsQuad.x > 0.5 ? v_ray : v_ray * (_ProjectionParams.z / -v_ray.z);
    highp vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
    highp vec3 toLight = _LightPos.xyz - world;
    highp float facing = max(0.0, dot(normal, normalize(toLight)));
    highp float attenuation = texture(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w, 0.5)).a;
    // Inside the cone: in front of the light (the perspective turns its w
    // negative), through the cookie.
    highp vec4 cone = _LightMatrix0 * vec4(world, 1.0);
    attenuation *= cone.w < 0.0 ? texture(_LightTexture0, cone.xy / cone.w).w : 0.0;
    highp vec4 shadow = _World2Shadow * vec4(world, 1.0);
    highp vec3 coord = shadow.xyz / shadow.w;
    attenuation *= texture(_ShadowMapTexture, coord.xy).r < coord.z - 0.005 ? _LightShadowData.x : 1.0;
    _glesFragData = exp2(-vec4(_LightColor.rgb * facing * attenuation, 0.0));
}
#endif
"
                }
                SubProgram "gles3" {
Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_NATIVE" }
"!!GLES3
#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec3 _glesNormal;
out highp vec4 v_screen;
out highp vec3 v_ray;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_screen = gl_Position;
    // A quad carries its far-plane ray in the normal; a volume passes its
    // camera-space position, scaled onto the far plane per pixel.
    v_ray = mix((glstate_matrix_modelview0 * _glesVertex).xyz, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
#version 300 es
precision highp float;
out lowp vec4 _glesFragData;
in highp vec4 v_screen;
in highp vec3 v_ray;
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _LightTextureB0;
uniform sampler2D _LightTexture0;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightColor;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp sampler2DShadow _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _LightAsQuad;
void main() {
    highp vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
    highp vec3 normal = texture(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0;
    // The pixel's world position from its depth along its far-plane ray.
    highp float depth = texture(_CameraDepthTexture, uv).r;
    highp vec3 ray = _LightAsQuad.x > 0.5 ? v_ray : v_ray * (_ProjectionParams.z / -v_ray.z);
    highp vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
    highp vec3 toLight = _LightPos.xyz - world;
    highp float facing = max(0.0, dot(normal, normalize(toLight)));
    highp float attenuation = texture(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w, 0.5)).a;
    // Inside the cone: in front of the light (the perspective turns its w
    // negative), through the cookie.
    highp vec4 cone = _LightMatrix0 * vec4(world, 1.0);
    attenuation *= cone.w < 0.0 ? texture(_LightTexture0, cone.xy / cone.w).w : 0.0;
    highp vec4 shadow = _World2Shadow * vec4(world, 1.0);
    highp vec3 coord = shadow.xyz / shadow.w;
    attenuation *= mix(_LightShadowData.x, 1.0, texture(_ShadowMapTexture, vec3(coord.xy, coord.z - 0.005)));
    _glesFragData = exp2(-vec4(_LightColor.rgb * facing * attenuation, 0.0));
}
#endif
"
                }
                SubProgram "gles " {
Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_SOFT" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_screen = gl_Position;
    // A quad carries its far-plane ray in the normal; a volume passes its
    // camera-space position, scaled onto the far plane per pixel.
    v_ray = mix((glstate_matrix_modelview0 * _glesVertex).xyz, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
precision highp float;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _LightTextureB0;
uniform sampler2D _LightTexture0;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightColor;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp sampler2D _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
uniform highp vec4 _ShadowOffsets0;
uniform highp vec4 _ShadowOffsets1;
uniform highp vec4 _ShadowOffsets2;
uniform highp vec4 _ShadowOffsets3;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _LightAsQuad;
void main() {
    highp vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
    highp vec3 normal = texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0;
    // The pixel's world position from its depth along its far-plane ray.
    highp float depth = texture2D(_CameraDepthTexture, uv).r;
    highp vec3 ray = _LightAsQuad.x > 0.5 ? v_ray : v_ray * (_ProjectionParams.z / -v_ray.z);
    highp vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
    highp vec3 toLight = _LightPos.xyz - world;
    highp float facing = max(0.0, dot(normal, normalize(toLight)));
    highp float attenuation = texture2D(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w, 0.5)).a;
    // Inside the cone: in front of the light (the perspective turns its w
    // negative), through the cookie.
    highp vec4 cone = _LightMatrix0 * vec4(world, 1.0);
    attenuation *= cone.w < 0.0 ? texture2D(_LightTexture0, cone.xy / cone.w).w : 0.0;
    highp vec4 shadow = _World2Shadow * vec4(world, 1.0);
    highp vec3 coord = shadow.xyz / shadow.w;
    // Soft: four taps half a texel around the pixel's place in the map.
    highp float lit = 0.0;
    lit += texture2D(_ShadowMapTexture, coord.xy + _ShadowOffsets0.xy).r < coord.z - 0.005 ? 0.0 : 0.25;
    lit += texture2D(_ShadowMapTexture, coord.xy + _ShadowOffsets1.xy).r < coord.z - 0.005 ? 0.0 : 0.25;
    lit += texture2D(_ShadowMapTexture, coord.xy + _ShadowOffsets2.xy).r < coord.z - 0.005 ? 0.0 : 0.25;
    lit += texture2D(_ShadowMapTexture, coord.xy + _ShadowOffsets3.xy).r < coord.z - 0.005 ? 0.0 : 0.25;
    attenuation *= mix(_LightShadowData.x, 1.0, lit);
    gl_FragColor = exp2(-vec4(_LightColor.rgb * facing * attenuation, 0.0));
}
#endif
"
                }
                SubProgram "gles " {
Keywords { "POINT" "SHADOWS_CUBE" "SHADOWS_SOFT" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_screen = gl_Position;
    // A quad carries its far-plane ray in the normal; a volume passes its
    // camera-space position, scaled onto the far plane per pixel.
    v_ray = mix((glstate_matrix_modelview0 * _glesVertex).xyz, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
precision highp float;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _LightTextureB0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightColor;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
uniform highp vec4 _LightShadowData;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _LightAsQuad;
void main() {
    highp vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
    highp vec3 normal = texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0;
    // The pixel's world position from its depth along its far-plane ray.
    highp float depth = texture2D(_CameraDepthTexture, uv).r;
    highp vec3 ray = _LightAsQuad.x > 0.5 ? v_ray : v_ray * (_ProjectionParams.z / -v_ray.z);
    highp vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
    highp vec3 toLight = _LightPos.xyz - world;
    highp float facing = max(0.0, dot(normal, normalize(toLight)));
    highp float attenuation = texture2D(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w, 0.5)).a;
    // The cube holds the nearest caster's distance over the range, split
    // over its four channels.
    highp vec3 fromLight = world - _LightPositionRange.xyz;
    // Soft: four taps around the direction, a fixed angle apart.
    highp vec4 decode = vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0);
    highp float reach = length(fromLight) * _LightPositionRange.w - 0.01;
    highp float spread = 0.0078125 * length(fromLight);
    highp float lit = 0.0;
    lit += dot(textureCube(_ShadowMapTexture, fromLight + vec3(1.0, 1.0, 1.0) * spread), decode) < reach ? 0.0 : 0.25;
    lit += dot(textureCube(_ShadowMapTexture, fromLight + vec3(-1.0, -1.0, 1.0) * spread), decode) < reach ? 0.0 : 0.25;
    lit += dot(textureCube(_ShadowMapTexture, fromLight + vec3(-1.0, 1.0, -1.0) * spread), decode) < reach ? 0.0 : 0.25;
    lit += dot(textureCube(_ShadowMapTexture, fromLight + vec3(1.0, -1.0, -1.0) * spread), decode) < reach ? 0.0 : 0.25;
    attenuation *= mix(_LightShadowData.x, 1.0, lit);
    gl_FragColor = exp2(-vec4(_LightColor.rgb * facing * attenuation, 0.0));
}
#endif
"
                }
                SubProgram "gles3" {
Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_SOFT" }
"!!GLES3
#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec3 _glesNormal;
out highp vec4 v_screen;
out highp vec3 v_ray;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_screen = gl_Position;
    // A quad carries its far-plane ray in the normal; a volume passes its
    // camera-space position, scaled onto the far plane per pixel.
    v_ray = mix((glstate_matrix_modelview0 * _glesVertex).xyz, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
#version 300 es
precision highp float;
out lowp vec4 _glesFragData;
in highp vec4 v_screen;
in highp vec3 v_ray;
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _LightTextureB0;
uniform sampler2D _LightTexture0;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightColor;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp sampler2D _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
uniform highp vec4 _ShadowOffsets0;
uniform highp vec4 _ShadowOffsets1;
uniform highp vec4 _ShadowOffsets2;
uniform highp vec4 _ShadowOffsets3;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _LightAsQuad;
void main() {
    highp vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
    highp vec3 normal = texture(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0;
    // The pixel's world position from its depth along its far-plane ray.
    highp float depth = texture(_CameraDepthTexture, uv).r;
    highp vec3 ray = _LightAsQuad.x > 0.5 ? v_ray : v_ray * (_ProjectionParams.z / -v_ray.z);
    highp vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
    highp vec3 toLight = _LightPos.xyz - world;
    highp float facing = max(0.0, dot(normal, normalize(toLight)));
    highp float attenuation = texture(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w, 0.5)).a;
    // Inside the cone: in front of the light (the perspective turns its w
    // negative), through the cookie.
    highp vec4 cone = _LightMatrix0 * vec4(world, 1.0);
    attenuation *= cone.w < 0.0 ? texture(_LightTexture0, cone.xy / cone.w).w : 0.0;
    highp vec4 shadow = _World2Shadow * vec4(world, 1.0);
    highp vec3 coord = shadow.xyz / shadow.w;
    // Soft: four taps half a texel around the pixel's place in the map.
    highp float lit = 0.0;
    lit += texture(_ShadowMapTexture, coord.xy + _ShadowOffsets0.xy).r < coord.z - 0.005 ? 0.0 : 0.25;
    lit += texture(_ShadowMapTexture, coord.xy + _ShadowOffsets1.xy).r < coord.z - 0.005 ? 0.0 : 0.25;
    lit += texture(_ShadowMapTexture, coord.xy + _ShadowOffsets2.xy).r < coord.z - 0.005 ? 0.0 : 0.25;
    lit += texture(_ShadowMapTexture, coord.xy + _ShadowOffsets3.xy).r < coord.z - 0.005 ? 0.0 : 0.25;
    attenuation *= mix(_LightShadowData.x, 1.0, lit);
    _glesFragData = exp2(-vec4(_LightColor.rgb * facing * attenuation, 0.0));
}
#endif
"
                }
                SubProgram "gles3" {
Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_NATIVE" "SHADOWS_SOFT" }
"!!GLES3
#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec3 _glesNormal;
out highp vec4 v_screen;
out highp vec3 v_ray;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_screen = gl_Position;
    // A quad carries its far-plane ray in the normal; a volume passes its
    // camera-space position, scaled onto the far plane per pixel.
    v_ray = mix((glstate_matrix_modelview0 * _glesVertex).xyz, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
#version 300 es
precision highp float;
out lowp vec4 _glesFragData;
in highp vec4 v_screen;
in highp vec3 v_ray;
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _LightTextureB0;
uniform sampler2D _LightTexture0;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightColor;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp sampler2DShadow _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
uniform highp vec4 _ShadowOffsets0;
uniform highp vec4 _ShadowOffsets1;
uniform highp vec4 _ShadowOffsets2;
uniform highp vec4 _ShadowOffsets3;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _LightAsQuad;
void main() {
    highp vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
    highp vec3 normal = texture(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0;
    // The pixel's world position from its depth along its far-plane ray.
    highp float depth = texture(_CameraDepthTexture, uv).r;
    highp vec3 ray = _LightAsQuad.x > 0.5 ? v_ray : v_ray * (_ProjectionParams.z / -v_ray.z);
    highp vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
    highp vec3 toLight = _LightPos.xyz - world;
    highp float facing = max(0.0, dot(normal, normalize(toLight)));
    highp float attenuation = texture(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w, 0.5)).a;
    // Inside the cone: in front of the light (the perspective turns its w
    // negative), through the cookie.
    highp vec4 cone = _LightMatrix0 * vec4(world, 1.0);
    attenuation *= cone.w < 0.0 ? texture(_LightTexture0, cone.xy / cone.w).w : 0.0;
    highp vec4 shadow = _World2Shadow * vec4(world, 1.0);
    highp vec3 coord = shadow.xyz / shadow.w;
    // Soft: four compared taps half a texel around the pixel's place.
    highp float lit = 0.0;
    lit += texture(_ShadowMapTexture, vec3(coord.xy + _ShadowOffsets0.xy, coord.z - 0.005));
    lit += texture(_ShadowMapTexture, vec3(coord.xy + _ShadowOffsets1.xy, coord.z - 0.005));
    lit += texture(_ShadowMapTexture, vec3(coord.xy + _ShadowOffsets2.xy, coord.z - 0.005));
    lit += texture(_ShadowMapTexture, vec3(coord.xy + _ShadowOffsets3.xy, coord.z - 0.005));
    attenuation *= mix(_LightShadowData.x, 1.0, lit * 0.25);
    _glesFragData = exp2(-vec4(_LightColor.rgb * facing * attenuation, 0.0));
}
#endif
"
                }
                SubProgram "gles3" {
Keywords { "POINT" "SHADOWS_CUBE" "SHADOWS_SOFT" }
"!!GLES3
#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec3 _glesNormal;
out highp vec4 v_screen;
out highp vec3 v_ray;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_screen = gl_Position;
    // A quad carries its far-plane ray in the normal; a volume passes its
    // camera-space position, scaled onto the far plane per pixel.
    v_ray = mix((glstate_matrix_modelview0 * _glesVertex).xyz, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
#version 300 es
precision highp float;
out lowp vec4 _glesFragData;
in highp vec4 v_screen;
in highp vec3 v_ray;
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _LightTextureB0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightColor;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
uniform highp vec4 _LightShadowData;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _LightAsQuad;
void main() {
    highp vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
    highp vec3 normal = texture(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0;
    // The pixel's world position from its depth along its far-plane ray.
    highp float depth = texture(_CameraDepthTexture, uv).r;
    highp vec3 ray = _LightAsQuad.x > 0.5 ? v_ray : v_ray * (_ProjectionParams.z / -v_ray.z);
    highp vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
    highp vec3 toLight = _LightPos.xyz - world;
    highp float facing = max(0.0, dot(normal, normalize(toLight)));
    highp float attenuation = texture(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w, 0.5)).a;
    // The cube holds the nearest caster's distance over the range, split
    // over its four channels.
    highp vec3 fromLight = world - _LightPositionRange.xyz;
    // Soft: four taps around the direction, a fixed angle apart.
    highp vec4 decode = vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0);
    highp float reach = length(fromLight) * _LightPositionRange.w - 0.01;
    highp float spread = 0.0078125 * length(fromLight);
    highp float lit = 0.0;
    lit += dot(texture(_ShadowMapTexture, fromLight + vec3(1.0, 1.0, 1.0) * spread), decode) < reach ? 0.0 : 0.25;
    lit += dot(texture(_ShadowMapTexture, fromLight + vec3(-1.0, -1.0, 1.0) * spread), decode) < reach ? 0.0 : 0.25;
    lit += dot(texture(_ShadowMapTexture, fromLight + vec3(-1.0, 1.0, -1.0) * spread), decode) < reach ? 0.0 : 0.25;
    lit += dot(texture(_ShadowMapTexture, fromLight + vec3(1.0, -1.0, -1.0) * spread), decode) < reach ? 0.0 : 0.25;
    attenuation *= mix(_LightShadowData.x, 1.0, lit);
    _glesFragData = exp2(-vec4(_LightColor.rgb * facing * attenuation, 0.0));
}
#endif
"
                }
            }
        }
        // The HDR pass, written by Content/Shaders/make-hdr-light-pass from the
        // pass above: edit that one and run the script.
        Pass {
            ZWrite Off Fog { Mode Off }
            Blend One One
            Program "vp" {
                SubProgram "gles " {
Keywords { "SHADOWS_OFF" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
varying highp vec4 v_screen;
uniform highp mat4 glstate_matrix_mvp;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_screen = gl_Position;
}
#endif
#ifdef FRAGMENT
precision highp float;
varying highp vec4 v_screen;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
void main() {
    highp vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
    highp vec3 normal = texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0;
    highp float facing = max(0.0, dot(normal, -_LightDir.xyz));
    highp float attenuation = 1.0;
    // The HDR buffer sums the lights as they are.
    gl_FragColor = vec4(_LightColor.rgb * facing * attenuation, 0.0);
}
#endif
"
                }
                SubProgram "gles3" {
Keywords { "SHADOWS_OFF" }
"!!GLES3
#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
out highp vec4 v_screen;
uniform highp mat4 glstate_matrix_mvp;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_screen = gl_Position;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision highp float;
out lowp vec4 _glesFragData;
in highp vec4 v_screen;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
void main() {
    highp vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
    highp vec3 normal = texture(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0;
    highp float facing = max(0.0, dot(normal, -_LightDir.xyz));
    highp float attenuation = 1.0;
    // The HDR buffer sums the lights as they are.
    _glesFragData = vec4(_LightColor.rgb * facing * attenuation, 0.0);
}
#endif
"
                }
                SubProgram "gles " {
Keywords { "SHADOWS_SCREEN" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
varying highp vec4 v_screen;
uniform highp mat4 glstate_matrix_mvp;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_screen = gl_Position;
}
#endif
#ifdef FRAGMENT
precision highp float;
varying highp vec4 v_screen;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform sampler2D _ShadowMapTexture;
void main() {
    highp vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
    highp vec3 normal = texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0;
    highp float facing = max(0.0, dot(normal, -_LightDir.xyz));
    highp float attenuation = texture2D(_ShadowMapTexture, uv).r;
    // The HDR buffer sums the lights as they are.
    gl_FragColor = vec4(_LightColor.rgb * facing * attenuation, 0.0);
}
#endif
"
                }
                SubProgram "gles3" {
Keywords { "SHADOWS_SCREEN" }
"!!GLES3
#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
out highp vec4 v_screen;
uniform highp mat4 glstate_matrix_mvp;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_screen = gl_Position;
}
#endif
#ifdef FRAGMENT
#version 300 es
precision highp float;
out lowp vec4 _glesFragData;
in highp vec4 v_screen;
uniform sampler2D _CameraNormalsTexture;
uniform highp vec4 _LightDir;
uniform highp vec4 _LightColor;
uniform sampler2D _ShadowMapTexture;
void main() {
    highp vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
    highp vec3 normal = texture(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0;
    highp float facing = max(0.0, dot(normal, -_LightDir.xyz));
    highp float attenuation = texture(_ShadowMapTexture, uv).r;
    // The HDR buffer sums the lights as they are.
    _glesFragData = vec4(_LightColor.rgb * facing * attenuation, 0.0);
}
#endif
"
                }
                SubProgram "gles " {
Keywords { "POINT" "SHADOWS_OFF" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_screen = gl_Position;
    // A quad carries its far-plane ray in the normal; a volume passes its
    // camera-space position, scaled onto the far plane per pixel.
    v_ray = mix((glstate_matrix_modelview0 * _glesVertex).xyz, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
precision highp float;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _LightTextureB0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightColor;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _LightAsQuad;
void main() {
    highp vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
    highp vec3 normal = texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0;
    // The pixel's world position from its depth along its far-plane ray.
    highp float depth = texture2D(_CameraDepthTexture, uv).r;
    highp vec3 ray = _LightAsQuad.x > 0.5 ? v_ray : v_ray * (_ProjectionParams.z / -v_ray.z);
    highp vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
    highp vec3 toLight = _LightPos.xyz - world;
    highp float facing = max(0.0, dot(normal, normalize(toLight)));
    highp float attenuation = texture2D(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w, 0.5)).a;
    gl_FragColor = vec4(_LightColor.rgb * facing * attenuation, 0.0);
}
#endif
"
                }
                SubProgram "gles3" {
Keywords { "POINT" "SHADOWS_OFF" }
"!!GLES3
#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec3 _glesNormal;
out highp vec4 v_screen;
out highp vec3 v_ray;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_screen = gl_Position;
    // A quad carries its far-plane ray in the normal; a volume passes its
    // camera-space position, scaled onto the far plane per pixel.
    v_ray = mix((glstate_matrix_modelview0 * _glesVertex).xyz, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
#version 300 es
precision highp float;
out lowp vec4 _glesFragData;
in highp vec4 v_screen;
in highp vec3 v_ray;
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _LightTextureB0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightColor;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _LightAsQuad;
void main() {
    highp vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
    highp vec3 normal = texture(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0;
    // The pixel's world position from its depth along its far-plane ray.
    highp float depth = texture(_CameraDepthTexture, uv).r;
    highp vec3 ray = _LightAsQuad.x > 0.5 ? v_ray : v_ray * (_ProjectionParams.z / -v_ray.z);
    highp vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
    highp vec3 toLight = _LightPos.xyz - world;
    highp float facing = max(0.0, dot(normal, normalize(toLight)));
    highp float attenuation = texture(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w, 0.5)).a;
    _glesFragData = vec4(_LightColor.rgb * facing * attenuation, 0.0);
}
#endif
"
                }
                SubProgram "gles " {
Keywords { "SPOT" "SHADOWS_OFF" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_screen = gl_Position;
    // A quad carries its far-plane ray in the normal; a volume passes its
    // camera-space position, scaled onto the far plane per pixel.
    v_ray = mix((glstate_matrix_modelview0 * _glesVertex).xyz, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
precision highp float;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _LightTextureB0;
uniform sampler2D _LightTexture0;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightColor;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _LightAsQuad;
void main() {
    highp vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
    highp vec3 normal = texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0;
    // The pixel's world position from its depth along its far-plane ray.
    highp float depth = texture2D(_CameraDepthTexture, uv).r;
    highp vec3 ray = _LightAsQuad.x > 0.5 ? v_ray : v_ray * (_ProjectionParams.z / -v_ray.z);
    highp vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
    highp vec3 toLight = _LightPos.xyz - world;
    highp float facing = max(0.0, dot(normal, normalize(toLight)));
    highp float attenuation = texture2D(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w, 0.5)).a;
    // Inside the cone: in front of the light (the perspective turns its w
    // negative), through the cookie.
    highp vec4 cone = _LightMatrix0 * vec4(world, 1.0);
    attenuation *= cone.w < 0.0 ? texture2D(_LightTexture0, cone.xy / cone.w).w : 0.0;
    gl_FragColor = vec4(_LightColor.rgb * facing * attenuation, 0.0);
}
#endif
"
                }
                SubProgram "gles3" {
Keywords { "SPOT" "SHADOWS_OFF" }
"!!GLES3
#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec3 _glesNormal;
out highp vec4 v_screen;
out highp vec3 v_ray;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_screen = gl_Position;
    // A quad carries its far-plane ray in the normal; a volume passes its
    // camera-space position, scaled onto the far plane per pixel.
    v_ray = mix((glstate_matrix_modelview0 * _glesVertex).xyz, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
#version 300 es
precision highp float;
out lowp vec4 _glesFragData;
in highp vec4 v_screen;
in highp vec3 v_ray;
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _LightTextureB0;
uniform sampler2D _LightTexture0;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightColor;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _LightAsQuad;
void main() {
    highp vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
    highp vec3 normal = texture(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0;
    // The pixel's world position from its depth along its far-plane ray.
    highp float depth = texture(_CameraDepthTexture, uv).r;
    highp vec3 ray = _LightAsQuad.x > 0.5 ? v_ray : v_ray * (_ProjectionParams.z / -v_ray.z);
    highp vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
    highp vec3 toLight = _LightPos.xyz - world;
    highp float facing = max(0.0, dot(normal, normalize(toLight)));
    highp float attenuation = texture(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w, 0.5)).a;
    // Inside the cone: in front of the light (the perspective turns its w
    // negative), through the cookie.
    highp vec4 cone = _LightMatrix0 * vec4(world, 1.0);
    attenuation *= cone.w < 0.0 ? texture(_LightTexture0, cone.xy / cone.w).w : 0.0;
    _glesFragData = vec4(_LightColor.rgb * facing * attenuation, 0.0);
}
#endif
"
                }
                SubProgram "gles " {
Keywords { "POINT" "SHADOWS_CUBE" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_screen = gl_Position;
    // A quad carries its far-plane ray in the normal; a volume passes its
    // camera-space position, scaled onto the far plane per pixel.
    v_ray = mix((glstate_matrix_modelview0 * _glesVertex).xyz, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
precision highp float;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _LightTextureB0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightColor;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
uniform highp vec4 _LightShadowData;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _LightAsQuad;
void main() {
    highp vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
    highp vec3 normal = texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0;
    // The pixel's world position from its depth along its far-plane ray.
    highp float depth = texture2D(_CameraDepthTexture, uv).r;
    highp vec3 ray = _LightAsQuad.x > 0.5 ? v_ray : v_ray * (_ProjectionParams.z / -v_ray.z);
    highp vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
    highp vec3 toLight = _LightPos.xyz - world;
    highp float facing = max(0.0, dot(normal, normalize(toLight)));
    highp float attenuation = texture2D(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w, 0.5)).a;
    // The cube holds the nearest caster's distance over the range, split
    // over its four channels.
    highp vec3 fromLight = world - _LightPositionRange.xyz;
    highp float caster = dot(textureCube(_ShadowMapTexture, fromLight), vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
    attenuation *= caster < length(fromLight) * _LightPositionRange.w - 0.01 ? _LightShadowData.x : 1.0;
    gl_FragColor = vec4(_LightColor.rgb * facing * attenuation, 0.0);
}
#endif
"
                }
                SubProgram "gles " {
Keywords { "SPOT" "SHADOWS_DEPTH" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_screen = gl_Position;
    // A quad carries its far-plane ray in the normal; a volume passes its
    // camera-space position, scaled onto the far plane per pixel.
    v_ray = mix((glstate_matrix_modelview0 * _glesVertex).xyz, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
precision highp float;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _LightTextureB0;
uniform sampler2D _LightTexture0;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightColor;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp sampler2D _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _LightAsQuad;
void main() {
    highp vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
    highp vec3 normal = texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0;
    // The pixel's world position from its depth along its far-plane ray.
    highp float depth = texture2D(_CameraDepthTexture, uv).r;
    highp vec3 ray = _LightAsQuad.x > 0.5 ? v_ray : v_ray * (_ProjectionParams.z / -v_ray.z);
    highp vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
    highp vec3 toLight = _LightPos.xyz - world;
    highp float facing = max(0.0, dot(normal, normalize(toLight)));
    highp float attenuation = texture2D(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w, 0.5)).a;
    // Inside the cone: in front of the light (the perspective turns its w
    // negative), through the cookie.
    highp vec4 cone = _LightMatrix0 * vec4(world, 1.0);
    attenuation *= cone.w < 0.0 ? texture2D(_LightTexture0, cone.xy / cone.w).w : 0.0;
    highp vec4 shadow = _World2Shadow * vec4(world, 1.0);
    highp vec3 coord = shadow.xyz / shadow.w;
    attenuation *= texture2D(_ShadowMapTexture, coord.xy).r < coord.z - 0.005 ? _LightShadowData.x : 1.0;
    gl_FragColor = vec4(_LightColor.rgb * facing * attenuation, 0.0);
}
#endif
"
                }
                SubProgram "gles3" {
Keywords { "POINT" "SHADOWS_CUBE" }
"!!GLES3
#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec3 _glesNormal;
out highp vec4 v_screen;
out highp vec3 v_ray;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_screen = gl_Position;
    // A quad carries its far-plane ray in the normal; a volume passes its
    // camera-space position, scaled onto the far plane per pixel.
    v_ray = mix((glstate_matrix_modelview0 * _glesVertex).xyz, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
#version 300 es
precision highp float;
out lowp vec4 _glesFragData;
in highp vec4 v_screen;
in highp vec3 v_ray;
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _LightTextureB0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightColor;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
uniform highp vec4 _LightShadowData;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _LightAsQuad;
void main() {
    highp vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
    highp vec3 normal = texture(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0;
    // The pixel's world position from its depth along its far-plane ray.
    highp float depth = texture(_CameraDepthTexture, uv).r;
    highp vec3 ray = _LightAsQuad.x > 0.5 ? v_ray : v_ray * (_ProjectionParams.z / -v_ray.z);
    highp vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
    highp vec3 toLight = _LightPos.xyz - world;
    highp float facing = max(0.0, dot(normal, normalize(toLight)));
    highp float attenuation = texture(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w, 0.5)).a;
    // The cube holds the nearest caster's distance over the range, split
    // over its four channels.
    highp vec3 fromLight = world - _LightPositionRange.xyz;
    highp float caster = dot(texture(_ShadowMapTexture, fromLight), vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
    attenuation *= caster < length(fromLight) * _LightPositionRange.w - 0.01 ? _LightShadowData.x : 1.0;
    _glesFragData = vec4(_LightColor.rgb * facing * attenuation, 0.0);
}
#endif
"
                }
                SubProgram "gles3" {
Keywords { "SPOT" "SHADOWS_DEPTH" }
"!!GLES3
#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec3 _glesNormal;
out highp vec4 v_screen;
out highp vec3 v_ray;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_screen = gl_Position;
    // A quad carries its far-plane ray in the normal; a volume passes its
    // camera-space position, scaled onto the far plane per pixel.
    v_ray = mix((glstate_matrix_modelview0 * _glesVertex).xyz, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
#version 300 es
precision highp float;
out lowp vec4 _glesFragData;
in highp vec4 v_screen;
in highp vec3 v_ray;
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _LightTextureB0;
uniform sampler2D _LightTexture0;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightColor;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp sampler2D _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _LightAsQuad;
void main() {
    highp vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
    highp vec3 normal = texture(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0;
    // The pixel's world position from its depth along its far-plane ray.
    highp float depth = texture(_CameraDepthTexture, uv).r;
    highp vec3 ray = _LightAsQuad.x > 0.5 ? v_ray : v_ray * (_ProjectionParams.z / -v_ray.z);
    highp vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
    highp vec3 toLight = _LightPos.xyz - world;
    highp float facing = max(0.0, dot(normal, normalize(toLight)));
    highp float attenuation = texture(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w, 0.5)).a;
    // Inside the cone: in front of the light (the perspective turns its w
    // negative), through the cookie.
    highp vec4 cone = _LightMatrix0 * vec4(world, 1.0);
    attenuation *= cone.w < 0.0 ? texture(_LightTexture0, cone.xy / cone.w).w : 0.0;
    highp vec4 shadow = _World2Shadow * vec4(world, 1.0);
    highp vec3 coord = shadow.xyz / shadow.w;
    attenuation *= texture(_ShadowMapTexture, coord.xy).r < coord.z - 0.005 ? _LightShadowData.x : 1.0;
    _glesFragData = vec4(_LightColor.rgb * facing * attenuation, 0.0);
}
#endif
"
                }
                SubProgram "gles3" {
Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_NATIVE" }
"!!GLES3
#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec3 _glesNormal;
out highp vec4 v_screen;
out highp vec3 v_ray;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_screen = gl_Position;
    // A quad carries its far-plane ray in the normal; a volume passes its
    // camera-space position, scaled onto the far plane per pixel.
    v_ray = mix((glstate_matrix_modelview0 * _glesVertex).xyz, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
#version 300 es
precision highp float;
out lowp vec4 _glesFragData;
in highp vec4 v_screen;
in highp vec3 v_ray;
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _LightTextureB0;
uniform sampler2D _LightTexture0;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightColor;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp sampler2DShadow _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _LightAsQuad;
void main() {
    highp vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
    highp vec3 normal = texture(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0;
    // The pixel's world position from its depth along its far-plane ray.
    highp float depth = texture(_CameraDepthTexture, uv).r;
    highp vec3 ray = _LightAsQuad.x > 0.5 ? v_ray : v_ray * (_ProjectionParams.z / -v_ray.z);
    highp vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
    highp vec3 toLight = _LightPos.xyz - world;
    highp float facing = max(0.0, dot(normal, normalize(toLight)));
    highp float attenuation = texture(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w, 0.5)).a;
    // Inside the cone: in front of the light (the perspective turns its w
    // negative), through the cookie.
    highp vec4 cone = _LightMatrix0 * vec4(world, 1.0);
    attenuation *= cone.w < 0.0 ? texture(_LightTexture0, cone.xy / cone.w).w : 0.0;
    highp vec4 shadow = _World2Shadow * vec4(world, 1.0);
    highp vec3 coord = shadow.xyz / shadow.w;
    attenuation *= mix(_LightShadowData.x, 1.0, texture(_ShadowMapTexture, vec3(coord.xy, coord.z - 0.005)));
    _glesFragData = vec4(_LightColor.rgb * facing * attenuation, 0.0);
}
#endif
"
                }
                SubProgram "gles " {
Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_SOFT" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_screen = gl_Position;
    // A quad carries its far-plane ray in the normal; a volume passes its
    // camera-space position, scaled onto the far plane per pixel.
    v_ray = mix((glstate_matrix_modelview0 * _glesVertex).xyz, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
precision highp float;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _LightTextureB0;
uniform sampler2D _LightTexture0;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightColor;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp sampler2D _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
uniform highp vec4 _ShadowOffsets0;
uniform highp vec4 _ShadowOffsets1;
uniform highp vec4 _ShadowOffsets2;
uniform highp vec4 _ShadowOffsets3;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _LightAsQuad;
void main() {
    highp vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
    highp vec3 normal = texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0;
    // The pixel's world position from its depth along its far-plane ray.
    highp float depth = texture2D(_CameraDepthTexture, uv).r;
    highp vec3 ray = _LightAsQuad.x > 0.5 ? v_ray : v_ray * (_ProjectionParams.z / -v_ray.z);
    highp vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
    highp vec3 toLight = _LightPos.xyz - world;
    highp float facing = max(0.0, dot(normal, normalize(toLight)));
    highp float attenuation = texture2D(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w, 0.5)).a;
    // Inside the cone: in front of the light (the perspective turns its w
    // negative), through the cookie.
    highp vec4 cone = _LightMatrix0 * vec4(world, 1.0);
    attenuation *= cone.w < 0.0 ? texture2D(_LightTexture0, cone.xy / cone.w).w : 0.0;
    highp vec4 shadow = _World2Shadow * vec4(world, 1.0);
    highp vec3 coord = shadow.xyz / shadow.w;
    // Soft: four taps half a texel around the pixel's place in the map.
    highp float lit = 0.0;
    lit += texture2D(_ShadowMapTexture, coord.xy + _ShadowOffsets0.xy).r < coord.z - 0.005 ? 0.0 : 0.25;
    lit += texture2D(_ShadowMapTexture, coord.xy + _ShadowOffsets1.xy).r < coord.z - 0.005 ? 0.0 : 0.25;
    lit += texture2D(_ShadowMapTexture, coord.xy + _ShadowOffsets2.xy).r < coord.z - 0.005 ? 0.0 : 0.25;
    lit += texture2D(_ShadowMapTexture, coord.xy + _ShadowOffsets3.xy).r < coord.z - 0.005 ? 0.0 : 0.25;
    attenuation *= mix(_LightShadowData.x, 1.0, lit);
    gl_FragColor = vec4(_LightColor.rgb * facing * attenuation, 0.0);
}
#endif
"
                }
                SubProgram "gles " {
Keywords { "POINT" "SHADOWS_CUBE" "SHADOWS_SOFT" }
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_screen = gl_Position;
    // A quad carries its far-plane ray in the normal; a volume passes its
    // camera-space position, scaled onto the far plane per pixel.
    v_ray = mix((glstate_matrix_modelview0 * _glesVertex).xyz, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
precision highp float;
varying highp vec4 v_screen;
varying highp vec3 v_ray;
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _LightTextureB0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightColor;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
uniform highp vec4 _LightShadowData;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _LightAsQuad;
void main() {
    highp vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
    highp vec3 normal = texture2D(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0;
    // The pixel's world position from its depth along its far-plane ray.
    highp float depth = texture2D(_CameraDepthTexture, uv).r;
    highp vec3 ray = _LightAsQuad.x > 0.5 ? v_ray : v_ray * (_ProjectionParams.z / -v_ray.z);
    highp vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
    highp vec3 toLight = _LightPos.xyz - world;
    highp float facing = max(0.0, dot(normal, normalize(toLight)));
    highp float attenuation = texture2D(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w, 0.5)).a;
    // The cube holds the nearest caster's distance over the range, split
    // over its four channels.
    highp vec3 fromLight = world - _LightPositionRange.xyz;
    // Soft: four taps around the direction, a fixed angle apart.
    highp vec4 decode = vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0);
    highp float reach = length(fromLight) * _LightPositionRange.w - 0.01;
    highp float spread = 0.0078125 * length(fromLight);
    highp float lit = 0.0;
    lit += dot(textureCube(_ShadowMapTexture, fromLight + vec3(1.0, 1.0, 1.0) * spread), decode) < reach ? 0.0 : 0.25;
    lit += dot(textureCube(_ShadowMapTexture, fromLight + vec3(-1.0, -1.0, 1.0) * spread), decode) < reach ? 0.0 : 0.25;
    lit += dot(textureCube(_ShadowMapTexture, fromLight + vec3(-1.0, 1.0, -1.0) * spread), decode) < reach ? 0.0 : 0.25;
    lit += dot(textureCube(_ShadowMapTexture, fromLight + vec3(1.0, -1.0, -1.0) * spread), decode) < reach ? 0.0 : 0.25;
    attenuation *= mix(_LightShadowData.x, 1.0, lit);
    gl_FragColor = vec4(_LightColor.rgb * facing * attenuation, 0.0);
}
#endif
"
                }
                SubProgram "gles3" {
Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_SOFT" }
"!!GLES3
#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec3 _glesNormal;
out highp vec4 v_screen;
out highp vec3 v_ray;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_screen = gl_Position;
    // A quad carries its far-plane ray in the normal; a volume passes its
    // camera-space position, scaled onto the far plane per pixel.
    v_ray = mix((glstate_matrix_modelview0 * _glesVertex).xyz, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
#version 300 es
precision highp float;
out lowp vec4 _glesFragData;
in highp vec4 v_screen;
in highp vec3 v_ray;
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _LightTextureB0;
uniform sampler2D _LightTexture0;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightColor;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp sampler2D _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
uniform highp vec4 _ShadowOffsets0;
uniform highp vec4 _ShadowOffsets1;
uniform highp vec4 _ShadowOffsets2;
uniform highp vec4 _ShadowOffsets3;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _LightAsQuad;
void main() {
    highp vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
    highp vec3 normal = texture(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0;
    // The pixel's world position from its depth along its far-plane ray.
    highp float depth = texture(_CameraDepthTexture, uv).r;
    highp vec3 ray = _LightAsQuad.x > 0.5 ? v_ray : v_ray * (_ProjectionParams.z / -v_ray.z);
    highp vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
    highp vec3 toLight = _LightPos.xyz - world;
    highp float facing = max(0.0, dot(normal, normalize(toLight)));
    highp float attenuation = texture(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w, 0.5)).a;
    // Inside the cone: in front of the light (the perspective turns its w
    // negative), through the cookie.
    highp vec4 cone = _LightMatrix0 * vec4(world, 1.0);
    attenuation *= cone.w < 0.0 ? texture(_LightTexture0, cone.xy / cone.w).w : 0.0;
    highp vec4 shadow = _World2Shadow * vec4(world, 1.0);
    highp vec3 coord = shadow.xyz / shadow.w;
    // Soft: four taps half a texel around the pixel's place in the map.
    highp float lit = 0.0;
    lit += texture(_ShadowMapTexture, coord.xy + _ShadowOffsets0.xy).r < coord.z - 0.005 ? 0.0 : 0.25;
    lit += texture(_ShadowMapTexture, coord.xy + _ShadowOffsets1.xy).r < coord.z - 0.005 ? 0.0 : 0.25;
    lit += texture(_ShadowMapTexture, coord.xy + _ShadowOffsets2.xy).r < coord.z - 0.005 ? 0.0 : 0.25;
    lit += texture(_ShadowMapTexture, coord.xy + _ShadowOffsets3.xy).r < coord.z - 0.005 ? 0.0 : 0.25;
    attenuation *= mix(_LightShadowData.x, 1.0, lit);
    _glesFragData = vec4(_LightColor.rgb * facing * attenuation, 0.0);
}
#endif
"
                }
                SubProgram "gles3" {
Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_NATIVE" "SHADOWS_SOFT" }
"!!GLES3
#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec3 _glesNormal;
out highp vec4 v_screen;
out highp vec3 v_ray;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_screen = gl_Position;
    // A quad carries its far-plane ray in the normal; a volume passes its
    // camera-space position, scaled onto the far plane per pixel.
    v_ray = mix((glstate_matrix_modelview0 * _glesVertex).xyz, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
#version 300 es
precision highp float;
out lowp vec4 _glesFragData;
in highp vec4 v_screen;
in highp vec3 v_ray;
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _LightTextureB0;
uniform sampler2D _LightTexture0;
uniform highp mat4 _LightMatrix0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightColor;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp sampler2DShadow _ShadowMapTexture;
uniform highp mat4 _World2Shadow;
uniform highp vec4 _LightShadowData;
uniform highp vec4 _ShadowOffsets0;
uniform highp vec4 _ShadowOffsets1;
uniform highp vec4 _ShadowOffsets2;
uniform highp vec4 _ShadowOffsets3;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _LightAsQuad;
void main() {
    highp vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
    highp vec3 normal = texture(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0;
    // The pixel's world position from its depth along its far-plane ray.
    highp float depth = texture(_CameraDepthTexture, uv).r;
    highp vec3 ray = _LightAsQuad.x > 0.5 ? v_ray : v_ray * (_ProjectionParams.z / -v_ray.z);
    highp vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
    highp vec3 toLight = _LightPos.xyz - world;
    highp float facing = max(0.0, dot(normal, normalize(toLight)));
    highp float attenuation = texture(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w, 0.5)).a;
    // Inside the cone: in front of the light (the perspective turns its w
    // negative), through the cookie.
    highp vec4 cone = _LightMatrix0 * vec4(world, 1.0);
    attenuation *= cone.w < 0.0 ? texture(_LightTexture0, cone.xy / cone.w).w : 0.0;
    highp vec4 shadow = _World2Shadow * vec4(world, 1.0);
    highp vec3 coord = shadow.xyz / shadow.w;
    // Soft: four compared taps half a texel around the pixel's place.
    highp float lit = 0.0;
    lit += texture(_ShadowMapTexture, vec3(coord.xy + _ShadowOffsets0.xy, coord.z - 0.005));
    lit += texture(_ShadowMapTexture, vec3(coord.xy + _ShadowOffsets1.xy, coord.z - 0.005));
    lit += texture(_ShadowMapTexture, vec3(coord.xy + _ShadowOffsets2.xy, coord.z - 0.005));
    lit += texture(_ShadowMapTexture, vec3(coord.xy + _ShadowOffsets3.xy, coord.z - 0.005));
    attenuation *= mix(_LightShadowData.x, 1.0, lit * 0.25);
    _glesFragData = vec4(_LightColor.rgb * facing * attenuation, 0.0);
}
#endif
"
                }
                SubProgram "gles3" {
Keywords { "POINT" "SHADOWS_CUBE" "SHADOWS_SOFT" }
"!!GLES3
#ifdef VERTEX
#version 300 es
in vec4 _glesVertex;
in vec3 _glesNormal;
out highp vec4 v_screen;
out highp vec3 v_ray;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp vec4 _LightAsQuad;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_screen = gl_Position;
    // A quad carries its far-plane ray in the normal; a volume passes its
    // camera-space position, scaled onto the far plane per pixel.
    v_ray = mix((glstate_matrix_modelview0 * _glesVertex).xyz, _glesNormal, _LightAsQuad.x);
}
#endif
#ifdef FRAGMENT
#version 300 es
precision highp float;
out lowp vec4 _glesFragData;
in highp vec4 v_screen;
in highp vec3 v_ray;
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _CameraDepthTexture;
uniform sampler2D _LightTextureB0;
uniform highp vec4 _LightPos;
uniform highp vec4 _LightColor;
uniform highp vec4 _ZBufferParams;
uniform highp mat4 _CameraToWorld;
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
uniform highp vec4 _LightShadowData;
uniform highp vec4 _ProjectionParams;
uniform highp vec4 _LightAsQuad;
void main() {
    highp vec2 uv = v_screen.xy / v_screen.w * 0.5 + 0.5;
    highp vec3 normal = texture(_CameraNormalsTexture, uv).xyz * 2.0 - 1.0;
    // The pixel's world position from its depth along its far-plane ray.
    highp float depth = texture(_CameraDepthTexture, uv).r;
    highp vec3 ray = _LightAsQuad.x > 0.5 ? v_ray : v_ray * (_ProjectionParams.z / -v_ray.z);
    highp vec3 world = (_CameraToWorld * vec4(ray / (_ZBufferParams.x * depth + _ZBufferParams.y), 1.0)).xyz;
    highp vec3 toLight = _LightPos.xyz - world;
    highp float facing = max(0.0, dot(normal, normalize(toLight)));
    highp float attenuation = texture(_LightTextureB0, vec2(dot(toLight, toLight) * _LightPos.w, 0.5)).a;
    // The cube holds the nearest caster's distance over the range, split
    // over its four channels.
    highp vec3 fromLight = world - _LightPositionRange.xyz;
    // Soft: four taps around the direction, a fixed angle apart.
    highp vec4 decode = vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0);
    highp float reach = length(fromLight) * _LightPositionRange.w - 0.01;
    highp float spread = 0.0078125 * length(fromLight);
    highp float lit = 0.0;
    lit += dot(texture(_ShadowMapTexture, fromLight + vec3(1.0, 1.0, 1.0) * spread), decode) < reach ? 0.0 : 0.25;
    lit += dot(texture(_ShadowMapTexture, fromLight + vec3(-1.0, -1.0, 1.0) * spread), decode) < reach ? 0.0 : 0.25;
    lit += dot(texture(_ShadowMapTexture, fromLight + vec3(-1.0, 1.0, -1.0) * spread), decode) < reach ? 0.0 : 0.25;
    lit += dot(texture(_ShadowMapTexture, fromLight + vec3(1.0, -1.0, -1.0) * spread), decode) < reach ? 0.0 : 0.25;
    attenuation *= mix(_LightShadowData.x, 1.0, lit);
    _glesFragData = vec4(_LightColor.rgb * facing * attenuation, 0.0);
}
#endif
"
                }
            }
        }
    }
    Fallback Off
}
