/*
 * Turns nested rectangles into clip records and keeps the event's mouse values in step with the
 * innermost one. BeginOnGUI must come first: it saves the event's absolute mouse position, which
 * all later mouse values are computed from, and pushes the base record. Push, Pop and SetMatrix
 * change the stack or the matrix and then go through Apply, which rewrites the event's mouse
 * fields, the visible rectangle and, on a repaint, the device's projection. EndOnGUI takes the
 * base record off and puts absolute mouse values back into the event.
 */
#include "Runtime/IMGUI/GUIClip.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/GUIDeviceSetup.h"
#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/IMGUI/GUIClipTexture.h"
#include "Runtime/Player/InputEvent.h"
#include "Runtime/Player/ScreenManager.h"

namespace
{
// The base record's local coordinates equal absolute GUI coordinates.
const GUIClipRecord kBaseRecord = {Rectf(-10000, -10000, 40000, 40000), Rectf(-10000, -10000, 40000, 40000),
                                   Vector2f(10000, 10000), Vector2f(0, 0), Vector2f(0, 0)};

// GUI errors carry a fixed line and no file name.
void GUIError(const char* message, int line)
{
    LogMessage(message, 0, "", line, kLogModeError, 0, 0);
}

// Halves go towards positive infinity, for negative values too: 2.5 gives 3 and -2.5 gives -2, so
// a half-pixel edge shifts the same way on both sides of 0.
float RoundHalfUp(float value)
{
    return std::floor(value + 0.5f);
}

// The right and lower edges are outside, so a point on the border of two adjoining rectangles
// belongs to one of them, and a rectangle of zero width or height contains nothing.
bool Contains(const Rectf& rect, Vector2f point)
{
    return rect.x <= point.x && point.x < rect.x + rect.width && rect.y <= point.y && point.y < rect.y + rect.height;
}
} // namespace

// The elements are stored column by column, so m[12] and m[13] are the translation. The point's z
// is 0, which is why m[8] to m[11] are not read.
Vector2f ProjectGUIPoint(const Matrix4x4f& m, Vector2f p)
{
    const float x = m[0] * p.x + m[4] * p.y + m[12];
    const float y = m[1] * p.x + m[5] * p.y + m[13];
    const float w = m[3] * p.x + m[7] * p.y + m[15];
    if (std::fabs(w) > 1e-7f)
        return Vector2f(x / w, y / w);
    return Vector2f(0, 0);
}

GUIClipState::GUIClipState()
    : m_Stack(kMemDynamicArrayId), m_AbsoluteMousePosition(0, 0), m_PreviousMousePosition(0, 0),
      m_VisibleRect(0, 0, 0, 0), m_MouseInside(0)
{
    // All zero, not identity: until BeginOnGUI sets the identity, w is 0 and every projected point
    // comes out as (0, 0).
    std::fill(m_Matrix.m_Data, m_Matrix.m_Data + 16, 0.0f);
    std::fill(m_InverseMatrix.m_Data, m_InverseMatrix.m_Data + 16, 0.0f);
}

void GUIClipState::BeginOnGUI(InputEvent& event)
{
    // Saved before Apply runs, because Apply overwrites the event's position with a local one.
    m_AbsoluteMousePosition = Vector2f(event.mousePosition[0], event.mousePosition[1]);
    // The previous position is kept as a point, so it can be clipped like the current one and the
    // delta follows from the difference.
    m_PreviousMousePosition =
        Vector2f(event.mousePosition[0] - event.delta[0], event.mousePosition[1] - event.delta[1]);
    m_Matrix.SetIdentity();
    m_InverseMatrix.SetIdentity();
    m_Stack.clear();
    m_Stack.push_back(kBaseRecord);
    Apply(event, m_Stack.back());
}

void GUIClipState::EndOnGUI(InputEvent& event)
{
    // An event that was used or ignored may leave the stack unbalanced without a message.
    if (m_Stack.size() != 1 && event.type != InputEvent::kIgnore && event.type != InputEvent::kUsed)
    {
        if (m_Stack.empty())
            GUIError("GUI Error: You are popping more GUIClips than you are pushing. Make sure they are balanced)",
                     408);
        else
            GUIError("GUI Error: You are pushing more GUIClips than you are popping. Make sure they are balanced)",
                     404);
    }
    if (!m_Stack.empty())
        m_Stack.pop_back();
    // Equals the delta the event arrived with, since the previous position was formed as position
    // minus delta; this also holds for a scroll wheel.
    event.delta[0] = m_AbsoluteMousePosition.x - m_PreviousMousePosition.x;
    event.delta[1] = m_AbsoluteMousePosition.y - m_PreviousMousePosition.y;
    event.mousePosition[0] = m_AbsoluteMousePosition.x;
    event.mousePosition[1] = m_AbsoluteMousePosition.y;
}

