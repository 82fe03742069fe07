#include "Runtime/GUIElements/GUITextureDrawing.h"

namespace
{
GUITextureDrawing gNullDrawing;
GUITextureDrawing* gDrawing = nullptr;
} // namespace

GUITextureDrawing& GetGUITextureDrawing()
{
    return gDrawing != nullptr ? *gDrawing : gNullDrawing;
}

void SetGUITextureDrawing(GUITextureDrawing* drawing)
{
    gDrawing = drawing;
}
