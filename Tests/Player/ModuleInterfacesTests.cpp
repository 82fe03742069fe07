/*
 * Checks the global slots through which modules publish their interfaces, and the box helpers that
 * go with the raycast interface. Each slot is a Set/Get pair holding a plain pointer, null until
 * something is installed. The slots are shared by the whole process, so one test looks at them in
 * a fresh process and another puts back what it found. The box tests use no shared state and work
 * on small hand-computed cases.
 */
#include "Runtime/Player/ModuleInterfaces/IAnimation.h"
#include "Runtime/Player/ModuleInterfaces/IAnimationStateNetworkProvider.h"
#include "Runtime/Player/ModuleInterfaces/IAudio.h"
#include "Runtime/Objects/IPhysics.h"
#include "Runtime/Player/ModuleInterfaces/IPhysics2D.h"
#include "Runtime/Player/ModuleInterfaces/IRaycast.h"
#include "Runtime/Player/ModuleInterfaces/ITerrainManager.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "Tests/Support/FreshProcess.h"

namespace
{
// Does nothing in any method; the slot test needs only its address.
class NullAudio : public IAudio
{
public:
    void SetPause(bool) override {}
    void FixedUpdate() override {}
    void Update() override {}
    void StopVideoTextures() override {}
    void UpdateVideoTextures() override {}
    void OnLevelLoaded() override {}
};

// IAnimation leaves no method that a subclass has to define, so an empty class can be
// instantiated.
class NullAnimation : public IAnimation
{
};
class NullTerrain : public ITerrainManager
{
public:
    void* GetPhysicsHeightField(Heightmap&) override { return nullptr; }
    int GetPhysicsMaterialIndex(Heightmap&) override { return 0; }
    Vector3f GetHeightmapSize(Heightmap&) override { return Vector3f(0, 0, 0); }
    bool SampleHeight(Object*, const Vector3f&, const Vector3f&, float&) override { return false; }
    void PrepareTerrainsForCamera(int) override {}
    void AssignLightmapIndex(int) override {}
    void AddPlacedTerrain(PlacedTerrain&) override {}
    void RemovePlacedTerrain(PlacedTerrain&) override {}
    PlacedTerrain* GetCurrentTerrain() override { return nullptr; }
    const std::vector<PlacedTerrain*>& GetPlacedTerrains() override { return m_None; }
    void ReleaseDeviceBuffers() override {}
    void RestoreDeviceBuffers() override {}
    void AddTreeSceneNodes(std::vector<SceneNode>&, std::vector<AABB>&) override {}

private:
    // GetPlacedTerrains returns a reference, so the empty list has to live as long as the object.
    std::vector<PlacedTerrain*> m_None;
};

// Other tests of the suite start modules that install their interfaces, so
// the empty slots are looked at in a fresh process.
TEST(ModuleInterfaces, SlotsAreEmptyUntilAModuleInstallsItsInterface)
{
    // The lambda reports a problem as text instead of through EXPECT. Both returns are spelt as
    // std::string because the return type is deduced and has to be the same in each.
    ExpectInAFreshProcess([] {
        const void* slots[] = {GetIAudio(),     GetIPhysics(),         GetIRaycast(),
                               GetIAnimation(), GetITerrainManager(), GetIAnimationStateNetworkProvider()};
        for (const void* slot : slots)
            if (slot != nullptr)
                return std::string("a slot holds an interface before any module installed one");
        return std::string();
    });
}

TEST(ModuleInterfaces, EachSlotHoldsOnlyItsOwnInterface)
{
    // Modules started by other tests may have filled these slots, so the contents are saved and
    // put back at the end. The checks in between are EXPECTs, which do not leave the function, so
    // the restoring lines are reached even after a failure.
    IAudio* const audioBefore = GetIAudio();
    IAnimation* const animationBefore = GetIAnimation();
    ITerrainManager* const terrainBefore = GetITerrainManager();
    IPhysics* const physicsBefore = GetIPhysics();
    IRaycast* const raycastBefore = GetIRaycast();
    NullAudio audio;
    NullAnimation animation;
    NullTerrain terrain;
    SetIAudio(&audio);
    SetIAnimation(&animation);
    SetITerrainManager(&terrain);
    EXPECT_EQ(&audio, GetIAudio());
    EXPECT_EQ(&animation, GetIAnimation());
    EXPECT_EQ(&terrain, GetITerrainManager());
    // Three slots were replaced; these two were not and must still hold what they held before.
    EXPECT_EQ(physicsBefore, GetIPhysics());
    EXPECT_EQ(raycastBefore, GetIRaycast());

    // Clean-up installs null again.
    SetIAudio(nullptr);
    SetIAnimation(nullptr);
    SetITerrainManager(nullptr);
    EXPECT_EQ(nullptr, GetIAudio());
    EXPECT_EQ(nullptr, GetIAnimation());
    EXPECT_EQ(nullptr, GetITerrainManager());

    // The null objects are locals, so no slot may point at them once the test returns.
    SetIAudio(audioBefore);
    SetIAnimation(animationBefore);
    SetITerrainManager(terrainBefore);
}

IRaycast::Segment MakeSegment(Vector3f start, Vector3f end)
{
    IRaycast::Segment segment;
    segment.userData = 0;
    segment.start = start;
    segment.end = end;
    return segment;
}

// Each axis is taken on its own over all four end points. For x these are 1, -1, 4 and 0, giving
// -1 and 4; the lowest y, -6, comes from a different point than the lowest x.
TEST(RaycastBounds, BoundsCoverBothEndsOfEverySegment)
{
    IRaycast::Segment segments[] = {
        MakeSegment(Vector3f(1, 2, 3), Vector3f(-1, 5, 0)),
        MakeSegment(Vector3f(4, -6, 1), Vector3f(0, 0, 9)),
    };
    Vector3f min, max;
    BoundsOfSegments(segments, 2, min, max);
    EXPECT_EQ(Vector3f(-1, -6, 0), min);
    EXPECT_EQ(Vector3f(4, 5, 9), max);
}

// With a count of zero the array may be null. The result is an inverted box, min at plus infinity
// and max at minus infinity, and it replaces the zeros passed in.
TEST(RaycastBounds, NoSegmentsLeaveAnEmptyBox)
{
    Vector3f min(0, 0, 0), max(0, 0, 0);
    BoundsOfSegments(nullptr, 0, min, max);
    const float infinity = std::numeric_limits<float>::infinity();
    EXPECT_EQ(Vector3f(infinity, infinity, infinity), min);
    EXPECT_EQ(Vector3f(-infinity, -infinity, -infinity), max);
}

// An AABB is given as centre and extents, so along x the first box covers 9 to 11 and the second 2
// to 4.
TEST(RaycastBounds, MinMaxBoxIntersectsAnyOfTheBoxes)
{
    const AABB boxes[] = {
        AABB(Vector3f(10, 0, 0), Vector3f(1, 1, 1)),
        AABB(Vector3f(3, 0, 0), Vector3f(1, 1, 1)),
    };
    // Box from (0,0,0) to (2,2,2): centre (1,1,1), extents 1; it touches the
    // second box exactly on x = 2, which counts.
    EXPECT_TRUE(MinMaxBoxIntersectsAny(Vector3f(0, 0, 0), Vector3f(2, 2, 2), boxes, 2));
    // The count of 1 leaves out the second box, and the first begins at x = 9, well past 2.
    EXPECT_FALSE(MinMaxBoxIntersectsAny(Vector3f(0, 0, 0), Vector3f(2, 2, 2), boxes, 1));
    EXPECT_FALSE(MinMaxBoxIntersectsAny(Vector3f(-5, 0, 0), Vector3f(-3, 1, 1), boxes, 2));
    // A min-max box given with min and max swapped still has positive extents.
    EXPECT_TRUE(MinMaxBoxIntersectsAny(Vector3f(12, 1, 1), Vector3f(9, -1, -1), boxes, 2));
    // The same box hit with a count of 2 above; with no boxes to test, the answer is false.
    EXPECT_FALSE(MinMaxBoxIntersectsAny(Vector3f(0, 0, 0), Vector3f(2, 2, 2), boxes, 0));
}
} // namespace