void GUIClipState::EndThroughException()
{
    // No mouse values are restored to the event. Until the next BeginOnGUI, Push and Pop only log
    // an error, and Clip and Unclip return (0, 0).
    m_Stack.clear();
}

// Example: in a parent at (100, 100, 200, 200) without scroll, the rectangle (-20, 10, 100, 50)
// spans x 80 to 180. Its left 20 are hidden, so physicalRect becomes (100, 110, 80, 50) and
// scrollOffset (-20, 0); absolute x 100 is then local 20.
void GUIClipState::Push(InputEvent& event, const Rectf& rect, Vector2f scroll, Vector2f renderOffset,
                        bool resetOffset)
{
    if (m_Stack.empty())
    {
        GUIError("GUIClip pushing empty stack not allowed.", 32);
        return;
    }
    // A reference into the stack: the new record is built completely before push_back, which may
    // move the elements.
    const GUIClipRecord& parent = m_Stack.back();
    const Rectf& pp = parent.physicalRect;
    float x = rect.x + pp.x + parent.scrollOffset.x;
    float y = rect.y + pp.y + parent.scrollOffset.y;
    float right = rect.x + rect.width + pp.x + parent.scrollOffset.x;
    float lower = rect.y + rect.height + pp.y + parent.scrollOffset.y;
    // The part hidden left of or above the parent becomes scroll, so local 0
    // stays on the rectangle's own edge.
    if (x < pp.x)
    {
        scroll.x += x - pp.x;
        x = pp.x;
    }
    if (y < pp.y)
    {
        scroll.y += y - pp.y;
        y = pp.y;
    }
    right = std::min(right, pp.x + pp.width);
    lower = std::min(lower, pp.y + pp.height);

    GUIClipRecord record;
    // A rectangle wholly outside the parent gets size 0, not a negative one: with x at 350 and
    // right cut to 300, the width is 350 - 350 = 0.
    record.physicalRect = Rectf(x, y, std::max(x, right) - x, std::max(y, lower) - y);
    record.rect = rect;
    record.scrollOffset = scroll;
    record.globalScrollOffset =
        Vector2f(parent.globalScrollOffset.x + scroll.x, parent.globalScrollOffset.y + scroll.y);
    // With a reset, the offset starts from this record's own local origin, so the projection
    // places the clip relative to the target's corner; otherwise it adds to what the parent has
    // gathered.
    if (resetOffset)
        record.renderOffset = Vector2f(x + scroll.x + renderOffset.x, y + scroll.y + renderOffset.y);
    else
        record.renderOffset =
            Vector2f(parent.renderOffset.x + renderOffset.x, parent.renderOffset.y + renderOffset.y);
    m_Stack.push_back(record);
    Apply(event, m_Stack.back());
}

void GUIClipState::Pop(InputEvent& event)
{
    // The base record may not be popped here; EndOnGUI removes it.
    if (m_Stack.size() < 2)
    {
        GUIError("Invalid GUIClip stack popping", 101);
        return;
    }
    m_Stack.pop_back();
    Apply(event, m_Stack.back());
}

void GUIClipState::CalculateMouseValues(InputEvent& event)
{
    if (m_Stack.empty())
        return;
    // Starts from the saved absolute position, as the event may already hold coordinates local to
    // another record.
    const Vector2f mouse = Clip(m_AbsoluteMousePosition);
    event.mousePosition[0] = mouse.x;
    event.mousePosition[1] = mouse.y;
    // physicalRect is in coordinates before the matrix, so the mouse is taken back through the
    // inverse but not made local.
    m_MouseInside =
        Contains(m_Stack.back().physicalRect, ProjectGUIPoint(m_InverseMatrix, m_AbsoluteMousePosition)) ? -1 : 0;
    // A scroll wheel's delta is the scroll amount, not a movement.
    if (event.type != InputEvent::kScrollWheel)
    {
        // The record's offsets cancel out in the difference and the matrix's scale remains: under
        // a scale of 2, a movement of 10 gives a delta of 5.
        const Vector2f previous = Clip(m_PreviousMousePosition);
        event.delta[0] = mouse.x - previous.x;
        event.delta[1] = mouse.y - previous.y;
    }
}

// The record has to be the top of the stack, because the mouse values are computed from the top
// and not from this parameter.
void GUIClipState::Apply(InputEvent& event, const GUIClipRecord& record)
{
    CalculateMouseValues(event);
    // The part of the clip that can be seen, in local coordinates: a scroll offset of (-20, 0) and
    // a size of 80 x 50 give (20, 0, 80, 50).
    m_VisibleRect = Rectf(-record.scrollOffset.x, -record.scrollOffset.y, record.physicalRect.width,
                          record.physicalRect.height);
    if (event.type == InputEvent::kRepaint)
        LoadGUIClipProjection(record);
}

