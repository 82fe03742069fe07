// Written by Content/Shaders/make-lit-shaders: edit it there, not here.
// A terrain tree's imposter pictures: its mesh as "Nature/Tree Unlit" moves
// and cuts it, lit by the ambient and the terrain's four tree lights (the
// scene's directional lights the tree renderer hands over), so that its
// billboards show the tree lit as its mesh is.
Shader "Hidden/Nature/Tree Imposter"
{
    Properties
    {
        _Color ("Main Color", Color) = (1, 1, 1, 1)
        _MainTex ("Base (RGB) Alpha (A)", 2D) = "white" {}
        _Cutoff ("Alpha cutoff", Range(0, 1)) = 0.3
        _Scale ("Scale", Vector) = (1, 1, 1, 1)
        _SquashAmount ("Squash", Float) = 1
    }
    SubShader
    {
        Tags { "RenderType"="TreeOpaque" }
        Pass
        {
            Cull Off
            Fog { Mode Off }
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
uniform highp mat4 _TerrainEngineBendTree;
uniform highp vec4 _Scale;
uniform highp vec4 _SquashPlaneNormal;
uniform highp float _SquashAmount;
varying mediump vec2 v_uv;
varying highp vec3 v_normal;
void main()
{
    highp vec4 position = vec4(_glesVertex.xyz * _Scale.xyz, 1.0);
    highp vec3 treeNormal = _glesNormal;
    // A matrix never set reads as zeros: no bend then.
    if (_TerrainEngineBendTree[3][3] != 0.0)
    {
        position = vec4((_TerrainEngineBendTree * vec4(position.xyz, 0.0)).xyz, 1.0);
        treeNormal = (_TerrainEngineBendTree * vec4(treeNormal, 0.0)).xyz;
    }
    // Flattened towards the plane through the tree facing the camera as
    // the tree fades into its billboard.
    highp float side = dot(_SquashPlaneNormal.xyz, position.xyz) + _SquashPlaneNormal.w;
    highp vec3 flattened = position.xyz - side * _SquashPlaneNormal.xyz;
    position.xyz = mix(flattened, position.xyz, _SquashAmount);
    gl_Position = glstate_matrix_mvp * position;
    highp vec3 normal = normalize((vec4(treeNormal, 0.0) * _World2Object).xyz);
    v_uv = _glesMultiTexCoord0.xy;
    v_normal = normal;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform lowp float _Cutoff;
varying mediump vec2 v_uv;
uniform highp vec4 glstate_lightmodel_ambient;
varying highp vec3 v_normal;
uniform highp vec4 _TerrainTreeLightDirections0;
uniform highp vec4 _TerrainTreeLightColors0;
uniform highp vec4 _TerrainTreeLightDirections1;
uniform highp vec4 _TerrainTreeLightColors1;
uniform highp vec4 _TerrainTreeLightDirections2;
uniform highp vec4 _TerrainTreeLightColors2;
uniform highp vec4 _TerrainTreeLightDirections3;
uniform highp vec4 _TerrainTreeLightColors3;
void main()
{
    lowp vec4 texel = texture2D(_MainTex, v_uv) * _Color;
    if (texel.a < _Cutoff)
        discard;
    lowp vec3 albedo = texel.rgb;
    lowp float alpha = 1.0;
    highp vec3 n = normalize(v_normal);
    // The device's ambient is half the scene's; lights count double.
    highp vec3 light = glstate_lightmodel_ambient.rgb;
    light += _TerrainTreeLightColors0.rgb * max(0.0, dot(n, _TerrainTreeLightDirections0.xyz));
    light += _TerrainTreeLightColors1.rgb * max(0.0, dot(n, _TerrainTreeLightDirections1.xyz));
    light += _TerrainTreeLightColors2.rgb * max(0.0, dot(n, _TerrainTreeLightDirections2.xyz));
    light += _TerrainTreeLightColors3.rgb * max(0.0, dot(n, _TerrainTreeLightDirections3.xyz));
    gl_FragColor = vec4(albedo * light * 2.0, alpha);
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
uniform highp mat4 _TerrainEngineBendTree;
uniform highp vec4 _Scale;
uniform highp vec4 _SquashPlaneNormal;
uniform highp float _SquashAmount;
out mediump vec2 v_uv;
out highp vec3 v_normal;
void main()
{
    highp vec4 position = vec4(_glesVertex.xyz * _Scale.xyz, 1.0);
    highp vec3 treeNormal = _glesNormal;
    // A matrix never set reads as zeros: no bend then.
    if (_TerrainEngineBendTree[3][3] != 0.0)
    {
        position = vec4((_TerrainEngineBendTree * vec4(position.xyz, 0.0)).xyz, 1.0);
        treeNormal = (_TerrainEngineBendTree * vec4(treeNormal, 0.0)).xyz;
    }
    // Flattened towards the plane through the tree facing the camera as
    // the tree fades into its billboard.
    highp float side = dot(_SquashPlaneNormal.xyz, position.xyz) + _SquashPlaneNormal.w;
    highp vec3 flattened = position.xyz - side * _SquashPlaneNormal.xyz;
    position.xyz = mix(flattened, position.xyz, _SquashAmount);
    gl_Position = glstate_matrix_mvp * position;
    highp vec3 normal = normalize((vec4(treeNormal, 0.0) * _World2Object).xyz);
    v_uv = _glesMultiTexCoord0.xy;
    v_normal = normal;
}
#endif
#ifdef FRAGMENT
#version 300 es
out lowp vec4 _glesFragData;
uniform sampler2D _MainTex;
uniform lowp vec4 _Color;
uniform lowp float _Cutoff;
in mediump vec2 v_uv;
uniform highp vec4 glstate_lightmodel_ambient;
in highp vec3 v_normal;
uniform highp vec4 _TerrainTreeLightDirections0;
uniform highp vec4 _TerrainTreeLightColors0;
uniform highp vec4 _TerrainTreeLightDirections1;
uniform highp vec4 _TerrainTreeLightColors1;
uniform highp vec4 _TerrainTreeLightDirections2;
uniform highp vec4 _TerrainTreeLightColors2;
uniform highp vec4 _TerrainTreeLightDirections3;
uniform highp vec4 _TerrainTreeLightColors3;
void main()
{
    lowp vec4 texel = texture(_MainTex, v_uv) * _Color;
    if (texel.a < _Cutoff)
        discard;
    lowp vec3 albedo = texel.rgb;
    lowp float alpha = 1.0;
    highp vec3 n = normalize(v_normal);
    // The device's ambient is half the scene's; lights count double.
    highp vec3 light = glstate_lightmodel_ambient.rgb;
    light += _TerrainTreeLightColors0.rgb * max(0.0, dot(n, _TerrainTreeLightDirections0.xyz));
    light += _TerrainTreeLightColors1.rgb * max(0.0, dot(n, _TerrainTreeLightDirections1.xyz));
    light += _TerrainTreeLightColors2.rgb * max(0.0, dot(n, _TerrainTreeLightDirections2.xyz));
    light += _TerrainTreeLightColors3.rgb * max(0.0, dot(n, _TerrainTreeLightDirections3.xyz));
    _glesFragData = vec4(albedo * light * 2.0, alpha);
}
#endif
"
}
            }
        }
    }
    Fallback Off
}
