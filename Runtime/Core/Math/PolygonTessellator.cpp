/*
 * Collects contours in one vertex array and has GLU turn them into triangles. AddContour appends
 * points and notes where each contour starts. Triangulate gives GLU each vertex's index in place
 * of a data pointer, and the callbacks gather the indices in a TessellationState that travels
 * along as polygon data. Crossing points are appended to the same vertex array. The triangles are
 * taken over only after the run has succeeded, and are then given one winding.
 */
#include "Runtime/Core/Math/PolygonTessellator.h"

#include "Runtime/Core/LibraryFunctions.h"

#include <GL/glu.h>

#include <cstdint>
#include <cstring>
#include <utility>

namespace
{
// Lives for one Triangulate call. vertices points at the tessellator's own array, which OnCombine
// extends, while the indices are kept here until the run is known to be good.
struct TessellationState
{
    std::vector<Vector2f>* vertices;
    std::vector<int> indices;
    bool failed = false;
};

void GLAPIENTRY OnBegin(GLenum, void*) {}

void GLAPIENTRY OnVertex(void* vertex, void* data)
{
    // The pointer is not an address but the vertex index that Triangulate or OnCombine put there,
    // so it must not be dereferenced.
    static_cast<TessellationState*>(data)->indices.push_back(int(reinterpret_cast<intptr_t>(vertex)));
}

void GLAPIENTRY OnEnd(void*) {}

// Registering an edge-flag callback makes GLU emit separate triangles only
// (no fans or strips).
void GLAPIENTRY OnEdgeFlag(GLboolean, void*) {}

void GLAPIENTRY OnCombine(GLdouble coordinates[3], void*[4], GLfloat[4], void** outVertex, void* data)
{
    TessellationState& state = *static_cast<TessellationState*>(data);
    // The size before the push is the new vertex's index. GLU hands it back to OnVertex through
    // outVertex.
    const int index = int(state.vertices->size());
    state.vertices->push_back(Vector2f(float(coordinates[0]), float(coordinates[1])));
    *outVertex = reinterpret_cast<void*>(intptr_t(index));
}

void GLAPIENTRY OnError(GLenum, void* data)
{
    // Only recorded here; Triangulate looks at it once the polygon has ended.
    static_cast<TessellationState*>(data)->failed = true;
}

// Positive when a, b, c run counter-clockwise: (0,0), (1,0), (0,1) gives 1.
float TwiceSignedArea(const Vector2f& a, const Vector2f& b, const Vector2f& c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}
// The GLU library (and the GL dispatch library it needs) is loaded at the
// first triangulation instead of at every start of the player: most scenes
// decompose no outline while they start.
struct GluLibrary
{
    // The function pointers below have no initial value, so Triangulate checks this flag before it
    // calls through them.
    bool loaded = false;
    decltype(&gluNewTess) newTess;
    decltype(&gluDeleteTess) deleteTess;
    decltype(&gluTessProperty) tessProperty;
    decltype(&gluTessCallback) tessCallback;
    decltype(&gluTessBeginPolygon) tessBeginPolygon;
    decltype(&gluTessBeginContour) tessBeginContour;
    decltype(&gluTessVertex) tessVertex;
    decltype(&gluTessEndContour) tessEndContour;
    decltype(&gluTessEndPolygon) tessEndPolygon;
};

const GluLibrary& Glu()
{
    return LoadLibraryOnce<GluLibrary>(
        "libGLU.so.1", "libGLU",
        [](LibraryFunctionBinder& bind, GluLibrary& library)
        {
            bind(library.newTess, "gluNewTess");
            bind(library.deleteTess, "gluDeleteTess");
            bind(library.tessProperty, "gluTessProperty");
            bind(library.tessCallback, "gluTessCallback");
            bind(library.tessBeginPolygon, "gluTessBeginPolygon");
            bind(library.tessBeginContour, "gluTessBeginContour");
            bind(library.tessVertex, "gluTessVertex");
            bind(library.tessEndContour, "gluTessEndContour");
            bind(library.tessEndPolygon, "gluTessEndPolygon");
        },
        "Triangulation", "outlines are not triangulated");
}
} // namespace