void GUIClipState::LoadGUIClipProjection(const GUIClipRecord& record)
{
    const Rectf& physical = record.physicalRect;
    // Position and size are rounded to whole pixels separately.
    const Rectf pixels(RoundHalfUp(physical.x - record.renderOffset.x), RoundHalfUp(physical.y - record.renderOffset.y),
                       RoundHalfUp(std::max(physical.width, 0.0f)), RoundHalfUp(std::max(physical.height, 0.0f)));
    GUIDeviceSetup& setup = GetGUIDeviceSetup();
    int targetWidth = 0;
    int targetHeight = 0;
    // The active render texture decides the size; without one the screen does, and with neither
    // the device is left as it is.
    if (!setup.GetActiveRenderTextureSize(targetWidth, targetHeight))
    {
        ScreenManager* screen = GetScreenManagerPtr();
        if (screen == nullptr)
            return;
        targetWidth = screen->GetWidth();
        targetHeight = screen->GetHeight();
    }
    // Both sizes are divisors below.
    if (targetWidth <= 0 || targetHeight <= 0)
        return;
    const float scaleX = pixels.width / float(targetWidth);
    const float scaleY = pixels.height / float(targetHeight);

    const Vector2f origin = ProjectGUIPoint(m_Matrix, Vector2f(pixels.x, pixels.y));
    Matrix4x4f placement;
    placement.SetTranslate(Vector3f(origin.x * scaleX, origin.y * scaleY, 0.0f));
    placement.Scale(Vector3f(scaleX, scaleY, 1.0f));

    // The viewport covers the whole target, so it does not cut at the clip; that is left to the
    // rectangle given to SetGUIClipRect below.
    setup.SetViewportFromRect(Rectf(0, 0, float(targetWidth), float(targetHeight)));

    const Vector2f scrolled = ProjectGUIPoint(m_Matrix, Vector2f(-record.scrollOffset.x, -record.scrollOffset.y));
    const float height = RoundHalfUp(physical.height);
    Matrix4x4f projection;
    // The negative height turns y downwards.
    if (!setup.GetOrthoMatrixFromRect(
            Rectf(scrolled.x * scaleX, scrolled.y * scaleY + height, RoundHalfUp(physical.width), -height), projection))
        return;
    // The GUI matrix is multiplied in last and so acts on a point first, then the placement, then
    // the projection.
    projection *= placement;
    projection *= m_Matrix;
    setup.ApplyHalfTexelOffset(true, projection);
    GfxDevice& device = GetGfxDevice();
    device.SetProjectionMatrix(projection);
    Matrix4x4f identity;
    identity.SetIdentity();
    // The GUI matrix is already part of the projection; a view matrix would move everything a
    // second time.
    device.SetViewMatrix(identity);
    SetGUIClipRect(m_VisibleRect);
}

void GUIClipState::SetMatrix(InputEvent& event, const Matrix4x4f& matrix)
{
    // Inverted into a local first, so a refused matrix leaves both members as they were and still
    // matching each other.
    Matrix4x4f inverse;
    if (!InvertMatrix4x4Full(matrix, inverse))
    {
        GUIError("Ignoring invalid matrix assinged to GUI.matrix - the matrix needs to be invertible. Did you scale "
                 "by 0 on Z-axis?",
                 211);
        return;
    }
    m_Matrix = matrix;
    m_InverseMatrix = inverse;
    if (!m_Stack.empty())
        Apply(event, m_Stack.back());
}

Vector2f GUIClipState::Clip(Vector2f absolute) const
{
    return ClipWithInverseMatrix(absolute, m_InverseMatrix);
}

Vector2f GUIClipState::ClipWithInverseMatrix(Vector2f absolute, const Matrix4x4f& inverse) const
{
    if (m_Stack.empty())
        return Vector2f(0, 0);
    const GUIClipRecord& top = m_Stack.back();
    const Vector2f q = ProjectGUIPoint(inverse, absolute);
    // For a record at (100, 110) with scroll (-20, 0) and the identity matrix, absolute (85, 115)
    // gives 85 + 20 - 100 = 5 and 115 - 0 - 110 = 5.
    return Vector2f(q.x - top.scrollOffset.x - top.physicalRect.x, q.y - top.scrollOffset.y - top.physicalRect.y);
}

Vector2f GUIClipState::Unclip(Vector2f local) const
{
    if (m_Stack.empty())
        return Vector2f(0, 0);
    const GUIClipRecord& top = m_Stack.back();
    const Vector2f q = ProjectGUIPoint(m_Matrix, local);
    return Vector2f(q.x + top.scrollOffset.x + top.physicalRect.x, q.y + top.scrollOffset.y + top.physicalRect.y);
}
