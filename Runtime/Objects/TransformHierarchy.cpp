/*
 * Maintains the two-sided link between transforms: a child's m_Father names its parent, and that
 * parent's m_Children lists the child. SetParent changes both sides and announces it, while the
 * sibling methods reorder only the parent's list. Walks up the chain run until a null parent, so
 * after Transfer has read stored links, CheckConsistency first makes the chain end and then brings
 * the child lists into line with m_Father. Path lookup passes between FindByPath, which descends
 * from one transform, and FindActiveTransformByPath, which starts from the manager's game objects.
 */
#include <cmath>
#include <cstring>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtilities.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/MessageIdentifier.h"
#include "Runtime/Objects/Transform.h"

// The hierarchy of transforms: reparenting, sibling order, lookup by path,
// repair after loading and the stored form.

namespace
{
// A repair message with the game object it concerns, so the user can find it.
std::string NamingGameObject(const char* text, const Transform& transform)
{
    const Ardyn::GameObject* gameObject = transform.GetGameObject();
    return FormatString("%s (game object '%s')", text, gameObject != nullptr ? gameObject->GetName() : "");
}

// Deeper nested path searches give up.
const int kMaxFindDepth = 2000;
// Counts the FindByPath calls now on the stack, over all transforms together, because the search
// recurses from one transform into another and through FindActiveTransformByPath.
int gFindByPathDepth = 0;

// Lowers the count in its destructor, so each of FindByPath's many returns restores it.
struct FindDepthScope
{
    FindDepthScope() { ++gFindByPathDepth; }
    ~FindDepthScope() { --gFindByPathDepth; }
};

const TransferMetaFlags kPoseMetaFlags = 0x800;
const TransferMetaFlags kChildrenMetaFlags = 0x10041;
const TransferMetaFlags kFatherMetaFlags = 0x10001;

// A null transform or one without a game object counts as not being destroyed, which lets
// SetParent pass a null new parent straight in.
bool IsDestroying(const Transform* transform)
{
    const Ardyn::GameObject* gameObject = transform != nullptr ? transform->GetGameObject() : nullptr;
    return gameObject != nullptr && gameObject->IsDestroying();
}

bool IsActivating(const Transform* transform)
{
    const Ardyn::GameObject* gameObject = transform != nullptr ? transform->GetGameObject() : nullptr;
    return gameObject != nullptr && gameObject->IsActivating();
}

// Length of the first element of a path (up to '/' or the end).
size_t FirstElementLength(const char* path)
{
    const char* slash = std::strchr(path, '/');
    return slash != nullptr ? size_t(slash - path) : std::strlen(path);
}

// The element is not terminated at its end, so the length is compared first: "Arm" matches the
// start of "Arm/Hand" (length 3) but not of "Army/Hand" (length 4).
bool NameMatches(const char* name, const char* element, size_t length)
{
    return std::strlen(name) == length && std::memcmp(name, element, length) == 0;
}

// Infinities and NaNs are the floats whose exponent bits are all set: infinity is 0x7F800000,
// while the largest finite value, 0x7F7FFFFF, leaves 0x7F000000 under the mask. Testing bits also
// holds where the compiler assumes that floating-point values are finite.
bool IsNotFinite(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return (bits & 0x7F800000u) == 0x7F800000u;
}

// Takes the game object as the first path element and leaves the rest to FindByPath. Only the
// transform finally found has to be active; the starting object is tested only when the path ends
// with it.
Transform* FindActiveTransformByPathUnder(const char* path, Ardyn::GameObject& gameObject, bool rootOnly)
{
    const size_t length = FirstElementLength(path);
    if (!NameMatches(gameObject.GetName(), path, length))
        return nullptr;
    Transform* transform = gameObject.GetTransform();
    if (transform == nullptr || (rootOnly && transform->GetParent() != nullptr))
        return nullptr;
    if (path[length] == '\0')
        return gameObject.IsActive() ? transform : nullptr;
    // Skips the name and its slash: "Arm/Hand" goes on as "Hand". For "Arm/" the rest is empty,
    // and FindByPath then returns the starting transform itself.
    Transform* found = transform->FindByPath(path + length + 1);
    if (found == nullptr)
        return nullptr;
    Ardyn::GameObject* foundGameObject = found->GetGameObject();
    return foundGameObject != nullptr && foundGameObject->IsActive() ? found : nullptr;
}
} // namespace