void PolygonTessellator::AddContour(const Vector2f* points, int count)
{
    AddContour(points, count, sizeof(Vector2f));
}

void PolygonTessellator::AddContour(const void* firstPoint, int count, size_t stride)
{
    // Only starts are stored; a contour ends where the next one begins. Contours of 4 and 3 points
    // give starts 0 and 4.
    m_ContourStarts.push_back(int(m_Vertices.size()));
    const uint8_t* bytes = static_cast<const uint8_t*>(firstPoint);
    for (int i = 0; i < count; ++i)
    {
        Vector2f point;
        // Copies bytes, so the points may lie inside larger records at any alignment.
        std::memcpy(&point, bytes + size_t(i) * stride, sizeof(point));
        m_Vertices.push_back(point);
    }
}

bool PolygonTessellator::Triangulate(WindingRule winding, CrossingRule crossings)
{
    m_Triangles.clear();
    const size_t contourVertices = m_Vertices.size();
    // GLU keeps pointers to these coordinates until the polygon ends. They have their own array,
    // sized once, because OnCombine may reallocate m_Vertices in the meantime.
    std::vector<GLdouble> coordinates(contourVertices * 3);
    for (size_t i = 0; i < contourVertices; ++i)
    {
        coordinates[i * 3] = m_Vertices[i].x;
        coordinates[i * 3 + 1] = m_Vertices[i].y;
        coordinates[i * 3 + 2] = 0.0;
    }
    const GluLibrary& glu = Glu();
    if (!glu.loaded)
        return false;
    TessellationState state;
    state.vertices = &m_Vertices;
    GLUtesselator* tess = glu.newTess();
    if (tess == nullptr)
        return false;
    glu.tessProperty(tess, GLU_TESS_WINDING_RULE,
                    winding == kWindingOdd ? GLU_TESS_WINDING_ODD : GLU_TESS_WINDING_NONZERO);
    glu.tessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<_GLUfuncptr>(OnBegin));
    glu.tessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<_GLUfuncptr>(OnVertex));
    glu.tessCallback(tess, GLU_TESS_END_DATA, reinterpret_cast<_GLUfuncptr>(OnEnd));
    glu.tessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<_GLUfuncptr>(OnEdgeFlag));
    glu.tessCallback(tess, GLU_TESS_ERROR_DATA, reinterpret_cast<_GLUfuncptr>(OnError));
    // Without a combine callback GLU reports an error when it meets a crossing, and that is how
    // kRefuseCrossings makes the call fail.
    if (crossings == kSplitCrossings)
        glu.tessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<_GLUfuncptr>(OnCombine));
    glu.tessBeginPolygon(tess, &state);
    for (size_t c = 0; c < m_ContourStarts.size(); ++c)
    {
        const int begin = m_ContourStarts[c];
        // The last contour ends at the count taken before the run, not at the current size of
        // m_Vertices.
        const int end = c + 1 < m_ContourStarts.size() ? m_ContourStarts[c + 1] : int(contourVertices);
        glu.tessBeginContour(tess);
        for (int i = begin; i < end; ++i)
            glu.tessVertex(tess, &coordinates[size_t(i) * 3], reinterpret_cast<void*>(intptr_t(i)));
        glu.tessEndContour(tess);
    }
    // GLU does the tessellation in this call, so state and coordinates must still be alive here.
    glu.tessEndPolygon(tess);
    glu.deleteTess(tess);
    if (state.failed || state.indices.size() % 3 != 0)
    {
        // Drops the crossing vertices that OnCombine may have added before the failure, leaving
        // just the contours' points.
        m_Vertices.resize(contourVertices);
        return false;
    }
    m_Triangles.swap(state.indices);
    // GLU orients its triangles by the normal it computes, which follows the
    // contours' direction; the callers want one winding.
    for (size_t t = 0; t + 2 < m_Triangles.size(); t += 3)
        if (TwiceSignedArea(m_Vertices[m_Triangles[t]], m_Vertices[m_Triangles[t + 1]],
                            m_Vertices[m_Triangles[t + 2]]) < 0.0f)
            std::swap(m_Triangles[t + 1], m_Triangles[t + 2]);
    return true;
}
