#pragma once

// A GUI state with its events sent by hand, one OnGUI scope per event, and
// the GUI texture draws recorded (the screen-space texture draw is the GUI
// texture drawing's, not built here). Fonts come from the text suite's
// support: the grid font's characters are 10 wide and its lines 12 apart.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/GUIElements/GUITextureDrawing.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Player/InputEvent.h"
#include "Tests/Text/TextTestSupport.h"

class Texture2D;

struct RecordedGUITexture
{
    Rectf rect;
    Texture* texture;
    int left, right, top, bottom;
    ColorRGBA32 color;
};

class RecordingGUITextureDrawing : public GUITextureDrawing
{
public:
    RecordingGUITextureDrawing() { SetGUITextureDrawing(this); }
    ~RecordingGUITextureDrawing() override { SetGUITextureDrawing(nullptr); }
    void DrawGUITexture(const Rectf& screenRect, Texture* texture, const Rectf& sourceRect, int leftBorder,
                        int rightBorder, int topBorder, int bottomBorder, ColorRGBA32 color,
                        Material* material) override
    {
        draws.push_back(
            RecordedGUITexture{screenRect, texture, leftBorder, rightBorder, topBorder, bottomBorder, color});
    }

    std::vector<RecordedGUITexture> draws;
};

// A hidden RGBA texture of the size, white.
Texture2D* MakeGUITestTexture(int width, int height);

class GUIDrawingTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    GUIState& State() { return GetCurrentGUIState(); }
    // Sends one event to the body, run inside one OnGUI scope of the owner.
    void Send(uint32_t type, float x, float y, const std::function<void()>& body, uint16_t character = 0);
    InputEvent& Event() { return State().GetCurrentEvent(); }
    // A content whose text is the ASCII text.
    GUIContentNative Content(const char* text, int image = 0);

    RecordingGUITextureDrawing drawing;
    GUIOwnerState owner;
    TextTests::ObjectPtr<Font> font = TextTests::MakeGridFont();
    std::vector<Texture2D*> textures;
};

void ExpectRect(const Rectf& expected, const Rectf& actual);
