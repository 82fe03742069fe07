#pragma once

// The stack of nested clipping rectangles of the immediate-mode GUI. Groups,
// scroll views and windows push a rectangle; GUI code then works in its local
// coordinates and the mouse is seen only inside it. The state also holds the
// GUI matrix, keeps the event's mouse values in local coordinates and, for a
// repaint, points the device at the current clip.

#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/dynamic_array.h"

struct InputEvent;

struct GUIClipRecord
{
    // The clipped rectangle in absolute GUI coordinates, before the matrix.
    Rectf physicalRect;
    Rectf rect;
    Vector2f scrollOffset;
    Vector2f globalScrollOffset;
    Vector2f renderOffset;
};

class GUIClipState
{
public:
    GUIClipState();

    void BeginOnGUI(InputEvent& event);
    void EndOnGUI(InputEvent& event);
    // After a managed exception: the stack is emptied.
    void EndThroughException();
    void Push(InputEvent& event, const Rectf& rect, Vector2f scrollOffset, Vector2f renderOffset,
              bool resetOffset);
    void Pop(InputEvent& event);
    void Apply(InputEvent& event, const GUIClipRecord& record);
    void SetMatrix(InputEvent& event, const Matrix4x4f& matrix);
    const Matrix4x4f& GetMatrix() const { return m_Matrix; }
    const Matrix4x4f& GetInverseMatrix() const { return m_InverseMatrix; }

    // Absolute to local coordinates of the top record and back; (0, 0) with
    // an empty stack.
    Vector2f Clip(Vector2f absolute) const;
    Vector2f Unclip(Vector2f local) const;
    // Clip under another GUI matrix, given as its inverse.
    Vector2f ClipWithInverseMatrix(Vector2f absolute, const Matrix4x4f& inverse) const;

    const Rectf& GetVisibleRect() const { return m_VisibleRect; }
    bool IsMouseInside() const { return m_MouseInside != 0; }
    const dynamic_array<GUIClipRecord>& GetStack() const { return m_Stack; }
    Vector2f GetAbsoluteMousePosition() const { return m_AbsoluteMousePosition; }

private:
    void CalculateMouseValues(InputEvent& event);
    void LoadGUIClipProjection(const GUIClipRecord& record);

    dynamic_array<GUIClipRecord> m_Stack;
    Matrix4x4f m_Matrix;
    Matrix4x4f m_InverseMatrix;
    Vector2f m_AbsoluteMousePosition;
    Vector2f m_PreviousMousePosition;
    Rectf m_VisibleRect;
    int32_t m_MouseInside;
};

// (x, y, z, w) = matrix × (p.x, p.y, 0, 1), then (x / w, y / w); (0, 0) when
// |w| is not above 1e-7.
Vector2f ProjectGUIPoint(const Matrix4x4f& matrix, Vector2f point);