// The static starts with both pointers null, and all callers share the one instance, so SetParent
// tests each pointer before calling it.
RectTransformReparentHooks& GetRectTransformReparentHooks()
{
    static RectTransformReparentHooks hooks = {};
    return hooks;
}

// The refusals come before the first change, so a false result leaves both parents' lists and the
// pose untouched. On success the transform becomes the last child of the new parent, even when
// that is the parent it already had.
bool Transform::SetParent(Transform* newParent, int options)
{
    if (IsDestroying(this) || IsDestroying(newParent))
        return false;
    Transform* oldParent = GetParent();
    if (IsActivating(oldParent) || IsActivating(newParent))
    {
        ErrorStringWithContext(
            "Cannot change GameObject hierarchy while activating or deactivating the parent.",
            GetInstanceID());
        return false;
    }
    // The walk starts at newParent itself, so making a transform its own parent is refused too.
    // With a null newParent there is nothing to walk.
    for (const Transform* t = newParent; t != nullptr; t = t->GetParent())
    {
        if (t == this)
            return false;
    }

    // World values are computed through the parent chain, so they have to be read before the links
    // change.
    const Vector3f worldPosition = GetPosition();
    const Quaternionf worldRotation = GetRotation();
    const Matrix3x3f worldRotationAndScale = GetWorldRotationAndScale();
    Ardyn::GameObject* gameObject = GetGameObject();
    Ardyn::Component* rectTransform =
        gameObject != nullptr ? gameObject->GetComponentOfClass(ClassID::RectTransform) : nullptr;
    const RectTransformReparentHooks& hooks = GetRectTransformReparentHooks();
    Vector3f rectPosition(0.0f, 0.0f, 0.0f);
    float rectState[4] = {};
    if (rectTransform != nullptr && hooks.captureBeforeReparent != nullptr)
        hooks.captureBeforeReparent(*rectTransform, rectPosition, rectState);

    // RemoveFromParent finds the old list through m_Father, so it must run before m_Father is
    // overwritten.
    RemoveFromParent();
    if (newParent != nullptr)
        newParent->m_Children.push_back(PPtr<Transform>(this));
    m_Father = PPtr<Transform>(newParent);

    if (options & kWorldPositionStays)
    {
        // The new father is already linked, so these world values are converted into its space:
        // world position (5, 0, 0) under an unrotated, unscaled parent at (2, 0, 0) is stored as
        // (3, 0, 0).
        SetRotation(worldRotation);
        SetPosition(worldPosition);
        SetWorldRotationAndScale(worldRotationAndScale);
        if (rectTransform != nullptr && hooks.restoreAfterReparent != nullptr)
            hooks.restoreAfterReparent(*rectTransform, rectPosition, rectState);
        SendTransformChanged(kParentChanged);
    }
    else
    {
        // The local pose was kept, so under another parent the world position, rotation and scale
        // can all differ; the flags sent are 0x2B rather than 0x20 alone.
        SendTransformChanged(kAllTransformChanged);
    }
    InvalidateHierarchyCache();
    return true;
}

// A linear search that returns the first matching entry, or end() when there is none. Inserting or
// erasing invalidates the iterator, so callers use it before they change the list again.
Transform::TransformComList::iterator Transform::FindChildEntry(const Transform* child)
{
    for (auto it = m_Children.begin(); it != m_Children.end(); ++it)
    {
        if (it->Resolve() == child)
            return it;
    }
    return m_Children.end();
}

// Gives 0 for a root and also when the parent's list lacks this transform, so 0 alone does not
// prove that it is the first child.
int Transform::GetSiblingIndex() const
{
    Transform* parent = GetParent();
    if (parent == nullptr)
        return 0;
    const auto entry = parent->FindChildEntry(this);
    return entry != parent->m_Children.end() ? int(entry - parent->m_Children.begin()) : 0;
}

void Transform::SetAsFirstSibling()
{
    Transform* parent = GetParent();
    if (parent == nullptr || parent->m_Children.size() < 2)
        return;
    auto entry = parent->FindChildEntry(this);
    // Already first, or not listed: nothing moves, so nothing is announced.
    if (entry == parent->m_Children.begin() || entry == parent->m_Children.end())
        return;
    parent->m_Children.erase(entry);
    parent->m_Children.insert(parent->m_Children.begin(), PPtr<Transform>(this));
    SendTransformChanged(kParentChanged);
}

