/*
 * These tests pin down how a transform stores its local pose, combines it with its ancestors and
 * keeps that result cached. A typical test builds a small hierarchy through the scene fixture,
 * changes one level and reads the effect on another as a matrix, a scale type, a recorded event or
 * a world-space value. The cached matrix is shared state, so several tests fill it on purpose
 * before a change and then check which levels lost it. Loading is tested apart from repair: raw
 * fields are written through the internal accessors, and CheckConsistency is then expected to mend
 * them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "Runtime/Core/Math/Rotations.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Tests/Support/EngineLogCapture.h"
#include "Tests/Objects/SceneTestSupport.h"

using namespace SceneTests;

namespace
{
typedef std::vector<std::string> Strings;

// An absolute tolerance, suited to the small values used here. Tests that reach larger numbers,
// such as 79 in the deep chain, pass a wider one of their own.
const float kTolerance = 1e-5f;

void ExpectNear(const Vector3f& actual, const Vector3f& expected)
{
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

// Compares component by component, so q and -q fail against each other although they describe the
// same rotation. An expected quaternion must therefore carry the right signs.
void ExpectNear(const Quaternionf& actual, const Quaternionf& expected)
{
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.z, expected.z, kTolerance);
    EXPECT_NEAR(actual.w, expected.w, kTolerance);
}

// The components are sin 45° and cos 45°, half of the 90° turn. It carries +z to +x and +x to -z,
// which is the basis of the expected numbers in the tests below.
const Quaternionf kQuarterTurnAboutY(0.0f, 0.70710678f, 0.0f, 0.70710678f);
} // namespace

class TransformTest : public SceneTest
{
};

TEST_F(TransformTest, AFreshTransformHasTheIdentityPoseAndAnInvalidCache)
{
    Transform& transform = TransformOf(MakeGameObject("Fresh"));
    EXPECT_EQ(transform.GetLocalRotation(), Quaternionf::identity());
    EXPECT_EQ(transform.GetLocalPosition(), Vector3f(0, 0, 0));
    EXPECT_EQ(transform.GetLocalScale(), Vector3f(1, 1, 1));
    EXPECT_EQ(transform.GetScaleType(), 0);
    EXPECT_TRUE(transform.GetHasChanged());
    // This has to be asked before CalculateTransformMatrix, because that call fills the cache.
    EXPECT_FALSE(transform.HasValidCachedMatrix());
    Matrix4x4f matrix;
    // The return value is the combined scale type of the transform and its ancestors; 0 stands for
    // no scaling.
    EXPECT_EQ(transform.CalculateTransformMatrix(matrix), 0);
    Matrix4x4f identity;
    identity.SetIdentity();
    EXPECT_TRUE(CompareApproximately(matrix, identity, 0.0f + 1e-7f));
}

// The type is 0 for unit scale, 1 for uniform and 2 for non-uniform, and an odd number of negative
// axes adds 4. So (-1, 1, 1) gives 2 + 4 = 6, while (-1, -1, 1) has two mirrored axes that cancel
// and gives 2. A mirrored scale counts as non-uniform even when its axes are equal, as (-1, -1,
// -1) shows.
TEST_F(TransformTest, ScaleTypesClassifyTheLocalScale)
{
    struct Case
    {
        Vector3f scale;
        int type;
    };
    // The first two rows bracket the tolerance: 1.00005 still counts as one, but axes that differ
    // by 0.001 are no longer uniform. Zero on all three axes is uniform, because the axes are
    // equal.
    const Case cases[] = {
        {{1.00005f, 1, 1}, 0}, {{2, 2, 2}, 1},   {{2, 2.001f, 2}, 2}, {{-1, -1, -1}, 6},
        {{-1, 1, 1}, 6},       {{-1, -1, 1}, 2}, {{1, 1, 1}, 0},      {{0, 0, 0}, 1},
    };
    Transform& transform = TransformOf(MakeGameObject("Scaled"));
    // One transform serves all the cases, so each step also proves that the type left by the
    // previous scale is replaced and not added to.
    for (const Case& c : cases)
    {
        transform.SetLocalScale(c.scale);
        EXPECT_EQ(transform.GetScaleType(), c.type) << c.scale.x << " " << c.scale.y << " " << c.scale.z;
    }
}

// The types of the levels are combined, not derived from the multiplied scale. Parent and child
// are each 6; the mirror bit 4 cancels and the non-uniform bit 2 stays. The result is 2 although
// the product of both scales is (1, 1, 1).
TEST_F(TransformTest, MirroringOfNestedLevelsCancelsInTheCombinedType)
{
    GameObject& parent = MakeGameObject("Parent");
    GameObject& child = MakeGameObject("Child", &parent);
    TransformOf(parent).SetLocalScale(Vector3f(-1, 1, 1));
    TransformOf(child).SetLocalScale(Vector3f(-1, 1, 1));
    Matrix4x4f matrix;
    EXPECT_EQ(TransformOf(parent).CalculateTransformMatrix(matrix), 6);
    EXPECT_EQ(TransformOf(child).CalculateTransformMatrix(matrix), 2);
    Vector3f position;
    Quaternionf rotation;
    // The route that returns position and rotation without a matrix has to report the same type as
    // the matrix route.
    EXPECT_EQ(TransformOf(child).GetPositionRotationAndScaleType(position, rotation), 2);
}

// The number in each event is a bit mask: 1 for position, 2 for rotation, 8 for scale. A
// descendant also gets the position bit, since turning or scaling an ancestor can move it: a mask
// of 8 on the parent arrives as 9 below, and 2 arrives as 3. SetLocalScale itself announces 11,
// which is 8 + 2 + 1.
TEST_F(TransformTest, ChangesAreAnnouncedToTheTransformAndItsDescendants)
{
    GameObject& parent = MakeActiveGameObject("Parent");
    GameObject& child = MakeActiveGameObject("Child", &parent);
    GameObject& silent = MakeActiveGameObject("Silent", &child);
    GameObject& grandchild = MakeActiveGameObject("Grandchild", &silent);
    // Silent gets no renderer and so records no event. Grandchild's events then prove that a
    // change passes through a level without a listener.
    for (GameObject* gameObject : {&parent, &child, &grandchild})
        AddComponent<MeshRenderer>(*gameObject);

    struct Case
    {
        // A plain function pointer is enough because the lambdas capture nothing; the transform to
        // change comes in as the argument.
        void (*change)(Transform&);
        Strings expected;
    };
    const Case cases[] = {
        {[](Transform& t) { t.SetLocalScale(Vector3f(2, 2, 2)); },
         {"Parent:OnTransformChanged 11", "Child:OnTransformChanged 11", "Grandchild:OnTransformChanged 11"}},
        {[](Transform& t) { t.SetLocalPosition(Vector3f(1, 0, 0)); },
         {"Parent:OnTransformChanged 1", "Child:OnTransformChanged 1", "Grandchild:OnTransformChanged 1"}},
        {[](Transform& t) { t.SendTransformChanged(kScaleChanged); },
         {"Parent:OnTransformChanged 8", "Child:OnTransformChanged 9", "Grandchild:OnTransformChanged 9"}},
        {[](Transform& t) { t.SetLocalRotation(kQuarterTurnAboutY); },
         {"Parent:OnTransformChanged 2", "Child:OnTransformChanged 3", "Grandchild:OnTransformChanged 3"}},
    };
    for (const Case& c : cases)
    {
        // Fills the cached matrices anew for each case. Without this, the check for an invalid
        // cache would pass on the state left by the previous case.
        Matrix4x4f matrix;
        TransformOf(grandchild).CalculateTransformMatrix(matrix);
        // With no renderer to record an event, this flag is the trace a change leaves on Silent,
        // so it must be cleared before each change.
        TransformOf(silent).SetHasChanged(false);
        // Cleared after the setup and right before the change, so the list holds just what the
        // change causes.
        Events().clear();
        c.change(TransformOf(parent));
        Strings received;
        // Cuts the component prefix off each event, which leaves the object name and the mask for
        // the comparison.
        for (const std::string& event : Events())
            received.push_back(event.substr(std::string("MeshRenderer:").size()));
        EXPECT_EQ(received, c.expected);
        EXPECT_FALSE(TransformOf(grandchild).HasValidCachedMatrix());
        EXPECT_TRUE(TransformOf(silent).GetHasChanged());
    }
}

// One calculation stores matrices for a limited number of levels. From level 39 these are the 31
// levels 39 down to 9, plus level 8, the ancestor the walk continues from. Levels 0 to 7
// contribute to the result but stay uncached.
TEST_F(TransformTest, AFortyDeepChainCachesTheLowestThirtyOneAndTheAncestorAboveThem)
{
    std::vector<GameObject*> chain;
    chain.push_back(&MakeGameObject("0"));
    for (int i = 1; i < 40; ++i)
        chain.push_back(&MakeGameObject(std::to_string(i).c_str(), chain.back()));
    for (GameObject* gameObject : chain)
        TransformOf(*gameObject).SetLocalPosition(Vector3f(1, 0, 0));
    // A transform's own scale does not act on its own position, so the root stays at x = 1 and the
    // 39 levels below it each advance by 2.
    TransformOf(*chain[0]).SetLocalScale(Vector3f(2, 2, 2));

    Matrix4x4f matrix;
    EXPECT_EQ(TransformOf(*chain[39]).CalculateTransformMatrix(matrix), int(kUniformScale));
    // 1 + 2 * 39 along x, and the root's scale on the axes.
    EXPECT_NEAR(matrix[12], 79.0f, 1e-4f);
    // Elements 12, 13 and 14 hold the translation and element 0 the x axis scale, as the matrix is
    // stored column by column.
    EXPECT_NEAR(matrix[0], 2.0f, 1e-6f);
    // Index 8 is the first with a cached matrix: 40 levels minus the 32 stored ones.
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(TransformOf(*chain[i]).HasValidCachedMatrix(), i >= 8) << i;

    // The next call answers from the cache.
    Matrix4x4f again;
    EXPECT_EQ(TransformOf(*chain[39]).CalculateTransformMatrix(again), int(kUniformScale));
    // Compared byte for byte, not within a tolerance: an answer from the cache has to repeat the
    // first result exactly.
    EXPECT_EQ(std::memcmp(&matrix, &again, sizeof(matrix)), 0);
    // A change above drops the caches below; the next call re-caches them.
    TransformOf(*chain[20]).SetLocalPosition(Vector3f(0, 0, 0));
    // Level 19 is above the change, so its matrix is unaffected and stays valid, while the
    // matrices from level 20 down are dropped.
    EXPECT_TRUE(TransformOf(*chain[19]).HasValidCachedMatrix());
    EXPECT_FALSE(TransformOf(*chain[39]).HasValidCachedMatrix());
    // Level 20 no longer adds its step of 1, which the root scale doubles, so x falls from 79 to
    // 77.
    EXPECT_NEAR(TransformOf(*chain[39]).GetLocalToWorldMatrix()[12], 77.0f, 1e-4f);
    EXPECT_TRUE(TransformOf(*chain[20]).HasValidCachedMatrix());
}

// SetParent recomputes the local pose so that the world pose stays put. The offset from the parent
// is (1, 2, 3) - (10, 0, 0) = (-9, 2, 3); undoing the quarter turn gives (-3, 2, -9), and dividing
// by the scale 2 gives (-1.5, 1, -4.5).
TEST_F(TransformTest, ReparentingKeepsTheWorldPose)
{
    GameObject& parent = MakeGameObject("Parent");
    GameObject& child = MakeGameObject("Child");
    Transform& parentTransform = TransformOf(parent);
    parentTransform.SetLocalPosition(Vector3f(10, 0, 0));
    parentTransform.SetLocalRotation(kQuarterTurnAboutY);
    parentTransform.SetLocalScale(Vector3f(2, 2, 2));
    Transform& childTransform = TransformOf(child);
    childTransform.SetPosition(Vector3f(1, 2, 3));

    // Asserted, because the local values below mean nothing if the parent was refused.
    ASSERT_TRUE(childTransform.SetParent(&parentTransform));
    ExpectNear(childTransform.GetLocalPosition(), Vector3f(-1.5f, 1, -4.5f));
    // The child had no world rotation, so its local rotation becomes the inverse of the parent's;
    // in the same way its scale becomes 0.5 to cancel the parent's 2.
    ExpectNear(childTransform.GetLocalRotation(), Quaternionf(0, -0.7071068f, 0, 0.7071068f));
    ExpectNear(childTransform.GetLocalScale(), Vector3f(0.5f, 0.5f, 0.5f));
    ExpectNear(childTransform.GetPosition(), Vector3f(1, 2, 3));
    ExpectNear(childTransform.GetWorldScaleLossy(), Vector3f(1, 1, 1));
    EXPECT_NEAR(childTransform.GetLocalToWorldMatrix()[13], 2.0f, kTolerance);
    // The parent's inverse mapping of the child's world position has to agree with the local
    // position that SetParent stored.
    ExpectNear(parentTransform.InverseTransformPoint(Vector3f(1, 2, 3)), Vector3f(-1.5f, 1, -4.5f));
    ExpectNear(childTransform.GetWorldToLocalMatrix().MultiplyPoint3(Vector3f(1, 2, 3)), Vector3f(0, 0, 0));
}

TEST_F(TransformTest, ReparentingRefusesCyclesAndReAddingMovesToTheEnd)
{
    GameObject& root = MakeGameObject("Root");
    GameObject& a = MakeGameObject("a", &root);
    GameObject& b = MakeGameObject("b", &root);
    GameObject& deep = MakeGameObject("deep", &a);
    // A transform cannot become its own parent, nor the child of its own descendant. A refused
    // call returns false and leaves both the parent and the sibling order as they were.
    EXPECT_FALSE(TransformOf(a).SetParent(&TransformOf(a)));
    EXPECT_FALSE(TransformOf(a).SetParent(&TransformOf(deep)));
    EXPECT_EQ(TransformOf(a).GetParent(), &TransformOf(root));
    EXPECT_EQ(TransformOf(a).GetSiblingIndex(), 0);

    // Setting the parent a transform already has is accepted, but it takes the child out and
    // appends it, so the order changes from a, b to b, a.
    EXPECT_TRUE(TransformOf(a).SetParent(&TransformOf(root)));
    EXPECT_EQ(TransformOf(root).GetChild(0), &TransformOf(b));
    EXPECT_EQ(TransformOf(root).GetChild(1), &TransformOf(a));
    EXPECT_EQ(TransformOf(deep).GetRoot(), &TransformOf(root));
    // Depth counts the ancestors: deep has a and Root above it, which makes 2, and a root has
    // depth 0.
    EXPECT_EQ(TransformOf(deep).GetHierarchyDepth(), 2);
    EXPECT_TRUE(TransformOf(deep).IsChildOf(&TransformOf(root)));
    EXPECT_FALSE(TransformOf(b).IsChildOf(&TransformOf(a)));
}

TEST_F(TransformTest, SiblingIndexChangesAnnounceTheParentFlag)
{
    GameObject& root = MakeActiveGameObject("Root");
    GameObject& a = MakeActiveGameObject("a", &root);
    GameObject& b = MakeActiveGameObject("b", &root);
    GameObject& c = MakeActiveGameObject("c", &root);
    AddComponent<MeshRenderer>(b);
    // Joins the one-letter child names in sibling order, so that an order can be compared as one
    // short string.
    auto order = [&]
    {
        std::string names;
        for (int i = 0; i < TransformOf(root).GetChildrenCount(); ++i)
            names += TransformOf(root).GetChild(i)->GetName();
        return names;
    };

    // An index outside the range is not an error: 5 among three children means the last place, and
    // -1 below means the first.
    TransformOf(a).SetSiblingIndex(5);
    EXPECT_EQ(order(), "bca");
    TransformOf(a).SetSiblingIndex(-1);
    EXPECT_EQ(order(), "abc");
    Events().clear();
    // The child b is already at index 1, so the order stays the same, yet the change is still
    // announced with mask 32.
    TransformOf(b).SetSiblingIndex(1);
    EXPECT_EQ(order(), "abc");
    EXPECT_EQ(Events(), (Strings{"MeshRenderer:b:OnTransformChanged 32"}));
    TransformOf(c).SetAsLastSibling();
    // Of these objects just b has a recorder. The count staying at 1 shows that moving c does not
    // notify its sibling b.
    EXPECT_EQ(Events().size(), 1u);
}

TEST_F(TransformTest, DetachChildrenLeavesRootsWithTheirWorldPoses)
{
    GameObject& parent = MakeGameObject("Parent");
    TransformOf(parent).SetLocalPosition(Vector3f(0, 5, 0));
    TransformOf(parent).SetLocalScale(Vector3f(3, 3, 3));
    // The pointers are collected up front because the parent no longer lists its children once
    // they are detached.
    std::vector<Transform*> children;
    for (const char* name : {"a", "b", "c"})
    {
        children.push_back(&TransformOf(MakeGameObject(name, &parent)));
        children.back()->SetLocalPosition(Vector3f(1, 0, 0));
    }
    TransformOf(parent).DetachChildren();
    EXPECT_EQ(TransformOf(parent).GetChildrenCount(), 0);
    for (Transform* child : children)
    {
        EXPECT_EQ(child->GetParent(), nullptr);
        // Each child sat at 3 * 1 along x and 5 along y under the parent, and it has to stay there
        // as a root.
        ExpectNear(child->GetPosition(), Vector3f(3, 5, 0));
        // Position survives detaching, but the parent's scale does not: the world scale was 3
        // under the parent, and afterwards the child's own local scale of 1 is what remains.
        ExpectNear(child->GetWorldScaleLossy(), Vector3f(1, 1, 1));
    }
}

// Both objects named a are needed. Just the second one has a child b, so "a/b" is found only if
// the search goes on to the next sibling after the first a fails, while plain "a" yields the
// first.
TEST_F(TransformTest, FindByPathMatchesWholeNamesAlongTheHierarchy)
{
    GameObject& root = MakeActiveGameObject("Root");
    GameObject& firstA = MakeActiveGameObject("a", &root);
    GameObject& secondA = MakeActiveGameObject("a", &root);
    GameObject& b = MakeActiveGameObject("b", &secondA);
    GameObject& x = MakeActiveGameObject("x", &root);
    GameObject& dots = MakeActiveGameObject("..x", &root);
    // Cam and Player are beginnings of the names Camera and Player2 looked up below, which catches
    // a comparison that stops at the end of the shorter name.
    MakeActiveGameObject("Cam", &root);
    MakeActiveGameObject("Player", &root);

    struct Case
    {
        Transform* from;
        const char* path;
        Transform* expected;
    };
    Transform& rootTransform = TransformOf(root);
    // A trailing slash is ignored and an empty path gives the start itself. A leading slash begins
    // at the top of the hierarchy, where the root's own name must match. Two dots mean the parent
    // only as a whole path element, so "..x" is an ordinary child name, and "../x" from a root
    // finds nothing.
    const Case cases[] = {
        {&rootTransform, "a/b", &TransformOf(b)},
        {&rootTransform, "a/", &TransformOf(firstA)},
        {&rootTransform, "", &rootTransform},
        {&TransformOf(firstA), "../x", &TransformOf(x)},
        {&TransformOf(firstA), "..", &rootTransform},
        {&rootTransform, "..x", &TransformOf(dots)},
        {&rootTransform, "../x", nullptr},
        {&TransformOf(b), "/Root/a", &TransformOf(firstA)},
        {&rootTransform, "Camera", nullptr},
        {&rootTransform, "Player2", nullptr},
        {&rootTransform, "a/c", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.from->FindByPath(c.path), c.expected) << c.path;

    // This search has no starting transform. A leading slash ties the first name to a root, so
    // "/a" fails, while "a" without it matches at a lower level. Unlike FindByPath, an empty path
    // gives null.
    EXPECT_EQ(FindActiveTransformByPath("Root/a/b"), &TransformOf(b));
    EXPECT_EQ(FindActiveTransformByPath("/a"), nullptr);
    EXPECT_EQ(FindActiveTransformByPath("a"), &TransformOf(firstA));
    EXPECT_EQ(FindActiveTransformByPath("/"), nullptr);
    EXPECT_EQ(FindActiveTransformByPath(""), nullptr);
    // Deactivating the second a makes b inactive in the hierarchy as well, so the path that just
    // worked finds nothing.
    secondA.SetActive(false);
    EXPECT_EQ(FindActiveTransformByPath("Root/a/b"), nullptr);
}

TEST_F(TransformTest, InfinitePoseValuesAreZeroAfterTheRepairOfALoadedTransform)
{
    Transform& stored = TransformOf(MakeGameObject("Stored"));
    // Written through the internal references, so the broken values go straight into the fields
    // and from there into the bytes.
    stored.GetLocalPositionInternal().x = std::numeric_limits<float>::infinity();
    stored.GetLocalPositionInternal().y = 4.0f;
    stored.GetLocalScaleInternal().z = -std::numeric_limits<float>::infinity();
    stored.GetLocalRotationInternal() = Quaternionf(std::numeric_limits<float>::quiet_NaN(), 0, 0, 0);
    dynamic_array<unsigned char> bytes(kMemTempAllocId);
    WriteObjectToMemory(stored, bytes, kTransferCopyingObject);

    Transform* loaded = static_cast<Transform*>(
        Object::CreateObjectByClassID(ClassID::Transform, 0, kMemBaseObject, kCreateObjectDefault));
    loaded->Reset();
    ReadObjectFromMemory(*loaded, bytes, kTransferCopyingObject);
    // Reading keeps the infinity. The repair is a separate step, done by CheckConsistency after
    // the load.
    EXPECT_TRUE(std::isinf(loaded->GetLocalPosition().x));
    loaded->CheckConsistency();
    // Position and scale are mended per component, so the finite y of 4 survives. A rotation with
    // a NaN is replaced as a whole by identity.
    EXPECT_EQ(loaded->GetLocalPosition(), Vector3f(0, 4, 0));
    EXPECT_EQ(loaded->GetLocalScale(), Vector3f(1, 1, 0));
    EXPECT_EQ(loaded->GetLocalRotation(), Quaternionf::identity());
    // The scale type has to follow the repaired scale: (1, 1, 0) has unequal axes and is
    // non-uniform.
    EXPECT_EQ(loaded->GetScaleType(), 2);
}

TEST_F(TransformTest, TheRepairOfALoadedTransformKeepsAUnitRotationAsStoredAndNormalizesAnotherOne)
{
    // Rotations about z as the content builder makes them from an angle: unit
    // length to float precision, though normalizing some changes their last
    // bits, and a load followed by a save must write the bytes it read.
    struct Case
    {
        float degrees;
        float length;
    };
    // The length scales the quaternion: the first four rows have unit length and must stay
    // untouched, the last two are off by a factor of 2 and 0.5 and must be normalized.
    const Case cases[] = {{20.0f, 1.0f}, {21.0f, 1.0f}, {22.0f, 1.0f}, {-37.5f, 1.0f}, {20.0f, 2.0f}, {90.0f, 0.5f}};
    for (const Case& c : cases)
    {
        // A quaternion holds the half angle, hence the division by 360 and not 180: 20 degrees
        // becomes about 0.1745 radians.
        const float half = c.degrees * 3.14159265358979f / 360.0f;
        const Quaternionf stored(0.0f, 0.0f, std::sin(half) * c.length, std::cos(half) * c.length);
        Transform& transform = TransformOf(MakeGameObject("Rotated"));
        transform.GetLocalRotationInternal() = stored;
        transform.CheckConsistency();
        const Quaternionf repaired = transform.GetLocalRotation();
        if (c.length == 1.0f)
        {
            // Compares the raw bytes, since a difference in the last bit is just what this case
            // must catch and a tolerance would hide it.
            EXPECT_EQ(std::memcmp(&repaired, &stored, sizeof stored), 0) << c.degrees;
        }
        else
        {
            EXPECT_NEAR(repaired.z, std::sin(half), 1e-6f) << c.degrees << " x" << c.length;
            EXPECT_NEAR(repaired.w, std::cos(half), 1e-6f) << c.degrees << " x" << c.length;
        }
    }
}

// Links are stored on both sides, and the child's parent link decides. An entry in the parent's
// list stays if that child names this parent; duplicates, unloadable entries and children of
// another parent are removed.
TEST_F(TransformTest, ALoadedHierarchyWithBrokenLinksIsRepaired)
{
    GameObject& parent = MakeGameObject("Parent");
    GameObject& child = MakeGameObject("Child");
    GameObject& stranger = MakeGameObject("Stranger");
    GameObject& other = MakeGameObject("Other");
    Transform& p = TransformOf(parent);
    // Stranger gets a proper parent first, so that its entry in Parent's list contradicts its own
    // link.
    TransformOf(stranger).SetParent(&TransformOf(other));
    // The child names the parent; the parent lists it twice, a stranger and
    // an object that cannot be loaded.
    TransformOf(child).GetParentPtrInternal() = PPtr<Transform>(&p);
    // Entries are pushed straight into the list, because SetParent would keep both sides in step
    // and could not produce this state.
    Transform::TransformComList& children = p.GetChildrenInternal();
    children.push_back(PPtr<Transform>(&TransformOf(child)));
    children.push_back(PPtr<Transform>::FromInstanceID(-4000000));
    children.push_back(PPtr<Transform>(&TransformOf(child)));
    children.push_back(PPtr<Transform>(&TransformOf(stranger)));
    children.push_back(PPtr<Transform>(&TransformOf(child)));

    // Capturing starts after the setup, so the total of three below covers the repair alone.
    EngineLogCapture capture;
    p.CheckConsistency();
    ASSERT_EQ(p.GetChildrenCount(), 1);
    EXPECT_EQ(p.GetChild(0), &TransformOf(child));
    // The repeated links to Child are reported once, not once for each removed entry.
    EXPECT_EQ(capture.Count(
                  "CheckConsistency: Transform child is linked multiple times to parent; removed extraneous "
                  "links from parent (game object 'Child')"),
              1);
    // The message names the parent here, as an object that cannot be loaded has no name to give.
    EXPECT_EQ(capture.Count("CheckConsistency: Transform child can't be loaded (game object 'Parent')"), 1);
    EXPECT_EQ(capture.Count("CheckConsistency: Transform child has another parent (game object 'Stranger')"), 1);
    EXPECT_EQ(capture.EntryCount(), 3);

    // A child whose parent does not list it is added to the parent.
    GameObject& lost = MakeGameObject("Lost");
    TransformOf(lost).GetParentPtrInternal() = PPtr<Transform>(&p);
    // The repair also works from the other side: called on the child, it changes the parent's list
    // and appends the child after the existing entry.
    TransformOf(lost).CheckConsistency();
    EXPECT_EQ(p.GetChild(1), &TransformOf(lost));
}

TEST_F(TransformTest, StoredFieldsRoundTripInTheirOrder)
{
    GameObject& parent = MakeGameObject("Parent");
    GameObject& child = MakeGameObject("Child", &parent);
    Transform& transform = TransformOf(child);
    transform.SetLocalPosition(Vector3f(1, 2, 3));
    transform.SetLocalScale(Vector3f(4, 4, 4));

    TypeTree tree;
    GenerateTypeTree(transform, tree, 0);
    Strings fields;
    for (const TypeTree& node : tree.m_Children)
        fields.push_back(std::string(node.m_FieldName.c_str()) + " " + node.m_TypeName.c_str());
    // The order is part of the stored format, because fields are read back in the sequence in
    // which they were written.
    EXPECT_EQ(fields, (Strings{"m_GameObject PPtr<GameObject>", "m_LocalRotation Quaternionf",
                               "m_LocalPosition Vector3f", "m_LocalScale Vector3f", "m_Children vector",
                               "m_Father PPtr<Transform>"}));
    const TypeTree* position = TypeTree::FindByPath(tree, "m_LocalPosition");
    // Both bits of the mask, 0x200000 and 0x800, have to be set; further flags on the field are
    // allowed.
    EXPECT_EQ(position->m_MetaFlags & 0x200800u, 0x200800u);

    dynamic_array<unsigned char> bytes(kMemTempAllocId);
    WriteObjectToMemory(TransformOf(parent), bytes, 0);
    Transform* loaded = static_cast<Transform*>(
        Object::CreateObjectByClassID(ClassID::Transform, 0, kMemBaseObject, kCreateObjectDefault));
    loaded->Reset();
    ReadObjectFromMemory(*loaded, bytes, 0);
    ASSERT_EQ(loaded->GetChildrenCount(), 1);
    // Children are stored as references. The loaded copy of the parent therefore points at the
    // existing child object, not at a new one.
    EXPECT_EQ(loaded->GetChild(0), &transform);
    EXPECT_EQ(loaded->GetParent(), nullptr);

    WriteObjectToMemory(transform, bytes, 0);
    ReadObjectFromMemory(*loaded, bytes, 0);
    EXPECT_EQ(loaded->GetLocalPosition(), Vector3f(1, 2, 3));
    // The scale type is not among the stored fields, so it has to be derived from the scale that
    // was read, here without a call to CheckConsistency.
    EXPECT_EQ(loaded->GetScaleType(), int(kUniformScale));
    EXPECT_EQ(loaded->GetParent(), &TransformOf(parent));
}

TEST_F(TransformTest, PointsDirectionsAndDegenerateInput)
{
    Transform& transform = TransformOf(MakeGameObject("Point"));
    transform.SetLocalPosition(Vector3f(1, 2, 3));
    transform.SetLocalRotation(kQuarterTurnAboutY);
    transform.SetLocalScale(Vector3f(2, 2, 2));
    // Scale, rotation and translation apply in that order: (1, 0, 0) becomes (2, 0, 0), turns to
    // (0, 0, -2) and moves to (1, 2, 1).
    ExpectNear(transform.TransformPoint(Vector3f(1, 0, 0)), Vector3f(1, 2, 1));
    ExpectNear(transform.InverseTransformPoint(Vector3f(1, 2, 1)), Vector3f(1, 0, 0));
    // Directions ignore position and scale, so the unit length is kept although the scale is 2.
    ExpectNear(transform.TransformDirection(Vector3f(0, 0, 1)), Vector3f(1, 0, 0));
    ExpectNear(transform.InverseTransformDirection(Vector3f(1, 0, 0)), Vector3f(0, 0, 1));

    transform.SetLocalScale(Vector3f(0, 1, 1));
    // An axis with scale zero cannot be inverted; the result there is 0, not an infinity from
    // dividing by zero.
    EXPECT_EQ(transform.InverseTransformPoint(Vector3f(7, 8, 9)).x, 0.0f);

    // A quaternion of length zero cannot be normalized and becomes identity.
    // SetRotationUnnormalized below skips that step and keeps w = 2 as given.
    transform.SetLocalRotation(Quaternionf(0, 0, 0, 0));
    EXPECT_EQ(transform.GetLocalRotation(), Quaternionf::identity());
    transform.SetRotationUnnormalized(Quaternionf(0, 0, 0, 2));
    EXPECT_EQ(transform.GetLocalRotation(), Quaternionf(0, 0, 0, 2));
    // Returns to a unit rotation first, since the turns that follow build on the current one.
    transform.SetLocalRotation(Quaternionf::identity());
    // An axis this short counts as having no direction, so the call does nothing. The axis of
    // length 3 below is normalized and gives a clean quarter turn.
    transform.RotateAroundLocal(Vector3f(0, 0.001f, 0), 1.0f);
    EXPECT_EQ(transform.GetLocalRotation(), Quaternionf::identity());
    transform.RotateAroundLocal(Vector3f(0, 3, 0), 3.14159265f / 2);
    ExpectNear(transform.GetLocalRotation(), kQuarterTurnAboutY);
    // Euler angles are in degrees, while RotateAroundLocal takes radians.
    ExpectNear(transform.GetLocalEulerAngles(), Vector3f(0, 90, 0));
}

// A uniform scale stays in the matrix and is reported as one number, with an identity scale
// matrix. A non-uniform scale is taken out of the matrix and returned in the scale matrix, with
// the number set to 1.
TEST_F(TransformTest, ScaleSplitReportsAUniformChainAndSplitsANonUniformOne)
{
    GameObject& parent = MakeGameObject("Parent");
    GameObject& child = MakeGameObject("Child", &parent);
    TransformOf(parent).SetLocalScale(Vector3f(2, 2, 2));
    TransformOf(child).SetLocalPosition(Vector3f(1, 0, 0));
    ExpectNear(TransformOf(child).GetPosition(), Vector3f(2, 0, 0));

    Matrix4x4f matrix, scale, identity;
    identity.SetIdentity();
    // Starts at a value that neither case expects, so the checks prove that the call wrote it.
    float uniform = 0.0f;
    EXPECT_EQ(TransformOf(child).CalculateTransformMatrixScaleSplit(matrix, scale, uniform),
              int(kUniformScale));
    EXPECT_FLOAT_EQ(uniform, 2.0f);
    EXPECT_TRUE(CompareApproximately(scale, identity, 1e-6f));
    EXPECT_FLOAT_EQ(matrix[0], 2.0f);

    TransformOf(parent).SetLocalScale(Vector3f(2, 3, 4));
    EXPECT_EQ(TransformOf(child).CalculateTransformMatrixScaleSplit(matrix, scale, uniform),
              int(kNonUniformScale));
    EXPECT_FLOAT_EQ(uniform, 1.0f);
    EXPECT_FLOAT_EQ(matrix[0], 1.0f);
    // Taking the scale out does not touch the translation: the child's local x of 1 is still
    // doubled by the parent.
    EXPECT_FLOAT_EQ(matrix[12], 2.0f);
    EXPECT_FLOAT_EQ(scale[5], 3.0f);
    EXPECT_FLOAT_EQ(scale[10], 4.0f);
    // The scale matrix carries no translation.
    EXPECT_EQ(scale[12], 0.0f);
    Matrix4x4f worldScale;
    EXPECT_EQ(TransformOf(child).GetWorldScaleMatrix(worldScale), int(kNonUniformScale));
    EXPECT_TRUE(CompareApproximately(worldScale, scale, 1e-5f));
}
