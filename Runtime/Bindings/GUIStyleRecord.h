#pragma once

// The native records behind the managed RectOffset and GUIStyle: four signed
// offsets, and a style's fixed size with its padding.

struct RectOffsetRecord
{
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

struct GUIStyleRecord
{
    float fixedWidth = 0.0f;
    float fixedHeight = 0.0f;
    RectOffsetRecord padding;
};