void Transform::SetAsLastSibling()
{
    Transform* parent = GetParent();
    if (parent == nullptr || parent->m_Children.size() < 2)
        return;
    auto entry = parent->FindChildEntry(this);
    // The test against end() has to come first, since entry + 1 may only be formed from a real
    // entry.
    if (entry == parent->m_Children.end() || entry + 1 == parent->m_Children.end())
        return;
    parent->m_Children.erase(entry);
    parent->m_Children.push_back(PPtr<Transform>(this));
    SendTransformChanged(kParentChanged);
}

void Transform::SetSiblingIndex(int index)
{
    if (index <= 0)
    {
        SetAsFirstSibling();
        return;
    }
    Transform* parent = GetParent();
    if (parent == nullptr)
        return;
    const int count = int(parent->m_Children.size());
    if (index >= count - 1)
    {
        SetAsLastSibling();
        return;
    }
    if (count < 2)
        return;
    auto entry = parent->FindChildEntry(this);
    if (entry == parent->m_Children.end())
        return;
    parent->m_Children.erase(entry);
    // The index counts positions after the erase: in [A, B, C, D], moving A to 2 leaves [B, C, D]
    // and gives [B, C, A, D]. Here index is at most count - 2, so it stays within the shortened
    // list.
    parent->m_Children.insert(parent->m_Children.begin() + index, PPtr<Transform>(this));
    SendTransformChanged(kParentChanged);
}

// Edits only the parent's list. SetParent and BreakParentCycle overwrite m_Father right
// afterwards; until then this transform still names a parent that no longer lists it.
void Transform::RemoveFromParent()
{
    Transform* parent = GetParent();
    if (parent == nullptr)
        return;
    TransformComList& siblings = parent->m_Children;
    // The most recently added child leaves in constant time.
    if (!siblings.empty() && siblings.back().Resolve() == this)
    {
        siblings.pop_back();
        return;
    }
    auto entry = parent->FindChildEntry(this);
    if (entry != siblings.end())
        siblings.erase(entry);
}

Transform* Transform::GetRoot()
{
    Transform* root = this;
    while (Transform* parent = root->GetParent())
        root = parent;
    return root;
}

// The walk begins at this transform, so a transform counts as a child of itself; a null ancestor
// gives false.
bool Transform::IsChildOf(const Transform* ancestor) const
{
    for (const Transform* t = this; t != nullptr; t = t->GetParent())
    {
        if (t == ancestor)
            return true;
    }
    return false;
}

int Transform::GetHierarchyDepth() const
{
    int depth = 0;
    for (const Transform* t = GetParent(); t != nullptr; t = t->GetParent())
        ++depth;
    return depth;
}

// A successful SetParent takes the child out of m_Children, so index 0 holds the next one each
// time. The children keep their world poses, and entries that resolve to nothing are dropped on
// the way.
void Transform::DetachChildren()
{
    while (!m_Children.empty())
    {
        Transform* child = m_Children[0].Resolve();
        if (child == nullptr)
        {
            m_Children.erase(m_Children.begin());
            continue;
        }
        // A refused child stays; stop rather than retry it forever.
        if (!child->SetParent(nullptr, kWorldPositionStays))
            break;
    }
}

namespace
{
// The transforms from a broadcast's start down to the one being visited.
struct BroadcastPath
{
    // The steps live in the stack frames of BroadcastBelow and link upwards, so the path needs no
    // allocation; up is null at the transform where the broadcast started.
    const Transform* transform;
    const BroadcastPath* up;
};

// Delivers to the transform's own game object first, then to its children in order. A transform
// without a game object is passed over, but its children are still visited.
void BroadcastBelow(Transform& transform, const BroadcastPath* up, const MessageIdentifier& message,
                    MessageData& data)
{
    if (Ardyn::GameObject* gameObject = transform.GetGameObject())
        gameObject->SendMessage(message, data);
    const BroadcastPath here{&transform, up};
    // The count is read anew on each pass, so a receiver that removes children cannot leave the
    // index beyond the end.
    for (int i = 0; i < transform.GetChildrenCount(); ++i)
    {
        Transform* child = transform.GetChild(i);
        if (child == nullptr)
            continue;
        // A load-time check may broadcast before every child list of the
        // hierarchy is repaired: a child already on the way down closes a
        // loop, and is not visited again.
        bool onPath = false;
        // Starts at the current step, so a transform listed as its own child is caught as well.
        // With A listing B and B listing A, the path at B is B, A, and A is skipped.
        for (const BroadcastPath* step = &here; step != nullptr && !onPath; step = step->up)
            onPath = step->transform == child;
        if (!onPath)
            BroadcastBelow(*child, &here, message, data);
    }
}
} // namespace

