// The lights of the deferred path drawn into the light buffer: the light's
// colour by the facing of the base pass's normals, times the main light's
// shadows collected on the screen. Lights multiply into the buffer as powers
// of two (the buffer is cleared to white); the final passes read the light
// back as -log2 of it. Directional lighting only: local lights light their
// shape by their direction, without falloff.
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
            }
        }
    }
    Fallback Off
}
