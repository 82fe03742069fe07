#pragma once

// The UI suite's engine (the build's classes with the UI module, from the
// stand-in host) and a fixture that makes game objects with rectangle
// transforms, canvases and UI renderers and destroys them after each test.

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/RectTransform.h"
#include "Runtime/UI/UIRenderer.h"

class Material;

namespace UITests
{
class UITest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A game object with a Transform and a RectTransform, under parent.
    Ardyn::GameObject& MakeUIObject(const char* name, Ardyn::GameObject* parent = nullptr);
    Canvas& MakeCanvas(const char* name, int renderMode, Ardyn::GameObject* parent = nullptr);
    // A UI renderer with one quad from (x, y) to (x + w, y + h) in its own
    // space, of the vertex colour, under parent, at local position (px, py).
    UIRenderer& MakeQuad(Ardyn::GameObject& parent, const char* name, float x, float y, float w, float h,
                         ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255));
    RectTransform& Rect(Ardyn::GameObject& gameObject);

    std::vector<int> m_Created;
};

// Sets the four vertices of one quad.
void SetQuad(UIRenderer& renderer, float x, float y, float w, float h, ColorRGBA32 color);
} // namespace UITests
