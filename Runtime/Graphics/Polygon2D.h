#pragma once

// Closed outlines of points (paths), as 2D polygon colliders store them: a
// list of paths, each an array of points, serialized as "m_Paths".

#include <vector>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/dynamic_array.h"

class Polygon2D
{
public:
    typedef dynamic_array<Vector2f> Path;
    typedef std::vector<Path> Paths;

    static const char* GetTypeString() { return "Polygon2D"; }

    int GetPathCount() const { return int(m_Paths.size()); }
    const Path& GetPath(int index) const { return m_Paths[index]; }
    const Paths& GetPaths() const { return m_Paths; }
    int GetTotalPointCount() const
    {
        int total = 0;
        for (const Path& path : m_Paths)
            total += int(path.size());
        return total;
    }

    void SetPathCount(int count) { m_Paths.resize(count < 0 ? 0 : size_t(count)); }
    void SetPath(int index, const Vector2f* points, int count)
    {
        if (index < 0)
        {
            ErrorString("Failed setting path. Index is out of bounds.");
            return;
        }
        if (size_t(index) >= m_Paths.size())
            m_Paths.resize(size_t(index) + 1);
        m_Paths[index].assign(points, points + (count > 0 ? count : 0));
    }
    void SetPoints(const Vector2f* points, int count)
    {
        m_Paths.clear();
        m_Paths.resize(1);
        if (count > 0)
            m_Paths[0].assign(points, points + count);
    }
    void Clear() { m_Paths.clear(); }

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Paths, "m_Paths");
    }

private:
    Paths m_Paths;
};