void Transform::BroadcastMessageToHierarchy(const MessageIdentifier& message, MessageData& data)
{
    BroadcastBelow(*this, nullptr, message, data);
}

// Searches depth first and includes inactive objects. An empty path means this transform, which is
// also how a trailing slash resolves.
Transform* Transform::FindByPath(const char* path)
{
    FindDepthScope depth;
    if (gFindByPathDepth > kMaxFindDepth)
        return nullptr;
    if (path[0] == '\0')
        return this;

    if (path[0] == '.' && path[1] == '.')
    {
        if (path[2] == '\0')
            return GetParent();
        if (path[2] == '/')
        {
            // Steps over "../", so "../Arm" looks for "Arm" among the parent's children, which
            // include this transform.
            Transform* parent = GetParent();
            return parent != nullptr ? parent->FindByPath(path + 3) : nullptr;
        }
        // "..x" is a name like any other.
    }
    // A leading slash leaves this subtree and searches from the roots, where only active matches
    // count.
    if (path[0] == '/')
        return FindActiveTransformByPath(path);

    const size_t length = FirstElementLength(path);
    for (size_t i = 0; i < m_Children.size(); ++i)
    {
        Transform* child = m_Children[i].Resolve();
        if (child == nullptr || !NameMatches(child->GetName(), path, length))
            continue;
        if (path[length] == '\0')
            return child;
        // A failed descent does not end the search: if the first child named "Arm" has no "Hand",
        // the next child named "Arm" is tried.
        if (Transform* found = child->FindByPath(path + length + 1))
            return found;
    }
    return nullptr;
}

Transform* FindActiveTransformByPath(const char* path)
{
    bool rootOnly = false;
    if (path[0] == '/')
    {
        rootOnly = true;
        ++path;
    }
    // Covers both an empty path and a lone "/".
    if (path[0] == '\0')
        return nullptr;

    Ardyn::GameObjectManager& manager = Ardyn::GetGameObjectManager();
    // List 0 is searched in full before list 1, and the first match wins when several objects fit
    // the path.
    for (int list = 0; list < 2; ++list)
    {
        const List<Ardyn::GameObject>& gameObjects = manager.GetList(list);
        for (const ListNode<Ardyn::GameObject>* node = gameObjects.front();
             node != nullptr && node != gameObjects.end(); node = node->GetNext())
        {
            if (Transform* found = FindActiveTransformByPathUnder(path, *node->GetOwner(), rootOnly))
                return found;
        }
    }
    return nullptr;
}

void Transform::BreakParentCycle()
{
    // Two walkers up the chain, one twice as fast: they meet only inside a
    // loop, without keeping a list of the transforms passed.
    Transform* slow = this;
    Transform* fast = this;
    for (;;)
    {
        fast = fast->GetParent();
        if (fast == nullptr)
            return;
        fast = fast->GetParent();
        if (fast == nullptr)
            return;
        slow = slow->GetParent();
        if (slow == fast)
            break;
    }
    // The first transform of the chain inside the loop, then the loop's
    // member whose father link closes it.
    Transform* start = this;
    // At the meeting point the fast walker is ahead by a whole number of loops, so stepping from
    // this transform and from there at equal speed meets at the loop's entry. For T, A, B, C with
    // C's father A, the walkers meet at C and this loop ends at A.
    while (start != slow)
    {
        start = start->GetParent();
        slow = slow->GetParent();
    }
    // Goes round from the entry to the member whose father is the entry: C in that example.
    // Cutting there leaves T, A, B, C as a chain with C as its root.
    Transform* closing = start;
    while (closing->GetParent() != start)
        closing = closing->GetParent();
    ErrorStringWithContext(
        NamingGameObject("CheckConsistency: Transform is its own ancestor; moved it to the root of the hierarchy",
                         *closing)
            .c_str(),
        closing->GetInstanceID());
    // The list entry goes first, because it is found through the father link that the next line
    // clears.
    closing->RemoveFromParent();
    closing->m_Father = PPtr<Transform>();
}

