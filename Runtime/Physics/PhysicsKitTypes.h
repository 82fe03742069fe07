#pragma once

// The value types the physics kit and the engine exchange: vectors,
// rotations, poses, rays, bounds and ray hits. Plain data, no kit state.

#include <cmath>
#include <cstdint>

typedef uint32_t NxU32;
typedef uint16_t NxU16;
typedef float NxReal;

struct NxVec3
{
    float x = 0, y = 0, z = 0;
    NxVec3() = default;
    NxVec3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}
    NxVec3 operator+(const NxVec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    NxVec3 operator-(const NxVec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    NxVec3 operator-() const { return {-x, -y, -z}; }
    NxVec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    bool operator==(const NxVec3& o) const { return x == o.x && y == o.y && z == o.z; }
    float dot(const NxVec3& o) const { return x * o.x + y * o.y + z * o.z; }
    NxVec3 cross(const NxVec3& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
    float magnitude() const { return std::sqrt(dot(*this)); }
    bool isFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }
};

struct NxQuat
{
    float x = 0, y = 0, z = 0, w = 1;
    NxQuat() = default;
    NxQuat(float ax, float ay, float az, float aw) : x(ax), y(ay), z(az), w(aw) {}
    bool isFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z) && std::isfinite(w); }
};

// A rotation matrix, rows first.
struct NxMat33
{
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    void fromQuat(const NxQuat& q);
    NxQuat toQuat() const;
    NxVec3 operator*(const NxVec3& v) const
    {
        return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
    }
    bool isFinite() const;
};

// A pose: rotation M, then translation t.
struct NxMat34
{
    NxMat33 M;
    NxVec3 t;
    NxMat34() = default;
    NxMat34(const NxMat33& rotation, const NxVec3& translation) : M(rotation), t(translation) {}
    bool isFinite() const { return M.isFinite() && t.isFinite(); }
};

struct NxRay
{
    NxVec3 orig;
    NxVec3 dir; // unit length
    NxRay() = default;
    NxRay(const NxVec3& origin, const NxVec3& direction) : orig(origin), dir(direction) {}
};

struct NxBounds3
{
    NxVec3 min, max;
};

class NxShape;

// What a ray query answers. faceID is the triangle's index in the mesh as
// it was cooked (0 for other shapes); u and v are its barycentric weights of
// vertices 1 and 2.
struct NxRaycastHit
{
    NxShape* shape = nullptr;
    NxVec3 worldImpact;
    NxVec3 worldNormal;
    NxU32 faceID = 0;
    NxU32 internalFaceID = 0;
    float distance = 0;
    float u = 0, v = 0;
    NxU16 materialIndex = 0;
};

// Which shapes a scene query looks at.
enum NxShapesType
{
    NX_STATIC_SHAPES = 1,
    NX_DYNAMIC_SHAPES = 2,
    NX_ALL_SHAPES = 3,
};

// Prefer this to std::sqrt of a negative in callers' checks.
inline bool NxIsFinite(float value)
{
    return std::isfinite(value);
}
