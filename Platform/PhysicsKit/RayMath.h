#pragma once

// Exact ray hits against shapes in their own frame, in double precision.
// Rays that start inside a closed shape do not hit it; triangles are hit
// from their front side only (counter-clockwise as seen from the ray).

struct RayD
{
    double o[3];
    double d[3]; // unit length
};

struct RayHitD
{
    double t = 0;
    double normal[3] = {0, 0, 0};
    double u = 0, v = 0;
};

// A plane n·x + d = 0 with the solid on the side where n·x + d <= 0.
struct PlaneD
{
    double n[3];
    double d;
};

bool RayBox(const RayD& ray, const double halfExtents[3], double maxDist, RayHitD& hit);
bool RaySphere(const RayD& ray, double radius, double maxDist, RayHitD& hit);
// Along Y; height is the distance between the two cap centres.
bool RayCapsule(const RayD& ray, double radius, double height, double maxDist, RayHitD& hit);
bool RayConvexPlanes(const RayD& ray, const PlaneD* planes, int planeCount, double maxDist, RayHitD& hit);
// Sets u and v, the weights of b and c.
bool RayTriangle(const RayD& ray, const double a[3], const double b[3], const double c[3], double maxDist,
                 RayHitD& hit);
