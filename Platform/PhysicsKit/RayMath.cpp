/*
 * Intersects a ray with a box, sphere, capsule, convex solid or triangle, each in the shape's own
 * frame. Every test works out the distance along the ray at which it enters the surface, rejects a
 * distance that is negative or beyond maxDist, and fills the hit only on success. The box and the
 * convex solid share the method of narrowing an entry and exit interval, while the sphere and the
 * capsule's caps share SphereRoot. No state is kept between calls.
 */
#include "Platform/PhysicsKit/RayMath.h"

#include <cmath>
#include <initializer_list>

namespace
{
double Dot(const double* a, const double* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

void Set(double* out, double x, double y, double z)
{
    out[0] = x;
    out[1] = y;
    out[2] = z;
}

// The smallest root of |o + t d - c|² = r² (over the coordinates in mask)
// with t >= 0; false when the ray misses or starts inside.
bool SphereRoot(const RayD& ray, const double* centre, double radius, double& t)
{
    double oc[3] = {ray.o[0] - centre[0], ray.o[1] - centre[1], ray.o[2] - centre[2]};
    const double b = Dot(oc, ray.d);
    const double c = Dot(oc, oc) - radius * radius;
    // A start on the surface counts as inside, so it gives no hit.
    if (c <= 0)
        return false;
    const double discriminant = b * b - c;
    // A positive b means the centre lies behind a ray that starts outside. When b is 0 the
    // discriminant is -c, which is negative, so q below is never zero.
    if (discriminant < 0 || b > 0)
        return false;
    // The root formula that keeps precision for far rays.
    const double q = -b + std::sqrt(discriminant);
    // The roots multiply to c, so the nearer one is c / q without subtracting two close numbers.
    // From (0, 0, -5) along +Z at radius 1: b = -5, c = 24, discriminant 1, q = 6, t = 4.
    t = c / q;
    return true;
}
}

// Cuts the ray by the three pairs of faces: it is in the box between the latest entry and the
// earliest exit. With half extents 1, from (-3, 0, 0) along +X, the X faces give 2 and 4, so the
// hit is at 2 with normal (-1, 0, 0).
bool RayBox(const RayD& ray, const double half[3], double maxDist, RayHitD& hit)
{
    double tEnter = -INFINITY, tExit = INFINITY;
    int axis = -1;
    double sign = 0;
    bool inside = true;
    for (int i = 0; i < 3; ++i)
    {
        if (ray.o[i] < -half[i] || ray.o[i] > half[i])
            inside = false;
        if (ray.d[i] == 0)
        {
            // A ray parallel to these faces never crosses them: it either stays outside for good
            // or leaves the interval as it is.
            if (ray.o[i] < -half[i] || ray.o[i] > half[i])
                return false;
            continue;
        }
        double t0 = (-half[i] - ray.o[i]) / ray.d[i];
        double t1 = (half[i] - ray.o[i]) / ray.d[i];
        double s = -1;
        if (t0 > t1)
        {
            double swap = t0;
            t0 = t1;
            t1 = swap;
            // After the swap the ray enters through the positive face, so the normal points along
            // the positive axis.
            s = 1;
        }
        if (t0 > tEnter)
        {
            tEnter = t0;
            axis = i;
            sign = s;
        }
        if (t1 < tExit)
            tExit = t1;
    }
    if (inside || axis < 0 || tEnter > tExit || tEnter < 0 || tEnter > maxDist)
        return false;
    hit.t = tEnter;
    Set(hit.normal, 0, 0, 0);
    hit.normal[axis] = sign;
    return true;
}

bool RaySphere(const RayD& ray, double radius, double maxDist, RayHitD& hit)
{
    const double centre[3] = {0, 0, 0};
    double t;
    if (!SphereRoot(ray, centre, radius, t) || t > maxDist)
        return false;
    hit.t = t;
    // The centre is the origin, so the hit point divided by the radius is the unit normal.
    for (int i = 0; i < 3; ++i)
        hit.normal[i] = (ray.o[i] + t * ray.d[i]) / radius;
    return true;
}

bool RayCapsule(const RayD& ray, double radius, double height, double maxDist, RayHitD& hit)
{
    const double h = height * 0.5;
    // Inside the capsule: no hit.
    {
        // Clamping y to the axis segment finds the nearest point on it, and the distance to that
        // point decides whether the start is inside.
        const double y = std::fmax(-h, std::fmin(h, ray.o[1]));
        const double dy = ray.o[1] - y;
        if (ray.o[0] * ray.o[0] + dy * dy + ray.o[2] * ray.o[2] <= radius * radius)
            return false;
    }
    double best = INFINITY;
    double normal[3] = {0, 0, 0};
    // The cylinder x² + z² = r², |y| <= h.
    const double a = ray.d[0] * ray.d[0] + ray.d[2] * ray.d[2];
    if (a > 0)
    {
        const double b = ray.o[0] * ray.d[0] + ray.o[2] * ray.d[2];
        const double c = ray.o[0] * ray.o[0] + ray.o[2] * ray.o[2] - radius * radius;
        const double discriminant = b * b - a * c;
        if (discriminant >= 0 && c > 0 && b < 0)
        {
            // Same root formula as SphereRoot, but a stays in the discriminant because the X and Z
            // parts of a unit direction need not have length 1.
            const double t = c / (-b + std::sqrt(discriminant));
            const double y = ray.o[1] + t * ray.d[1];
            if (y >= -h && y <= h)
            {
                best = t;
                Set(normal, (ray.o[0] + t * ray.d[0]) / radius, 0, (ray.o[2] + t * ray.d[2]) / radius);
            }
        }
    }
    for (double capY : {h, -h})
    {
        const double centre[3] = {0, capY, 0};
        double t;
        if (!SphereRoot(ray, centre, radius, t) || t >= best)
            continue;
        const double y = ray.o[1] + t * ray.d[1];
        // Only the half of each cap sphere beyond the cylinder is surface. With height 0 neither
        // test applies and the whole sphere counts.
        if ((capY > 0 && y < capY) || (capY < 0 && y > capY))
            continue;
        best = t;
        Set(normal, (ray.o[0] + t * ray.d[0]) / radius, (y - capY) / radius, (ray.o[2] + t * ray.d[2]) / radius);
    }
    if (!(best <= maxDist))
        return false;
    hit.t = best;
    Set(hit.normal, normal[0], normal[1], normal[2]);
    return true;
}

bool RayConvexPlanes(const RayD& ray, const PlaneD* planes, int planeCount, double maxDist, RayHitD& hit)
{
    double tEnter = -INFINITY, tExit = INFINITY;
    int entering = -1;
    for (int i = 0; i < planeCount; ++i)
    {
        const double distance = Dot(planes[i].n, ray.o) + planes[i].d;
        const double speed = Dot(planes[i].n, ray.d);
        if (speed == 0)
        {
            if (distance > 0)
                return false;
            continue;
        }
        // For the plane x - 1 = 0, a ray from x = 3 along -X has distance 2 and speed -1, so t =
        // 2. Negative speed means entering the solid, and the last plane entered gives the hit.
        const double t = -distance / speed;
        if (speed < 0)
        {
            if (t > tEnter)
            {
                tEnter = t;
                entering = i;
            }
        }
        else if (t < tExit)
            tExit = t;
    }
    if (entering < 0 || tEnter > tExit || tEnter < 0 || tEnter > maxDist)
        return false;
    hit.t = tEnter;
    // The normal is copied as given, so it has unit length only if the plane's has.
    Set(hit.normal, planes[entering].n[0], planes[entering].n[1], planes[entering].n[2]);
    return true;
}

bool RayTriangle(const RayD& ray, const double a[3], const double b[3], const double c[3], double maxDist,
                 RayHitD& hit)
{
    const double e1[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double e2[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const double n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]};
    const double facing = Dot(n, ray.d);
    // One-sided: the ray must meet the front face.
    if (!(facing < 0))
        return false;
    const double ao[3] = {ray.o[0] - a[0], ray.o[1] - a[1], ray.o[2] - a[2]};
    const double t = -Dot(n, ao) / facing;
    if (t < 0 || t > maxDist)
        return false;
    // Barycentric weights by Cramer's rule on the impact point.
    const double p[3] = {ao[0] + t * ray.d[0], ao[1] + t * ray.d[1], ao[2] + t * ray.d[2]};
    const double d00 = Dot(e1, e1), d01 = Dot(e1, e2), d11 = Dot(e2, e2);
    const double d20 = Dot(p, e1), d21 = Dot(p, e2);
    const double denominator = d00 * d11 - d01 * d01;
    // Edges belong to the triangle, as the weight test below refuses only values outside the
    // range. For corners (0,0,0), (1,0,0), (0,1,0) and an impact at (0.25, 0.25, 0), u and v are
    // both 0.25 and a keeps the remaining 0.5.
    if (denominator <= 0)
        return false;
    const double u = (d11 * d20 - d01 * d21) / denominator;
    const double v = (d00 * d21 - d01 * d20) / denominator;
    if (u < 0 || v < 0 || u + v > 1)
        return false;
    hit.t = t;
    const double length = std::sqrt(Dot(n, n));
    Set(hit.normal, n[0] / length, n[1] / length, n[2] / length);
    hit.u = u;
    hit.v = v;
    return true;
}
