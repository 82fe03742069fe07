/*
 * Saves a matrix in the current top slot and steps past it, so the matching pop uncovers it again.
 */
#include "Runtime/GfxDevice/MatrixStack.h"

#include "Runtime/Core/Log.h"

void MatrixStack::Reset()
{
    m_Depth = 1;
    m_Matrices[0].SetIdentity();
}

void MatrixStack::Push(const Matrix4x4f& matrix)
{
    if (m_Depth >= kStackDepth)
    {
        ErrorString("Matrix stack full depth reached");
        return;
    }
    m_Matrices[m_Depth - 1] = matrix;
    ++m_Depth;
}

void MatrixStack::Pop()
{
    // Depth never falls below 1, which keeps GetTop's index at 0 or more.
    if (m_Depth <= 1)
    {
        ErrorString("Matrix stack empty");
        return;
    }
    --m_Depth;
}
