#pragma once

#include "Runtime/Core/Math/Matrix4x4.h"

// Sixteen saved matrices for the script immediate-mode API: a push saves the
// given matrix, a later pop makes it the top again.
class MatrixStack
{
public:
    enum
    {
        kStackDepth = 16
    };

    MatrixStack() { Reset(); }
    void Reset();
    void Push(const Matrix4x4f& matrix);
    void Pop();
    const Matrix4x4f& GetTop() const { return m_Matrices[m_Depth - 1]; }
    int GetDepth() const { return m_Depth; }

private:
    Matrix4x4f m_Matrices[kStackDepth];
    int m_Depth = 1;
};
