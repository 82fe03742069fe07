// Written by Content/Shaders/make-lit-shaders: edit it there, not here.
// Terrain grass meshes: each blade bends with the terrain's wave in
// proportion to its vertex alpha (0 at the root), is tinted as it bends and
// fades out towards the detail distance. It is lit by the
// terrain's normal under it as "Diffuse" lights: ambient, spherical
// harmonics, the main light with its shadows and the per-vertex lights in
// the base pass, further lights in the additive pass, the device's lights
// on the vertex-lit path. A deferred camera draws it after its deferred
// objects, on the forward path.
Shader "Hidden/TerrainEngine/Details/WavingDoublePass"
{
    Properties
    {
        _WavingTint ("Fade Color", Color) = (0.7, 0.6, 0.5, 0)
        _MainTex ("Base (RGB) Alpha (A)", 2D) = "white" {}
        _WaveAndDistance ("Wave and distance", Vector) = (12, 3.6, 1, 1)
        _Cutoff ("Cutoff", Float) = 0.5
    }
    SubShader
    {
        Tags { "Queue"="Geometry+200" "IgnoreProjector"="True" "RenderType"="Grass" }
        Cull Off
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
attribute lowp vec4 _glesColor;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _CameraPosition;
uniform highp vec4 _WaveAndDistance;
uniform lowp vec4 _WavingTint;
varying mediump vec2 v_uv;
varying lowp vec4 v_color;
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
    highp vec4 position = _glesVertex;
    // The top of a blade moves, its root stays.
    lowp float weight = _glesColor.a;
    // The wave: a travelling sine over the terrain, scaled by the amount.
    highp float wave = sin(_WaveAndDistance.x * 6.2831853 + dot(position.xz, vec2(0.31, 0.17)) *
                           (1.0 + _WaveAndDistance.y));
    position.xz += vec2(wave, wave * 0.5) * _WaveAndDistance.z * 0.05 * weight;
    gl_Position = glstate_matrix_mvp * position;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * position;
    highp vec3 away = position.xyz - _CameraPosition.xyz;
    v_uv = _glesMultiTexCoord0.xy;
    // Tinted as it bends, faded out towards the view distance.
    lowp vec3 tint = mix(vec3(1.0), _WavingTint.rgb, clamp(wave * weight, 0.0, 1.0) * 0.5);
    v_color = vec4(_glesColor.rgb * tint, clamp(2.0 * (1.0 - dot(away, away) * _CameraPosition.w), 0.0, 1.0));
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
uniform lowp float _Cutoff;
varying mediump vec2 v_uv;
varying lowp vec4 v_color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
varying highp vec3 v_normal;
varying mediump vec3 v_light;
void main()
{
    lowp vec4 texel = texture2D(_MainTex, v_uv);
    if (texel.a * v_color.a < _Cutoff)
        discard;
    lowp vec3 albedo = texel.rgb * v_color.rgb;
    lowp float alpha = 1.0;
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
attribute lowp vec4 _glesColor;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _CameraPosition;
uniform highp vec4 _WaveAndDistance;
uniform lowp vec4 _WavingTint;
varying mediump vec2 v_uv;
varying lowp vec4 v_color;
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
    highp vec4 position = _glesVertex;
    // The top of a blade moves, its root stays.
    lowp float weight = _glesColor.a;
    // The wave: a travelling sine over the terrain, scaled by the amount.
    highp float wave = sin(_WaveAndDistance.x * 6.2831853 + dot(position.xz, vec2(0.31, 0.17)) *
                           (1.0 + _WaveAndDistance.y));
    position.xz += vec2(wave, wave * 0.5) * _WaveAndDistance.z * 0.05 * weight;
    gl_Position = glstate_matrix_mvp * position;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * position;
    highp vec3 away = position.xyz - _CameraPosition.xyz;
    v_uv = _glesMultiTexCoord0.xy;
    // Tinted as it bends, faded out towards the view distance.
    lowp vec3 tint = mix(vec3(1.0), _WavingTint.rgb, clamp(wave * weight, 0.0, 1.0) * 0.5);
    v_color = vec4(_glesColor.rgb * tint, clamp(2.0 * (1.0 - dot(away, away) * _CameraPosition.w), 0.0, 1.0));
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
uniform lowp float _Cutoff;
varying mediump vec2 v_uv;
varying lowp vec4 v_color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
varying highp vec3 v_normal;
varying mediump vec3 v_light;
void main()
{
    lowp vec4 texel = texture2D(_MainTex, v_uv);
    if (texel.a * v_color.a < _Cutoff)
        discard;
    lowp vec3 albedo = texel.rgb * v_color.rgb;
    lowp float alpha = 1.0;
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
attribute lowp vec4 _glesColor;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _CameraPosition;
uniform highp vec4 _WaveAndDistance;
uniform lowp vec4 _WavingTint;
varying mediump vec2 v_uv;
varying lowp vec4 v_color;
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
    highp vec4 position = _glesVertex;
    // The top of a blade moves, its root stays.
    lowp float weight = _glesColor.a;
    // The wave: a travelling sine over the terrain, scaled by the amount.
    highp float wave = sin(_WaveAndDistance.x * 6.2831853 + dot(position.xz, vec2(0.31, 0.17)) *
                           (1.0 + _WaveAndDistance.y));
    position.xz += vec2(wave, wave * 0.5) * _WaveAndDistance.z * 0.05 * weight;
    gl_Position = glstate_matrix_mvp * position;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * position;
    highp vec3 away = position.xyz - _CameraPosition.xyz;
    v_uv = _glesMultiTexCoord0.xy;
    // Tinted as it bends, faded out towards the view distance.
    lowp vec3 tint = mix(vec3(1.0), _WavingTint.rgb, clamp(wave * weight, 0.0, 1.0) * 0.5);
    v_color = vec4(_glesColor.rgb * tint, clamp(2.0 * (1.0 - dot(away, away) * _CameraPosition.w), 0.0, 1.0));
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
uniform lowp float _Cutoff;
varying mediump vec2 v_uv;
varying lowp vec4 v_color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
varying highp vec3 v_normal;
varying mediump vec3 v_light;
varying highp vec4 v_shadow;
uniform highp vec4 _LightShadowData;
uniform highp sampler2D _ShadowMapTexture;
void main()
{
    lowp vec4 texel = texture2D(_MainTex, v_uv);
    if (texel.a * v_color.a < _Cutoff)
        discard;
    lowp vec3 albedo = texel.rgb * v_color.rgb;
    lowp float alpha = 1.0;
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
attribute lowp vec4 _glesColor;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _CameraPosition;
uniform highp vec4 _WaveAndDistance;
uniform lowp vec4 _WavingTint;
varying mediump vec2 v_uv;
varying lowp vec4 v_color;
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
    highp vec4 position = _glesVertex;
    // The top of a blade moves, its root stays.
    lowp float weight = _glesColor.a;
    // The wave: a travelling sine over the terrain, scaled by the amount.
    highp float wave = sin(_WaveAndDistance.x * 6.2831853 + dot(position.xz, vec2(0.31, 0.17)) *
                           (1.0 + _WaveAndDistance.y));
    position.xz += vec2(wave, wave * 0.5) * _WaveAndDistance.z * 0.05 * weight;
    gl_Position = glstate_matrix_mvp * position;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * position;
    highp vec3 away = position.xyz - _CameraPosition.xyz;
    v_uv = _glesMultiTexCoord0.xy;
    // Tinted as it bends, faded out towards the view distance.
    lowp vec3 tint = mix(vec3(1.0), _WavingTint.rgb, clamp(wave * weight, 0.0, 1.0) * 0.5);
    v_color = vec4(_glesColor.rgb * tint, clamp(2.0 * (1.0 - dot(away, away) * _CameraPosition.w), 0.0, 1.0));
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
uniform lowp float _Cutoff;
varying mediump vec2 v_uv;
varying lowp vec4 v_color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
varying highp vec3 v_normal;
varying mediump vec3 v_light;
varying highp vec4 v_shadow;
uniform highp vec4 _LightShadowData;
uniform highp sampler2D _ShadowMapTexture;
void main()
{
    lowp vec4 texel = texture2D(_MainTex, v_uv);
    if (texel.a * v_color.a < _Cutoff)
        discard;
    lowp vec3 albedo = texel.rgb * v_color.rgb;
    lowp float alpha = 1.0;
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
attribute lowp vec4 _glesColor;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _CameraPosition;
uniform highp vec4 _WaveAndDistance;
uniform lowp vec4 _WavingTint;
varying mediump vec2 v_uv;
varying lowp vec4 v_color;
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
    highp vec4 position = _glesVertex;
    // The top of a blade moves, its root stays.
    lowp float weight = _glesColor.a;
    // The wave: a travelling sine over the terrain, scaled by the amount.
    highp float wave = sin(_WaveAndDistance.x * 6.2831853 + dot(position.xz, vec2(0.31, 0.17)) *
                           (1.0 + _WaveAndDistance.y));
    position.xz += vec2(wave, wave * 0.5) * _WaveAndDistance.z * 0.05 * weight;
    gl_Position = glstate_matrix_mvp * position;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * position;
    highp vec3 away = position.xyz - _CameraPosition.xyz;
    v_uv = _glesMultiTexCoord0.xy;
    // Tinted as it bends, faded out towards the view distance.
    lowp vec3 tint = mix(vec3(1.0), _WavingTint.rgb, clamp(wave * weight, 0.0, 1.0) * 0.5);
    v_color = vec4(_glesColor.rgb * tint, clamp(2.0 * (1.0 - dot(away, away) * _CameraPosition.w), 0.0, 1.0));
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
uniform lowp float _Cutoff;
varying mediump vec2 v_uv;
varying lowp vec4 v_color;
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
    lowp vec4 texel = texture2D(_MainTex, v_uv);
    if (texel.a * v_color.a < _Cutoff)
        discard;
    lowp vec3 albedo = texel.rgb * v_color.rgb;
    lowp float alpha = 1.0;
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
attribute lowp vec4 _glesColor;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _CameraPosition;
uniform highp vec4 _WaveAndDistance;
uniform lowp vec4 _WavingTint;
varying mediump vec2 v_uv;
varying lowp vec4 v_color;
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
    highp vec4 position = _glesVertex;
    // The top of a blade moves, its root stays.
    lowp float weight = _glesColor.a;
    // The wave: a travelling sine over the terrain, scaled by the amount.
    highp float wave = sin(_WaveAndDistance.x * 6.2831853 + dot(position.xz, vec2(0.31, 0.17)) *
                           (1.0 + _WaveAndDistance.y));
    position.xz += vec2(wave, wave * 0.5) * _WaveAndDistance.z * 0.05 * weight;
    gl_Position = glstate_matrix_mvp * position;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * position;
    highp vec3 away = position.xyz - _CameraPosition.xyz;
    v_uv = _glesMultiTexCoord0.xy;
    // Tinted as it bends, faded out towards the view distance.
    lowp vec3 tint = mix(vec3(1.0), _WavingTint.rgb, clamp(wave * weight, 0.0, 1.0) * 0.5);
    v_color = vec4(_glesColor.rgb * tint, clamp(2.0 * (1.0 - dot(away, away) * _CameraPosition.w), 0.0, 1.0));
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
uniform lowp float _Cutoff;
varying mediump vec2 v_uv;
varying lowp vec4 v_color;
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
    lowp vec4 texel = texture2D(_MainTex, v_uv);
    if (texel.a * v_color.a < _Cutoff)
        discard;
    lowp vec3 albedo = texel.rgb * v_color.rgb;
    lowp float alpha = 1.0;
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
attribute lowp vec4 _glesColor;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _CameraPosition;
uniform highp vec4 _WaveAndDistance;
uniform lowp vec4 _WavingTint;
varying mediump vec2 v_uv;
varying lowp vec4 v_color;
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
    highp vec4 position = _glesVertex;
    // The top of a blade moves, its root stays.
    lowp float weight = _glesColor.a;
    // The wave: a travelling sine over the terrain, scaled by the amount.
    highp float wave = sin(_WaveAndDistance.x * 6.2831853 + dot(position.xz, vec2(0.31, 0.17)) *
                           (1.0 + _WaveAndDistance.y));
    position.xz += vec2(wave, wave * 0.5) * _WaveAndDistance.z * 0.05 * weight;
    gl_Position = glstate_matrix_mvp * position;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * position;
    highp vec3 away = position.xyz - _CameraPosition.xyz;
    v_uv = _glesMultiTexCoord0.xy;
    // Tinted as it bends, faded out towards the view distance.
    lowp vec3 tint = mix(vec3(1.0), _WavingTint.rgb, clamp(wave * weight, 0.0, 1.0) * 0.5);
    v_color = vec4(_glesColor.rgb * tint, clamp(2.0 * (1.0 - dot(away, away) * _CameraPosition.w), 0.0, 1.0));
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
uniform lowp float _Cutoff;
varying mediump vec2 v_uv;
varying lowp vec4 v_color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
varying highp vec3 v_normal;
varying mediump vec3 v_light;
uniform sampler2D ardyn_Lightmap;
varying highp vec2 v_lightmapUV;
void main()
{
    lowp vec4 texel = texture2D(_MainTex, v_uv);
    if (texel.a * v_color.a < _Cutoff)
        discard;
    lowp vec3 albedo = texel.rgb * v_color.rgb;
    lowp float alpha = 1.0;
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
attribute lowp vec4 _glesColor;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _CameraPosition;
uniform highp vec4 _WaveAndDistance;
uniform lowp vec4 _WavingTint;
varying mediump vec2 v_uv;
varying lowp vec4 v_color;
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
    highp vec4 position = _glesVertex;
    // The top of a blade moves, its root stays.
    lowp float weight = _glesColor.a;
    // The wave: a travelling sine over the terrain, scaled by the amount.
    highp float wave = sin(_WaveAndDistance.x * 6.2831853 + dot(position.xz, vec2(0.31, 0.17)) *
                           (1.0 + _WaveAndDistance.y));
    position.xz += vec2(wave, wave * 0.5) * _WaveAndDistance.z * 0.05 * weight;
    gl_Position = glstate_matrix_mvp * position;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * position;
    highp vec3 away = position.xyz - _CameraPosition.xyz;
    v_uv = _glesMultiTexCoord0.xy;
    // Tinted as it bends, faded out towards the view distance.
    lowp vec3 tint = mix(vec3(1.0), _WavingTint.rgb, clamp(wave * weight, 0.0, 1.0) * 0.5);
    v_color = vec4(_glesColor.rgb * tint, clamp(2.0 * (1.0 - dot(away, away) * _CameraPosition.w), 0.0, 1.0));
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
uniform lowp float _Cutoff;
varying mediump vec2 v_uv;
varying lowp vec4 v_color;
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
    lowp vec4 texel = texture2D(_MainTex, v_uv);
    if (texel.a * v_color.a < _Cutoff)
        discard;
    lowp vec3 albedo = texel.rgb * v_color.rgb;
    lowp float alpha = 1.0;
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
attribute lowp vec4 _glesColor;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _CameraPosition;
uniform highp vec4 _WaveAndDistance;
uniform lowp vec4 _WavingTint;
varying mediump vec2 v_uv;
varying lowp vec4 v_color;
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
    highp vec4 position = _glesVertex;
    // The top of a blade moves, its root stays.
    lowp float weight = _glesColor.a;
    // The wave: a travelling sine over the terrain, scaled by the amount.
    highp float wave = sin(_WaveAndDistance.x * 6.2831853 + dot(position.xz, vec2(0.31, 0.17)) *
                           (1.0 + _WaveAndDistance.y));
    position.xz += vec2(wave, wave * 0.5) * _WaveAndDistance.z * 0.05 * weight;
    gl_Position = glstate_matrix_mvp * position;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * position;
    highp vec3 away = position.xyz - _CameraPosition.xyz;
    v_uv = _glesMultiTexCoord0.xy;
    // Tinted as it bends, faded out towards the view distance.
    lowp vec3 tint = mix(vec3(1.0), _WavingTint.rgb, clamp(wave * weight, 0.0, 1.0) * 0.5);
    v_color = vec4(_glesColor.rgb * tint, clamp(2.0 * (1.0 - dot(away, away) * _CameraPosition.w), 0.0, 1.0));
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
uniform lowp float _Cutoff;
varying mediump vec2 v_uv;
varying lowp vec4 v_color;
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
    lowp vec4 texel = texture2D(_MainTex, v_uv);
    if (texel.a * v_color.a < _Cutoff)
        discard;
    lowp vec3 albedo = texel.rgb * v_color.rgb;
    lowp float alpha = 1.0;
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
in lowp vec4 _glesColor;
in highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _CameraPosition;
uniform highp vec4 _WaveAndDistance;
uniform lowp vec4 _WavingTint;
out mediump vec2 v_uv;
out lowp vec4 v_color;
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
    highp vec4 position = _glesVertex;
    // The top of a blade moves, its root stays.
    lowp float weight = _glesColor.a;
    // The wave: a travelling sine over the terrain, scaled by the amount.
    highp float wave = sin(_WaveAndDistance.x * 6.2831853 + dot(position.xz, vec2(0.31, 0.17)) *
                           (1.0 + _WaveAndDistance.y));
    position.xz += vec2(wave, wave * 0.5) * _WaveAndDistance.z * 0.05 * weight;
    gl_Position = glstate_matrix_mvp * position;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * position;
    highp vec3 away = position.xyz - _CameraPosition.xyz;
    v_uv = _glesMultiTexCoord0.xy;
    // Tinted as it bends, faded out towards the view distance.
    lowp vec3 tint = mix(vec3(1.0), _WavingTint.rgb, clamp(wave * weight, 0.0, 1.0) * 0.5);
    v_color = vec4(_glesColor.rgb * tint, clamp(2.0 * (1.0 - dot(away, away) * _CameraPosition.w), 0.0, 1.0));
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
uniform lowp float _Cutoff;
in mediump vec2 v_uv;
in lowp vec4 v_color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
in highp vec3 v_normal;
in mediump vec3 v_light;
void main()
{
    lowp vec4 texel = texture(_MainTex, v_uv);
    if (texel.a * v_color.a < _Cutoff)
        discard;
    lowp vec3 albedo = texel.rgb * v_color.rgb;
    lowp float alpha = 1.0;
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
in lowp vec4 _glesColor;
in highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _CameraPosition;
uniform highp vec4 _WaveAndDistance;
uniform lowp vec4 _WavingTint;
out mediump vec2 v_uv;
out lowp vec4 v_color;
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
    highp vec4 position = _glesVertex;
    // The top of a blade moves, its root stays.
    lowp float weight = _glesColor.a;
    // The wave: a travelling sine over the terrain, scaled by the amount.
    highp float wave = sin(_WaveAndDistance.x * 6.2831853 + dot(position.xz, vec2(0.31, 0.17)) *
                           (1.0 + _WaveAndDistance.y));
    position.xz += vec2(wave, wave * 0.5) * _WaveAndDistance.z * 0.05 * weight;
    gl_Position = glstate_matrix_mvp * position;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * position;
    highp vec3 away = position.xyz - _CameraPosition.xyz;
    v_uv = _glesMultiTexCoord0.xy;
    // Tinted as it bends, faded out towards the view distance.
    lowp vec3 tint = mix(vec3(1.0), _WavingTint.rgb, clamp(wave * weight, 0.0, 1.0) * 0.5);
    v_color = vec4(_glesColor.rgb * tint, clamp(2.0 * (1.0 - dot(away, away) * _CameraPosition.w), 0.0, 1.0));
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
uniform lowp float _Cutoff;
in mediump vec2 v_uv;
in lowp vec4 v_color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
in highp vec3 v_normal;
in mediump vec3 v_light;
void main()
{
    lowp vec4 texel = texture(_MainTex, v_uv);
    if (texel.a * v_color.a < _Cutoff)
        discard;
    lowp vec3 albedo = texel.rgb * v_color.rgb;
    lowp float alpha = 1.0;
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
in lowp vec4 _glesColor;
in highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _CameraPosition;
uniform highp vec4 _WaveAndDistance;
uniform lowp vec4 _WavingTint;
out mediump vec2 v_uv;
out lowp vec4 v_color;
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
    highp vec4 position = _glesVertex;
    // The top of a blade moves, its root stays.
    lowp float weight = _glesColor.a;
    // The wave: a travelling sine over the terrain, scaled by the amount.
    highp float wave = sin(_WaveAndDistance.x * 6.2831853 + dot(position.xz, vec2(0.31, 0.17)) *
                           (1.0 + _WaveAndDistance.y));
    position.xz += vec2(wave, wave * 0.5) * _WaveAndDistance.z * 0.05 * weight;
    gl_Position = glstate_matrix_mvp * position;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * position;
    highp vec3 away = position.xyz - _CameraPosition.xyz;
    v_uv = _glesMultiTexCoord0.xy;
    // Tinted as it bends, faded out towards the view distance.
    lowp vec3 tint = mix(vec3(1.0), _WavingTint.rgb, clamp(wave * weight, 0.0, 1.0) * 0.5);
    v_color = vec4(_glesColor.rgb * tint, clamp(2.0 * (1.0 - dot(away, away) * _CameraPosition.w), 0.0, 1.0));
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
uniform lowp float _Cutoff;
in mediump vec2 v_uv;
in lowp vec4 v_color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
in highp vec3 v_normal;
in mediump vec3 v_light;
in highp vec4 v_shadow;
uniform highp vec4 _LightShadowData;
uniform highp sampler2D _ShadowMapTexture;
void main()
{
    lowp vec4 texel = texture(_MainTex, v_uv);
    if (texel.a * v_color.a < _Cutoff)
        discard;
    lowp vec3 albedo = texel.rgb * v_color.rgb;
    lowp float alpha = 1.0;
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
in lowp vec4 _glesColor;
in highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _CameraPosition;
uniform highp vec4 _WaveAndDistance;
uniform lowp vec4 _WavingTint;
out mediump vec2 v_uv;
out lowp vec4 v_color;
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
    highp vec4 position = _glesVertex;
    // The top of a blade moves, its root stays.
    lowp float weight = _glesColor.a;
    // The wave: a travelling sine over the terrain, scaled by the amount.
    highp float wave = sin(_WaveAndDistance.x * 6.2831853 + dot(position.xz, vec2(0.31, 0.17)) *
                           (1.0 + _WaveAndDistance.y));
    position.xz += vec2(wave, wave * 0.5) * _WaveAndDistance.z * 0.05 * weight;
    gl_Position = glstate_matrix_mvp * position;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * position;
    highp vec3 away = position.xyz - _CameraPosition.xyz;
    v_uv = _glesMultiTexCoord0.xy;
    // Tinted as it bends, faded out towards the view distance.
    lowp vec3 tint = mix(vec3(1.0), _WavingTint.rgb, clamp(wave * weight, 0.0, 1.0) * 0.5);
    v_color = vec4(_glesColor.rgb * tint, clamp(2.0 * (1.0 - dot(away, away) * _CameraPosition.w), 0.0, 1.0));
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
uniform lowp float _Cutoff;
in mediump vec2 v_uv;
in lowp vec4 v_color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
in highp vec3 v_normal;
in mediump vec3 v_light;
in highp vec4 v_shadow;
uniform highp vec4 _LightShadowData;
uniform highp sampler2D _ShadowMapTexture;
void main()
{
    lowp vec4 texel = texture(_MainTex, v_uv);
    if (texel.a * v_color.a < _Cutoff)
        discard;
    lowp vec3 albedo = texel.rgb * v_color.rgb;
    lowp float alpha = 1.0;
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
in lowp vec4 _glesColor;
in highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _CameraPosition;
uniform highp vec4 _WaveAndDistance;
uniform lowp vec4 _WavingTint;
out mediump vec2 v_uv;
out lowp vec4 v_color;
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
    highp vec4 position = _glesVertex;
    // The top of a blade moves, its root stays.
    lowp float weight = _glesColor.a;
    // The wave: a travelling sine over the terrain, scaled by the amount.
    highp float wave = sin(_WaveAndDistance.x * 6.2831853 + dot(position.xz, vec2(0.31, 0.17)) *
                           (1.0 + _WaveAndDistance.y));
    position.xz += vec2(wave, wave * 0.5) * _WaveAndDistance.z * 0.05 * weight;
    gl_Position = glstate_matrix_mvp * position;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * position;
    highp vec3 away = position.xyz - _CameraPosition.xyz;
    v_uv = _glesMultiTexCoord0.xy;
    // Tinted as it bends, faded out towards the view distance.
    lowp vec3 tint = mix(vec3(1.0), _WavingTint.rgb, clamp(wave * weight, 0.0, 1.0) * 0.5);
    v_color = vec4(_glesColor.rgb * tint, clamp(2.0 * (1.0 - dot(away, away) * _CameraPosition.w), 0.0, 1.0));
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
uniform lowp float _Cutoff;
in mediump vec2 v_uv;
in lowp vec4 v_color;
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
    lowp vec4 texel = texture(_MainTex, v_uv);
    if (texel.a * v_color.a < _Cutoff)
        discard;
    lowp vec3 albedo = texel.rgb * v_color.rgb;
    lowp float alpha = 1.0;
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
in lowp vec4 _glesColor;
in highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _CameraPosition;
uniform highp vec4 _WaveAndDistance;
uniform lowp vec4 _WavingTint;
out mediump vec2 v_uv;
out lowp vec4 v_color;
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
    highp vec4 position = _glesVertex;
    // The top of a blade moves, its root stays.
    lowp float weight = _glesColor.a;
    // The wave: a travelling sine over the terrain, scaled by the amount.
    highp float wave = sin(_WaveAndDistance.x * 6.2831853 + dot(position.xz, vec2(0.31, 0.17)) *
                           (1.0 + _WaveAndDistance.y));
    position.xz += vec2(wave, wave * 0.5) * _WaveAndDistance.z * 0.05 * weight;
    gl_Position = glstate_matrix_mvp * position;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * position;
    highp vec3 away = position.xyz - _CameraPosition.xyz;
    v_uv = _glesMultiTexCoord0.xy;
    // Tinted as it bends, faded out towards the view distance.
    lowp vec3 tint = mix(vec3(1.0), _WavingTint.rgb, clamp(wave * weight, 0.0, 1.0) * 0.5);
    v_color = vec4(_glesColor.rgb * tint, clamp(2.0 * (1.0 - dot(away, away) * _CameraPosition.w), 0.0, 1.0));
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
uniform lowp float _Cutoff;
in mediump vec2 v_uv;
in lowp vec4 v_color;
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
    lowp vec4 texel = texture(_MainTex, v_uv);
    if (texel.a * v_color.a < _Cutoff)
        discard;
    lowp vec3 albedo = texel.rgb * v_color.rgb;
    lowp float alpha = 1.0;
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
in lowp vec4 _glesColor;
in highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _CameraPosition;
uniform highp vec4 _WaveAndDistance;
uniform lowp vec4 _WavingTint;
out mediump vec2 v_uv;
out lowp vec4 v_color;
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
    highp vec4 position = _glesVertex;
    // The top of a blade moves, its root stays.
    lowp float weight = _glesColor.a;
    // The wave: a travelling sine over the terrain, scaled by the amount.
    highp float wave = sin(_WaveAndDistance.x * 6.2831853 + dot(position.xz, vec2(0.31, 0.17)) *
                           (1.0 + _WaveAndDistance.y));
    position.xz += vec2(wave, wave * 0.5) * _WaveAndDistance.z * 0.05 * weight;
    gl_Position = glstate_matrix_mvp * position;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * position;
    highp vec3 away = position.xyz - _CameraPosition.xyz;
    v_uv = _glesMultiTexCoord0.xy;
    // Tinted as it bends, faded out towards the view distance.
    lowp vec3 tint = mix(vec3(1.0), _WavingTint.rgb, clamp(wave * weight, 0.0, 1.0) * 0.5);
    v_color = vec4(_glesColor.rgb * tint, clamp(2.0 * (1.0 - dot(away, away) * _CameraPosition.w), 0.0, 1.0));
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
uniform lowp float _Cutoff;
in mediump vec2 v_uv;
in lowp vec4 v_color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
in highp vec3 v_normal;
in mediump vec3 v_light;
in highp vec4 v_shadow;
uniform highp vec4 _LightShadowData;
uniform highp sampler2DShadow _ShadowMapTexture;
void main()
{
    lowp vec4 texel = texture(_MainTex, v_uv);
    if (texel.a * v_color.a < _Cutoff)
        discard;
    lowp vec3 albedo = texel.rgb * v_color.rgb;
    lowp float alpha = 1.0;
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
in lowp vec4 _glesColor;
in highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _CameraPosition;
uniform highp vec4 _WaveAndDistance;
uniform lowp vec4 _WavingTint;
out mediump vec2 v_uv;
out lowp vec4 v_color;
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
    highp vec4 position = _glesVertex;
    // The top of a blade moves, its root stays.
    lowp float weight = _glesColor.a;
    // The wave: a travelling sine over the terrain, scaled by the amount.
    highp float wave = sin(_WaveAndDistance.x * 6.2831853 + dot(position.xz, vec2(0.31, 0.17)) *
                           (1.0 + _WaveAndDistance.y));
    position.xz += vec2(wave, wave * 0.5) * _WaveAndDistance.z * 0.05 * weight;
    gl_Position = glstate_matrix_mvp * position;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * position;
    highp vec3 away = position.xyz - _CameraPosition.xyz;
    v_uv = _glesMultiTexCoord0.xy;
    // Tinted as it bends, faded out towards the view distance.
    lowp vec3 tint = mix(vec3(1.0), _WavingTint.rgb, clamp(wave * weight, 0.0, 1.0) * 0.5);
    v_color = vec4(_glesColor.rgb * tint, clamp(2.0 * (1.0 - dot(away, away) * _CameraPosition.w), 0.0, 1.0));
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
uniform lowp float _Cutoff;
in mediump vec2 v_uv;
in lowp vec4 v_color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
in highp vec3 v_normal;
in mediump vec3 v_light;
in highp vec4 v_shadow;
uniform highp vec4 _LightShadowData;
uniform highp sampler2DShadow _ShadowMapTexture;
void main()
{
    lowp vec4 texel = texture(_MainTex, v_uv);
    if (texel.a * v_color.a < _Cutoff)
        discard;
    lowp vec3 albedo = texel.rgb * v_color.rgb;
    lowp float alpha = 1.0;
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
in lowp vec4 _glesColor;
in highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _CameraPosition;
uniform highp vec4 _WaveAndDistance;
uniform lowp vec4 _WavingTint;
out mediump vec2 v_uv;
out lowp vec4 v_color;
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
    highp vec4 position = _glesVertex;
    // The top of a blade moves, its root stays.
    lowp float weight = _glesColor.a;
    // The wave: a travelling sine over the terrain, scaled by the amount.
    highp float wave = sin(_WaveAndDistance.x * 6.2831853 + dot(position.xz, vec2(0.31, 0.17)) *
                           (1.0 + _WaveAndDistance.y));
    position.xz += vec2(wave, wave * 0.5) * _WaveAndDistance.z * 0.05 * weight;
    gl_Position = glstate_matrix_mvp * position;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * position;
    highp vec3 away = position.xyz - _CameraPosition.xyz;
    v_uv = _glesMultiTexCoord0.xy;
    // Tinted as it bends, faded out towards the view distance.
    lowp vec3 tint = mix(vec3(1.0), _WavingTint.rgb, clamp(wave * weight, 0.0, 1.0) * 0.5);
    v_color = vec4(_glesColor.rgb * tint, clamp(2.0 * (1.0 - dot(away, away) * _CameraPosition.w), 0.0, 1.0));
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
uniform lowp float _Cutoff;
in mediump vec2 v_uv;
in lowp vec4 v_color;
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
    lowp vec4 texel = texture(_MainTex, v_uv);
    if (texel.a * v_color.a < _Cutoff)
        discard;
    lowp vec3 albedo = texel.rgb * v_color.rgb;
    lowp float alpha = 1.0;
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
in lowp vec4 _glesColor;
in highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _CameraPosition;
uniform highp vec4 _WaveAndDistance;
uniform lowp vec4 _WavingTint;
out mediump vec2 v_uv;
out lowp vec4 v_color;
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
    highp vec4 position = _glesVertex;
    // The top of a blade moves, its root stays.
    lowp float weight = _glesColor.a;
    // The wave: a travelling sine over the terrain, scaled by the amount.
    highp float wave = sin(_WaveAndDistance.x * 6.2831853 + dot(position.xz, vec2(0.31, 0.17)) *
                           (1.0 + _WaveAndDistance.y));
    position.xz += vec2(wave, wave * 0.5) * _WaveAndDistance.z * 0.05 * weight;
    gl_Position = glstate_matrix_mvp * position;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * position;
    highp vec3 away = position.xyz - _CameraPosition.xyz;
    v_uv = _glesMultiTexCoord0.xy;
    // Tinted as it bends, faded out towards the view distance.
    lowp vec3 tint = mix(vec3(1.0), _WavingTint.rgb, clamp(wave * weight, 0.0, 1.0) * 0.5);
    v_color = vec4(_glesColor.rgb * tint, clamp(2.0 * (1.0 - dot(away, away) * _CameraPosition.w), 0.0, 1.0));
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
uniform lowp float _Cutoff;
in mediump vec2 v_uv;
in lowp vec4 v_color;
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
    lowp vec4 texel = texture(_MainTex, v_uv);
    if (texel.a * v_color.a < _Cutoff)
        discard;
    lowp vec3 albedo = texel.rgb * v_color.rgb;
    lowp float alpha = 1.0;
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
in lowp vec4 _glesColor;
in highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _CameraPosition;
uniform highp vec4 _WaveAndDistance;
uniform lowp vec4 _WavingTint;
out mediump vec2 v_uv;
out lowp vec4 v_color;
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
    highp vec4 position = _glesVertex;
    // The top of a blade moves, its root stays.
    lowp float weight = _glesColor.a;
    // The wave: a travelling sine over the terrain, scaled by the amount.
    highp float wave = sin(_WaveAndDistance.x * 6.2831853 + dot(position.xz, vec2(0.31, 0.17)) *
                           (1.0 + _WaveAndDistance.y));
    position.xz += vec2(wave, wave * 0.5) * _WaveAndDistance.z * 0.05 * weight;
    gl_Position = glstate_matrix_mvp * position;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * position;
    highp vec3 away = position.xyz - _CameraPosition.xyz;
    v_uv = _glesMultiTexCoord0.xy;
    // Tinted as it bends, faded out towards the view distance.
    lowp vec3 tint = mix(vec3(1.0), _WavingTint.rgb, clamp(wave * weight, 0.0, 1.0) * 0.5);
    v_color = vec4(_glesColor.rgb * tint, clamp(2.0 * (1.0 - dot(away, away) * _CameraPosition.w), 0.0, 1.0));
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
uniform lowp float _Cutoff;
in mediump vec2 v_uv;
in lowp vec4 v_color;
uniform highp vec4 _WorldSpaceLightPos0;
uniform mediump vec4 _LightColor0;
in highp vec3 v_normal;
in mediump vec3 v_light;
uniform sampler2D ardyn_Lightmap;
in highp vec2 v_lightmapUV;
void main()
{
    lowp vec4 texel = texture(_MainTex, v_uv);
    if (texel.a * v_color.a < _Cutoff)
        discard;
    lowp vec3 albedo = texel.rgb * v_color.rgb;
    lowp float alpha = 1.0;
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
in lowp vec4 _glesColor;
in highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _CameraPosition;
uniform highp vec4 _WaveAndDistance;
uniform lowp vec4 _WavingTint;
out mediump vec2 v_uv;
out lowp vec4 v_color;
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
    highp vec4 position = _glesVertex;
    // The top of a blade moves, its root stays.
    lowp float weight = _glesColor.a;
    // The wave: a travelling sine over the terrain, scaled by the amount.
    highp float wave = sin(_WaveAndDistance.x * 6.2831853 + dot(position.xz, vec2(0.31, 0.17)) *
                           (1.0 + _WaveAndDistance.y));
    position.xz += vec2(wave, wave * 0.5) * _WaveAndDistance.z * 0.05 * weight;
    gl_Position = glstate_matrix_mvp * position;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * position;
    highp vec3 away = position.xyz - _CameraPosition.xyz;
    v_uv = _glesMultiTexCoord0.xy;
    // Tinted as it bends, faded out towards the view distance.
    lowp vec3 tint = mix(vec3(1.0), _WavingTint.rgb, clamp(wave * weight, 0.0, 1.0) * 0.5);
    v_color = vec4(_glesColor.rgb * tint, clamp(2.0 * (1.0 - dot(away, away) * _CameraPosition.w), 0.0, 1.0));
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
uniform lowp float _Cutoff;
in mediump vec2 v_uv;
in lowp vec4 v_color;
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
    lowp vec4 texel = texture(_MainTex, v_uv);
    if (texel.a * v_color.a < _Cutoff)
        discard;
    lowp vec3 albedo = texel.rgb * v_color.rgb;
    lowp float alpha = 1.0;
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
in lowp vec4 _glesColor;
in highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _CameraPosition;
uniform highp vec4 _WaveAndDistance;
uniform lowp vec4 _WavingTint;
out mediump vec2 v_uv;
out lowp vec4 v_color;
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
    highp vec4 position = _glesVertex;
    // The top of a blade moves, its root stays.
    lowp float weight = _glesColor.a;
    // The wave: a travelling sine over the terrain, scaled by the amount.
    highp float wave = sin(_WaveAndDistance.x * 6.2831853 + dot(position.xz, vec2(0.31, 0.17)) *
                           (1.0 + _WaveAndDistance.y));
    position.xz += vec2(wave, wave * 0.5) * _WaveAndDistance.z * 0.05 * weight;
    gl_Position = glstate_matrix_mvp * position;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * position;
    highp vec3 away = position.xyz - _CameraPosition.xyz;
    v_uv = _glesMultiTexCoord0.xy;
    // Tinted as it bends, faded out towards the view distance.
    lowp vec3 tint = mix(vec3(1.0), _WavingTint.rgb, clamp(wave * weight, 0.0, 1.0) * 0.5);
    v_color = vec4(_glesColor.rgb * tint, clamp(2.0 * (1.0 - dot(away, away) * _CameraPosition.w), 0.0, 1.0));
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
uniform lowp float _Cutoff;
in mediump vec2 v_uv;
in lowp vec4 v_color;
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
    lowp vec4 texel = texture(_MainTex, v_uv);
    if (texel.a * v_color.a < _Cutoff)
        discard;
    lowp vec3 albedo = texel.rgb * v_color.rgb;
    lowp float alpha = 1.0;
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
in lowp vec4 _glesColor;
in highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _CameraPosition;
uniform highp vec4 _WaveAndDistance;
uniform lowp vec4 _WavingTint;
out mediump vec2 v_uv;
out lowp vec4 v_color;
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
    highp vec4 position = _glesVertex;
    // The top of a blade moves, its root stays.
    lowp float weight = _glesColor.a;
    // The wave: a travelling sine over the terrain, scaled by the amount.
    highp float wave = sin(_WaveAndDistance.x * 6.2831853 + dot(position.xz, vec2(0.31, 0.17)) *
                           (1.0 + _WaveAndDistance.y));
    position.xz += vec2(wave, wave * 0.5) * _WaveAndDistance.z * 0.05 * weight;
    gl_Position = glstate_matrix_mvp * position;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * position;
    highp vec3 away = position.xyz - _CameraPosition.xyz;
    v_uv = _glesMultiTexCoord0.xy;
    // Tinted as it bends, faded out towards the view distance.
    lowp vec3 tint = mix(vec3(1.0), _WavingTint.rgb, clamp(wave * weight, 0.0, 1.0) * 0.5);
    v_color = vec4(_glesColor.rgb * tint, clamp(2.0 * (1.0 - dot(away, away) * _CameraPosition.w), 0.0, 1.0));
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
uniform lowp float _Cutoff;
in mediump vec2 v_uv;
in lowp vec4 v_color;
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
    lowp vec4 texel = texture(_MainTex, v_uv);
    if (texel.a * v_color.a < _Cutoff)
        discard;
    lowp vec3 albedo = texel.rgb * v_color.rgb;
    lowp float alpha = 1.0;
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
in lowp vec4 _glesColor;
in highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _CameraPosition;
uniform highp vec4 _WaveAndDistance;
uniform lowp vec4 _WavingTint;
out mediump vec2 v_uv;
out lowp vec4 v_color;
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
    highp vec4 position = _glesVertex;
    // The top of a blade moves, its root stays.
    lowp float weight = _glesColor.a;
    // The wave: a travelling sine over the terrain, scaled by the amount.
    highp float wave = sin(_WaveAndDistance.x * 6.2831853 + dot(position.xz, vec2(0.31, 0.17)) *
                           (1.0 + _WaveAndDistance.y));
    position.xz += vec2(wave, wave * 0.5) * _WaveAndDistance.z * 0.05 * weight;
    gl_Position = glstate_matrix_mvp * position;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * position;
    highp vec3 away = position.xyz - _CameraPosition.xyz;
    v_uv = _glesMultiTexCoord0.xy;
    // Tinted as it bends, faded out towards the view distance.
    lowp vec3 tint = mix(vec3(1.0), _WavingTint.rgb, clamp(wave * weight, 0.0, 1.0) * 0.5);
    v_color = vec4(_glesColor.rgb * tint, clamp(2.0 * (1.0 - dot(away, away) * _CameraPosition.w), 0.0, 1.0));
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
uniform lowp float _Cutoff;
in mediump vec2 v_uv;
in lowp vec4 v_color;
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
    lowp vec4 texel = texture(_MainTex, v_uv);
    if (texel.a * v_color.a < _Cutoff)
        discard;
    lowp vec3 albedo = texel.rgb * v_color.rgb;
    lowp float alpha = 1.0;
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
attribute lowp vec4 _glesColor;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _CameraPosition;
uniform highp vec4 _WaveAndDistance;
uniform lowp vec4 _WavingTint;
varying mediump vec2 v_uv;
varying lowp vec4 v_color;
varying highp vec3 v_normal;
varying highp vec3 v_toLight;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp mat4 _LightMatrix0;
varying highp vec3 v_lightCoord;
void main()
{
    highp vec4 position = _glesVertex;
    // The top of a blade moves, its root stays.
    lowp float weight = _glesColor.a;
    // The wave: a travelling sine over the terrain, scaled by the amount.
    highp float wave = sin(_WaveAndDistance.x * 6.2831853 + dot(position.xz, vec2(0.31, 0.17)) *
                           (1.0 + _WaveAndDistance.y));
    position.xz += vec2(wave, wave * 0.5) * _WaveAndDistance.z * 0.05 * weight;
    gl_Position = glstate_matrix_mvp * position;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * position;
    highp vec3 away = position.xyz - _CameraPosition.xyz;
    v_uv = _glesMultiTexCoord0.xy;
    // Tinted as it bends, faded out towards the view distance.
    lowp vec3 tint = mix(vec3(1.0), _WavingTint.rgb, clamp(wave * weight, 0.0, 1.0) * 0.5);
    v_color = vec4(_glesColor.rgb * tint, clamp(2.0 * (1.0 - dot(away, away) * _CameraPosition.w), 0.0, 1.0));
    v_normal = normal;
    v_toLight = _WorldSpaceLightPos0.xyz - world.xyz;
    v_lightCoord = (_LightMatrix0 * world).xyz;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp float _Cutoff;
varying mediump vec2 v_uv;
varying lowp vec4 v_color;
uniform mediump vec4 _LightColor0;
varying highp vec3 v_normal;
varying highp vec3 v_toLight;
varying highp vec3 v_lightCoord;
uniform sampler2D _LightTexture0;
void main()
{
    lowp vec4 texel = texture2D(_MainTex, v_uv);
    if (texel.a * v_color.a < _Cutoff)
        discard;
    lowp vec3 albedo = texel.rgb * v_color.rgb;
    lowp float alpha = 1.0;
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
attribute lowp vec4 _glesColor;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _CameraPosition;
uniform highp vec4 _WaveAndDistance;
uniform lowp vec4 _WavingTint;
varying mediump vec2 v_uv;
varying lowp vec4 v_color;
varying highp vec3 v_normal;
varying highp vec3 v_toLight;
uniform highp vec4 _WorldSpaceLightPos0;
varying highp vec3 v_world;
uniform highp mat4 _LightMatrix0;
varying highp vec3 v_lightCoord;
void main()
{
    highp vec4 position = _glesVertex;
    // The top of a blade moves, its root stays.
    lowp float weight = _glesColor.a;
    // The wave: a travelling sine over the terrain, scaled by the amount.
    highp float wave = sin(_WaveAndDistance.x * 6.2831853 + dot(position.xz, vec2(0.31, 0.17)) *
                           (1.0 + _WaveAndDistance.y));
    position.xz += vec2(wave, wave * 0.5) * _WaveAndDistance.z * 0.05 * weight;
    gl_Position = glstate_matrix_mvp * position;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * position;
    highp vec3 away = position.xyz - _CameraPosition.xyz;
    v_uv = _glesMultiTexCoord0.xy;
    // Tinted as it bends, faded out towards the view distance.
    lowp vec3 tint = mix(vec3(1.0), _WavingTint.rgb, clamp(wave * weight, 0.0, 1.0) * 0.5);
    v_color = vec4(_glesColor.rgb * tint, clamp(2.0 * (1.0 - dot(away, away) * _CameraPosition.w), 0.0, 1.0));
    v_normal = normal;
    v_toLight = _WorldSpaceLightPos0.xyz - world.xyz;
    v_lightCoord = (_LightMatrix0 * world).xyz;
    v_world = world.xyz;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp float _Cutoff;
varying mediump vec2 v_uv;
varying lowp vec4 v_color;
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
    lowp vec4 texel = texture2D(_MainTex, v_uv);
    if (texel.a * v_color.a < _Cutoff)
        discard;
    lowp vec3 albedo = texel.rgb * v_color.rgb;
    lowp float alpha = 1.0;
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
attribute lowp vec4 _glesColor;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _CameraPosition;
uniform highp vec4 _WaveAndDistance;
uniform lowp vec4 _WavingTint;
varying mediump vec2 v_uv;
varying lowp vec4 v_color;
varying highp vec3 v_normal;
varying highp vec3 v_toLight;
uniform highp vec4 _WorldSpaceLightPos0;
varying highp vec3 v_world;
uniform highp mat4 _LightMatrix0;
varying highp vec3 v_lightCoord;
void main()
{
    highp vec4 position = _glesVertex;
    // The top of a blade moves, its root stays.
    lowp float weight = _glesColor.a;
    // The wave: a travelling sine over the terrain, scaled by the amount.
    highp float wave = sin(_WaveAndDistance.x * 6.2831853 + dot(position.xz, vec2(0.31, 0.17)) *
                           (1.0 + _WaveAndDistance.y));
    position.xz += vec2(wave, wave * 0.5) * _WaveAndDistance.z * 0.05 * weight;
    gl_Position = glstate_matrix_mvp * position;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * position;
    highp vec3 away = position.xyz - _CameraPosition.xyz;
    v_uv = _glesMultiTexCoord0.xy;
    // Tinted as it bends, faded out towards the view distance.
    lowp vec3 tint = mix(vec3(1.0), _WavingTint.rgb, clamp(wave * weight, 0.0, 1.0) * 0.5);
    v_color = vec4(_glesColor.rgb * tint, clamp(2.0 * (1.0 - dot(away, away) * _CameraPosition.w), 0.0, 1.0));
    v_normal = normal;
    v_toLight = _WorldSpaceLightPos0.xyz - world.xyz;
    v_lightCoord = (_LightMatrix0 * world).xyz;
    v_world = world.xyz;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp float _Cutoff;
varying mediump vec2 v_uv;
varying lowp vec4 v_color;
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
    lowp vec4 texel = texture2D(_MainTex, v_uv);
    if (texel.a * v_color.a < _Cutoff)
        discard;
    lowp vec3 albedo = texel.rgb * v_color.rgb;
    lowp float alpha = 1.0;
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
attribute lowp vec4 _glesColor;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _CameraPosition;
uniform highp vec4 _WaveAndDistance;
uniform lowp vec4 _WavingTint;
varying mediump vec2 v_uv;
varying lowp vec4 v_color;
varying highp vec3 v_normal;
varying highp vec3 v_toLight;
uniform highp vec4 _WorldSpaceLightPos0;
void main()
{
    highp vec4 position = _glesVertex;
    // The top of a blade moves, its root stays.
    lowp float weight = _glesColor.a;
    // The wave: a travelling sine over the terrain, scaled by the amount.
    highp float wave = sin(_WaveAndDistance.x * 6.2831853 + dot(position.xz, vec2(0.31, 0.17)) *
                           (1.0 + _WaveAndDistance.y));
    position.xz += vec2(wave, wave * 0.5) * _WaveAndDistance.z * 0.05 * weight;
    gl_Position = glstate_matrix_mvp * position;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * position;
    highp vec3 away = position.xyz - _CameraPosition.xyz;
    v_uv = _glesMultiTexCoord0.xy;
    // Tinted as it bends, faded out towards the view distance.
    lowp vec3 tint = mix(vec3(1.0), _WavingTint.rgb, clamp(wave * weight, 0.0, 1.0) * 0.5);
    v_color = vec4(_glesColor.rgb * tint, clamp(2.0 * (1.0 - dot(away, away) * _CameraPosition.w), 0.0, 1.0));
    v_normal = normal;
    v_toLight = _WorldSpaceLightPos0.xyz;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp float _Cutoff;
varying mediump vec2 v_uv;
varying lowp vec4 v_color;
uniform mediump vec4 _LightColor0;
varying highp vec3 v_normal;
varying highp vec3 v_toLight;
void main()
{
    lowp vec4 texel = texture2D(_MainTex, v_uv);
    if (texel.a * v_color.a < _Cutoff)
        discard;
    lowp vec3 albedo = texel.rgb * v_color.rgb;
    lowp float alpha = 1.0;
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
attribute lowp vec4 _glesColor;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _CameraPosition;
uniform highp vec4 _WaveAndDistance;
uniform lowp vec4 _WavingTint;
varying mediump vec2 v_uv;
varying lowp vec4 v_color;
varying highp vec3 v_normal;
varying highp vec3 v_toLight;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp mat4 _LightMatrix0;
varying highp vec4 v_lightCoord;
void main()
{
    highp vec4 position = _glesVertex;
    // The top of a blade moves, its root stays.
    lowp float weight = _glesColor.a;
    // The wave: a travelling sine over the terrain, scaled by the amount.
    highp float wave = sin(_WaveAndDistance.x * 6.2831853 + dot(position.xz, vec2(0.31, 0.17)) *
                           (1.0 + _WaveAndDistance.y));
    position.xz += vec2(wave, wave * 0.5) * _WaveAndDistance.z * 0.05 * weight;
    gl_Position = glstate_matrix_mvp * position;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * position;
    highp vec3 away = position.xyz - _CameraPosition.xyz;
    v_uv = _glesMultiTexCoord0.xy;
    // Tinted as it bends, faded out towards the view distance.
    lowp vec3 tint = mix(vec3(1.0), _WavingTint.rgb, clamp(wave * weight, 0.0, 1.0) * 0.5);
    v_color = vec4(_glesColor.rgb * tint, clamp(2.0 * (1.0 - dot(away, away) * _CameraPosition.w), 0.0, 1.0));
    v_normal = normal;
    v_toLight = _WorldSpaceLightPos0.xyz - world.xyz;
    v_lightCoord = (_LightMatrix0 * world);
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp float _Cutoff;
varying mediump vec2 v_uv;
varying lowp vec4 v_color;
uniform mediump vec4 _LightColor0;
varying highp vec3 v_normal;
varying highp vec3 v_toLight;
varying highp vec4 v_lightCoord;
uniform sampler2D _LightTexture0;
uniform sampler2D _LightTextureB0;
void main()
{
    lowp vec4 texel = texture2D(_MainTex, v_uv);
    if (texel.a * v_color.a < _Cutoff)
        discard;
    lowp vec3 albedo = texel.rgb * v_color.rgb;
    lowp float alpha = 1.0;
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
attribute lowp vec4 _glesColor;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _CameraPosition;
uniform highp vec4 _WaveAndDistance;
uniform lowp vec4 _WavingTint;
varying mediump vec2 v_uv;
varying lowp vec4 v_color;
varying highp vec3 v_normal;
varying highp vec3 v_toLight;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp mat4 _World2Shadow;
varying highp vec4 v_shadow;
uniform highp mat4 _LightMatrix0;
varying highp vec4 v_lightCoord;
void main()
{
    highp vec4 position = _glesVertex;
    // The top of a blade moves, its root stays.
    lowp float weight = _glesColor.a;
    // The wave: a travelling sine over the terrain, scaled by the amount.
    highp float wave = sin(_WaveAndDistance.x * 6.2831853 + dot(position.xz, vec2(0.31, 0.17)) *
                           (1.0 + _WaveAndDistance.y));
    position.xz += vec2(wave, wave * 0.5) * _WaveAndDistance.z * 0.05 * weight;
    gl_Position = glstate_matrix_mvp * position;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * position;
    highp vec3 away = position.xyz - _CameraPosition.xyz;
    v_uv = _glesMultiTexCoord0.xy;
    // Tinted as it bends, faded out towards the view distance.
    lowp vec3 tint = mix(vec3(1.0), _WavingTint.rgb, clamp(wave * weight, 0.0, 1.0) * 0.5);
    v_color = vec4(_glesColor.rgb * tint, clamp(2.0 * (1.0 - dot(away, away) * _CameraPosition.w), 0.0, 1.0));
    v_normal = normal;
    v_toLight = _WorldSpaceLightPos0.xyz - world.xyz;
    v_lightCoord = (_LightMatrix0 * world);
    v_shadow = _World2Shadow * world;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp float _Cutoff;
varying mediump vec2 v_uv;
varying lowp vec4 v_color;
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
    lowp vec4 texel = texture2D(_MainTex, v_uv);
    if (texel.a * v_color.a < _Cutoff)
        discard;
    lowp vec3 albedo = texel.rgb * v_color.rgb;
    lowp float alpha = 1.0;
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
attribute lowp vec4 _glesColor;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _CameraPosition;
uniform highp vec4 _WaveAndDistance;
uniform lowp vec4 _WavingTint;
varying mediump vec2 v_uv;
varying lowp vec4 v_color;
varying highp vec3 v_normal;
varying highp vec3 v_toLight;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp mat4 _World2Shadow;
varying highp vec4 v_shadow;
uniform highp mat4 _LightMatrix0;
varying highp vec4 v_lightCoord;
void main()
{
    highp vec4 position = _glesVertex;
    // The top of a blade moves, its root stays.
    lowp float weight = _glesColor.a;
    // The wave: a travelling sine over the terrain, scaled by the amount.
    highp float wave = sin(_WaveAndDistance.x * 6.2831853 + dot(position.xz, vec2(0.31, 0.17)) *
                           (1.0 + _WaveAndDistance.y));
    position.xz += vec2(wave, wave * 0.5) * _WaveAndDistance.z * 0.05 * weight;
    gl_Position = glstate_matrix_mvp * position;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * position;
    highp vec3 away = position.xyz - _CameraPosition.xyz;
    v_uv = _glesMultiTexCoord0.xy;
    // Tinted as it bends, faded out towards the view distance.
    lowp vec3 tint = mix(vec3(1.0), _WavingTint.rgb, clamp(wave * weight, 0.0, 1.0) * 0.5);
    v_color = vec4(_glesColor.rgb * tint, clamp(2.0 * (1.0 - dot(away, away) * _CameraPosition.w), 0.0, 1.0));
    v_normal = normal;
    v_toLight = _WorldSpaceLightPos0.xyz - world.xyz;
    v_lightCoord = (_LightMatrix0 * world);
    v_shadow = _World2Shadow * world;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp float _Cutoff;
varying mediump vec2 v_uv;
varying lowp vec4 v_color;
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
    lowp vec4 texel = texture2D(_MainTex, v_uv);
    if (texel.a * v_color.a < _Cutoff)
        discard;
    lowp vec3 albedo = texel.rgb * v_color.rgb;
    lowp float alpha = 1.0;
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
attribute lowp vec4 _glesColor;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _CameraPosition;
uniform highp vec4 _WaveAndDistance;
uniform lowp vec4 _WavingTint;
varying mediump vec2 v_uv;
varying lowp vec4 v_color;
varying highp vec3 v_normal;
varying highp vec3 v_toLight;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp mat4 _LightMatrix0;
varying highp vec3 v_lightCoord;
void main()
{
    highp vec4 position = _glesVertex;
    // The top of a blade moves, its root stays.
    lowp float weight = _glesColor.a;
    // The wave: a travelling sine over the terrain, scaled by the amount.
    highp float wave = sin(_WaveAndDistance.x * 6.2831853 + dot(position.xz, vec2(0.31, 0.17)) *
                           (1.0 + _WaveAndDistance.y));
    position.xz += vec2(wave, wave * 0.5) * _WaveAndDistance.z * 0.05 * weight;
    gl_Position = glstate_matrix_mvp * position;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * position;
    highp vec3 away = position.xyz - _CameraPosition.xyz;
    v_uv = _glesMultiTexCoord0.xy;
    // Tinted as it bends, faded out towards the view distance.
    lowp vec3 tint = mix(vec3(1.0), _WavingTint.rgb, clamp(wave * weight, 0.0, 1.0) * 0.5);
    v_color = vec4(_glesColor.rgb * tint, clamp(2.0 * (1.0 - dot(away, away) * _CameraPosition.w), 0.0, 1.0));
    v_normal = normal;
    v_toLight = _WorldSpaceLightPos0.xyz - world.xyz;
    v_lightCoord = (_LightMatrix0 * world).xyz;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp float _Cutoff;
varying mediump vec2 v_uv;
varying lowp vec4 v_color;
uniform mediump vec4 _LightColor0;
varying highp vec3 v_normal;
varying highp vec3 v_toLight;
varying highp vec3 v_lightCoord;
uniform samplerCube _LightTexture0;
uniform sampler2D _LightTextureB0;
void main()
{
    lowp vec4 texel = texture2D(_MainTex, v_uv);
    if (texel.a * v_color.a < _Cutoff)
        discard;
    lowp vec3 albedo = texel.rgb * v_color.rgb;
    lowp float alpha = 1.0;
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
attribute lowp vec4 _glesColor;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _CameraPosition;
uniform highp vec4 _WaveAndDistance;
uniform lowp vec4 _WavingTint;
varying mediump vec2 v_uv;
varying lowp vec4 v_color;
varying highp vec3 v_normal;
varying highp vec3 v_toLight;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp mat4 _LightMatrix0;
varying highp vec2 v_lightCoord;
void main()
{
    highp vec4 position = _glesVertex;
    // The top of a blade moves, its root stays.
    lowp float weight = _glesColor.a;
    // The wave: a travelling sine over the terrain, scaled by the amount.
    highp float wave = sin(_WaveAndDistance.x * 6.2831853 + dot(position.xz, vec2(0.31, 0.17)) *
                           (1.0 + _WaveAndDistance.y));
    position.xz += vec2(wave, wave * 0.5) * _WaveAndDistance.z * 0.05 * weight;
    gl_Position = glstate_matrix_mvp * position;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * position;
    highp vec3 away = position.xyz - _CameraPosition.xyz;
    v_uv = _glesMultiTexCoord0.xy;
    // Tinted as it bends, faded out towards the view distance.
    lowp vec3 tint = mix(vec3(1.0), _WavingTint.rgb, clamp(wave * weight, 0.0, 1.0) * 0.5);
    v_color = vec4(_glesColor.rgb * tint, clamp(2.0 * (1.0 - dot(away, away) * _CameraPosition.w), 0.0, 1.0));
    v_normal = normal;
    v_toLight = _WorldSpaceLightPos0.xyz;
    v_lightCoord = (_LightMatrix0 * world).xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp float _Cutoff;
varying mediump vec2 v_uv;
varying lowp vec4 v_color;
uniform mediump vec4 _LightColor0;
varying highp vec3 v_normal;
varying highp vec3 v_toLight;
varying highp vec2 v_lightCoord;
uniform sampler2D _LightTexture0;
void main()
{
    lowp vec4 texel = texture2D(_MainTex, v_uv);
    if (texel.a * v_color.a < _Cutoff)
        discard;
    lowp vec3 albedo = texel.rgb * v_color.rgb;
    lowp float alpha = 1.0;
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
in lowp vec4 _glesColor;
in highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _CameraPosition;
uniform highp vec4 _WaveAndDistance;
uniform lowp vec4 _WavingTint;
out mediump vec2 v_uv;
out lowp vec4 v_color;
out highp vec3 v_normal;
out highp vec3 v_toLight;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp mat4 _LightMatrix0;
out highp vec3 v_lightCoord;
void main()
{
    highp vec4 position = _glesVertex;
    // The top of a blade moves, its root stays.
    lowp float weight = _glesColor.a;
    // The wave: a travelling sine over the terrain, scaled by the amount.
    highp float wave = sin(_WaveAndDistance.x * 6.2831853 + dot(position.xz, vec2(0.31, 0.17)) *
                           (1.0 + _WaveAndDistance.y));
    position.xz += vec2(wave, wave * 0.5) * _WaveAndDistance.z * 0.05 * weight;
    gl_Position = glstate_matrix_mvp * position;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * position;
    highp vec3 away = position.xyz - _CameraPosition.xyz;
    v_uv = _glesMultiTexCoord0.xy;
    // Tinted as it bends, faded out towards the view distance.
    lowp vec3 tint = mix(vec3(1.0), _WavingTint.rgb, clamp(wave * weight, 0.0, 1.0) * 0.5);
    v_color = vec4(_glesColor.rgb * tint, clamp(2.0 * (1.0 - dot(away, away) * _CameraPosition.w), 0.0, 1.0));
    v_normal = normal;
    v_toLight = _WorldSpaceLightPos0.xyz - world.xyz;
    v_lightCoord = (_LightMatrix0 * world).xyz;
}
#endif
#ifdef FRAGMENT
#version 300 es
out lowp vec4 _glesFragData;
uniform sampler2D _MainTex;
uniform lowp float _Cutoff;
in mediump vec2 v_uv;
in lowp vec4 v_color;
uniform mediump vec4 _LightColor0;
in highp vec3 v_normal;
in highp vec3 v_toLight;
in highp vec3 v_lightCoord;
uniform sampler2D _LightTexture0;
void main()
{
    lowp vec4 texel = texture(_MainTex, v_uv);
    if (texel.a * v_color.a < _Cutoff)
        discard;
    lowp vec3 albedo = texel.rgb * v_color.rgb;
    lowp float alpha = 1.0;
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
in lowp vec4 _glesColor;
in highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _CameraPosition;
uniform highp vec4 _WaveAndDistance;
uniform lowp vec4 _WavingTint;
out mediump vec2 v_uv;
out lowp vec4 v_color;
out highp vec3 v_normal;
out highp vec3 v_toLight;
uniform highp vec4 _WorldSpaceLightPos0;
out highp vec3 v_world;
uniform highp mat4 _LightMatrix0;
out highp vec3 v_lightCoord;
void main()
{
    highp vec4 position = _glesVertex;
    // The top of a blade moves, its root stays.
    lowp float weight = _glesColor.a;
    // The wave: a travelling sine over the terrain, scaled by the amount.
    highp float wave = sin(_WaveAndDistance.x * 6.2831853 + dot(position.xz, vec2(0.31, 0.17)) *
                           (1.0 + _WaveAndDistance.y));
    position.xz += vec2(wave, wave * 0.5) * _WaveAndDistance.z * 0.05 * weight;
    gl_Position = glstate_matrix_mvp * position;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * position;
    highp vec3 away = position.xyz - _CameraPosition.xyz;
    v_uv = _glesMultiTexCoord0.xy;
    // Tinted as it bends, faded out towards the view distance.
    lowp vec3 tint = mix(vec3(1.0), _WavingTint.rgb, clamp(wave * weight, 0.0, 1.0) * 0.5);
    v_color = vec4(_glesColor.rgb * tint, clamp(2.0 * (1.0 - dot(away, away) * _CameraPosition.w), 0.0, 1.0));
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
uniform lowp float _Cutoff;
in mediump vec2 v_uv;
in lowp vec4 v_color;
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
    lowp vec4 texel = texture(_MainTex, v_uv);
    if (texel.a * v_color.a < _Cutoff)
        discard;
    lowp vec3 albedo = texel.rgb * v_color.rgb;
    lowp float alpha = 1.0;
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
in lowp vec4 _glesColor;
in highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _CameraPosition;
uniform highp vec4 _WaveAndDistance;
uniform lowp vec4 _WavingTint;
out mediump vec2 v_uv;
out lowp vec4 v_color;
out highp vec3 v_normal;
out highp vec3 v_toLight;
uniform highp vec4 _WorldSpaceLightPos0;
out highp vec3 v_world;
uniform highp mat4 _LightMatrix0;
out highp vec3 v_lightCoord;
void main()
{
    highp vec4 position = _glesVertex;
    // The top of a blade moves, its root stays.
    lowp float weight = _glesColor.a;
    // The wave: a travelling sine over the terrain, scaled by the amount.
    highp float wave = sin(_WaveAndDistance.x * 6.2831853 + dot(position.xz, vec2(0.31, 0.17)) *
                           (1.0 + _WaveAndDistance.y));
    position.xz += vec2(wave, wave * 0.5) * _WaveAndDistance.z * 0.05 * weight;
    gl_Position = glstate_matrix_mvp * position;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * position;
    highp vec3 away = position.xyz - _CameraPosition.xyz;
    v_uv = _glesMultiTexCoord0.xy;
    // Tinted as it bends, faded out towards the view distance.
    lowp vec3 tint = mix(vec3(1.0), _WavingTint.rgb, clamp(wave * weight, 0.0, 1.0) * 0.5);
    v_color = vec4(_glesColor.rgb * tint, clamp(2.0 * (1.0 - dot(away, away) * _CameraPosition.w), 0.0, 1.0));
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
uniform lowp float _Cutoff;
in mediump vec2 v_uv;
in lowp vec4 v_color;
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
    lowp vec4 texel = texture(_MainTex, v_uv);
    if (texel.a * v_color.a < _Cutoff)
        discard;
    lowp vec3 albedo = texel.rgb * v_color.rgb;
    lowp float alpha = 1.0;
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
in lowp vec4 _glesColor;
in highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _CameraPosition;
uniform highp vec4 _WaveAndDistance;
uniform lowp vec4 _WavingTint;
out mediump vec2 v_uv;
out lowp vec4 v_color;
out highp vec3 v_normal;
out highp vec3 v_toLight;
uniform highp vec4 _WorldSpaceLightPos0;
void main()
{
    highp vec4 position = _glesVertex;
    // The top of a blade moves, its root stays.
    lowp float weight = _glesColor.a;
    // The wave: a travelling sine over the terrain, scaled by the amount.
    highp float wave = sin(_WaveAndDistance.x * 6.2831853 + dot(position.xz, vec2(0.31, 0.17)) *
                           (1.0 + _WaveAndDistance.y));
    position.xz += vec2(wave, wave * 0.5) * _WaveAndDistance.z * 0.05 * weight;
    gl_Position = glstate_matrix_mvp * position;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * position;
    highp vec3 away = position.xyz - _CameraPosition.xyz;
    v_uv = _glesMultiTexCoord0.xy;
    // Tinted as it bends, faded out towards the view distance.
    lowp vec3 tint = mix(vec3(1.0), _WavingTint.rgb, clamp(wave * weight, 0.0, 1.0) * 0.5);
    v_color = vec4(_glesColor.rgb * tint, clamp(2.0 * (1.0 - dot(away, away) * _CameraPosition.w), 0.0, 1.0));
    v_normal = normal;
    v_toLight = _WorldSpaceLightPos0.xyz;
}
#endif
#ifdef FRAGMENT
#version 300 es
out lowp vec4 _glesFragData;
uniform sampler2D _MainTex;
uniform lowp float _Cutoff;
in mediump vec2 v_uv;
in lowp vec4 v_color;
uniform mediump vec4 _LightColor0;
in highp vec3 v_normal;
in highp vec3 v_toLight;
void main()
{
    lowp vec4 texel = texture(_MainTex, v_uv);
    if (texel.a * v_color.a < _Cutoff)
        discard;
    lowp vec3 albedo = texel.rgb * v_color.rgb;
    lowp float alpha = 1.0;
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
in lowp vec4 _glesColor;
in highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _CameraPosition;
uniform highp vec4 _WaveAndDistance;
uniform lowp vec4 _WavingTint;
out mediump vec2 v_uv;
out lowp vec4 v_color;
out highp vec3 v_normal;
out highp vec3 v_toLight;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp mat4 _LightMatrix0;
out highp vec4 v_lightCoord;
void main()
{
    highp vec4 position = _glesVertex;
    // The top of a blade moves, its root stays.
    lowp float weight = _glesColor.a;
    // The wave: a travelling sine over the terrain, scaled by the amount.
    highp float wave = sin(_WaveAndDistance.x * 6.2831853 + dot(position.xz, vec2(0.31, 0.17)) *
                           (1.0 + _WaveAndDistance.y));
    position.xz += vec2(wave, wave * 0.5) * _WaveAndDistance.z * 0.05 * weight;
    gl_Position = glstate_matrix_mvp * position;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * position;
    highp vec3 away = position.xyz - _CameraPosition.xyz;
    v_uv = _glesMultiTexCoord0.xy;
    // Tinted as it bends, faded out towards the view distance.
    lowp vec3 tint = mix(vec3(1.0), _WavingTint.rgb, clamp(wave * weight, 0.0, 1.0) * 0.5);
    v_color = vec4(_glesColor.rgb * tint, clamp(2.0 * (1.0 - dot(away, away) * _CameraPosition.w), 0.0, 1.0));
    v_normal = normal;
    v_toLight = _WorldSpaceLightPos0.xyz - world.xyz;
    v_lightCoord = (_LightMatrix0 * world);
}
#endif
#ifdef FRAGMENT
#version 300 es
out lowp vec4 _glesFragData;
uniform sampler2D _MainTex;
uniform lowp float _Cutoff;
in mediump vec2 v_uv;
in lowp vec4 v_color;
uniform mediump vec4 _LightColor0;
in highp vec3 v_normal;
in highp vec3 v_toLight;
in highp vec4 v_lightCoord;
uniform sampler2D _LightTexture0;
uniform sampler2D _LightTextureB0;
void main()
{
    lowp vec4 texel = texture(_MainTex, v_uv);
    if (texel.a * v_color.a < _Cutoff)
        discard;
    lowp vec3 albedo = texel.rgb * v_color.rgb;
    lowp float alpha = 1.0;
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
in lowp vec4 _glesColor;
in highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _CameraPosition;
uniform highp vec4 _WaveAndDistance;
uniform lowp vec4 _WavingTint;
out mediump vec2 v_uv;
out lowp vec4 v_color;
out highp vec3 v_normal;
out highp vec3 v_toLight;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp mat4 _World2Shadow;
out highp vec4 v_shadow;
uniform highp mat4 _LightMatrix0;
out highp vec4 v_lightCoord;
void main()
{
    highp vec4 position = _glesVertex;
    // The top of a blade moves, its root stays.
    lowp float weight = _glesColor.a;
    // The wave: a travelling sine over the terrain, scaled by the amount.
    highp float wave = sin(_WaveAndDistance.x * 6.2831853 + dot(position.xz, vec2(0.31, 0.17)) *
                           (1.0 + _WaveAndDistance.y));
    position.xz += vec2(wave, wave * 0.5) * _WaveAndDistance.z * 0.05 * weight;
    gl_Position = glstate_matrix_mvp * position;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * position;
    highp vec3 away = position.xyz - _CameraPosition.xyz;
    v_uv = _glesMultiTexCoord0.xy;
    // Tinted as it bends, faded out towards the view distance.
    lowp vec3 tint = mix(vec3(1.0), _WavingTint.rgb, clamp(wave * weight, 0.0, 1.0) * 0.5);
    v_color = vec4(_glesColor.rgb * tint, clamp(2.0 * (1.0 - dot(away, away) * _CameraPosition.w), 0.0, 1.0));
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
uniform lowp float _Cutoff;
in mediump vec2 v_uv;
in lowp vec4 v_color;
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
    lowp vec4 texel = texture(_MainTex, v_uv);
    if (texel.a * v_color.a < _Cutoff)
        discard;
    lowp vec3 albedo = texel.rgb * v_color.rgb;
    lowp float alpha = 1.0;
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
in lowp vec4 _glesColor;
in highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _CameraPosition;
uniform highp vec4 _WaveAndDistance;
uniform lowp vec4 _WavingTint;
out mediump vec2 v_uv;
out lowp vec4 v_color;
out highp vec3 v_normal;
out highp vec3 v_toLight;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp mat4 _World2Shadow;
out highp vec4 v_shadow;
uniform highp mat4 _LightMatrix0;
out highp vec4 v_lightCoord;
void main()
{
    highp vec4 position = _glesVertex;
    // The top of a blade moves, its root stays.
    lowp float weight = _glesColor.a;
    // The wave: a travelling sine over the terrain, scaled by the amount.
    highp float wave = sin(_WaveAndDistance.x * 6.2831853 + dot(position.xz, vec2(0.31, 0.17)) *
                           (1.0 + _WaveAndDistance.y));
    position.xz += vec2(wave, wave * 0.5) * _WaveAndDistance.z * 0.05 * weight;
    gl_Position = glstate_matrix_mvp * position;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * position;
    highp vec3 away = position.xyz - _CameraPosition.xyz;
    v_uv = _glesMultiTexCoord0.xy;
    // Tinted as it bends, faded out towards the view distance.
    lowp vec3 tint = mix(vec3(1.0), _WavingTint.rgb, clamp(wave * weight, 0.0, 1.0) * 0.5);
    v_color = vec4(_glesColor.rgb * tint, clamp(2.0 * (1.0 - dot(away, away) * _CameraPosition.w), 0.0, 1.0));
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
uniform lowp float _Cutoff;
in mediump vec2 v_uv;
in lowp vec4 v_color;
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
    lowp vec4 texel = texture(_MainTex, v_uv);
    if (texel.a * v_color.a < _Cutoff)
        discard;
    lowp vec3 albedo = texel.rgb * v_color.rgb;
    lowp float alpha = 1.0;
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
in lowp vec4 _glesColor;
in highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _CameraPosition;
uniform highp vec4 _WaveAndDistance;
uniform lowp vec4 _WavingTint;
out mediump vec2 v_uv;
out lowp vec4 v_color;
out highp vec3 v_normal;
out highp vec3 v_toLight;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp mat4 _World2Shadow;
out highp vec4 v_shadow;
uniform highp mat4 _LightMatrix0;
out highp vec4 v_lightCoord;
void main()
{
    highp vec4 position = _glesVertex;
    // The top of a blade moves, its root stays.
    lowp float weight = _glesColor.a;
    // The wave: a travelling sine over the terrain, scaled by the amount.
    highp float wave = sin(_WaveAndDistance.x * 6.2831853 + dot(position.xz, vec2(0.31, 0.17)) *
                           (1.0 + _WaveAndDistance.y));
    position.xz += vec2(wave, wave * 0.5) * _WaveAndDistance.z * 0.05 * weight;
    gl_Position = glstate_matrix_mvp * position;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * position;
    highp vec3 away = position.xyz - _CameraPosition.xyz;
    v_uv = _glesMultiTexCoord0.xy;
    // Tinted as it bends, faded out towards the view distance.
    lowp vec3 tint = mix(vec3(1.0), _WavingTint.rgb, clamp(wave * weight, 0.0, 1.0) * 0.5);
    v_color = vec4(_glesColor.rgb * tint, clamp(2.0 * (1.0 - dot(away, away) * _CameraPosition.w), 0.0, 1.0));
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
uniform lowp float _Cutoff;
in mediump vec2 v_uv;
in lowp vec4 v_color;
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
    lowp vec4 texel = texture(_MainTex, v_uv);
    if (texel.a * v_color.a < _Cutoff)
        discard;
    lowp vec3 albedo = texel.rgb * v_color.rgb;
    lowp float alpha = 1.0;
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
in lowp vec4 _glesColor;
in highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _CameraPosition;
uniform highp vec4 _WaveAndDistance;
uniform lowp vec4 _WavingTint;
out mediump vec2 v_uv;
out lowp vec4 v_color;
out highp vec3 v_normal;
out highp vec3 v_toLight;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp mat4 _World2Shadow;
out highp vec4 v_shadow;
uniform highp mat4 _LightMatrix0;
out highp vec4 v_lightCoord;
void main()
{
    highp vec4 position = _glesVertex;
    // The top of a blade moves, its root stays.
    lowp float weight = _glesColor.a;
    // The wave: a travelling sine over the terrain, scaled by the amount.
    highp float wave = sin(_WaveAndDistance.x * 6.2831853 + dot(position.xz, vec2(0.31, 0.17)) *
                           (1.0 + _WaveAndDistance.y));
    position.xz += vec2(wave, wave * 0.5) * _WaveAndDistance.z * 0.05 * weight;
    gl_Position = glstate_matrix_mvp * position;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * position;
    highp vec3 away = position.xyz - _CameraPosition.xyz;
    v_uv = _glesMultiTexCoord0.xy;
    // Tinted as it bends, faded out towards the view distance.
    lowp vec3 tint = mix(vec3(1.0), _WavingTint.rgb, clamp(wave * weight, 0.0, 1.0) * 0.5);
    v_color = vec4(_glesColor.rgb * tint, clamp(2.0 * (1.0 - dot(away, away) * _CameraPosition.w), 0.0, 1.0));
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
uniform lowp float _Cutoff;
in mediump vec2 v_uv;
in lowp vec4 v_color;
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
    lowp vec4 texel = texture(_MainTex, v_uv);
    if (texel.a * v_color.a < _Cutoff)
        discard;
    lowp vec3 albedo = texel.rgb * v_color.rgb;
    lowp float alpha = 1.0;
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
in lowp vec4 _glesColor;
in highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _CameraPosition;
uniform highp vec4 _WaveAndDistance;
uniform lowp vec4 _WavingTint;
out mediump vec2 v_uv;
out lowp vec4 v_color;
out highp vec3 v_normal;
out highp vec3 v_toLight;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp mat4 _LightMatrix0;
out highp vec3 v_lightCoord;
void main()
{
    highp vec4 position = _glesVertex;
    // The top of a blade moves, its root stays.
    lowp float weight = _glesColor.a;
    // The wave: a travelling sine over the terrain, scaled by the amount.
    highp float wave = sin(_WaveAndDistance.x * 6.2831853 + dot(position.xz, vec2(0.31, 0.17)) *
                           (1.0 + _WaveAndDistance.y));
    position.xz += vec2(wave, wave * 0.5) * _WaveAndDistance.z * 0.05 * weight;
    gl_Position = glstate_matrix_mvp * position;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * position;
    highp vec3 away = position.xyz - _CameraPosition.xyz;
    v_uv = _glesMultiTexCoord0.xy;
    // Tinted as it bends, faded out towards the view distance.
    lowp vec3 tint = mix(vec3(1.0), _WavingTint.rgb, clamp(wave * weight, 0.0, 1.0) * 0.5);
    v_color = vec4(_glesColor.rgb * tint, clamp(2.0 * (1.0 - dot(away, away) * _CameraPosition.w), 0.0, 1.0));
    v_normal = normal;
    v_toLight = _WorldSpaceLightPos0.xyz - world.xyz;
    v_lightCoord = (_LightMatrix0 * world).xyz;
}
#endif
#ifdef FRAGMENT
#version 300 es
out lowp vec4 _glesFragData;
uniform sampler2D _MainTex;
uniform lowp float _Cutoff;
in mediump vec2 v_uv;
in lowp vec4 v_color;
uniform mediump vec4 _LightColor0;
in highp vec3 v_normal;
in highp vec3 v_toLight;
in highp vec3 v_lightCoord;
uniform samplerCube _LightTexture0;
uniform sampler2D _LightTextureB0;
void main()
{
    lowp vec4 texel = texture(_MainTex, v_uv);
    if (texel.a * v_color.a < _Cutoff)
        discard;
    lowp vec3 albedo = texel.rgb * v_color.rgb;
    lowp float alpha = 1.0;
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
in lowp vec4 _glesColor;
in highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _CameraPosition;
uniform highp vec4 _WaveAndDistance;
uniform lowp vec4 _WavingTint;
out mediump vec2 v_uv;
out lowp vec4 v_color;
out highp vec3 v_normal;
out highp vec3 v_toLight;
uniform highp vec4 _WorldSpaceLightPos0;
uniform highp mat4 _LightMatrix0;
out highp vec2 v_lightCoord;
void main()
{
    highp vec4 position = _glesVertex;
    // The top of a blade moves, its root stays.
    lowp float weight = _glesColor.a;
    // The wave: a travelling sine over the terrain, scaled by the amount.
    highp float wave = sin(_WaveAndDistance.x * 6.2831853 + dot(position.xz, vec2(0.31, 0.17)) *
                           (1.0 + _WaveAndDistance.y));
    position.xz += vec2(wave, wave * 0.5) * _WaveAndDistance.z * 0.05 * weight;
    gl_Position = glstate_matrix_mvp * position;
    highp vec3 normal = normalize((vec4(_glesNormal, 0.0) * _World2Object).xyz);
    highp vec4 world = _Object2World * position;
    highp vec3 away = position.xyz - _CameraPosition.xyz;
    v_uv = _glesMultiTexCoord0.xy;
    // Tinted as it bends, faded out towards the view distance.
    lowp vec3 tint = mix(vec3(1.0), _WavingTint.rgb, clamp(wave * weight, 0.0, 1.0) * 0.5);
    v_color = vec4(_glesColor.rgb * tint, clamp(2.0 * (1.0 - dot(away, away) * _CameraPosition.w), 0.0, 1.0));
    v_normal = normal;
    v_toLight = _WorldSpaceLightPos0.xyz;
    v_lightCoord = (_LightMatrix0 * world).xy;
}
#endif
#ifdef FRAGMENT
#version 300 es
out lowp vec4 _glesFragData;
uniform sampler2D _MainTex;
uniform lowp float _Cutoff;
in mediump vec2 v_uv;
in lowp vec4 v_color;
uniform mediump vec4 _LightColor0;
in highp vec3 v_normal;
in highp vec3 v_toLight;
in highp vec2 v_lightCoord;
uniform sampler2D _LightTexture0;
void main()
{
    lowp vec4 texel = texture(_MainTex, v_uv);
    if (texel.a * v_color.a < _Cutoff)
        discard;
    lowp vec3 albedo = texel.rgb * v_color.rgb;
    lowp float alpha = 1.0;
    lowp float attenuation = texture(_LightTexture0, v_lightCoord).a;
    lowp float facing = max(0.0, dot(normalize(v_normal), normalize(v_toLight)));
    _glesFragData = vec4(albedo * _LightColor0.rgb * (facing * attenuation * 2.0), 0.0);
}
#endif
"
}
            }
        }
        Pass
        {
            Tags { "LightMode"="Vertex" }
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
attribute lowp vec4 _glesColor;
attribute highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _CameraPosition;
uniform highp vec4 _WaveAndDistance;
uniform lowp vec4 _WavingTint;
varying mediump vec2 v_uv;
varying lowp vec4 v_color;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp mat4 glstate_matrix_invtrans_modelview0;
uniform highp vec4 glstate_lightmodel_ambient;
uniform highp vec4 ardyn_LightColor0;
uniform highp vec4 ardyn_LightPosition0;
uniform highp vec4 ardyn_SpotDirection0;
uniform highp vec4 ardyn_LightAtten0;
uniform highp vec4 ardyn_LightColor1;
uniform highp vec4 ardyn_LightPosition1;
uniform highp vec4 ardyn_SpotDirection1;
uniform highp vec4 ardyn_LightAtten1;
uniform highp vec4 ardyn_LightColor2;
uniform highp vec4 ardyn_LightPosition2;
uniform highp vec4 ardyn_SpotDirection2;
uniform highp vec4 ardyn_LightAtten2;
uniform highp vec4 ardyn_LightColor3;
uniform highp vec4 ardyn_LightPosition3;
uniform highp vec4 ardyn_SpotDirection3;
uniform highp vec4 ardyn_LightAtten3;
varying mediump vec3 v_light;
highp vec3 DeviceLight(highp vec4 colour, highp vec4 position, highp vec4 spotDirection, highp vec4 atten,
                       highp vec3 eyePosition, highp vec3 eyeNormal)
{
    // Directional lights have a w of 0 and no falloff; a light the device
    // does not use has no colour.
    highp vec3 toLight = position.xyz - eyePosition * position.w;
    highp float lengthSq = max(dot(toLight, toLight), 0.000001);
    toLight *= inversesqrt(lengthSq);
    highp float amount = 1.0 / (1.0 + lengthSq * atten.z);
    // Inside a spot light's cone; other lights pass whole.
    highp float rho = max(0.0, dot(toLight, spotDirection.xyz));
    amount *= clamp((rho - atten.x) * atten.y, 0.0, 1.0);
    return colour.rgb * (max(0.0, dot(eyeNormal, toLight)) * amount);
}
void main()
{
    highp vec4 position = _glesVertex;
    // The top of a blade moves, its root stays.
    lowp float weight = _glesColor.a;
    // The wave: a travelling sine over the terrain, scaled by the amount.
    highp float wave = sin(_WaveAndDistance.x * 6.2831853 + dot(position.xz, vec2(0.31, 0.17)) *
                           (1.0 + _WaveAndDistance.y));
    position.xz += vec2(wave, wave * 0.5) * _WaveAndDistance.z * 0.05 * weight;
    gl_Position = glstate_matrix_mvp * position;
    highp vec3 away = position.xyz - _CameraPosition.xyz;
    v_uv = _glesMultiTexCoord0.xy;
    // Tinted as it bends, faded out towards the view distance.
    lowp vec3 tint = mix(vec3(1.0), _WavingTint.rgb, clamp(wave * weight, 0.0, 1.0) * 0.5);
    v_color = vec4(_glesColor.rgb * tint, clamp(2.0 * (1.0 - dot(away, away) * _CameraPosition.w), 0.0, 1.0));
    highp vec3 eyePosition = (glstate_matrix_modelview0 * position).xyz;
    highp vec3 eyeNormal = normalize((glstate_matrix_invtrans_modelview0 * vec4(_glesNormal, 0.0)).xyz);
    highp vec3 light = glstate_lightmodel_ambient.rgb;
    light += DeviceLight(ardyn_LightColor0, ardyn_LightPosition0, ardyn_SpotDirection0, ardyn_LightAtten0, eyePosition, eyeNormal);
    light += DeviceLight(ardyn_LightColor1, ardyn_LightPosition1, ardyn_SpotDirection1, ardyn_LightAtten1, eyePosition, eyeNormal);
    light += DeviceLight(ardyn_LightColor2, ardyn_LightPosition2, ardyn_SpotDirection2, ardyn_LightAtten2, eyePosition, eyeNormal);
    light += DeviceLight(ardyn_LightColor3, ardyn_LightPosition3, ardyn_SpotDirection3, ardyn_LightAtten3, eyePosition, eyeNormal);
    // The device's ambient is half the scene's: doubled, as are the lights.
    v_light = light * 2.0;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp float _Cutoff;
varying mediump vec2 v_uv;
varying lowp vec4 v_color;
varying mediump vec3 v_light;
void main()
{
    lowp vec4 texel = texture2D(_MainTex, v_uv);
    if (texel.a * v_color.a < _Cutoff)
        discard;
    lowp vec3 albedo = texel.rgb * v_color.rgb;
    lowp float alpha = 1.0;
    gl_FragColor = vec4(albedo * v_light, alpha);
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
in lowp vec4 _glesColor;
in highp vec4 _glesMultiTexCoord0;
uniform highp vec4 _CameraPosition;
uniform highp vec4 _WaveAndDistance;
uniform lowp vec4 _WavingTint;
out mediump vec2 v_uv;
out lowp vec4 v_color;
uniform highp mat4 glstate_matrix_modelview0;
uniform highp mat4 glstate_matrix_invtrans_modelview0;
uniform highp vec4 glstate_lightmodel_ambient;
uniform highp vec4 ardyn_LightColor0;
uniform highp vec4 ardyn_LightPosition0;
uniform highp vec4 ardyn_SpotDirection0;
uniform highp vec4 ardyn_LightAtten0;
uniform highp vec4 ardyn_LightColor1;
uniform highp vec4 ardyn_LightPosition1;
uniform highp vec4 ardyn_SpotDirection1;
uniform highp vec4 ardyn_LightAtten1;
uniform highp vec4 ardyn_LightColor2;
uniform highp vec4 ardyn_LightPosition2;
uniform highp vec4 ardyn_SpotDirection2;
uniform highp vec4 ardyn_LightAtten2;
uniform highp vec4 ardyn_LightColor3;
uniform highp vec4 ardyn_LightPosition3;
uniform highp vec4 ardyn_SpotDirection3;
uniform highp vec4 ardyn_LightAtten3;
out mediump vec3 v_light;
highp vec3 DeviceLight(highp vec4 colour, highp vec4 position, highp vec4 spotDirection, highp vec4 atten,
                       highp vec3 eyePosition, highp vec3 eyeNormal)
{
    // Directional lights have a w of 0 and no falloff; a light the device
    // does not use has no colour.
    highp vec3 toLight = position.xyz - eyePosition * position.w;
    highp float lengthSq = max(dot(toLight, toLight), 0.000001);
    toLight *= inversesqrt(lengthSq);
    highp float amount = 1.0 / (1.0 + lengthSq * atten.z);
    // Inside a spot light's cone; other lights pass whole.
    highp float rho = max(0.0, dot(toLight, spotDirection.xyz));
    amount *= clamp((rho - atten.x) * atten.y, 0.0, 1.0);
    return colour.rgb * (max(0.0, dot(eyeNormal, toLight)) * amount);
}
void main()
{
    highp vec4 position = _glesVertex;
    // The top of a blade moves, its root stays.
    lowp float weight = _glesColor.a;
    // The wave: a travelling sine over the terrain, scaled by the amount.
    highp float wave = sin(_WaveAndDistance.x * 6.2831853 + dot(position.xz, vec2(0.31, 0.17)) *
                           (1.0 + _WaveAndDistance.y));
    position.xz += vec2(wave, wave * 0.5) * _WaveAndDistance.z * 0.05 * weight;
    gl_Position = glstate_matrix_mvp * position;
    highp vec3 away = position.xyz - _CameraPosition.xyz;
    v_uv = _glesMultiTexCoord0.xy;
    // Tinted as it bends, faded out towards the view distance.
    lowp vec3 tint = mix(vec3(1.0), _WavingTint.rgb, clamp(wave * weight, 0.0, 1.0) * 0.5);
    v_color = vec4(_glesColor.rgb * tint, clamp(2.0 * (1.0 - dot(away, away) * _CameraPosition.w), 0.0, 1.0));
    highp vec3 eyePosition = (glstate_matrix_modelview0 * position).xyz;
    highp vec3 eyeNormal = normalize((glstate_matrix_invtrans_modelview0 * vec4(_glesNormal, 0.0)).xyz);
    highp vec3 light = glstate_lightmodel_ambient.rgb;
    light += DeviceLight(ardyn_LightColor0, ardyn_LightPosition0, ardyn_SpotDirection0, ardyn_LightAtten0, eyePosition, eyeNormal);
    light += DeviceLight(ardyn_LightColor1, ardyn_LightPosition1, ardyn_SpotDirection1, ardyn_LightAtten1, eyePosition, eyeNormal);
    light += DeviceLight(ardyn_LightColor2, ardyn_LightPosition2, ardyn_SpotDirection2, ardyn_LightAtten2, eyePosition, eyeNormal);
    light += DeviceLight(ardyn_LightColor3, ardyn_LightPosition3, ardyn_SpotDirection3, ardyn_LightAtten3, eyePosition, eyeNormal);
    // The device's ambient is half the scene's: doubled, as are the lights.
    v_light = light * 2.0;
}
#endif
#ifdef FRAGMENT
#version 300 es
out lowp vec4 _glesFragData;
uniform sampler2D _MainTex;
uniform lowp float _Cutoff;
in mediump vec2 v_uv;
in lowp vec4 v_color;
in mediump vec3 v_light;
void main()
{
    lowp vec4 texel = texture(_MainTex, v_uv);
    if (texel.a * v_color.a < _Cutoff)
        discard;
    lowp vec3 albedo = texel.rgb * v_color.rgb;
    lowp float alpha = 1.0;
    _glesFragData = vec4(albedo * v_light, alpha);
}
#endif
"
}
            }
        }
    }
    Fallback Off
}
