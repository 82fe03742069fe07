#pragma once

// Shader tag names and values share one registry of IDs, handed out in
// registration order from 0; lookups ignore ASCII case and a string keeps
// the spelling of its first registration. Main thread only.
typedef int ShaderTagID;

ShaderTagID GetShaderTagID(const char* text);
// "<unknown tag>" for an ID never handed out.
const char* GetShaderTagName(ShaderTagID id);
// Empties the registry: IDs start again at 0.
void ClearShaderTags();

enum
{
    kBackgroundQueue = 1000,
    kGeometryQueue = 2000,
    kAlphaTestQueue = 2450,
    kTransparentQueue = 3000,
    kOverlayQueue = 4000
};

// "Transparent+1" -> 3001, "geometry-10" -> 1990; a bare number or a name
// followed by no number is no queue: false, and the output is unchanged.
bool ParseRenderQueue(const char* value, int& outQueue);
