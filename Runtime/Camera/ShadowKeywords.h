#pragma once

// The shader side of shadows: the seven global shadow keywords that pick
// the variant sampling a light's shadow map, the receivers' shadow matrices
// and cascade values, and the Poisson-disc blur of soft shadows collected
// into a screen-sized texture.

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector4.h"

class RenderTexture;

// The device's built-in shader value of the name (nothing for a name that
// is not built in).
void SetShadowBuiltinVector(const char* name, const Vector4f& value);
void SetShadowBuiltinMatrix(const char* name, const Matrix4x4f& value);

// "SHADOWS_OFF" on, the other six off.
void SetShadowsOffKeywords();
// Light type 0 spot, 1 directional, 2 point; shadow type 0 none, 1 hard, 2
// soft; screen: the shadows are read from the screen-space texture; soft:
// soft shadows are available.
void SetShadowKeywords(int lightType, int shadowType, bool screen, bool soft);
// The device does not mark soft shadows unusable and the quality level has
// soft shadows and a shadow distance.
bool SoftShadowsAvailable();

// Receiver values beyond the first shadow matrix: shadow matrices 1 to 3,
// the cascades' near and far split distances and split spheres (centre and
// squared radius).
void SetShadowReceiverParams(const Matrix4x4f worldToShadow[4], const float splitDistances[5],
                             const Vector4f splitSpheres[4]);

// The blur radius factor of the window size: (width / 640) (height / 480)
// clamped to 1 .. 2.
float ShadowBlurResolutionFactor(float width, float height);
// The collected shadows blurred into a temporary screen-sized texture,
// which is returned; the collected texture goes back to the pool.
RenderTexture* ScreenShadowCollect(RenderTexture* collected, float farClip, float softness, float softnessFade);
