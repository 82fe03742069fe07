// Written by Content/Shaders/make-lit-shaders: edit it there, not here.
// The default material's shader: Lambert lighting of the texture times the
// colour. The ambient light, the lights folded into spherical harmonics and
// up to four per-vertex point lights light every object; the main
// directional light adds its light by the facing, darkened where the shadow
// keywords say its shadow map has a caster between; every further pixel
// light adds its share through the additive pass, by its attenuation and
// cookie. The vertex-lit path lights it per vertex through the device's
// fixed-function lights; the deferred path writes its normals and reads its
// light back from the light buffer. Lights count double, as all the
// engine's lighting does (an intensity of 0.5 lights with the light's own
// colour).
Shader "Diffuse"
{
    Properties
    {
        _Color ("Main Color", Color) = (1, 1, 1, 1)
        _MainTex ("Base (RGB)", 2D) = "white" {}
    }
    SubShader
    {
        Tags { "RenderType"="Opaque" }
        Pass
        {
            Tags { "LightMode"="ForwardBase" }
            Program "vp"
            {
SubProgram "gles " {
Keywords { "SHADOWS_OFF" }
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _MainTex_ST;
varying mediump vec2 v_uv;
uniform highp vec4 ardyn_SHAr;
uniform highp vec4 ardyn_SHAg;
uniform highp vec4 ardyn_SHAb;
uniform highp vec4 ardyn_SHBr;
uniform highp vec4 ardyn_SHBg;
uniform highp vec4 ardyn_SHBb;
uniform highp vec4 ardyn_SHC;
varying highp vec3 v_normal;
varying mediump vec3 v_light;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * _glesVertex;
    v_uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    v_normal = normal;
    // Ambient and the lights folded into the spherical harmonics.
    highp vec4 n1 = vec4(normal, 1.0);
    highp vec4 n2 = normal.xyzz * normal.yzzx;
    v_light = vec3(dot(ardyn_SHAr, n1), dot(ardyn_SHAg, n1), dot(ardyn_SHAb, n1)) +
              vec3(dot(ardyn_SHBr, n2), dot(ardyn_SHBg, n2), dot(ardyn_SHBb, n2)) +
              ardyn_SHC.rgb * (normal.x * normal.x - normal.y * normal.y);
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
varying mediump vec2 v_uv;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
varying highp vec3 v_normal;
varying mediump vec3 v_light;
void main()
{
    lowp vec4 texel = texture2D(_MainTex, v_uv) * _Color;
    lowp vec3 albedo = texel.rgb;
    lowp float alpha = texel.a;
    lowp float attenuation = 1.0;
    // Lambert: the main directional light by the facing (its colour
    // doubled, as every light of the engine is), plus the ambient, SH and
    // vertex lights.
    lowp float facing = max(0.0, dot(normalize(v_normal), _WorldSpaceLightPos0.xyz));
    gl_FragColor = vec4(albedo * (_LightColor0.rgb * (facing * attenuation * 2.0) + v_light), alpha);
}
#endif
"
}
SubProgram "gles " {
Keywords { "SHADOWS_OFF" "VERTEXLIGHT_ON" }
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _MainTex_ST;
varying mediump vec2 v_uv;
uniform highp vec4 ardyn_SHAr;
uniform highp vec4 ardyn_SHAg;
uniform highp vec4 ardyn_SHAb;
uniform highp vec4 ardyn_SHBr;
uniform highp vec4 ardyn_SHBg;
uniform highp vec4 ardyn_SHBb;
uniform highp vec4 ardyn_SHC;
varying highp vec3 v_normal;
varying mediump vec3 v_light;
uniform highp vec4 ardyn_4LightPosX0;
uniform highp vec4 ardyn_4LightPosY0;
uniform highp vec4 ardyn_4LightPosZ0;
uniform highp vec4 ardyn_4LightAtten0;
uniform highp vec4 ardyn_LightColor0;
uniform highp vec4 ardyn_LightColor1;
uniform highp vec4 ardyn_LightColor2;
uniform highp vec4 ardyn_LightColor3;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * _glesVertex;
    v_uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    v_normal = normal;
    // Ambient and the lights folded into the spherical harmonics.
    highp vec4 n1 = vec4(normal, 1.0);
    highp vec4 n2 = normal.xyzz * normal.yzzx;
    v_light = vec3(dot(ardyn_SHAr, n1), dot(ardyn_SHAg, n1), dot(ardyn_SHAb, n1)) +
              vec3(dot(ardyn_SHBr, n2), dot(ardyn_SHBg, n2), dot(ardyn_SHBb, n2)) +
              ardyn_SHC.rgb * (normal.x * normal.x - normal.y * normal.y);
    // Up to four point lights per vertex (their colours carry the doubling).
    highp vec4 toX = ardyn_4LightPosX0 - world.x;
    highp vec4 toY = ardyn_4LightPosY0 - world.y;
    highp vec4 toZ = ardyn_4LightPosZ0 - world.z;
    highp vec4 lengthSq = max(toX * toX + toY * toY + toZ * toZ, vec4(0.000001));
    highp vec4 facing = max(vec4(0.0), (toX * normal.x + toY * normal.y + toZ * normal.z) * inversesqrt(lengthSq));
    highp vec4 amount = facing / (1.0 + lengthSq * ardyn_4LightAtten0);
    v_light += ardyn_LightColor0.rgb * amount.x + ardyn_LightColor1.rgb * amount.y +
               ardyn_LightColor2.rgb * amount.z + ardyn_LightColor3.rgb * amount.w;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
varying mediump vec2 v_uv;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
varying highp vec3 v_normal;
varying mediump vec3 v_light;
void main()
{
    lowp vec4 texel = texture2D(_MainTex, v_uv) * _Color;
    lowp vec3 albedo = texel.rgb;
    lowp float alpha = texel.a;
    lowp float attenuation = 1.0;
    // Lambert: the main directional light by the facing (its colour
    // doubled, as every light of the engine is), plus the ambient, SH and
    // vertex lights.
    lowp float facing = max(0.0, dot(normalize(v_normal), _WorldSpaceLightPos0.xyz));
    gl_FragColor = vec4(albedo * (_LightColor0.rgb * (facing * attenuation * 2.0) + v_light), alpha);
}
#endif
"
}
SubProgram "gles " {
Keywords { "SHADOWS_DEPTH" }
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _MainTex_ST;
varying mediump vec2 v_uv;
uniform highp vec4 ardyn_SHAr;
uniform highp vec4 ardyn_SHAg;
uniform highp vec4 ardyn_SHAb;
uniform highp vec4 ardyn_SHBr;
uniform highp vec4 ardyn_SHBg;
uniform highp vec4 ardyn_SHBb;
uniform highp vec4 ardyn_SHC;
varying highp vec3 v_normal;
varying mediump vec3 v_light;
uniform highp mat4 _World2Shadow;
varying highp vec4 v_shadow;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * _glesVertex;
    v_uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    v_normal = normal;
    // Ambient and the lights folded into the spherical harmonics.
    highp vec4 n1 = vec4(normal, 1.0);
    highp vec4 n2 = normal.xyzz * normal.yzzx;
    v_light = vec3(dot(ardyn_SHAr, n1), dot(ardyn_SHAg, n1), dot(ardyn_SHAb, n1)) +
              vec3(dot(ardyn_SHBr, n2), dot(ardyn_SHBg, n2), dot(ardyn_SHBb, n2)) +
              ardyn_SHC.rgb * (normal.x * normal.x - normal.y * normal.y);
    v_shadow = _World2Shadow * world;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
varying mediump vec2 v_uv;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
varying highp vec3 v_normal;
varying mediump vec3 v_light;
varying highp vec4 v_shadow;
uniform highp vec4 _LightShadowData;
uniform highp sampler2D _ShadowMapTexture;
void main()
{
    lowp vec4 texel = texture2D(_MainTex, v_uv) * _Color;
    lowp vec3 albedo = texel.rgb;
    lowp float alpha = texel.a;
    // The light's shadow: 1 lit, 1 - strength behind a caster.
    highp vec3 coord = v_shadow.xyz / v_shadow.w;
    highp float lit = texture2D(_ShadowMapTexture, coord.xy).r < coord.z - 0.005 ? 0.0 : 1.0;
    lowp float attenuation = mix(_LightShadowData.x, 1.0, lit);
    // Lambert: the main directional light by the facing (its colour
    // doubled, as every light of the engine is), plus the ambient, SH and
    // vertex lights.
    lowp float facing = max(0.0, dot(normalize(v_normal), _WorldSpaceLightPos0.xyz));
    gl_FragColor = vec4(albedo * (_LightColor0.rgb * (facing * attenuation * 2.0) + v_light), alpha);
}
#endif
"
}
SubProgram "gles " {
Keywords { "SHADOWS_DEPTH" "VERTEXLIGHT_ON" }
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _MainTex_ST;
varying mediump vec2 v_uv;
uniform highp vec4 ardyn_SHAr;
uniform highp vec4 ardyn_SHAg;
uniform highp vec4 ardyn_SHAb;
uniform highp vec4 ardyn_SHBr;
uniform highp vec4 ardyn_SHBg;
uniform highp vec4 ardyn_SHBb;
uniform highp vec4 ardyn_SHC;
varying highp vec3 v_normal;
varying mediump vec3 v_light;
uniform highp vec4 ardyn_4LightPosX0;
uniform highp vec4 ardyn_4LightPosY0;
uniform highp vec4 ardyn_4LightPosZ0;
uniform highp vec4 ardyn_4LightAtten0;
uniform highp vec4 ardyn_LightColor0;
uniform highp vec4 ardyn_LightColor1;
uniform highp vec4 ardyn_LightColor2;
uniform highp vec4 ardyn_LightColor3;
uniform highp mat4 _World2Shadow;
varying highp vec4 v_shadow;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * _glesVertex;
    v_uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    v_normal = normal;
    // Ambient and the lights folded into the spherical harmonics.
    highp vec4 n1 = vec4(normal, 1.0);
    highp vec4 n2 = normal.xyzz * normal.yzzx;
    v_light = vec3(dot(ardyn_SHAr, n1), dot(ardyn_SHAg, n1), dot(ardyn_SHAb, n1)) +
              vec3(dot(ardyn_SHBr, n2), dot(ardyn_SHBg, n2), dot(ardyn_SHBb, n2)) +
              ardyn_SHC.rgb * (normal.x * normal.x - normal.y * normal.y);
    // Up to four point lights per vertex (their colours carry the doubling).
    highp vec4 toX = ardyn_4LightPosX0 - world.x;
    highp vec4 toY = ardyn_4LightPosY0 - world.y;
    highp vec4 toZ = ardyn_4LightPosZ0 - world.z;
    highp vec4 lengthSq = max(toX * toX + toY * toY + toZ * toZ, vec4(0.000001));
    highp vec4 facing = max(vec4(0.0), (toX * normal.x + toY * normal.y + toZ * normal.z) * inversesqrt(lengthSq));
    highp vec4 amount = facing / (1.0 + lengthSq * ardyn_4LightAtten0);
    v_light += ardyn_LightColor0.rgb * amount.x + ardyn_LightColor1.rgb * amount.y +
               ardyn_LightColor2.rgb * amount.z + ardyn_LightColor3.rgb * amount.w;
    v_shadow = _World2Shadow * world;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
varying mediump vec2 v_uv;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
varying highp vec3 v_normal;
varying mediump vec3 v_light;
varying highp vec4 v_shadow;
uniform highp vec4 _LightShadowData;
uniform highp sampler2D _ShadowMapTexture;
void main()
{
    lowp vec4 texel = texture2D(_MainTex, v_uv) * _Color;
    lowp vec3 albedo = texel.rgb;
    lowp float alpha = texel.a;
    // The light's shadow: 1 lit, 1 - strength behind a caster.
    highp vec3 coord = v_shadow.xyz / v_shadow.w;
    highp float lit = texture2D(_ShadowMapTexture, coord.xy).r < coord.z - 0.005 ? 0.0 : 1.0;
    lowp float attenuation = mix(_LightShadowData.x, 1.0, lit);
    // Lambert: the main directional light by the facing (its colour
    // doubled, as every light of the engine is), plus the ambient, SH and
    // vertex lights.
    lowp float facing = max(0.0, dot(normalize(v_normal), _WorldSpaceLightPos0.xyz));
    gl_FragColor = vec4(albedo * (_LightColor0.rgb * (facing * attenuation * 2.0) + v_light), alpha);
}
#endif
"
}
SubProgram "gles " {
Keywords { "SHADOWS_DEPTH" "SHADOWS_SOFT" }
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _MainTex_ST;
varying mediump vec2 v_uv;
uniform highp vec4 ardyn_SHAr;
uniform highp vec4 ardyn_SHAg;
uniform highp vec4 ardyn_SHAb;
uniform highp vec4 ardyn_SHBr;
uniform highp vec4 ardyn_SHBg;
uniform highp vec4 ardyn_SHBb;
uniform highp vec4 ardyn_SHC;
varying highp vec3 v_normal;
varying mediump vec3 v_light;
uniform highp mat4 _World2Shadow;
varying highp vec4 v_shadow;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * _glesVertex;
    v_uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    v_normal = normal;
    // Ambient and the lights folded into the spherical harmonics.
    highp vec4 n1 = vec4(normal, 1.0);
    highp vec4 n2 = normal.xyzz * normal.yzzx;
    v_light = vec3(dot(ardyn_SHAr, n1), dot(ardyn_SHAg, n1), dot(ardyn_SHAb, n1)) +
              vec3(dot(ardyn_SHBr, n2), dot(ardyn_SHBg, n2), dot(ardyn_SHBb, n2)) +
              ardyn_SHC.rgb * (normal.x * normal.x - normal.y * normal.y);
    v_shadow = _World2Shadow * world;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
varying mediump vec2 v_uv;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
varying highp vec3 v_normal;
varying mediump vec3 v_light;
varying highp vec4 v_shadow;
uniform highp vec4 _LightShadowData;
uniform highp sampler2D _ShadowMapTexture;
uniform highp vec4 _ShadowOffsets0;
uniform highp vec4 _ShadowOffsets1;
uniform highp vec4 _ShadowOffsets2;
uniform highp vec4 _ShadowOffsets3;
void main()
{
    lowp vec4 texel = texture2D(_MainTex, v_uv) * _Color;
    lowp vec3 albedo = texel.rgb;
    lowp float alpha = texel.a;
    // The light's shadow: 1 lit, 1 - strength behind a caster.
    highp vec3 coord = v_shadow.xyz / v_shadow.w;
    // Soft: four taps half a texel around the pixel's place.
    highp float lit = 0.0;
    lit += texture2D(_ShadowMapTexture, coord.xy + _ShadowOffsets0.xy).r < coord.z - 0.005 ? 0.0 : 0.25;
    lit += texture2D(_ShadowMapTexture, coord.xy + _ShadowOffsets1.xy).r < coord.z - 0.005 ? 0.0 : 0.25;
    lit += texture2D(_ShadowMapTexture, coord.xy + _ShadowOffsets2.xy).r < coord.z - 0.005 ? 0.0 : 0.25;
    lit += texture2D(_ShadowMapTexture, coord.xy + _ShadowOffsets3.xy).r < coord.z - 0.005 ? 0.0 : 0.25;
    lowp float attenuation = mix(_LightShadowData.x, 1.0, lit);
    // Lambert: the main directional light by the facing (its colour
    // doubled, as every light of the engine is), plus the ambient, SH and
    // vertex lights.
    lowp float facing = max(0.0, dot(normalize(v_normal), _WorldSpaceLightPos0.xyz));
    gl_FragColor = vec4(albedo * (_LightColor0.rgb * (facing * attenuation * 2.0) + v_light), alpha);
}
#endif
"
}
SubProgram "gles " {
Keywords { "SHADOWS_DEPTH" "SHADOWS_SOFT" "VERTEXLIGHT_ON" }
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _MainTex_ST;
varying mediump vec2 v_uv;
uniform highp vec4 ardyn_SHAr;
uniform highp vec4 ardyn_SHAg;
uniform highp vec4 ardyn_SHAb;
uniform highp vec4 ardyn_SHBr;
uniform highp vec4 ardyn_SHBg;
uniform highp vec4 ardyn_SHBb;
uniform highp vec4 ardyn_SHC;
varying highp vec3 v_normal;
varying mediump vec3 v_light;
uniform highp vec4 ardyn_4LightPosX0;
uniform highp vec4 ardyn_4LightPosY0;
uniform highp vec4 ardyn_4LightPosZ0;
uniform highp vec4 ardyn_4LightAtten0;
uniform highp vec4 ardyn_LightColor0;
uniform highp vec4 ardyn_LightColor1;
uniform highp vec4 ardyn_LightColor2;
uniform highp vec4 ardyn_LightColor3;
uniform highp mat4 _World2Shadow;
varying highp vec4 v_shadow;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * _glesVertex;
    v_uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    v_normal = normal;
    // Ambient and the lights folded into the spherical harmonics.
    highp vec4 n1 = vec4(normal, 1.0);
    highp vec4 n2 = normal.xyzz * normal.yzzx;
    v_light = vec3(dot(ardyn_SHAr, n1), dot(ardyn_SHAg, n1), dot(ardyn_SHAb, n1)) +
              vec3(dot(ardyn_SHBr, n2), dot(ardyn_SHBg, n2), dot(ardyn_SHBb, n2)) +
              ardyn_SHC.rgb * (normal.x * normal.x - normal.y * normal.y);
    // Up to four point lights per vertex (their colours carry the doubling).
    highp vec4 toX = ardyn_4LightPosX0 - world.x;
    highp vec4 toY = ardyn_4LightPosY0 - world.y;
    highp vec4 toZ = ardyn_4LightPosZ0 - world.z;
    highp vec4 lengthSq = max(toX * toX + toY * toY + toZ * toZ, vec4(0.000001));
    highp vec4 facing = max(vec4(0.0), (toX * normal.x + toY * normal.y + toZ * normal.z) * inversesqrt(lengthSq));
    highp vec4 amount = facing / (1.0 + lengthSq * ardyn_4LightAtten0);
    v_light += ardyn_LightColor0.rgb * amount.x + ardyn_LightColor1.rgb * amount.y +
               ardyn_LightColor2.rgb * amount.z + ardyn_LightColor3.rgb * amount.w;
    v_shadow = _World2Shadow * world;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
varying mediump vec2 v_uv;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
varying highp vec3 v_normal;
varying mediump vec3 v_light;
varying highp vec4 v_shadow;
uniform highp vec4 _LightShadowData;
uniform highp sampler2D _ShadowMapTexture;
uniform highp vec4 _ShadowOffsets0;
uniform highp vec4 _ShadowOffsets1;
uniform highp vec4 _ShadowOffsets2;
uniform highp vec4 _ShadowOffsets3;
void main()
{
    lowp vec4 texel = texture2D(_MainTex, v_uv) * _Color;
    lowp vec3 albedo = texel.rgb;
    lowp float alpha = texel.a;
    // The light's shadow: 1 lit, 1 - strength behind a caster.
    highp vec3 coord = v_shadow.xyz / v_shadow.w;
    // Soft: four taps half a texel around the pixel's place.
    highp float lit = 0.0;
    lit += texture2D(_ShadowMapTexture, coord.xy + _ShadowOffsets0.xy).r < coord.z - 0.005 ? 0.0 : 0.25;
    lit += texture2D(_ShadowMapTexture, coord.xy + _ShadowOffsets1.xy).r < coord.z - 0.005 ? 0.0 : 0.25;
    lit += texture2D(_ShadowMapTexture, coord.xy + _ShadowOffsets2.xy).r < coord.z - 0.005 ? 0.0 : 0.25;
    lit += texture2D(_ShadowMapTexture, coord.xy + _ShadowOffsets3.xy).r < coord.z - 0.005 ? 0.0 : 0.25;
    lowp float attenuation = mix(_LightShadowData.x, 1.0, lit);
    // Lambert: the main directional light by the facing (its colour
    // doubled, as every light of the engine is), plus the ambient, SH and
    // vertex lights.
    lowp float facing = max(0.0, dot(normalize(v_normal), _WorldSpaceLightPos0.xyz));
    gl_FragColor = vec4(albedo * (_LightColor0.rgb * (facing * attenuation * 2.0) + v_light), alpha);
}
#endif
"
}
SubProgram "gles " {
Keywords { "SHADOWS_OFF" "LIGHTMAP_ON" }
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _MainTex_ST;
varying mediump vec2 v_uv;
uniform highp vec4 ardyn_SHAr;
uniform highp vec4 ardyn_SHAg;
uniform highp vec4 ardyn_SHAb;
uniform highp vec4 ardyn_SHBr;
uniform highp vec4 ardyn_SHBg;
uniform highp vec4 ardyn_SHBb;
uniform highp vec4 ardyn_SHC;
varying highp vec3 v_normal;
varying mediump vec3 v_light;
attribute highp vec4 _glesMultiTexCoord1;
uniform highp vec4 ardyn_LightmapST;
varying highp vec2 v_lightmapUV;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * _glesVertex;
    v_uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    v_normal = normal;
    // Ambient and the lights folded into the spherical harmonics.
    highp vec4 n1 = vec4(normal, 1.0);
    highp vec4 n2 = normal.xyzz * normal.yzzx;
    v_light = vec3(dot(ardyn_SHAr, n1), dot(ardyn_SHAg, n1), dot(ardyn_SHAb, n1)) +
              vec3(dot(ardyn_SHBr, n2), dot(ardyn_SHBg, n2), dot(ardyn_SHBb, n2)) +
              ardyn_SHC.rgb * (normal.x * normal.x - normal.y * normal.y);
    v_lightmapUV = _glesMultiTexCoord1.xy * ardyn_LightmapST.xy + ardyn_LightmapST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
varying mediump vec2 v_uv;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
varying highp vec3 v_normal;
varying mediump vec3 v_light;
uniform sampler2D ardyn_Lightmap;
varying highp vec2 v_lightmapUV;
void main()
{
    lowp vec4 texel = texture2D(_MainTex, v_uv) * _Color;
    lowp vec3 albedo = texel.rgb;
    lowp float alpha = texel.a;
    lowp float attenuation = 1.0;
    // RGBM: up to 8 times the stored colour.
    lowp vec4 baked = texture2D(ardyn_Lightmap, v_lightmapUV);
    mediump vec3 lightmap = baked.rgb * (baked.a * 8.0);
    gl_FragColor = vec4(albedo * lightmap * attenuation, alpha);
}
#endif
"
}
SubProgram "gles " {
Keywords { "SHADOWS_DEPTH" "LIGHTMAP_ON" }
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _MainTex_ST;
varying mediump vec2 v_uv;
uniform highp vec4 ardyn_SHAr;
uniform highp vec4 ardyn_SHAg;
uniform highp vec4 ardyn_SHAb;
uniform highp vec4 ardyn_SHBr;
uniform highp vec4 ardyn_SHBg;
uniform highp vec4 ardyn_SHBb;
uniform highp vec4 ardyn_SHC;
varying highp vec3 v_normal;
varying mediump vec3 v_light;
uniform highp mat4 _World2Shadow;
varying highp vec4 v_shadow;
attribute highp vec4 _glesMultiTexCoord1;
uniform highp vec4 ardyn_LightmapST;
varying highp vec2 v_lightmapUV;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * _glesVertex;
    v_uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    v_normal = normal;
    // Ambient and the lights folded into the spherical harmonics.
    highp vec4 n1 = vec4(normal, 1.0);
    highp vec4 n2 = normal.xyzz * normal.yzzx;
    v_light = vec3(dot(ardyn_SHAr, n1), dot(ardyn_SHAg, n1), dot(ardyn_SHAb, n1)) +
              vec3(dot(ardyn_SHBr, n2), dot(ardyn_SHBg, n2), dot(ardyn_SHBb, n2)) +
              ardyn_SHC.rgb * (normal.x * normal.x - normal.y * normal.y);
    v_shadow = _World2Shadow * world;
    v_lightmapUV = _glesMultiTexCoord1.xy * ardyn_LightmapST.xy + ardyn_LightmapST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
varying mediump vec2 v_uv;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
varying highp vec3 v_normal;
varying mediump vec3 v_light;
varying highp vec4 v_shadow;
uniform highp vec4 _LightShadowData;
uniform highp sampler2D _ShadowMapTexture;
uniform sampler2D ardyn_Lightmap;
varying highp vec2 v_lightmapUV;
void main()
{
    lowp vec4 texel = texture2D(_MainTex, v_uv) * _Color;
    lowp vec3 albedo = texel.rgb;
    lowp float alpha = texel.a;
    // The light's shadow: 1 lit, 1 - strength behind a caster.
    highp vec3 coord = v_shadow.xyz / v_shadow.w;
    highp float lit = texture2D(_ShadowMapTexture, coord.xy).r < coord.z - 0.005 ? 0.0 : 1.0;
    lowp float attenuation = mix(_LightShadowData.x, 1.0, lit);
    // RGBM: up to 8 times the stored colour.
    lowp vec4 baked = texture2D(ardyn_Lightmap, v_lightmapUV);
    mediump vec3 lightmap = baked.rgb * (baked.a * 8.0);
    gl_FragColor = vec4(albedo * lightmap * attenuation, alpha);
}
#endif
"
}
SubProgram "gles " {
Keywords { "SHADOWS_DEPTH" "SHADOWS_SOFT" "LIGHTMAP_ON" }
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _MainTex_ST;
varying mediump vec2 v_uv;
uniform highp vec4 ardyn_SHAr;
uniform highp vec4 ardyn_SHAg;
uniform highp vec4 ardyn_SHAb;
uniform highp vec4 ardyn_SHBr;
uniform highp vec4 ardyn_SHBg;
uniform highp vec4 ardyn_SHBb;
uniform highp vec4 ardyn_SHC;
varying highp vec3 v_normal;
varying mediump vec3 v_light;
uniform highp mat4 _World2Shadow;
varying highp vec4 v_shadow;
attribute highp vec4 _glesMultiTexCoord1;
uniform highp vec4 ardyn_LightmapST;
varying highp vec2 v_lightmapUV;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * _glesVertex;
    v_uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    v_normal = normal;
    // Ambient and the lights folded into the spherical harmonics.
    highp vec4 n1 = vec4(normal, 1.0);
    highp vec4 n2 = normal.xyzz * normal.yzzx;
    v_light = vec3(dot(ardyn_SHAr, n1), dot(ardyn_SHAg, n1), dot(ardyn_SHAb, n1)) +
              vec3(dot(ardyn_SHBr, n2), dot(ardyn_SHBg, n2), dot(ardyn_SHBb, n2)) +
              ardyn_SHC.rgb * (normal.x * normal.x - normal.y * normal.y);
    v_shadow = _World2Shadow * world;
    v_lightmapUV = _glesMultiTexCoord1.xy * ardyn_LightmapST.xy + ardyn_LightmapST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
varying mediump vec2 v_uv;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
varying highp vec3 v_normal;
varying mediump vec3 v_light;
varying highp vec4 v_shadow;
uniform highp vec4 _LightShadowData;
uniform highp sampler2D _ShadowMapTexture;
uniform highp vec4 _ShadowOffsets0;
uniform highp vec4 _ShadowOffsets1;
uniform highp vec4 _ShadowOffsets2;
uniform highp vec4 _ShadowOffsets3;
uniform sampler2D ardyn_Lightmap;
varying highp vec2 v_lightmapUV;
void main()
{
    lowp vec4 texel = texture2D(_MainTex, v_uv) * _Color;
    lowp vec3 albedo = texel.rgb;
    lowp float alpha = texel.a;
    // The light's shadow: 1 lit, 1 - strength behind a caster.
    highp vec3 coord = v_shadow.xyz / v_shadow.w;
    // Soft: four taps half a texel around the pixel's place.
    highp float lit = 0.0;
    lit += texture2D(_ShadowMapTexture, coord.xy + _ShadowOffsets0.xy).r < coord.z - 0.005 ? 0.0 : 0.25;
    lit += texture2D(_ShadowMapTexture, coord.xy + _ShadowOffsets1.xy).r < coord.z - 0.005 ? 0.0 : 0.25;
    lit += texture2D(_ShadowMapTexture, coord.xy + _ShadowOffsets2.xy).r < coord.z - 0.005 ? 0.0 : 0.25;
    lit += texture2D(_ShadowMapTexture, coord.xy + _ShadowOffsets3.xy).r < coord.z - 0.005 ? 0.0 : 0.25;
    lowp float attenuation = mix(_LightShadowData.x, 1.0, lit);
    // RGBM: up to 8 times the stored colour.
    lowp vec4 baked = texture2D(ardyn_Lightmap, v_lightmapUV);
    mediump vec3 lightmap = baked.rgb * (baked.a * 8.0);
    gl_FragColor = vec4(albedo * lightmap * attenuation, alpha);
}
#endif
"
}
SubProgram "gles3" {
Keywords { "SHADOWS_OFF" }
"!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
in highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _MainTex_ST;
out mediump vec2 v_uv;
uniform highp vec4 ardyn_SHAr;
uniform highp vec4 ardyn_SHAg;
uniform highp vec4 ardyn_SHAb;
uniform highp vec4 ardyn_SHBr;
uniform highp vec4 ardyn_SHBg;
uniform highp vec4 ardyn_SHBb;
uniform highp vec4 ardyn_SHC;
out highp vec3 v_normal;
out mediump vec3 v_light;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * _glesVertex;
    v_uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    v_normal = normal;
    // Ambient and the lights folded into the spherical harmonics.
    highp vec4 n1 = vec4(normal, 1.0);
    highp vec4 n2 = normal.xyzz * normal.yzzx;
    v_light = vec3(dot(ardyn_SHAr, n1), dot(ardyn_SHAg, n1), dot(ardyn_SHAb, n1)) +
              vec3(dot(ardyn_SHBr, n2), dot(ardyn_SHBg, n2), dot(ardyn_SHBb, n2)) +
              ardyn_SHC.rgb * (normal.x * normal.x - normal.y * normal.y);
}
#endif
#ifdef FRAGMENT
#version 300 es
out lowp vec4 _glesFragData;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
in mediump vec2 v_uv;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
in highp vec3 v_normal;
in mediump vec3 v_light;
void main()
{
    lowp vec4 texel = texture(_MainTex, v_uv) * _Color;
    lowp vec3 albedo = texel.rgb;
    lowp float alpha = texel.a;
    lowp float attenuation = 1.0;
    // Lambert: the main directional light by the facing (its colour
    // doubled, as every light of the engine is), plus the ambient, SH and
    // vertex lights.
    lowp float facing = max(0.0, dot(normalize(v_normal), _WorldSpaceLightPos0.xyz));
    _glesFragData = vec4(albedo * (_LightColor0.rgb * (facing * attenuation * 2.0) + v_light), alpha);
}
#endif
"
}
SubProgram "gles3" {
Keywords { "SHADOWS_OFF" "VERTEXLIGHT_ON" }
"!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
in highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _MainTex_ST;
out mediump vec2 v_uv;
uniform highp vec4 ardyn_SHAr;
uniform highp vec4 ardyn_SHAg;
uniform highp vec4 ardyn_SHAb;
uniform highp vec4 ardyn_SHBr;
uniform highp vec4 ardyn_SHBg;
uniform highp vec4 ardyn_SHBb;
uniform highp vec4 ardyn_SHC;
out highp vec3 v_normal;
out mediump vec3 v_light;
uniform highp vec4 ardyn_4LightPosX0;
uniform highp vec4 ardyn_4LightPosY0;
uniform highp vec4 ardyn_4LightPosZ0;
uniform highp vec4 ardyn_4LightAtten0;
uniform highp vec4 ardyn_LightColor0;
uniform highp vec4 ardyn_LightColor1;
uniform highp vec4 ardyn_LightColor2;
uniform highp vec4 ardyn_LightColor3;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * _glesVertex;
    v_uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    v_normal = normal;
    // Ambient and the lights folded into the spherical harmonics.
    highp vec4 n1 = vec4(normal, 1.0);
    highp vec4 n2 = normal.xyzz * normal.yzzx;
    v_light = vec3(dot(ardyn_SHAr, n1), dot(ardyn_SHAg, n1), dot(ardyn_SHAb, n1)) +
              vec3(dot(ardyn_SHBr, n2), dot(ardyn_SHBg, n2), dot(ardyn_SHBb, n2)) +
              ardyn_SHC.rgb * (normal.x * normal.x - normal.y * normal.y);
    // Up to four point lights per vertex (their colours carry the doubling).
    highp vec4 toX = ardyn_4LightPosX0 - world.x;
    highp vec4 toY = ardyn_4LightPosY0 - world.y;
    highp vec4 toZ = ardyn_4LightPosZ0 - world.z;
    highp vec4 lengthSq = max(toX * toX + toY * toY + toZ * toZ, vec4(0.000001));
    highp vec4 facing = max(vec4(0.0), (toX * normal.x + toY * normal.y + toZ * normal.z) * inversesqrt(lengthSq));
    highp vec4 amount = facing / (1.0 + lengthSq * ardyn_4LightAtten0);
    v_light += ardyn_LightColor0.rgb * amount.x + ardyn_LightColor1.rgb * amount.y +
               ardyn_LightColor2.rgb * amount.z + ardyn_LightColor3.rgb * amount.w;
}
#endif
#ifdef FRAGMENT
#version 300 es
out lowp vec4 _glesFragData;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
in mediump vec2 v_uv;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
in highp vec3 v_normal;
in mediump vec3 v_light;
void main()
{
    lowp vec4 texel = texture(_MainTex, v_uv) * _Color;
    lowp vec3 albedo = texel.rgb;
    lowp float alpha = texel.a;
    lowp float attenuation = 1.0;
    // Lambert: the main directional light by the facing (its colour
    // doubled, as every light of the engine is), plus the ambient, SH and
    // vertex lights.
    lowp float facing = max(0.0, dot(normalize(v_normal), _WorldSpaceLightPos0.xyz));
    _glesFragData = vec4(albedo * (_LightColor0.rgb * (facing * attenuation * 2.0) + v_light), alpha);
}
#endif
"
}
SubProgram "gles3" {
Keywords { "SHADOWS_DEPTH" }
"!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
in highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _MainTex_ST;
out mediump vec2 v_uv;
uniform highp vec4 ardyn_SHAr;
uniform highp vec4 ardyn_SHAg;
uniform highp vec4 ardyn_SHAb;
uniform highp vec4 ardyn_SHBr;
uniform highp vec4 ardyn_SHBg;
uniform highp vec4 ardyn_SHBb;
uniform highp vec4 ardyn_SHC;
out highp vec3 v_normal;
out mediump vec3 v_light;
uniform highp mat4 _World2Shadow;
out highp vec4 v_shadow;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * _glesVertex;
    v_uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    v_normal = normal;
    // Ambient and the lights folded into the spherical harmonics.
    highp vec4 n1 = vec4(normal, 1.0);
    highp vec4 n2 = normal.xyzz * normal.yzzx;
    v_light = vec3(dot(ardyn_SHAr, n1), dot(ardyn_SHAg, n1), dot(ardyn_SHAb, n1)) +
              vec3(dot(ardyn_SHBr, n2), dot(ardyn_SHBg, n2), dot(ardyn_SHBb, n2)) +
              ardyn_SHC.rgb * (normal.x * normal.x - normal.y * normal.y);
    v_shadow = _World2Shadow * world;
}
#endif
#ifdef FRAGMENT
#version 300 es
out lowp vec4 _glesFragData;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
in mediump vec2 v_uv;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
in highp vec3 v_normal;
in mediump vec3 v_light;
in highp vec4 v_shadow;
uniform highp vec4 _LightShadowData;
uniform highp sampler2D _ShadowMapTexture;
void main()
{
    lowp vec4 texel = texture(_MainTex, v_uv) * _Color;
    lowp vec3 albedo = texel.rgb;
    lowp float alpha = texel.a;
    // The light's shadow: 1 lit, 1 - strength behind a caster.
    highp vec3 coord = v_shadow.xyz / v_shadow.w;
    highp float lit = texture(_ShadowMapTexture, coord.xy).r < coord.z - 0.005 ? 0.0 : 1.0;
    lowp float attenuation = mix(_LightShadowData.x, 1.0, lit);
    // Lambert: the main directional light by the facing (its colour
    // doubled, as every light of the engine is), plus the ambient, SH and
    // vertex lights.
    lowp float facing = max(0.0, dot(normalize(v_normal), _WorldSpaceLightPos0.xyz));
    _glesFragData = vec4(albedo * (_LightColor0.rgb * (facing * attenuation * 2.0) + v_light), alpha);
}
#endif
"
}
SubProgram "gles3" {
Keywords { "SHADOWS_DEPTH" "VERTEXLIGHT_ON" }
"!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
in highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _MainTex_ST;
out mediump vec2 v_uv;
uniform highp vec4 ardyn_SHAr;
uniform highp vec4 ardyn_SHAg;
uniform highp vec4 ardyn_SHAb;
uniform highp vec4 ardyn_SHBr;
uniform highp vec4 ardyn_SHBg;
uniform highp vec4 ardyn_SHBb;
uniform highp vec4 ardyn_SHC;
out highp vec3 v_normal;
out mediump vec3 v_light;
uniform highp vec4 ardyn_4LightPosX0;
uniform highp vec4 ardyn_4LightPosY0;
uniform highp vec4 ardyn_4LightPosZ0;
uniform highp vec4 ardyn_4LightAtten0;
uniform highp vec4 ardyn_LightColor0;
uniform highp vec4 ardyn_LightColor1;
uniform highp vec4 ardyn_LightColor2;
uniform highp vec4 ardyn_LightColor3;
uniform highp mat4 _World2Shadow;
out highp vec4 v_shadow;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * _glesVertex;
    v_uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    v_normal = normal;
    // Ambient and the lights folded into the spherical harmonics.
    highp vec4 n1 = vec4(normal, 1.0);
    highp vec4 n2 = normal.xyzz * normal.yzzx;
    v_light = vec3(dot(ardyn_SHAr, n1), dot(ardyn_SHAg, n1), dot(ardyn_SHAb, n1)) +
              vec3(dot(ardyn_SHBr, n2), dot(ardyn_SHBg, n2), dot(ardyn_SHBb, n2)) +
              ardyn_SHC.rgb * (normal.x * normal.x - normal.y * normal.y);
    // Up to four point lights per vertex (their colours carry the doubling).
    highp vec4 toX = ardyn_4LightPosX0 - world.x;
    highp vec4 toY = ardyn_4LightPosY0 - world.y;
    highp vec4 toZ = ardyn_4LightPosZ0 - world.z;
    highp vec4 lengthSq = max(toX * toX + toY * toY + toZ * toZ, vec4(0.000001));
    highp vec4 facing = max(vec4(0.0), (toX * normal.x + toY * normal.y + toZ * normal.z) * inversesqrt(lengthSq));
    highp vec4 amount = facing / (1.0 + lengthSq * ardyn_4LightAtten0);
    v_light += ardyn_LightColor0.rgb * amount.x + ardyn_LightColor1.rgb * amount.y +
               ardyn_LightColor2.rgb * amount.z + ardyn_LightColor3.rgb * amount.w;
    v_shadow = _World2Shadow * world;
}
#endif
#ifdef FRAGMENT
#version 300 es
out lowp vec4 _glesFragData;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
in mediump vec2 v_uv;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
in highp vec3 v_normal;
in mediump vec3 v_light;
in highp vec4 v_shadow;
uniform highp vec4 _LightShadowData;
uniform highp sampler2D _ShadowMapTexture;
void main()
{
    lowp vec4 texel = texture(_MainTex, v_uv) * _Color;
    lowp vec3 albedo = texel.rgb;
    lowp float alpha = texel.a;
    // The light's shadow: 1 lit, 1 - strength behind a caster.
    highp vec3 coord = v_shadow.xyz / v_shadow.w;
    highp float lit = texture(_ShadowMapTexture, coord.xy).r < coord.z - 0.005 ? 0.0 : 1.0;
    lowp float attenuation = mix(_LightShadowData.x, 1.0, lit);
    // Lambert: the main directional light by the facing (its colour
    // doubled, as every light of the engine is), plus the ambient, SH and
    // vertex lights.
    lowp float facing = max(0.0, dot(normalize(v_normal), _WorldSpaceLightPos0.xyz));
    _glesFragData = vec4(albedo * (_LightColor0.rgb * (facing * attenuation * 2.0) + v_light), alpha);
}
#endif
"
}
SubProgram "gles3" {
Keywords { "SHADOWS_DEPTH" "SHADOWS_SOFT" }
"!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
in highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _MainTex_ST;
out mediump vec2 v_uv;
uniform highp vec4 ardyn_SHAr;
uniform highp vec4 ardyn_SHAg;
uniform highp vec4 ardyn_SHAb;
uniform highp vec4 ardyn_SHBr;
uniform highp vec4 ardyn_SHBg;
uniform highp vec4 ardyn_SHBb;
uniform highp vec4 ardyn_SHC;
out highp vec3 v_normal;
out mediump vec3 v_light;
uniform highp mat4 _World2Shadow;
out highp vec4 v_shadow;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * _glesVertex;
    v_uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    v_normal = normal;
    // Ambient and the lights folded into the spherical harmonics.
    highp vec4 n1 = vec4(normal, 1.0);
    highp vec4 n2 = normal.xyzz * normal.yzzx;
    v_light = vec3(dot(ardyn_SHAr, n1), dot(ardyn_SHAg, n1), dot(ardyn_SHAb, n1)) +
              vec3(dot(ardyn_SHBr, n2), dot(ardyn_SHBg, n2), dot(ardyn_SHBb, n2)) +
              ardyn_SHC.rgb * (normal.x * normal.x - normal.y * normal.y);
    v_shadow = _World2Shadow * world;
}
#endif
#ifdef FRAGMENT
#version 300 es
out lowp vec4 _glesFragData;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
in mediump vec2 v_uv;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
in highp vec3 v_normal;
in mediump vec3 v_light;
in highp vec4 v_shadow;
uniform highp vec4 _LightShadowData;
uniform highp sampler2D _ShadowMapTexture;
uniform highp vec4 _ShadowOffsets0;
uniform highp vec4 _ShadowOffsets1;
uniform highp vec4 _ShadowOffsets2;
uniform highp vec4 _ShadowOffsets3;
void main()
{
    lowp vec4 texel = texture(_MainTex, v_uv) * _Color;
    lowp vec3 albedo = texel.rgb;
    lowp float alpha = texel.a;
    // The light's shadow: 1 lit, 1 - strength behind a caster.
    highp vec3 coord = v_shadow.xyz / v_shadow.w;
    // Soft: four taps half a texel around the pixel's place.
    highp float lit = 0.0;
    lit += texture(_ShadowMapTexture, coord.xy + _ShadowOffsets0.xy).r < coord.z - 0.005 ? 0.0 : 0.25;
    lit += texture(_ShadowMapTexture, coord.xy + _ShadowOffsets1.xy).r < coord.z - 0.005 ? 0.0 : 0.25;
    lit += texture(_ShadowMapTexture, coord.xy + _ShadowOffsets2.xy).r < coord.z - 0.005 ? 0.0 : 0.25;
    lit += texture(_ShadowMapTexture, coord.xy + _ShadowOffsets3.xy).r < coord.z - 0.005 ? 0.0 : 0.25;
    lowp float attenuation = mix(_LightShadowData.x, 1.0, lit);
    // Lambert: the main directional light by the facing (its colour
    // doubled, as every light of the engine is), plus the ambient, SH and
    // vertex lights.
    lowp float facing = max(0.0, dot(normalize(v_normal), _WorldSpaceLightPos0.xyz));
    _glesFragData = vec4(albedo * (_LightColor0.rgb * (facing * attenuation * 2.0) + v_light), alpha);
}
#endif
"
}
SubProgram "gles3" {
Keywords { "SHADOWS_DEPTH" "SHADOWS_SOFT" "VERTEXLIGHT_ON" }
"!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
in highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _MainTex_ST;
out mediump vec2 v_uv;
uniform highp vec4 ardyn_SHAr;
uniform highp vec4 ardyn_SHAg;
uniform highp vec4 ardyn_SHAb;
uniform highp vec4 ardyn_SHBr;
uniform highp vec4 ardyn_SHBg;
uniform highp vec4 ardyn_SHBb;
uniform highp vec4 ardyn_SHC;
out highp vec3 v_normal;
out mediump vec3 v_light;
uniform highp vec4 ardyn_4LightPosX0;
uniform highp vec4 ardyn_4LightPosY0;
uniform highp vec4 ardyn_4LightPosZ0;
uniform highp vec4 ardyn_4LightAtten0;
uniform highp vec4 ardyn_LightColor0;
uniform highp vec4 ardyn_LightColor1;
uniform highp vec4 ardyn_LightColor2;
uniform highp vec4 ardyn_LightColor3;
uniform highp mat4 _World2Shadow;
out highp vec4 v_shadow;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * _glesVertex;
    v_uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    v_normal = normal;
    // Ambient and the lights folded into the spherical harmonics.
    highp vec4 n1 = vec4(normal, 1.0);
    highp vec4 n2 = normal.xyzz * normal.yzzx;
    v_light = vec3(dot(ardyn_SHAr, n1), dot(ardyn_SHAg, n1), dot(ardyn_SHAb, n1)) +
              vec3(dot(ardyn_SHBr, n2), dot(ardyn_SHBg, n2), dot(ardyn_SHBb, n2)) +
              ardyn_SHC.rgb * (normal.x * normal.x - normal.y * normal.y);
    // Up to four point lights per vertex (their colours carry the doubling).
    highp vec4 toX = ardyn_4LightPosX0 - world.x;
    highp vec4 toY = ardyn_4LightPosY0 - world.y;
    highp vec4 toZ = ardyn_4LightPosZ0 - world.z;
    highp vec4 lengthSq = max(toX * toX + toY * toY + toZ * toZ, vec4(0.000001));
    highp vec4 facing = max(vec4(0.0), (toX * normal.x + toY * normal.y + toZ * normal.z) * inversesqrt(lengthSq));
    highp vec4 amount = facing / (1.0 + lengthSq * ardyn_4LightAtten0);
    v_light += ardyn_LightColor0.rgb * amount.x + ardyn_LightColor1.rgb * amount.y +
               ardyn_LightColor2.rgb * amount.z + ardyn_LightColor3.rgb * amount.w;
    v_shadow = _World2Shadow * world;
}
#endif
#ifdef FRAGMENT
#version 300 es
out lowp vec4 _glesFragData;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
in mediump vec2 v_uv;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
in highp vec3 v_normal;
in mediump vec3 v_light;
in highp vec4 v_shadow;
uniform highp vec4 _LightShadowData;
uniform highp sampler2D _ShadowMapTexture;
uniform highp vec4 _ShadowOffsets0;
uniform highp vec4 _ShadowOffsets1;
uniform highp vec4 _ShadowOffsets2;
uniform highp vec4 _ShadowOffsets3;
void main()
{
    lowp vec4 texel = texture(_MainTex, v_uv) * _Color;
    lowp vec3 albedo = texel.rgb;
    lowp float alpha = texel.a;
    // The light's shadow: 1 lit, 1 - strength behind a caster.
    highp vec3 coord = v_shadow.xyz / v_shadow.w;
    // Soft: four taps half a texel around the pixel's place.
    highp float lit = 0.0;
    lit += texture(_ShadowMapTexture, coord.xy + _ShadowOffsets0.xy).r < coord.z - 0.005 ? 0.0 : 0.25;
    lit += texture(_ShadowMapTexture, coord.xy + _ShadowOffsets1.xy).r < coord.z - 0.005 ? 0.0 : 0.25;
    lit += texture(_ShadowMapTexture, coord.xy + _ShadowOffsets2.xy).r < coord.z - 0.005 ? 0.0 : 0.25;
    lit += texture(_ShadowMapTexture, coord.xy + _ShadowOffsets3.xy).r < coord.z - 0.005 ? 0.0 : 0.25;
    lowp float attenuation = mix(_LightShadowData.x, 1.0, lit);
    // Lambert: the main directional light by the facing (its colour
    // doubled, as every light of the engine is), plus the ambient, SH and
    // vertex lights.
    lowp float facing = max(0.0, dot(normalize(v_normal), _WorldSpaceLightPos0.xyz));
    _glesFragData = vec4(albedo * (_LightColor0.rgb * (facing * attenuation * 2.0) + v_light), alpha);
}
#endif
"
}
SubProgram "gles3" {
Keywords { "SHADOWS_DEPTH" "SHADOWS_NATIVE" }
"!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
in highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _MainTex_ST;
out mediump vec2 v_uv;
uniform highp vec4 ardyn_SHAr;
uniform highp vec4 ardyn_SHAg;
uniform highp vec4 ardyn_SHAb;
uniform highp vec4 ardyn_SHBr;
uniform highp vec4 ardyn_SHBg;
uniform highp vec4 ardyn_SHBb;
uniform highp vec4 ardyn_SHC;
out highp vec3 v_normal;
out mediump vec3 v_light;
uniform highp mat4 _World2Shadow;
out highp vec4 v_shadow;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * _glesVertex;
    v_uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    v_normal = normal;
    // Ambient and the lights folded into the spherical harmonics.
    highp vec4 n1 = vec4(normal, 1.0);
    highp vec4 n2 = normal.xyzz * normal.yzzx;
    v_light = vec3(dot(ardyn_SHAr, n1), dot(ardyn_SHAg, n1), dot(ardyn_SHAb, n1)) +
              vec3(dot(ardyn_SHBr, n2), dot(ardyn_SHBg, n2), dot(ardyn_SHBb, n2)) +
              ardyn_SHC.rgb * (normal.x * normal.x - normal.y * normal.y);
    v_shadow = _World2Shadow * world;
}
#endif
#ifdef FRAGMENT
#version 300 es
out lowp vec4 _glesFragData;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
in mediump vec2 v_uv;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
in highp vec3 v_normal;
in mediump vec3 v_light;
in highp vec4 v_shadow;
uniform highp vec4 _LightShadowData;
uniform highp sampler2DShadow _ShadowMapTexture;
void main()
{
    lowp vec4 texel = texture(_MainTex, v_uv) * _Color;
    lowp vec3 albedo = texel.rgb;
    lowp float alpha = texel.a;
    // The light's shadow: 1 lit, 1 - strength behind a caster.
    highp vec3 coord = v_shadow.xyz / v_shadow.w;
    highp float lit = texture(_ShadowMapTexture, vec3(coord.xy, coord.z - 0.005));
    lowp float attenuation = mix(_LightShadowData.x, 1.0, lit);
    // Lambert: the main directional light by the facing (its colour
    // doubled, as every light of the engine is), plus the ambient, SH and
    // vertex lights.
    lowp float facing = max(0.0, dot(normalize(v_normal), _WorldSpaceLightPos0.xyz));
    _glesFragData = vec4(albedo * (_LightColor0.rgb * (facing * attenuation * 2.0) + v_light), alpha);
}
#endif
"
}
SubProgram "gles3" {
Keywords { "SHADOWS_DEPTH" "SHADOWS_NATIVE" "VERTEXLIGHT_ON" }
"!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
in highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _MainTex_ST;
out mediump vec2 v_uv;
uniform highp vec4 ardyn_SHAr;
uniform highp vec4 ardyn_SHAg;
uniform highp vec4 ardyn_SHAb;
uniform highp vec4 ardyn_SHBr;
uniform highp vec4 ardyn_SHBg;
uniform highp vec4 ardyn_SHBb;
uniform highp vec4 ardyn_SHC;
out highp vec3 v_normal;
out mediump vec3 v_light;
uniform highp vec4 ardyn_4LightPosX0;
uniform highp vec4 ardyn_4LightPosY0;
uniform highp vec4 ardyn_4LightPosZ0;
uniform highp vec4 ardyn_4LightAtten0;
uniform highp vec4 ardyn_LightColor0;
uniform highp vec4 ardyn_LightColor1;
uniform highp vec4 ardyn_LightColor2;
uniform highp vec4 ardyn_LightColor3;
uniform highp mat4 _World2Shadow;
out highp vec4 v_shadow;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * _glesVertex;
    v_uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    v_normal = normal;
    // Ambient and the lights folded into the spherical harmonics.
    highp vec4 n1 = vec4(normal, 1.0);
    highp vec4 n2 = normal.xyzz * normal.yzzx;
    v_light = vec3(dot(ardyn_SHAr, n1), dot(ardyn_SHAg, n1), dot(ardyn_SHAb, n1)) +
              vec3(dot(ardyn_SHBr, n2), dot(ardyn_SHBg, n2), dot(ardyn_SHBb, n2)) +
              ardyn_SHC.rgb * (normal.x * normal.x - normal.y * normal.y);
    // Up to four point lights per vertex (their colours carry the doubling).
    highp vec4 toX = ardyn_4LightPosX0 - world.x;
    highp vec4 toY = ardyn_4LightPosY0 - world.y;
    highp vec4 toZ = ardyn_4LightPosZ0 - world.z;
    highp vec4 lengthSq = max(toX * toX + toY * toY + toZ * toZ, vec4(0.000001));
    highp vec4 facing = max(vec4(0.0), (toX * normal.x + toY * normal.y + toZ * normal.z) * inversesqrt(lengthSq));
    highp vec4 amount = facing / (1.0 + lengthSq * ardyn_4LightAtten0);
    v_light += ardyn_LightColor0.rgb * amount.x + ardyn_LightColor1.rgb * amount.y +
               ardyn_LightColor2.rgb * amount.z + ardyn_LightColor3.rgb * amount.w;
    v_shadow = _World2Shadow * world;
}
#endif
#ifdef FRAGMENT
#version 300 es
out lowp vec4 _glesFragData;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
in mediump vec2 v_uv;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
in highp vec3 v_normal;
in mediump vec3 v_light;
in highp vec4 v_shadow;
uniform highp vec4 _LightShadowData;
uniform highp sampler2DShadow _ShadowMapTexture;
void main()
{
    lowp vec4 texel = texture(_MainTex, v_uv) * _Color;
    lowp vec3 albedo = texel.rgb;
    lowp float alpha = texel.a;
    // The light's shadow: 1 lit, 1 - strength behind a caster.
    highp vec3 coord = v_shadow.xyz / v_shadow.w;
    highp float lit = texture(_ShadowMapTexture, vec3(coord.xy, coord.z - 0.005));
    lowp float attenuation = mix(_LightShadowData.x, 1.0, lit);
    // Lambert: the main directional light by the facing (its colour
    // doubled, as every light of the engine is), plus the ambient, SH and
    // vertex lights.
    lowp float facing = max(0.0, dot(normalize(v_normal), _WorldSpaceLightPos0.xyz));
    _glesFragData = vec4(albedo * (_LightColor0.rgb * (facing * attenuation * 2.0) + v_light), alpha);
}
#endif
"
}
SubProgram "gles3" {
Keywords { "SHADOWS_DEPTH" "SHADOWS_NATIVE" "SHADOWS_SOFT" }
"!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
in highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _MainTex_ST;
out mediump vec2 v_uv;
uniform highp vec4 ardyn_SHAr;
uniform highp vec4 ardyn_SHAg;
uniform highp vec4 ardyn_SHAb;
uniform highp vec4 ardyn_SHBr;
uniform highp vec4 ardyn_SHBg;
uniform highp vec4 ardyn_SHBb;
uniform highp vec4 ardyn_SHC;
out highp vec3 v_normal;
out mediump vec3 v_light;
uniform highp mat4 _World2Shadow;
out highp vec4 v_shadow;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * _glesVertex;
    v_uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    v_normal = normal;
    // Ambient and the lights folded into the spherical harmonics.
    highp vec4 n1 = vec4(normal, 1.0);
    highp vec4 n2 = normal.xyzz * normal.yzzx;
    v_light = vec3(dot(ardyn_SHAr, n1), dot(ardyn_SHAg, n1), dot(ardyn_SHAb, n1)) +
              vec3(dot(ardyn_SHBr, n2), dot(ardyn_SHBg, n2), dot(ardyn_SHBb, n2)) +
              ardyn_SHC.rgb * (normal.x * normal.x - normal.y * normal.y);
    v_shadow = _World2Shadow * world;
}
#endif
#ifdef FRAGMENT
#version 300 es
out lowp vec4 _glesFragData;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
in mediump vec2 v_uv;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
in highp vec3 v_normal;
in mediump vec3 v_light;
in highp vec4 v_shadow;
uniform highp vec4 _LightShadowData;
uniform highp sampler2DShadow _ShadowMapTexture;
uniform highp vec4 _ShadowOffsets0;
uniform highp vec4 _ShadowOffsets1;
uniform highp vec4 _ShadowOffsets2;
uniform highp vec4 _ShadowOffsets3;
void main()
{
    lowp vec4 texel = texture(_MainTex, v_uv) * _Color;
    lowp vec3 albedo = texel.rgb;
    lowp float alpha = texel.a;
    // The light's shadow: 1 lit, 1 - strength behind a caster.
    highp vec3 coord = v_shadow.xyz / v_shadow.w;
    // Soft: four compared taps half a texel around the pixel's place.
    highp float lit = 0.25 * (texture(_ShadowMapTexture, vec3(coord.xy + _ShadowOffsets0.xy, coord.z - 0.005)) +
                              texture(_ShadowMapTexture, vec3(coord.xy + _ShadowOffsets1.xy, coord.z - 0.005)) +
                              texture(_ShadowMapTexture, vec3(coord.xy + _ShadowOffsets2.xy, coord.z - 0.005)) +
                              texture(_ShadowMapTexture, vec3(coord.xy + _ShadowOffsets3.xy, coord.z - 0.005)));
    lowp float attenuation = mix(_LightShadowData.x, 1.0, lit);
    // Lambert: the main directional light by the facing (its colour
    // doubled, as every light of the engine is), plus the ambient, SH and
    // vertex lights.
    lowp float facing = max(0.0, dot(normalize(v_normal), _WorldSpaceLightPos0.xyz));
    _glesFragData = vec4(albedo * (_LightColor0.rgb * (facing * attenuation * 2.0) + v_light), alpha);
}
#endif
"
}
SubProgram "gles3" {
Keywords { "SHADOWS_DEPTH" "SHADOWS_NATIVE" "SHADOWS_SOFT" "VERTEXLIGHT_ON" }
"!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
in highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _MainTex_ST;
out mediump vec2 v_uv;
uniform highp vec4 ardyn_SHAr;
uniform highp vec4 ardyn_SHAg;
uniform highp vec4 ardyn_SHAb;
uniform highp vec4 ardyn_SHBr;
uniform highp vec4 ardyn_SHBg;
uniform highp vec4 ardyn_SHBb;
uniform highp vec4 ardyn_SHC;
out highp vec3 v_normal;
out mediump vec3 v_light;
uniform highp vec4 ardyn_4LightPosX0;
uniform highp vec4 ardyn_4LightPosY0;
uniform highp vec4 ardyn_4LightPosZ0;
uniform highp vec4 ardyn_4LightAtten0;
uniform highp vec4 ardyn_LightColor0;
uniform highp vec4 ardyn_LightColor1;
uniform highp vec4 ardyn_LightColor2;
uniform highp vec4 ardyn_LightColor3;
uniform highp mat4 _World2Shadow;
out highp vec4 v_shadow;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * _glesVertex;
    v_uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    v_normal = normal;
    // Ambient and the lights folded into the spherical harmonics.
    highp vec4 n1 = vec4(normal, 1.0);
    highp vec4 n2 = normal.xyzz * normal.yzzx;
    v_light = vec3(dot(ardyn_SHAr, n1), dot(ardyn_SHAg, n1), dot(ardyn_SHAb, n1)) +
              vec3(dot(ardyn_SHBr, n2), dot(ardyn_SHBg, n2), dot(ardyn_SHBb, n2)) +
              ardyn_SHC.rgb * (normal.x * normal.x - normal.y * normal.y);
    // Up to four point lights per vertex (their colours carry the doubling).
    highp vec4 toX = ardyn_4LightPosX0 - world.x;
    highp vec4 toY = ardyn_4LightPosY0 - world.y;
    highp vec4 toZ = ardyn_4LightPosZ0 - world.z;
    highp vec4 lengthSq = max(toX * toX + toY * toY + toZ * toZ, vec4(0.000001));
    highp vec4 facing = max(vec4(0.0), (toX * normal.x + toY * normal.y + toZ * normal.z) * inversesqrt(lengthSq));
    highp vec4 amount = facing / (1.0 + lengthSq * ardyn_4LightAtten0);
    v_light += ardyn_LightColor0.rgb * amount.x + ardyn_LightColor1.rgb * amount.y +
               ardyn_LightColor2.rgb * amount.z + ardyn_LightColor3.rgb * amount.w;
    v_shadow = _World2Shadow * world;
}
#endif
#ifdef FRAGMENT
#version 300 es
out lowp vec4 _glesFragData;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
in mediump vec2 v_uv;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
in highp vec3 v_normal;
in mediump vec3 v_light;
in highp vec4 v_shadow;
uniform highp vec4 _LightShadowData;
uniform highp sampler2DShadow _ShadowMapTexture;
uniform highp vec4 _ShadowOffsets0;
uniform highp vec4 _ShadowOffsets1;
uniform highp vec4 _ShadowOffsets2;
uniform highp vec4 _ShadowOffsets3;
void main()
{
    lowp vec4 texel = texture(_MainTex, v_uv) * _Color;
    lowp vec3 albedo = texel.rgb;
    lowp float alpha = texel.a;
    // The light's shadow: 1 lit, 1 - strength behind a caster.
    highp vec3 coord = v_shadow.xyz / v_shadow.w;
    // Soft: four compared taps half a texel around the pixel's place.
    highp float lit = 0.25 * (texture(_ShadowMapTexture, vec3(coord.xy + _ShadowOffsets0.xy, coord.z - 0.005)) +
                              texture(_ShadowMapTexture, vec3(coord.xy + _ShadowOffsets1.xy, coord.z - 0.005)) +
                              texture(_ShadowMapTexture, vec3(coord.xy + _ShadowOffsets2.xy, coord.z - 0.005)) +
                              texture(_ShadowMapTexture, vec3(coord.xy + _ShadowOffsets3.xy, coord.z - 0.005)));
    lowp float attenuation = mix(_LightShadowData.x, 1.0, lit);
    // Lambert: the main directional light by the facing (its colour
    // doubled, as every light of the engine is), plus the ambient, SH and
    // vertex lights.
    lowp float facing = max(0.0, dot(normalize(v_normal), _WorldSpaceLightPos0.xyz));
    _glesFragData = vec4(albedo * (_LightColor0.rgb * (facing * attenuation * 2.0) + v_light), alpha);
}
#endif
"
}
SubProgram "gles3" {
Keywords { "SHADOWS_OFF" "LIGHTMAP_ON" }
"!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
in highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _MainTex_ST;
out mediump vec2 v_uv;
uniform highp vec4 ardyn_SHAr;
uniform highp vec4 ardyn_SHAg;
uniform highp vec4 ardyn_SHAb;
uniform highp vec4 ardyn_SHBr;
uniform highp vec4 ardyn_SHBg;
uniform highp vec4 ardyn_SHBb;
uniform highp vec4 ardyn_SHC;
out highp vec3 v_normal;
out mediump vec3 v_light;
in highp vec4 _glesMultiTexCoord1;
uniform highp vec4 ardyn_LightmapST;
out highp vec2 v_lightmapUV;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * _glesVertex;
    v_uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    v_normal = normal;
    // Ambient and the lights folded into the spherical harmonics.
    highp vec4 n1 = vec4(normal, 1.0);
    highp vec4 n2 = normal.xyzz * normal.yzzx;
    v_light = vec3(dot(ardyn_SHAr, n1), dot(ardyn_SHAg, n1), dot(ardyn_SHAb, n1)) +
              vec3(dot(ardyn_SHBr, n2), dot(ardyn_SHBg, n2), dot(ardyn_SHBb, n2)) +
              ardyn_SHC.rgb * (normal.x * normal.x - normal.y * normal.y);
    v_lightmapUV = _glesMultiTexCoord1.xy * ardyn_LightmapST.xy + ardyn_LightmapST.zw;
}
#endif
#ifdef FRAGMENT
#version 300 es
out lowp vec4 _glesFragData;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
in mediump vec2 v_uv;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
in highp vec3 v_normal;
in mediump vec3 v_light;
uniform sampler2D ardyn_Lightmap;
in highp vec2 v_lightmapUV;
void main()
{
    lowp vec4 texel = texture(_MainTex, v_uv) * _Color;
    lowp vec3 albedo = texel.rgb;
    lowp float alpha = texel.a;
    lowp float attenuation = 1.0;
    // RGBM: up to 8 times the stored colour.
    lowp vec4 baked = texture(ardyn_Lightmap, v_lightmapUV);
    mediump vec3 lightmap = baked.rgb * (baked.a * 8.0);
    _glesFragData = vec4(albedo * lightmap * attenuation, alpha);
}
#endif
"
}
SubProgram "gles3" {
Keywords { "SHADOWS_DEPTH" "LIGHTMAP_ON" }
"!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
in highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _MainTex_ST;
out mediump vec2 v_uv;
uniform highp vec4 ardyn_SHAr;
uniform highp vec4 ardyn_SHAg;
uniform highp vec4 ardyn_SHAb;
uniform highp vec4 ardyn_SHBr;
uniform highp vec4 ardyn_SHBg;
uniform highp vec4 ardyn_SHBb;
uniform highp vec4 ardyn_SHC;
out highp vec3 v_normal;
out mediump vec3 v_light;
uniform highp mat4 _World2Shadow;
out highp vec4 v_shadow;
in highp vec4 _glesMultiTexCoord1;
uniform highp vec4 ardyn_LightmapST;
out highp vec2 v_lightmapUV;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * _glesVertex;
    v_uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    v_normal = normal;
    // Ambient and the lights folded into the spherical harmonics.
    highp vec4 n1 = vec4(normal, 1.0);
    highp vec4 n2 = normal.xyzz * normal.yzzx;
    v_light = vec3(dot(ardyn_SHAr, n1), dot(ardyn_SHAg, n1), dot(ardyn_SHAb, n1)) +
              vec3(dot(ardyn_SHBr, n2), dot(ardyn_SHBg, n2), dot(ardyn_SHBb, n2)) +
              ardyn_SHC.rgb * (normal.x * normal.x - normal.y * normal.y);
    v_shadow = _World2Shadow * world;
    v_lightmapUV = _glesMultiTexCoord1.xy * ardyn_LightmapST.xy + ardyn_LightmapST.zw;
}
#endif
#ifdef FRAGMENT
#version 300 es
out lowp vec4 _glesFragData;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
in mediump vec2 v_uv;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
in highp vec3 v_normal;
in mediump vec3 v_light;
in highp vec4 v_shadow;
uniform highp vec4 _LightShadowData;
uniform highp sampler2D _ShadowMapTexture;
uniform sampler2D ardyn_Lightmap;
in highp vec2 v_lightmapUV;
void main()
{
    lowp vec4 texel = texture(_MainTex, v_uv) * _Color;
    lowp vec3 albedo = texel.rgb;
    lowp float alpha = texel.a;
    // The light's shadow: 1 lit, 1 - strength behind a caster.
    highp vec3 coord = v_shadow.xyz / v_shadow.w;
    highp float lit = texture(_ShadowMapTexture, coord.xy).r < coord.z - 0.005 ? 0.0 : 1.0;
    lowp float attenuation = mix(_LightShadowData.x, 1.0, lit);
    // RGBM: up to 8 times the stored colour.
    lowp vec4 baked = texture(ardyn_Lightmap, v_lightmapUV);
    mediump vec3 lightmap = baked.rgb * (baked.a * 8.0);
    _glesFragData = vec4(albedo * lightmap * attenuation, alpha);
}
#endif
"
}
SubProgram "gles3" {
Keywords { "SHADOWS_DEPTH" "SHADOWS_SOFT" "LIGHTMAP_ON" }
"!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
in highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _MainTex_ST;
out mediump vec2 v_uv;
uniform highp vec4 ardyn_SHAr;
uniform highp vec4 ardyn_SHAg;
uniform highp vec4 ardyn_SHAb;
uniform highp vec4 ardyn_SHBr;
uniform highp vec4 ardyn_SHBg;
uniform highp vec4 ardyn_SHBb;
uniform highp vec4 ardyn_SHC;
out highp vec3 v_normal;
out mediump vec3 v_light;
uniform highp mat4 _World2Shadow;
out highp vec4 v_shadow;
in highp vec4 _glesMultiTexCoord1;
uniform highp vec4 ardyn_LightmapST;
out highp vec2 v_lightmapUV;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * _glesVertex;
    v_uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    v_normal = normal;
    // Ambient and the lights folded into the spherical harmonics.
    highp vec4 n1 = vec4(normal, 1.0);
    highp vec4 n2 = normal.xyzz * normal.yzzx;
    v_light = vec3(dot(ardyn_SHAr, n1), dot(ardyn_SHAg, n1), dot(ardyn_SHAb, n1)) +
              vec3(dot(ardyn_SHBr, n2), dot(ardyn_SHBg, n2), dot(ardyn_SHBb, n2)) +
              ardyn_SHC.rgb * (normal.x * normal.x - normal.y * normal.y);
    v_shadow = _World2Shadow * world;
    v_lightmapUV = _glesMultiTexCoord1.xy * ardyn_LightmapST.xy + ardyn_LightmapST.zw;
}
#endif
#ifdef FRAGMENT
#version 300 es
out lowp vec4 _glesFragData;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
in mediump vec2 v_uv;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
in highp vec3 v_normal;
in mediump vec3 v_light;
in highp vec4 v_shadow;
uniform highp vec4 _LightShadowData;
uniform highp sampler2D _ShadowMapTexture;
uniform highp vec4 _ShadowOffsets0;
uniform highp vec4 _ShadowOffsets1;
uniform highp vec4 _ShadowOffsets2;
uniform highp vec4 _ShadowOffsets3;
uniform sampler2D ardyn_Lightmap;
in highp vec2 v_lightmapUV;
void main()
{
    lowp vec4 texel = texture(_MainTex, v_uv) * _Color;
    lowp vec3 albedo = texel.rgb;
    lowp float alpha = texel.a;
    // The light's shadow: 1 lit, 1 - strength behind a caster.
    highp vec3 coord = v_shadow.xyz / v_shadow.w;
    // Soft: four taps half a texel around the pixel's place.
    highp float lit = 0.0;
    lit += texture(_ShadowMapTexture, coord.xy + _ShadowOffsets0.xy).r < coord.z - 0.005 ? 0.0 : 0.25;
    lit += texture(_ShadowMapTexture, coord.xy + _ShadowOffsets1.xy).r < coord.z - 0.005 ? 0.0 : 0.25;
    lit += texture(_ShadowMapTexture, coord.xy + _ShadowOffsets2.xy).r < coord.z - 0.005 ? 0.0 : 0.25;
    lit += texture(_ShadowMapTexture, coord.xy + _ShadowOffsets3.xy).r < coord.z - 0.005 ? 0.0 : 0.25;
    lowp float attenuation = mix(_LightShadowData.x, 1.0, lit);
    // RGBM: up to 8 times the stored colour.
    lowp vec4 baked = texture(ardyn_Lightmap, v_lightmapUV);
    mediump vec3 lightmap = baked.rgb * (baked.a * 8.0);
    _glesFragData = vec4(albedo * lightmap * attenuation, alpha);
}
#endif
"
}
SubProgram "gles3" {
Keywords { "SHADOWS_DEPTH" "SHADOWS_NATIVE" "LIGHTMAP_ON" }
"!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
in highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _MainTex_ST;
out mediump vec2 v_uv;
uniform highp vec4 ardyn_SHAr;
uniform highp vec4 ardyn_SHAg;
uniform highp vec4 ardyn_SHAb;
uniform highp vec4 ardyn_SHBr;
uniform highp vec4 ardyn_SHBg;
uniform highp vec4 ardyn_SHBb;
uniform highp vec4 ardyn_SHC;
out highp vec3 v_normal;
out mediump vec3 v_light;
uniform highp mat4 _World2Shadow;
out highp vec4 v_shadow;
in highp vec4 _glesMultiTexCoord1;
uniform highp vec4 ardyn_LightmapST;
out highp vec2 v_lightmapUV;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * _glesVertex;
    v_uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    v_normal = normal;
    // Ambient and the lights folded into the spherical harmonics.
    highp vec4 n1 = vec4(normal, 1.0);
    highp vec4 n2 = normal.xyzz * normal.yzzx;
    v_light = vec3(dot(ardyn_SHAr, n1), dot(ardyn_SHAg, n1), dot(ardyn_SHAb, n1)) +
              vec3(dot(ardyn_SHBr, n2), dot(ardyn_SHBg, n2), dot(ardyn_SHBb, n2)) +
              ardyn_SHC.rgb * (normal.x * normal.x - normal.y * normal.y);
    v_shadow = _World2Shadow * world;
    v_lightmapUV = _glesMultiTexCoord1.xy * ardyn_LightmapST.xy + ardyn_LightmapST.zw;
}
#endif
#ifdef FRAGMENT
#version 300 es
out lowp vec4 _glesFragData;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
in mediump vec2 v_uv;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
in highp vec3 v_normal;
in mediump vec3 v_light;
in highp vec4 v_shadow;
uniform highp vec4 _LightShadowData;
uniform highp sampler2DShadow _ShadowMapTexture;
uniform sampler2D ardyn_Lightmap;
in highp vec2 v_lightmapUV;
void main()
{
    lowp vec4 texel = texture(_MainTex, v_uv) * _Color;
    lowp vec3 albedo = texel.rgb;
    lowp float alpha = texel.a;
    // The light's shadow: 1 lit, 1 - strength behind a caster.
    highp vec3 coord = v_shadow.xyz / v_shadow.w;
    highp float lit = texture(_ShadowMapTexture, vec3(coord.xy, coord.z - 0.005));
    lowp float attenuation = mix(_LightShadowData.x, 1.0, lit);
    // RGBM: up to 8 times the stored colour.
    lowp vec4 baked = texture(ardyn_Lightmap, v_lightmapUV);
    mediump vec3 lightmap = baked.rgb * (baked.a * 8.0);
    _glesFragData = vec4(albedo * lightmap * attenuation, alpha);
}
#endif
"
}
SubProgram "gles3" {
Keywords { "SHADOWS_DEPTH" "SHADOWS_NATIVE" "SHADOWS_SOFT" "LIGHTMAP_ON" }
"!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
in highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _MainTex_ST;
out mediump vec2 v_uv;
uniform highp vec4 ardyn_SHAr;
uniform highp vec4 ardyn_SHAg;
uniform highp vec4 ardyn_SHAb;
uniform highp vec4 ardyn_SHBr;
uniform highp vec4 ardyn_SHBg;
uniform highp vec4 ardyn_SHBb;
uniform highp vec4 ardyn_SHC;
out highp vec3 v_normal;
out mediump vec3 v_light;
uniform highp mat4 _World2Shadow;
out highp vec4 v_shadow;
in highp vec4 _glesMultiTexCoord1;
uniform highp vec4 ardyn_LightmapST;
out highp vec2 v_lightmapUV;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * _glesVertex;
    v_uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    v_normal = normal;
    // Ambient and the lights folded into the spherical harmonics.
    highp vec4 n1 = vec4(normal, 1.0);
    highp vec4 n2 = normal.xyzz * normal.yzzx;
    v_light = vec3(dot(ardyn_SHAr, n1), dot(ardyn_SHAg, n1), dot(ardyn_SHAb, n1)) +
              vec3(dot(ardyn_SHBr, n2), dot(ardyn_SHBg, n2), dot(ardyn_SHBb, n2)) +
              ardyn_SHC.rgb * (normal.x * normal.x - normal.y * normal.y);
    v_shadow = _World2Shadow * world;
    v_lightmapUV = _glesMultiTexCoord1.xy * ardyn_LightmapST.xy + ardyn_LightmapST.zw;
}
#endif
#ifdef FRAGMENT
#version 300 es
out lowp vec4 _glesFragData;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
in mediump vec2 v_uv;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
in highp vec3 v_normal;
in mediump vec3 v_light;
in highp vec4 v_shadow;
uniform highp vec4 _LightShadowData;
uniform highp sampler2DShadow _ShadowMapTexture;
uniform highp vec4 _ShadowOffsets0;
uniform highp vec4 _ShadowOffsets1;
uniform highp vec4 _ShadowOffsets2;
uniform highp vec4 _ShadowOffsets3;
uniform sampler2D ardyn_Lightmap;
in highp vec2 v_lightmapUV;
void main()
{
    lowp vec4 texel = texture(_MainTex, v_uv) * _Color;
    lowp vec3 albedo = texel.rgb;
    lowp float alpha = texel.a;
    // The light's shadow: 1 lit, 1 - strength behind a caster.
    highp vec3 coord = v_shadow.xyz / v_shadow.w;
    // Soft: four compared taps half a texel around the pixel's place.
    highp float lit = 0.25 * (texture(_ShadowMapTexture, vec3(coord.xy + _ShadowOffsets0.xy, coord.z - 0.005)) +
                              texture(_ShadowMapTexture, vec3(coord.xy + _ShadowOffsets1.xy, coord.z - 0.005)) +
                              texture(_ShadowMapTexture, vec3(coord.xy + _ShadowOffsets2.xy, coord.z - 0.005)) +
                              texture(_ShadowMapTexture, vec3(coord.xy + _ShadowOffsets3.xy, coord.z - 0.005)));
    lowp float attenuation = mix(_LightShadowData.x, 1.0, lit);
    // RGBM: up to 8 times the stored colour.
    lowp vec4 baked = texture(ardyn_Lightmap, v_lightmapUV);
    mediump vec3 lightmap = baked.rgb * (baked.a * 8.0);
    _glesFragData = vec4(albedo * lightmap * attenuation, alpha);
}
#endif
"
}
            }
        }
        Pass
        {
            Tags { "LightMode"="ForwardAdd" }
            ZWrite Off
            Blend One One
            Fog { Color (0, 0, 0, 0) }
            Program "vp"
            {
SubProgram "gles " {
Keywords { "POINT" }
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _MainTex_ST;
varying mediump vec2 v_uv;
varying highp vec3 v_normal;
varying highp vec3 v_toLight;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp mat4 _LightMatrix0;
varying highp vec3 v_lightCoord;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * _glesVertex;
    v_uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    v_normal = normal;
    v_toLight = _WorldSpaceLightPos0.xyz - world.xyz;
    v_lightCoord = (_LightMatrix0 * world).xyz;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
varying mediump vec2 v_uv;
uniform mediump vec4 _LightColor0;
varying highp vec3 v_normal;
varying highp vec3 v_toLight;
varying highp vec3 v_lightCoord;
uniform sampler2D _LightTexture0;
void main()
{
    lowp vec4 texel = texture2D(_MainTex, v_uv) * _Color;
    lowp vec3 albedo = texel.rgb;
    lowp float alpha = texel.a;
    // The falloff over the range from the attenuation texture.
    lowp float attenuation = texture2D(_LightTexture0, vec2(dot(v_lightCoord, v_lightCoord), 0.5)).a;
    lowp float facing = max(0.0, dot(normalize(v_normal), normalize(v_toLight)));
    gl_FragColor = vec4(albedo * _LightColor0.rgb * (facing * attenuation * 2.0), 0.0);
}
#endif
"
}
SubProgram "gles " {
Keywords { "POINT" "SHADOWS_CUBE" }
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _MainTex_ST;
varying mediump vec2 v_uv;
varying highp vec3 v_normal;
varying highp vec3 v_toLight;
uniform highp vec4 _WorldSpaceLightPos0;
varying highp vec3 v_world;
uniform highp mat4 _LightMatrix0;
varying highp vec3 v_lightCoord;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * _glesVertex;
    v_uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    v_normal = normal;
    v_toLight = _WorldSpaceLightPos0.xyz - world.xyz;
    v_lightCoord = (_LightMatrix0 * world).xyz;
    v_world = world.xyz;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
varying mediump vec2 v_uv;
uniform mediump vec4 _LightColor0;
varying highp vec3 v_normal;
varying highp vec3 v_toLight;
varying highp vec3 v_lightCoord;
uniform sampler2D _LightTexture0;
varying highp vec3 v_world;
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
uniform highp vec4 _LightShadowData;
void main()
{
    lowp vec4 texel = texture2D(_MainTex, v_uv) * _Color;
    lowp vec3 albedo = texel.rgb;
    lowp float alpha = texel.a;
    // The falloff over the range from the attenuation texture.
    lowp float attenuation = texture2D(_LightTexture0, vec2(dot(v_lightCoord, v_lightCoord), 0.5)).a;
    highp vec3 fromLight = v_world - _LightPositionRange.xyz;
    highp vec4 decode = vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0);
    highp float reach = length(fromLight) * _LightPositionRange.w - 0.01;
    highp float lit = dot(textureCube(_ShadowMapTexture, fromLight), decode) < reach ? 0.0 : 1.0;
    lowp float shadow = mix(_LightShadowData.x, 1.0, lit);
    attenuation *= shadow;
    lowp float facing = max(0.0, dot(normalize(v_normal), normalize(v_toLight)));
    gl_FragColor = vec4(albedo * _LightColor0.rgb * (facing * attenuation * 2.0), 0.0);
}
#endif
"
}
SubProgram "gles " {
Keywords { "POINT" "SHADOWS_CUBE" "SHADOWS_SOFT" }
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _MainTex_ST;
varying mediump vec2 v_uv;
varying highp vec3 v_normal;
varying highp vec3 v_toLight;
uniform highp vec4 _WorldSpaceLightPos0;
varying highp vec3 v_world;
uniform highp mat4 _LightMatrix0;
varying highp vec3 v_lightCoord;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * _glesVertex;
    v_uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    v_normal = normal;
    v_toLight = _WorldSpaceLightPos0.xyz - world.xyz;
    v_lightCoord = (_LightMatrix0 * world).xyz;
    v_world = world.xyz;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
varying mediump vec2 v_uv;
uniform mediump vec4 _LightColor0;
varying highp vec3 v_normal;
varying highp vec3 v_toLight;
varying highp vec3 v_lightCoord;
uniform sampler2D _LightTexture0;
varying highp vec3 v_world;
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
uniform highp vec4 _LightShadowData;
void main()
{
    lowp vec4 texel = texture2D(_MainTex, v_uv) * _Color;
    lowp vec3 albedo = texel.rgb;
    lowp float alpha = texel.a;
    // The falloff over the range from the attenuation texture.
    lowp float attenuation = texture2D(_LightTexture0, vec2(dot(v_lightCoord, v_lightCoord), 0.5)).a;
    highp vec3 fromLight = v_world - _LightPositionRange.xyz;
    highp vec4 decode = vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0);
    highp float reach = length(fromLight) * _LightPositionRange.w - 0.01;
    highp float spread = 0.0078125 * length(fromLight);
    highp float lit = 0.0;
    lit += dot(textureCube(_ShadowMapTexture, fromLight + vec3(1.0, 1.0, 1.0) * spread), decode) < reach ? 0.0 : 0.25;
    lit += dot(textureCube(_ShadowMapTexture, fromLight + vec3(-1.0, -1.0, 1.0) * spread), decode) < reach ? 0.0 : 0.25;
    lit += dot(textureCube(_ShadowMapTexture, fromLight + vec3(-1.0, 1.0, -1.0) * spread), decode) < reach ? 0.0 : 0.25;
    lit += dot(textureCube(_ShadowMapTexture, fromLight + vec3(1.0, -1.0, -1.0) * spread), decode) < reach ? 0.0 : 0.25;
    lowp float shadow = mix(_LightShadowData.x, 1.0, lit);
    attenuation *= shadow;
    lowp float facing = max(0.0, dot(normalize(v_normal), normalize(v_toLight)));
    gl_FragColor = vec4(albedo * _LightColor0.rgb * (facing * attenuation * 2.0), 0.0);
}
#endif
"
}
SubProgram "gles " {
Keywords { "DIRECTIONAL" }
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _MainTex_ST;
varying mediump vec2 v_uv;
varying highp vec3 v_normal;
varying highp vec3 v_toLight;
uniform highp vec4 _WorldSpaceLightPos0;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * _glesVertex;
    v_uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    v_normal = normal;
    v_toLight = _WorldSpaceLightPos0.xyz;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
varying mediump vec2 v_uv;
uniform mediump vec4 _LightColor0;
varying highp vec3 v_normal;
varying highp vec3 v_toLight;
void main()
{
    lowp vec4 texel = texture2D(_MainTex, v_uv) * _Color;
    lowp vec3 albedo = texel.rgb;
    lowp float alpha = texel.a;
    lowp float attenuation = 1.0;
    lowp float facing = max(0.0, dot(normalize(v_normal), normalize(v_toLight)));
    gl_FragColor = vec4(albedo * _LightColor0.rgb * (facing * attenuation * 2.0), 0.0);
}
#endif
"
}
SubProgram "gles " {
Keywords { "SPOT" }
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _MainTex_ST;
varying mediump vec2 v_uv;
varying highp vec3 v_normal;
varying highp vec3 v_toLight;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp mat4 _LightMatrix0;
varying highp vec4 v_lightCoord;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * _glesVertex;
    v_uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    v_normal = normal;
    v_toLight = _WorldSpaceLightPos0.xyz - world.xyz;
    v_lightCoord = (_LightMatrix0 * world);
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
varying mediump vec2 v_uv;
uniform mediump vec4 _LightColor0;
varying highp vec3 v_normal;
varying highp vec3 v_toLight;
varying highp vec4 v_lightCoord;
uniform sampler2D _LightTexture0;
uniform sampler2D _LightTextureB0;
void main()
{
    lowp vec4 texel = texture2D(_MainTex, v_uv) * _Color;
    lowp vec3 albedo = texel.rgb;
    lowp float alpha = texel.a;
    // In front of the light, through its cookie, falling off over the range.
    lowp float attenuation = (v_lightCoord.z > 0.0 ? 1.0 : 0.0) *
                             texture2D(_LightTexture0, v_lightCoord.xy / v_lightCoord.w + 0.5).a *
                             texture2D(_LightTextureB0, vec2(dot(v_lightCoord.xyz, v_lightCoord.xyz), 0.5)).a;
    lowp float facing = max(0.0, dot(normalize(v_normal), normalize(v_toLight)));
    gl_FragColor = vec4(albedo * _LightColor0.rgb * (facing * attenuation * 2.0), 0.0);
}
#endif
"
}
SubProgram "gles " {
Keywords { "SPOT" "SHADOWS_DEPTH" }
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _MainTex_ST;
varying mediump vec2 v_uv;
varying highp vec3 v_normal;
varying highp vec3 v_toLight;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp mat4 _World2Shadow;
varying highp vec4 v_shadow;
uniform highp mat4 _LightMatrix0;
varying highp vec4 v_lightCoord;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * _glesVertex;
    v_uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    v_normal = normal;
    v_toLight = _WorldSpaceLightPos0.xyz - world.xyz;
    v_lightCoord = (_LightMatrix0 * world);
    v_shadow = _World2Shadow * world;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
varying mediump vec2 v_uv;
uniform mediump vec4 _LightColor0;
varying highp vec3 v_normal;
varying highp vec3 v_toLight;
varying highp vec4 v_lightCoord;
uniform sampler2D _LightTexture0;
uniform sampler2D _LightTextureB0;
varying highp vec4 v_shadow;
uniform highp vec4 _LightShadowData;
uniform highp sampler2D _ShadowMapTexture;
void main()
{
    lowp vec4 texel = texture2D(_MainTex, v_uv) * _Color;
    lowp vec3 albedo = texel.rgb;
    lowp float alpha = texel.a;
    // In front of the light, through its cookie, falling off over the range.
    lowp float attenuation = (v_lightCoord.z > 0.0 ? 1.0 : 0.0) *
                             texture2D(_LightTexture0, v_lightCoord.xy / v_lightCoord.w + 0.5).a *
                             texture2D(_LightTextureB0, vec2(dot(v_lightCoord.xyz, v_lightCoord.xyz), 0.5)).a;
    // The light's shadow: 1 lit, 1 - strength behind a caster.
    highp vec3 coord = v_shadow.xyz / v_shadow.w;
    highp float lit = texture2D(_ShadowMapTexture, coord.xy).r < coord.z - 0.005 ? 0.0 : 1.0;
    lowp float shadow = mix(_LightShadowData.x, 1.0, lit);
    attenuation *= shadow;
    lowp float facing = max(0.0, dot(normalize(v_normal), normalize(v_toLight)));
    gl_FragColor = vec4(albedo * _LightColor0.rgb * (facing * attenuation * 2.0), 0.0);
}
#endif
"
}
SubProgram "gles " {
Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_SOFT" }
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _MainTex_ST;
varying mediump vec2 v_uv;
varying highp vec3 v_normal;
varying highp vec3 v_toLight;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp mat4 _World2Shadow;
varying highp vec4 v_shadow;
uniform highp mat4 _LightMatrix0;
varying highp vec4 v_lightCoord;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * _glesVertex;
    v_uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    v_normal = normal;
    v_toLight = _WorldSpaceLightPos0.xyz - world.xyz;
    v_lightCoord = (_LightMatrix0 * world);
    v_shadow = _World2Shadow * world;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
varying mediump vec2 v_uv;
uniform mediump vec4 _LightColor0;
varying highp vec3 v_normal;
varying highp vec3 v_toLight;
varying highp vec4 v_lightCoord;
uniform sampler2D _LightTexture0;
uniform sampler2D _LightTextureB0;
varying highp vec4 v_shadow;
uniform highp vec4 _LightShadowData;
uniform highp sampler2D _ShadowMapTexture;
uniform highp vec4 _ShadowOffsets0;
uniform highp vec4 _ShadowOffsets1;
uniform highp vec4 _ShadowOffsets2;
uniform highp vec4 _ShadowOffsets3;
void main()
{
    lowp vec4 texel = texture2D(_MainTex, v_uv) * _Color;
    lowp vec3 albedo = texel.rgb;
    lowp float alpha = texel.a;
    // In front of the light, through its cookie, falling off over the range.
    lowp float attenuation = (v_lightCoord.z > 0.0 ? 1.0 : 0.0) *
                             texture2D(_LightTexture0, v_lightCoord.xy / v_lightCoord.w + 0.5).a *
                             texture2D(_LightTextureB0, vec2(dot(v_lightCoord.xyz, v_lightCoord.xyz), 0.5)).a;
    // The light's shadow: 1 lit, 1 - strength behind a caster.
    highp vec3 coord = v_shadow.xyz / v_shadow.w;
    // Soft: four taps half a texel around the pixel's place.
    highp float lit = 0.0;
    lit += texture2D(_ShadowMapTexture, coord.xy + _ShadowOffsets0.xy).r < coord.z - 0.005 ? 0.0 : 0.25;
    lit += texture2D(_ShadowMapTexture, coord.xy + _ShadowOffsets1.xy).r < coord.z - 0.005 ? 0.0 : 0.25;
    lit += texture2D(_ShadowMapTexture, coord.xy + _ShadowOffsets2.xy).r < coord.z - 0.005 ? 0.0 : 0.25;
    lit += texture2D(_ShadowMapTexture, coord.xy + _ShadowOffsets3.xy).r < coord.z - 0.005 ? 0.0 : 0.25;
    lowp float shadow = mix(_LightShadowData.x, 1.0, lit);
    attenuation *= shadow;
    lowp float facing = max(0.0, dot(normalize(v_normal), normalize(v_toLight)));
    gl_FragColor = vec4(albedo * _LightColor0.rgb * (facing * attenuation * 2.0), 0.0);
}
#endif
"
}
SubProgram "gles " {
Keywords { "POINT_COOKIE" }
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _MainTex_ST;
varying mediump vec2 v_uv;
varying highp vec3 v_normal;
varying highp vec3 v_toLight;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp mat4 _LightMatrix0;
varying highp vec3 v_lightCoord;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * _glesVertex;
    v_uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    v_normal = normal;
    v_toLight = _WorldSpaceLightPos0.xyz - world.xyz;
    v_lightCoord = (_LightMatrix0 * world).xyz;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
varying mediump vec2 v_uv;
uniform mediump vec4 _LightColor0;
varying highp vec3 v_normal;
varying highp vec3 v_toLight;
varying highp vec3 v_lightCoord;
uniform samplerCube _LightTexture0;
uniform sampler2D _LightTextureB0;
void main()
{
    lowp vec4 texel = texture2D(_MainTex, v_uv) * _Color;
    lowp vec3 albedo = texel.rgb;
    lowp float alpha = texel.a;
    lowp float attenuation = textureCube(_LightTexture0, v_lightCoord).a *
                             texture2D(_LightTextureB0, vec2(dot(v_lightCoord, v_lightCoord), 0.5)).a;
    lowp float facing = max(0.0, dot(normalize(v_normal), normalize(v_toLight)));
    gl_FragColor = vec4(albedo * _LightColor0.rgb * (facing * attenuation * 2.0), 0.0);
}
#endif
"
}
SubProgram "gles " {
Keywords { "DIRECTIONAL_COOKIE" }
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _MainTex_ST;
varying mediump vec2 v_uv;
varying highp vec3 v_normal;
varying highp vec3 v_toLight;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp mat4 _LightMatrix0;
varying highp vec2 v_lightCoord;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * _glesVertex;
    v_uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    v_normal = normal;
    v_toLight = _WorldSpaceLightPos0.xyz;
    v_lightCoord = (_LightMatrix0 * world).xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
varying mediump vec2 v_uv;
uniform mediump vec4 _LightColor0;
varying highp vec3 v_normal;
varying highp vec3 v_toLight;
varying highp vec2 v_lightCoord;
uniform sampler2D _LightTexture0;
void main()
{
    lowp vec4 texel = texture2D(_MainTex, v_uv) * _Color;
    lowp vec3 albedo = texel.rgb;
    lowp float alpha = texel.a;
    lowp float attenuation = texture2D(_LightTexture0, v_lightCoord).a;
    lowp float facing = max(0.0, dot(normalize(v_normal), normalize(v_toLight)));
    gl_FragColor = vec4(albedo * _LightColor0.rgb * (facing * attenuation * 2.0), 0.0);
}
#endif
"
}
SubProgram "gles3" {
Keywords { "POINT" }
"!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
in highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _MainTex_ST;
out mediump vec2 v_uv;
out highp vec3 v_normal;
out highp vec3 v_toLight;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp mat4 _LightMatrix0;
out highp vec3 v_lightCoord;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * _glesVertex;
    v_uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    v_normal = normal;
    v_toLight = _WorldSpaceLightPos0.xyz - world.xyz;
    v_lightCoord = (_LightMatrix0 * world).xyz;
}
#endif
#ifdef FRAGMENT
#version 300 es
out lowp vec4 _glesFragData;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
in mediump vec2 v_uv;
uniform mediump vec4 _LightColor0;
in highp vec3 v_normal;
in highp vec3 v_toLight;
in highp vec3 v_lightCoord;
uniform sampler2D _LightTexture0;
void main()
{
    lowp vec4 texel = texture(_MainTex, v_uv) * _Color;
    lowp vec3 albedo = texel.rgb;
    lowp float alpha = texel.a;
    // The falloff over the range from the attenuation texture.
    lowp float attenuation = texture(_LightTexture0, vec2(dot(v_lightCoord, v_lightCoord), 0.5)).a;
    lowp float facing = max(0.0, dot(normalize(v_normal), normalize(v_toLight)));
    _glesFragData = vec4(albedo * _LightColor0.rgb * (facing * attenuation * 2.0), 0.0);
}
#endif
"
}
SubProgram "gles3" {
Keywords { "POINT" "SHADOWS_CUBE" }
"!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
in highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _MainTex_ST;
out mediump vec2 v_uv;
out highp vec3 v_normal;
out highp vec3 v_toLight;
uniform highp vec4 _WorldSpaceLightPos0;
out highp vec3 v_world;
uniform highp mat4 _LightMatrix0;
out highp vec3 v_lightCoord;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * _glesVertex;
    v_uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    v_normal = normal;
    v_toLight = _WorldSpaceLightPos0.xyz - world.xyz;
    v_lightCoord = (_LightMatrix0 * world).xyz;
    v_world = world.xyz;
}
#endif
#ifdef FRAGMENT
#version 300 es
out lowp vec4 _glesFragData;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
in mediump vec2 v_uv;
uniform mediump vec4 _LightColor0;
in highp vec3 v_normal;
in highp vec3 v_toLight;
in highp vec3 v_lightCoord;
uniform sampler2D _LightTexture0;
in highp vec3 v_world;
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
uniform highp vec4 _LightShadowData;
void main()
{
    lowp vec4 texel = texture(_MainTex, v_uv) * _Color;
    lowp vec3 albedo = texel.rgb;
    lowp float alpha = texel.a;
    // The falloff over the range from the attenuation texture.
    lowp float attenuation = texture(_LightTexture0, vec2(dot(v_lightCoord, v_lightCoord), 0.5)).a;
    highp vec3 fromLight = v_world - _LightPositionRange.xyz;
    highp vec4 decode = vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0);
    highp float reach = length(fromLight) * _LightPositionRange.w - 0.01;
    highp float lit = dot(texture(_ShadowMapTexture, fromLight), decode) < reach ? 0.0 : 1.0;
    lowp float shadow = mix(_LightShadowData.x, 1.0, lit);
    attenuation *= shadow;
    lowp float facing = max(0.0, dot(normalize(v_normal), normalize(v_toLight)));
    _glesFragData = vec4(albedo * _LightColor0.rgb * (facing * attenuation * 2.0), 0.0);
}
#endif
"
}
SubProgram "gles3" {
Keywords { "POINT" "SHADOWS_CUBE" "SHADOWS_SOFT" }
"!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
in highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _MainTex_ST;
out mediump vec2 v_uv;
out highp vec3 v_normal;
out highp vec3 v_toLight;
uniform highp vec4 _WorldSpaceLightPos0;
out highp vec3 v_world;
uniform highp mat4 _LightMatrix0;
out highp vec3 v_lightCoord;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * _glesVertex;
    v_uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    v_normal = normal;
    v_toLight = _WorldSpaceLightPos0.xyz - world.xyz;
    v_lightCoord = (_LightMatrix0 * world).xyz;
    v_world = world.xyz;
}
#endif
#ifdef FRAGMENT
#version 300 es
out lowp vec4 _glesFragData;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
in mediump vec2 v_uv;
uniform mediump vec4 _LightColor0;
in highp vec3 v_normal;
in highp vec3 v_toLight;
in highp vec3 v_lightCoord;
uniform sampler2D _LightTexture0;
in highp vec3 v_world;
uniform highp samplerCube _ShadowMapTexture;
uniform highp vec4 _LightPositionRange;
uniform highp vec4 _LightShadowData;
void main()
{
    lowp vec4 texel = texture(_MainTex, v_uv) * _Color;
    lowp vec3 albedo = texel.rgb;
    lowp float alpha = texel.a;
    // The falloff over the range from the attenuation texture.
    lowp float attenuation = texture(_LightTexture0, vec2(dot(v_lightCoord, v_lightCoord), 0.5)).a;
    highp vec3 fromLight = v_world - _LightPositionRange.xyz;
    highp vec4 decode = vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0);
    highp float reach = length(fromLight) * _LightPositionRange.w - 0.01;
    highp float spread = 0.0078125 * length(fromLight);
    highp float lit = 0.0;
    lit += dot(texture(_ShadowMapTexture, fromLight + vec3(1.0, 1.0, 1.0) * spread), decode) < reach ? 0.0 : 0.25;
    lit += dot(texture(_ShadowMapTexture, fromLight + vec3(-1.0, -1.0, 1.0) * spread), decode) < reach ? 0.0 : 0.25;
    lit += dot(texture(_ShadowMapTexture, fromLight + vec3(-1.0, 1.0, -1.0) * spread), decode) < reach ? 0.0 : 0.25;
    lit += dot(texture(_ShadowMapTexture, fromLight + vec3(1.0, -1.0, -1.0) * spread), decode) < reach ? 0.0 : 0.25;
    lowp float shadow = mix(_LightShadowData.x, 1.0, lit);
    attenuation *= shadow;
    lowp float facing = max(0.0, dot(normalize(v_normal), normalize(v_toLight)));
    _glesFragData = vec4(albedo * _LightColor0.rgb * (facing * attenuation * 2.0), 0.0);
}
#endif
"
}
SubProgram "gles3" {
Keywords { "DIRECTIONAL" }
"!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
in highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _MainTex_ST;
out mediump vec2 v_uv;
out highp vec3 v_normal;
out highp vec3 v_toLight;
uniform highp vec4 _WorldSpaceLightPos0;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * _glesVertex;
    v_uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    v_normal = normal;
    v_toLight = _WorldSpaceLightPos0.xyz;
}
#endif
#ifdef FRAGMENT
#version 300 es
out lowp vec4 _glesFragData;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
in mediump vec2 v_uv;
uniform mediump vec4 _LightColor0;
in highp vec3 v_normal;
in highp vec3 v_toLight;
void main()
{
    lowp vec4 texel = texture(_MainTex, v_uv) * _Color;
    lowp vec3 albedo = texel.rgb;
    lowp float alpha = texel.a;
    lowp float attenuation = 1.0;
    lowp float facing = max(0.0, dot(normalize(v_normal), normalize(v_toLight)));
    _glesFragData = vec4(albedo * _LightColor0.rgb * (facing * attenuation * 2.0), 0.0);
}
#endif
"
}
SubProgram "gles3" {
Keywords { "SPOT" }
"!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
in highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _MainTex_ST;
out mediump vec2 v_uv;
out highp vec3 v_normal;
out highp vec3 v_toLight;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp mat4 _LightMatrix0;
out highp vec4 v_lightCoord;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * _glesVertex;
    v_uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    v_normal = normal;
    v_toLight = _WorldSpaceLightPos0.xyz - world.xyz;
    v_lightCoord = (_LightMatrix0 * world);
}
#endif
#ifdef FRAGMENT
#version 300 es
out lowp vec4 _glesFragData;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
in mediump vec2 v_uv;
uniform mediump vec4 _LightColor0;
in highp vec3 v_normal;
in highp vec3 v_toLight;
in highp vec4 v_lightCoord;
uniform sampler2D _LightTexture0;
uniform sampler2D _LightTextureB0;
void main()
{
    lowp vec4 texel = texture(_MainTex, v_uv) * _Color;
    lowp vec3 albedo = texel.rgb;
    lowp float alpha = texel.a;
    // In front of the light, through its cookie, falling off over the range.
    lowp float attenuation = (v_lightCoord.z > 0.0 ? 1.0 : 0.0) *
                             texture(_LightTexture0, v_lightCoord.xy / v_lightCoord.w + 0.5).a *
                             texture(_LightTextureB0, vec2(dot(v_lightCoord.xyz, v_lightCoord.xyz), 0.5)).a;
    lowp float facing = max(0.0, dot(normalize(v_normal), normalize(v_toLight)));
    _glesFragData = vec4(albedo * _LightColor0.rgb * (facing * attenuation * 2.0), 0.0);
}
#endif
"
}
SubProgram "gles3" {
Keywords { "SPOT" "SHADOWS_DEPTH" }
"!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
in highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _MainTex_ST;
out mediump vec2 v_uv;
out highp vec3 v_normal;
out highp vec3 v_toLight;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp mat4 _World2Shadow;
out highp vec4 v_shadow;
uniform highp mat4 _LightMatrix0;
out highp vec4 v_lightCoord;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * _glesVertex;
    v_uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    v_normal = normal;
    v_toLight = _WorldSpaceLightPos0.xyz - world.xyz;
    v_lightCoord = (_LightMatrix0 * world);
    v_shadow = _World2Shadow * world;
}
#endif
#ifdef FRAGMENT
#version 300 es
out lowp vec4 _glesFragData;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
in mediump vec2 v_uv;
uniform mediump vec4 _LightColor0;
in highp vec3 v_normal;
in highp vec3 v_toLight;
in highp vec4 v_lightCoord;
uniform sampler2D _LightTexture0;
uniform sampler2D _LightTextureB0;
in highp vec4 v_shadow;
uniform highp vec4 _LightShadowData;
uniform highp sampler2D _ShadowMapTexture;
void main()
{
    lowp vec4 texel = texture(_MainTex, v_uv) * _Color;
    lowp vec3 albedo = texel.rgb;
    lowp float alpha = texel.a;
    // In front of the light, through its cookie, falling off over the range.
    lowp float attenuation = (v_lightCoord.z > 0.0 ? 1.0 : 0.0) *
                             texture(_LightTexture0, v_lightCoord.xy / v_lightCoord.w + 0.5).a *
                             texture(_LightTextureB0, vec2(dot(v_lightCoord.xyz, v_lightCoord.xyz), 0.5)).a;
    // The light's shadow: 1 lit, 1 - strength behind a caster.
    highp vec3 coord = v_shadow.xyz / v_shadow.w;
    highp float lit = texture(_ShadowMapTexture, coord.xy).r < coord.z - 0.005 ? 0.0 : 1.0;
    lowp float shadow = mix(_LightShadowData.x, 1.0, lit);
    attenuation *= shadow;
    lowp float facing = max(0.0, dot(normalize(v_normal), normalize(v_toLight)));
    _glesFragData = vec4(albedo * _LightColor0.rgb * (facing * attenuation * 2.0), 0.0);
}
#endif
"
}
SubProgram "gles3" {
Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_SOFT" }
"!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
in highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _MainTex_ST;
out mediump vec2 v_uv;
out highp vec3 v_normal;
out highp vec3 v_toLight;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp mat4 _World2Shadow;
out highp vec4 v_shadow;
uniform highp mat4 _LightMatrix0;
out highp vec4 v_lightCoord;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * _glesVertex;
    v_uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    v_normal = normal;
    v_toLight = _WorldSpaceLightPos0.xyz - world.xyz;
    v_lightCoord = (_LightMatrix0 * world);
    v_shadow = _World2Shadow * world;
}
#endif
#ifdef FRAGMENT
#version 300 es
out lowp vec4 _glesFragData;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
in mediump vec2 v_uv;
uniform mediump vec4 _LightColor0;
in highp vec3 v_normal;
in highp vec3 v_toLight;
in highp vec4 v_lightCoord;
uniform sampler2D _LightTexture0;
uniform sampler2D _LightTextureB0;
in highp vec4 v_shadow;
uniform highp vec4 _LightShadowData;
uniform highp sampler2D _ShadowMapTexture;
uniform highp vec4 _ShadowOffsets0;
uniform highp vec4 _ShadowOffsets1;
uniform highp vec4 _ShadowOffsets2;
uniform highp vec4 _ShadowOffsets3;
void main()
{
    lowp vec4 texel = texture(_MainTex, v_uv) * _Color;
    lowp vec3 albedo = texel.rgb;
    lowp float alpha = texel.a;
    // In front of the light, through its cookie, falling off over the range.
    lowp float attenuation = (v_lightCoord.z > 0.0 ? 1.0 : 0.0) *
                             texture(_LightTexture0, v_lightCoord.xy / v_lightCoord.w + 0.5).a *
                             texture(_LightTextureB0, vec2(dot(v_lightCoord.xyz, v_lightCoord.xyz), 0.5)).a;
    // The light's shadow: 1 lit, 1 - strength behind a caster.
    highp vec3 coord = v_shadow.xyz / v_shadow.w;
    // Soft: four taps half a texel around the pixel's place.
    highp float lit = 0.0;
    lit += texture(_ShadowMapTexture, coord.xy + _ShadowOffsets0.xy).r < coord.z - 0.005 ? 0.0 : 0.25;
    lit += texture(_ShadowMapTexture, coord.xy + _ShadowOffsets1.xy).r < coord.z - 0.005 ? 0.0 : 0.25;
    lit += texture(_ShadowMapTexture, coord.xy + _ShadowOffsets2.xy).r < coord.z - 0.005 ? 0.0 : 0.25;
    lit += texture(_ShadowMapTexture, coord.xy + _ShadowOffsets3.xy).r < coord.z - 0.005 ? 0.0 : 0.25;
    lowp float shadow = mix(_LightShadowData.x, 1.0, lit);
    attenuation *= shadow;
    lowp float facing = max(0.0, dot(normalize(v_normal), normalize(v_toLight)));
    _glesFragData = vec4(albedo * _LightColor0.rgb * (facing * attenuation * 2.0), 0.0);
}
#endif
"
}
SubProgram "gles3" {
Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_NATIVE" }
"!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
in highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _MainTex_ST;
out mediump vec2 v_uv;
out highp vec3 v_normal;
out highp vec3 v_toLight;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp mat4 _World2Shadow;
out highp vec4 v_shadow;
uniform highp mat4 _LightMatrix0;
out highp vec4 v_lightCoord;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * _glesVertex;
    v_uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    v_normal = normal;
    v_toLight = _WorldSpaceLightPos0.xyz - world.xyz;
    v_lightCoord = (_LightMatrix0 * world);
    v_shadow = _World2Shadow * world;
}
#endif
#ifdef FRAGMENT
#version 300 es
out lowp vec4 _glesFragData;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
in mediump vec2 v_uv;
uniform mediump vec4 _LightColor0;
in highp vec3 v_normal;
in highp vec3 v_toLight;
in highp vec4 v_lightCoord;
uniform sampler2D _LightTexture0;
uniform sampler2D _LightTextureB0;
in highp vec4 v_shadow;
uniform highp vec4 _LightShadowData;
uniform highp sampler2DShadow _ShadowMapTexture;
void main()
{
    lowp vec4 texel = texture(_MainTex, v_uv) * _Color;
    lowp vec3 albedo = texel.rgb;
    lowp float alpha = texel.a;
    // In front of the light, through its cookie, falling off over the range.
    lowp float attenuation = (v_lightCoord.z > 0.0 ? 1.0 : 0.0) *
                             texture(_LightTexture0, v_lightCoord.xy / v_lightCoord.w + 0.5).a *
                             texture(_LightTextureB0, vec2(dot(v_lightCoord.xyz, v_lightCoord.xyz), 0.5)).a;
    // The light's shadow: 1 lit, 1 - strength behind a caster.
    highp vec3 coord = v_shadow.xyz / v_shadow.w;
    highp float lit = texture(_ShadowMapTexture, vec3(coord.xy, coord.z - 0.005));
    lowp float shadow = mix(_LightShadowData.x, 1.0, lit);
    attenuation *= shadow;
    lowp float facing = max(0.0, dot(normalize(v_normal), normalize(v_toLight)));
    _glesFragData = vec4(albedo * _LightColor0.rgb * (facing * attenuation * 2.0), 0.0);
}
#endif
"
}
SubProgram "gles3" {
Keywords { "SPOT" "SHADOWS_DEPTH" "SHADOWS_NATIVE" "SHADOWS_SOFT" }
"!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
in highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _MainTex_ST;
out mediump vec2 v_uv;
out highp vec3 v_normal;
out highp vec3 v_toLight;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp mat4 _World2Shadow;
out highp vec4 v_shadow;
uniform highp mat4 _LightMatrix0;
out highp vec4 v_lightCoord;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * _glesVertex;
    v_uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    v_normal = normal;
    v_toLight = _WorldSpaceLightPos0.xyz - world.xyz;
    v_lightCoord = (_LightMatrix0 * world);
    v_shadow = _World2Shadow * world;
}
#endif
#ifdef FRAGMENT
#version 300 es
out lowp vec4 _glesFragData;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
in mediump vec2 v_uv;
uniform mediump vec4 _LightColor0;
in highp vec3 v_normal;
in highp vec3 v_toLight;
in highp vec4 v_lightCoord;
uniform sampler2D _LightTexture0;
uniform sampler2D _LightTextureB0;
in highp vec4 v_shadow;
uniform highp vec4 _LightShadowData;
uniform highp sampler2DShadow _ShadowMapTexture;
uniform highp vec4 _ShadowOffsets0;
uniform highp vec4 _ShadowOffsets1;
uniform highp vec4 _ShadowOffsets2;
uniform highp vec4 _ShadowOffsets3;
void main()
{
    lowp vec4 texel = texture(_MainTex, v_uv) * _Color;
    lowp vec3 albedo = texel.rgb;
    lowp float alpha = texel.a;
    // In front of the light, through its cookie, falling off over the range.
    lowp float attenuation = (v_lightCoord.z > 0.0 ? 1.0 : 0.0) *
                             texture(_LightTexture0, v_lightCoord.xy / v_lightCoord.w + 0.5).a *
                             texture(_LightTextureB0, vec2(dot(v_lightCoord.xyz, v_lightCoord.xyz), 0.5)).a;
    // The light's shadow: 1 lit, 1 - strength behind a caster.
    highp vec3 coord = v_shadow.xyz / v_shadow.w;
    // Soft: four compared taps half a texel around the pixel's place.
    highp float lit = 0.25 * (texture(_ShadowMapTexture, vec3(coord.xy + _ShadowOffsets0.xy, coord.z - 0.005)) +
                              texture(_ShadowMapTexture, vec3(coord.xy + _ShadowOffsets1.xy, coord.z - 0.005)) +
                              texture(_ShadowMapTexture, vec3(coord.xy + _ShadowOffsets2.xy, coord.z - 0.005)) +
                              texture(_ShadowMapTexture, vec3(coord.xy + _ShadowOffsets3.xy, coord.z - 0.005)));
    lowp float shadow = mix(_LightShadowData.x, 1.0, lit);
    attenuation *= shadow;
    lowp float facing = max(0.0, dot(normalize(v_normal), normalize(v_toLight)));
    _glesFragData = vec4(albedo * _LightColor0.rgb * (facing * attenuation * 2.0), 0.0);
}
#endif
"
}
SubProgram "gles3" {
Keywords { "POINT_COOKIE" }
"!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
in highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _MainTex_ST;
out mediump vec2 v_uv;
out highp vec3 v_normal;
out highp vec3 v_toLight;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp mat4 _LightMatrix0;
out highp vec3 v_lightCoord;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * _glesVertex;
    v_uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    v_normal = normal;
    v_toLight = _WorldSpaceLightPos0.xyz - world.xyz;
    v_lightCoord = (_LightMatrix0 * world).xyz;
}
#endif
#ifdef FRAGMENT
#version 300 es
out lowp vec4 _glesFragData;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
in mediump vec2 v_uv;
uniform mediump vec4 _LightColor0;
in highp vec3 v_normal;
in highp vec3 v_toLight;
in highp vec3 v_lightCoord;
uniform samplerCube _LightTexture0;
uniform sampler2D _LightTextureB0;
void main()
{
    lowp vec4 texel = texture(_MainTex, v_uv) * _Color;
    lowp vec3 albedo = texel.rgb;
    lowp float alpha = texel.a;
    lowp float attenuation = texture(_LightTexture0, v_lightCoord).a *
                             texture(_LightTextureB0, vec2(dot(v_lightCoord, v_lightCoord), 0.5)).a;
    lowp float facing = max(0.0, dot(normalize(v_normal), normalize(v_toLight)));
    _glesFragData = vec4(albedo * _LightColor0.rgb * (facing * attenuation * 2.0), 0.0);
}
#endif
"
}
SubProgram "gles3" {
Keywords { "DIRECTIONAL_COOKIE" }
"!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
in highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _MainTex_ST;
out mediump vec2 v_uv;
out highp vec3 v_normal;
out highp vec3 v_toLight;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp mat4 _LightMatrix0;
out highp vec2 v_lightCoord;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * _glesVertex;
    v_uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    v_normal = normal;
    v_toLight = _WorldSpaceLightPos0.xyz;
    v_lightCoord = (_LightMatrix0 * world).xy;
}
#endif
#ifdef FRAGMENT
#version 300 es
out lowp vec4 _glesFragData;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
in mediump vec2 v_uv;
uniform mediump vec4 _LightColor0;
in highp vec3 v_normal;
in highp vec3 v_toLight;
in highp vec2 v_lightCoord;
uniform sampler2D _LightTexture0;
void main()
{
    lowp vec4 texel = texture(_MainTex, v_uv) * _Color;
    lowp vec3 albedo = texel.rgb;
    lowp float alpha = texel.a;
    lowp float attenuation = texture(_LightTexture0, v_lightCoord).a;
    lowp float facing = max(0.0, dot(normalize(v_normal), normalize(v_toLight)));
    _glesFragData = vec4(albedo * _LightColor0.rgb * (facing * attenuation * 2.0), 0.0);
}
#endif
"
}
            }
        }
        // The vertex-lit path: the device's lights per vertex, the texture
        // times the lit colour doubled (the device's ambient is half the
        // scene's).
        Pass
        {
            Tags { "LightMode"="Vertex" }
            Material { Diffuse [_Color] Ambient [_Color] }
            Lighting On
            SetTexture [_MainTex] { combine texture * primary DOUBLE, texture * primary }
        }
        Pass
        {
            Tags { "LightMode"="PrePassBase" }
            Program "vp"
            {
SubProgram "gles " {
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
varying highp vec3 v_normal;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    v_normal = normal;
}
#endif
#ifdef FRAGMENT
varying highp vec3 v_normal;
void main()
{
    // The world normal packed into 0 .. 1; no specular power.
    gl_FragColor = vec4(normalize(v_normal) * 0.5 + 0.5, 0.0);
}
#endif
"
}
SubProgram "gles3" {
"!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
out highp vec3 v_normal;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    v_normal = normal;
}
#endif
#ifdef FRAGMENT
#version 300 es
out lowp vec4 _glesFragData;
in highp vec3 v_normal;
void main()
{
    // The world normal packed into 0 .. 1; no specular power.
    _glesFragData = vec4(normalize(v_normal) * 0.5 + 0.5, 0.0);
}
#endif
"
}
            }
        }
        Pass
        {
            Tags { "LightMode"="PrePassFinal" }
            ZWrite Off
            Program "vp"
            {
SubProgram "gles " {
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _MainTex_ST;
varying mediump vec2 v_uv;
uniform highp vec4 ardyn_SHAr;
uniform highp vec4 ardyn_SHAg;
uniform highp vec4 ardyn_SHAb;
uniform highp vec4 ardyn_SHBr;
uniform highp vec4 ardyn_SHBg;
uniform highp vec4 ardyn_SHBb;
uniform highp vec4 ardyn_SHC;
varying highp vec4 v_screen;
varying mediump vec3 v_light;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    v_uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    v_screen = gl_Position;
    // Ambient and the lights folded into the spherical harmonics.
    highp vec4 n1 = vec4(normal, 1.0);
    highp vec4 n2 = normal.xyzz * normal.yzzx;
    v_light = vec3(dot(ardyn_SHAr, n1), dot(ardyn_SHAg, n1), dot(ardyn_SHAb, n1)) +
              vec3(dot(ardyn_SHBr, n2), dot(ardyn_SHBg, n2), dot(ardyn_SHBb, n2)) +
              ardyn_SHC.rgb * (normal.x * normal.x - normal.y * normal.y);
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
varying mediump vec2 v_uv;
uniform sampler2D _LightBuffer;
varying highp vec4 v_screen;
varying mediump vec3 v_light;
void main()
{
    lowp vec4 texel = texture2D(_MainTex, v_uv) * _Color;
    lowp vec3 albedo = texel.rgb;
    lowp float alpha = texel.a;
    highp vec4 buffer = texture2D(_LightBuffer, v_screen.xy / v_screen.w * 0.5 + 0.5);
    // The lights multiplied into the buffer as powers of two.
    highp vec3 light = -log2(max(buffer.rgb, vec3(0.0000001)));
    gl_FragColor = vec4(albedo * (light + v_light), alpha);
}
#endif
"
}
SubProgram "gles " {
Keywords { "HDR_LIGHT_PREPASS_ON" }
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
attribute highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _MainTex_ST;
varying mediump vec2 v_uv;
uniform highp vec4 ardyn_SHAr;
uniform highp vec4 ardyn_SHAg;
uniform highp vec4 ardyn_SHAb;
uniform highp vec4 ardyn_SHBr;
uniform highp vec4 ardyn_SHBg;
uniform highp vec4 ardyn_SHBb;
uniform highp vec4 ardyn_SHC;
varying highp vec4 v_screen;
varying mediump vec3 v_light;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    v_uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    v_screen = gl_Position;
    // Ambient and the lights folded into the spherical harmonics.
    highp vec4 n1 = vec4(normal, 1.0);
    highp vec4 n2 = normal.xyzz * normal.yzzx;
    v_light = vec3(dot(ardyn_SHAr, n1), dot(ardyn_SHAg, n1), dot(ardyn_SHAb, n1)) +
              vec3(dot(ardyn_SHBr, n2), dot(ardyn_SHBg, n2), dot(ardyn_SHBb, n2)) +
              ardyn_SHC.rgb * (normal.x * normal.x - normal.y * normal.y);
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
varying mediump vec2 v_uv;
uniform sampler2D _LightBuffer;
varying highp vec4 v_screen;
varying mediump vec3 v_light;
void main()
{
    lowp vec4 texel = texture2D(_MainTex, v_uv) * _Color;
    lowp vec3 albedo = texel.rgb;
    lowp float alpha = texel.a;
    highp vec4 buffer = texture2D(_LightBuffer, v_screen.xy / v_screen.w * 0.5 + 0.5);
    // The HDR buffer holds the sum of the lights itself.
    highp vec3 light = buffer.rgb;
    gl_FragColor = vec4(albedo * (light + v_light), alpha);
}
#endif
"
}
SubProgram "gles3" {
"!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
in highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _MainTex_ST;
out mediump vec2 v_uv;
uniform highp vec4 ardyn_SHAr;
uniform highp vec4 ardyn_SHAg;
uniform highp vec4 ardyn_SHAb;
uniform highp vec4 ardyn_SHBr;
uniform highp vec4 ardyn_SHBg;
uniform highp vec4 ardyn_SHBb;
uniform highp vec4 ardyn_SHC;
out highp vec4 v_screen;
out mediump vec3 v_light;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    v_uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    v_screen = gl_Position;
    // Ambient and the lights folded into the spherical harmonics.
    highp vec4 n1 = vec4(normal, 1.0);
    highp vec4 n2 = normal.xyzz * normal.yzzx;
    v_light = vec3(dot(ardyn_SHAr, n1), dot(ardyn_SHAg, n1), dot(ardyn_SHAb, n1)) +
              vec3(dot(ardyn_SHBr, n2), dot(ardyn_SHBg, n2), dot(ardyn_SHBb, n2)) +
              ardyn_SHC.rgb * (normal.x * normal.x - normal.y * normal.y);
}
#endif
#ifdef FRAGMENT
#version 300 es
out lowp vec4 _glesFragData;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
in mediump vec2 v_uv;
uniform sampler2D _LightBuffer;
in highp vec4 v_screen;
in mediump vec3 v_light;
void main()
{
    lowp vec4 texel = texture(_MainTex, v_uv) * _Color;
    lowp vec3 albedo = texel.rgb;
    lowp float alpha = texel.a;
    highp vec4 buffer = texture(_LightBuffer, v_screen.xy / v_screen.w * 0.5 + 0.5);
    // The lights multiplied into the buffer as powers of two.
    highp vec3 light = -log2(max(buffer.rgb, vec3(0.0000001)));
    _glesFragData = vec4(albedo * (light + v_light), alpha);
}
#endif
"
}
SubProgram "gles3" {
Keywords { "HDR_LIGHT_PREPASS_ON" }
"!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
in highp vec3 _glesNormal;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
uniform highp mat4 _World2Object;
in highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _MainTex_ST;
out mediump vec2 v_uv;
uniform highp vec4 ardyn_SHAr;
uniform highp vec4 ardyn_SHAg;
uniform highp vec4 ardyn_SHAb;
uniform highp vec4 ardyn_SHBr;
uniform highp vec4 ardyn_SHBg;
uniform highp vec4 ardyn_SHBb;
uniform highp vec4 ardyn_SHC;
out highp vec4 v_screen;
out mediump vec3 v_light;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    v_uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
    v_screen = gl_Position;
    // Ambient and the lights folded into the spherical harmonics.
    highp vec4 n1 = vec4(normal, 1.0);
    highp vec4 n2 = normal.xyzz * normal.yzzx;
    v_light = vec3(dot(ardyn_SHAr, n1), dot(ardyn_SHAg, n1), dot(ardyn_SHAb, n1)) +
              vec3(dot(ardyn_SHBr, n2), dot(ardyn_SHBg, n2), dot(ardyn_SHBb, n2)) +
              ardyn_SHC.rgb * (normal.x * normal.x - normal.y * normal.y);
}
#endif
#ifdef FRAGMENT
#version 300 es
out lowp vec4 _glesFragData;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
in mediump vec2 v_uv;
uniform sampler2D _LightBuffer;
in highp vec4 v_screen;
in mediump vec3 v_light;
void main()
{
    lowp vec4 texel = texture(_MainTex, v_uv) * _Color;
    lowp vec3 albedo = texel.rgb;
    lowp float alpha = texel.a;
    highp vec4 buffer = texture(_LightBuffer, v_screen.xy / v_screen.w * 0.5 + 0.5);
    // The HDR buffer holds the sum of the lights itself.
    highp vec3 light = buffer.rgb;
    _glesFragData = vec4(albedo * (light + v_light), alpha);
}
#endif
"
}
            }
        }
        Pass
        {
            Tags { "LightMode"="ShadowCaster" }
            Fog { Mode Off }
            ZWrite On
            ZTest LEqual
            Program "vp"
            {
SubProgram "gles " {
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 ardyn_LightShadowBias;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    // The light's depth bias; a directional light's casters behind the
    // near plane are flattened onto it.
    gl_Position.z += ardyn_LightShadowBias.x;
    gl_Position.z = mix(gl_Position.z, max(gl_Position.z, -gl_Position.w), ardyn_LightShadowBias.y);
}
#endif
#ifdef FRAGMENT
void main()
{
    gl_FragColor = vec4(1.0);
}
#endif
"
}
SubProgram "gles " {
Keywords { "SHADOWS_CUBE" }
"!!GLES
#ifdef VERTEX
attribute highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
varying highp vec3 v_world;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_world = (_Object2World * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
uniform highp vec4 _LightPositionRange;
varying highp vec3 v_world;
void main()
{
    // The distance from the light over its range, split over the four
    // channels of the cube map.
    highp float distance = length(v_world - _LightPositionRange.xyz) * _LightPositionRange.w;
    highp vec4 split = fract(vec4(1.0, 255.0, 65025.0, 16581375.0) * distance);
    gl_FragColor = split - split.yzww * vec4(1.0 / 255.0, 1.0 / 255.0, 1.0 / 255.0, 0.0);
}
#endif
"
}
SubProgram "gles3" {
"!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp vec4 ardyn_LightShadowBias;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    // The light's depth bias; a directional light's casters behind the
    // near plane are flattened onto it.
    gl_Position.z += ardyn_LightShadowBias.x;
    gl_Position.z = mix(gl_Position.z, max(gl_Position.z, -gl_Position.w), ardyn_LightShadowBias.y);
}
#endif
#ifdef FRAGMENT
#version 300 es
out lowp vec4 _glesFragData;
void main()
{
    _glesFragData = vec4(1.0);
}
#endif
"
}
SubProgram "gles3" {
Keywords { "SHADOWS_CUBE" }
"!!GLES3
#ifdef VERTEX
#version 300 es
in highp vec4 _glesVertex;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _Object2World;
out highp vec3 v_world;
void main()
{
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_world = (_Object2World * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
#version 300 es
out lowp vec4 _glesFragData;
uniform highp vec4 _LightPositionRange;
in highp vec3 v_world;
void main()
{
    // The distance from the light over its range, split over the four
    // channels of the cube map.
    highp float distance = length(v_world - _LightPositionRange.xyz) * _LightPositionRange.w;
    highp vec4 split = fract(vec4(1.0, 255.0, 65025.0, 16581375.0) * distance);
    _glesFragData = split - split.yzww * vec4(1.0 / 255.0, 1.0 / 255.0, 1.0 / 255.0, 0.0);
}
#endif
"
}
            }
        }
    }
    Fallback Off
}