// Runs from the pose to the links. Where the two sides of a link disagree, the child's m_Father
// decides: a missing list entry is added, and an entry for a child with another father is removed.
void Transform::CheckConsistency()
{
    Super::CheckConsistency();
    // Everything below and everything that walks the hierarchy later needs a
    // chain that ends.
    BreakParentCycle();

    // Collects the ten floats so that one loop can clear them. This must precede the length test
    // below: a NaN length fails both comparisons there, and the bad rotation would stay.
    float* pose[10] = {&m_LocalRotation.x, &m_LocalRotation.y, &m_LocalRotation.z, &m_LocalRotation.w,
                       &m_LocalPosition.x, &m_LocalPosition.y, &m_LocalPosition.z, &m_LocalScale.x,
                       &m_LocalScale.y,    &m_LocalScale.z};
    for (float* value : pose)
    {
        if (IsNotFinite(*value))
            *value = 0.0f;
    }
    // A rotation that is of unit length to float precision stays as it was
    // stored: normalizing it again can change its last bits, and a file read
    // and written back must keep its bytes.
    const float rotationLength = Magnitude(m_LocalRotation);
    if (rotationLength < 1e-5f)
        m_LocalRotation = Quaternionf::identity();
    else if (std::fabs(rotationLength - 1.0f) > 1e-6f)
        m_LocalRotation = Normalize(m_LocalRotation);
    // A repaired scale must not keep the classification of the bad one.
    UpdateScaleType();

    // Restores the entry at the end of the parent's list, so the former sibling position is not
    // recovered.
    Transform* parent = GetParent();
    if (parent != nullptr && parent->FindChildEntry(this) == parent->m_Children.end())
        parent->m_Children.push_back(PPtr<Transform>(this));

    for (size_t i = 0; i < m_Children.size();)
    {
        Transform* child = m_Children[i].Resolve();
        if (child == nullptr)
        {
            ErrorStringWithContext(NamingGameObject("CheckConsistency: Transform child can't be loaded", *this).c_str(),
                                   GetInstanceID());
            // Erasing moves the next entry into position i, so the loop continues without
            // advancing.
            m_Children.erase(m_Children.begin() + i);
            continue;
        }
        if (child->GetParent() != this)
        {
            m_Children.erase(m_Children.begin() + i);
            ErrorStringWithContext(
                NamingGameObject("CheckConsistency: Transform child has another parent", *child).c_str(),
                child->GetInstanceID());
            continue;
        }
        bool removedLinks = false;
        // Keeps the first entry and removes later ones: [A, B, A] becomes [A, B]. The child is
        // reported once, however many entries went.
        for (size_t j = i + 1; j < m_Children.size();)
        {
            if (m_Children[j].Resolve() == child)
            {
                m_Children.erase(m_Children.begin() + j);
                removedLinks = true;
                continue;
            }
            ++j;
        }
        if (removedLinks)
        {
            ErrorStringWithContext(NamingGameObject("CheckConsistency: Transform child is linked multiple times to "
                                                    "parent; removed extraneous links from parent",
                                                    *child)
                                       .c_str(),
                                   child->GetInstanceID());
        }
        ++i;
    }
}

// The scale type is not stored, so reading derives it again from the scale. The field names and
// their order form the stored layout.
template <class TransferFunction> void Transform::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_LocalRotation, "m_LocalRotation", kPoseMetaFlags);
    transfer.Transfer(m_LocalPosition, "m_LocalPosition", kPoseMetaFlags);
    transfer.Transfer(m_LocalScale, "m_LocalScale", kPoseMetaFlags);
    if constexpr (TransferFunction::IsReading())
        UpdateScaleType();
    // Copying rebuilds the hierarchy itself.
    if ((transfer.GetFlags() & kTransferCopyingObject) == 0)
    {
        transfer.Transfer(m_Children, "m_Children", kChildrenMetaFlags);
        transfer.Transfer(m_Father, "m_Father", kFatherMetaFlags);
    }
}

IMPLEMENT_OBJECT_CLASS(Transform)
