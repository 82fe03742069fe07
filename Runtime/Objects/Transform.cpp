/*
 * Computes world poses and matrices from each transform's local position, rotation and scale, and
 * tells the hierarchy when they change. World positions, rotations and 3x3 matrices are worked out
 * afresh by walking the parents, while the full local-to-world matrix is cached per transform.
 * That cache holds only while nothing above it changes, so a notifying setter stores the local
 * value and then calls SendTransformChanged, which clears the caches of the subtree and messages
 * the game objects that listen. The scale type, kept in step with the local scale by
 * UpdateScaleType, lets matrix code skip scaling that is not there.
 */
#include "Runtime/Objects/Transform.h"

#include <cmath>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Math/Rotations.h"
#include "Runtime/Core/Math/VectorKernels.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/MessageIdentifier.h"

// Pose, world values, matrices with their cache, and change notification.
// The hierarchy, lookup and persistence are in TransformHierarchy.cpp.

namespace
{
// The single-precision values nearest to 1e-4 and 1e-5.
const float kScaleTypeEpsilon = 1e-4f;
const float kTransformEpsilon = Transform::kEpsilon;
const float kDegreesToRadians = 0.017453294f;
const float kRadiansToDegrees = 57.295776f;
// The cached walk keeps at most this many transforms on its stack.
const int kMaxCachedChain = 31;

Vector3f RotateVector(const Quaternionf& q, const Vector3f& v)
{
    // v + 2w(u x v) + 2u x (u x v), u the vector part.
    const Vector3f u(q.x, q.y, q.z);
    // For a unit quaternion. A quarter turn about z, q = (0, 0, 0.707, 0.707), takes v = (1, 0, 0)
    // to t = (0, 1.414, 0), and the sum (1, 0, 0) + (0, 1, 0) + (-1, 0, 0) is (0, 1, 0).
    const Vector3f t = Cross(u, v) * 2.0f;
    return v + t * q.w + Cross(u, t);
}

Vector3f ScaleVector(const Vector3f& s, const Vector3f& v)
{
    return Vector3f(s.x * v.x, s.y * v.y, s.z * v.z);
}

// Per axis 1/scale, or 0 for an axis whose scale is within the epsilon of 0.
Vector3f InverseScale(const Vector3f& s)
{
    // A flattened axis has no inverse; 0 drops that coordinate instead of letting infinities into
    // the result. Scale (2, 0, 4) gives (0.5, 0, 0.25).
    return Vector3f(std::fabs(s.x) <= kTransformEpsilon ? 0.0f : 1.0f / s.x,
                    std::fabs(s.y) <= kTransformEpsilon ? 0.0f : 1.0f / s.y,
                    std::fabs(s.z) <= kTransformEpsilon ? 0.0f : 1.0f / s.z);
}

Matrix4x4f Multiply(const Matrix4x4f& lhs, const Matrix4x4f& rhs)
{
    // A separate result, so callers can assign it to a matrix that is also an operand, as in out =
    // Multiply(local, out).
    Matrix4x4f out;
    MultiplyMatrices4x4Kernel(lhs, rhs, out);
    return out;
}
} // namespace

Transform::Transform(MemoryLabel label, ObjectCreationMode mode)
    : Super(label, mode), m_LocalRotation(Quaternionf::identity()), m_LocalPosition(0.0f, 0.0f, 0.0f),
      m_CachedMatrixValid(false), m_HasChanged(false), m_CachedScaleType(0), m_ScaleType(0),
      m_Children(kMemDynamicArrayId), m_LocalScale(0.0f, 0.0f, 0.0f), m_SendsTransformChanged(false)
{
}

// The parent and children were detached by the destruction beforehand.
Transform::~Transform() = default;

void Transform::Reset()
{
    Super::Reset();
    m_LocalRotation = Quaternionf::identity();
    m_LocalPosition = Vector3f(0.0f, 0.0f, 0.0f);
    m_LocalScale = Vector3f(1.0f, 1.0f, 1.0f);
    UpdateScaleType();
    m_CachedMatrixValid = false;
    m_HasChanged = true;
    if (GetGameObject() != nullptr)
        SendTransformChanged(kAllTransformChanged);
}

void Transform::OnLoaded(int mode)
{
    Super::OnLoaded(mode);
    InvalidateHierarchyCache();
    // A read has already classified the scale.
    if ((mode & 1) == 0)
    {
        UpdateScaleType();
        SendTransformChanged(kPoseChanged);
    }
}

uint32_t Transform::GetEventMask() const
{
    Ardyn::GameObject* gameObject = GetGameObject();
    const MessageHandlerTable* table = GetMessageHandlerTable();
    if (gameObject == nullptr || table == nullptr)
        return 0;
    // One component with a handler is enough. OnEventMaskChanged keeps the bit in
    // m_SendsTransformChanged, so a change walk tests a flag instead of the components.
    for (int i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        if (table->HasHandler(gameObject->GetComponentClassIDAtIndex(i), kTransformChanged.messageID))
            return Ardyn::GameObject::kTransformChangedEventMask;
    }
    return 0;
}

void Transform::OnEventMaskChanged(uint32_t mask)
{
    m_SendsTransformChanged = (mask & Ardyn::GameObject::kTransformChangedEventMask) != 0;
}

void Transform::SetLocalPosition(const Vector3f& position)
{
    m_LocalPosition = position;
    SendTransformChanged(kPositionChanged);
}

void Transform::SetLocalRotation(const Quaternionf& rotation)
{
    m_LocalRotation = NormalizeRotation(rotation);
    SendTransformChanged(kRotationChanged);
}

void Transform::SetLocalEulerAngles(const Vector3f& degrees)
{
    Quaternionf rotation;
    EulerToQuaternion(degrees * kDegreesToRadians, rotation);
    SetLocalRotation(rotation);
}

Vector3f Transform::GetLocalEulerAngles() const
{
    Vector3f euler;
    QuaternionToEuler(NormalizeRotation(m_LocalRotation), euler);
    return euler * kRadiansToDegrees;
}

void Transform::SetLocalScale(const Vector3f& scale)
{
    m_LocalScale = scale;
    UpdateScaleType();
    SendTransformChanged(kPoseChanged);
}

void Transform::UpdateScaleType()
{
    const Vector3f& s = m_LocalScale;
    // Axes within 1e-4 of each other count as equal: (2, 2, 2) is uniform, and (1.00005, 1, 1)
    // counts as no scale, so CalculateLocalMatrix leaves it out. A negative uniform scale is
    // marked non-uniform and mirrored, since it is no plain enlargement.
    const bool uniform = std::fabs(s.x - s.y) < kScaleTypeEpsilon && std::fabs(s.y - s.z) < kScaleTypeEpsilon;
    if (uniform)
    {
        if (std::fabs(s.x - 1.0f) < kScaleTypeEpsilon)
            m_ScaleType = kNoScale;
        else if (s.x >= 0.0f)
            m_ScaleType = kUniformScale;
        else
            m_ScaleType = kNonUniformScale | kMirroredScale;
    }
    else
    {
        // The sign of the product tells a mirror: (-1, 1, 1) flips handedness, while (-1, -1, 1)
        // is a half turn about z and does not. A zero on an axis counts as not mirrored.
        m_ScaleType = s.x * s.y * s.z >= 0.0f ? kNonUniformScale : kNonUniformScale | kMirroredScale;
    }
}

Vector3f Transform::GetPosition() const
{
    // Each ancestor applies its scale, then its rotation, then its translation. A local (1, 0, 0)
    // under an unrotated parent at (10, 0, 0) with scale 2 gives (12, 0, 0).
    Vector3f position = m_LocalPosition;
    for (const Transform* a = GetParent(); a != nullptr; a = a->GetParent())
        position =
            a->m_LocalPosition + RotateVector(a->m_LocalRotation, ScaleVector(a->m_LocalScale, position));
    return position;
}

Quaternionf Transform::GetRotation() const
{
    Quaternionf rotation = m_LocalRotation;
    for (const Transform* a = GetParent(); a != nullptr; a = a->GetParent())
        rotation = a->m_LocalRotation * rotation;
    return rotation;
}

void Transform::GetPositionAndRotation(Vector3f& position, Quaternionf& rotation) const
{
    position = m_LocalPosition;
    rotation = m_LocalRotation;
    for (const Transform* a = GetParent(); a != nullptr; a = a->GetParent())
    {
        position =
            a->m_LocalPosition + RotateVector(a->m_LocalRotation, ScaleVector(a->m_LocalScale, position));
        rotation = a->m_LocalRotation * rotation;
    }
}

Matrix3x3f Transform::GetWorldRotationAndScale() const
{
    Matrix3x3f local;
    QuaternionToMatrix3x3(m_LocalRotation, local);
    for (int column = 0; column < 3; ++column)
    {
        for (int row = 0; row < 3; ++row)
            local.Get(row, column) *= m_LocalScale[column];
    }
    // Up the ancestors without recursion: a deep hierarchy must not run the
    // stack out.
    Matrix3x3f world = local;
    for (const Transform* a = GetParent(); a != nullptr; a = a->GetParent())
    {
        Matrix3x3f above;
        QuaternionToMatrix3x3(a->m_LocalRotation, above);
        for (int column = 0; column < 3; ++column)
        {
            for (int row = 0; row < 3; ++row)
                above.Get(row, column) *= a->m_LocalScale[column];
        }
        above *= world;
        world = above;
    }
    return world;
}

Matrix3x3f Transform::GetWorldScale3x3() const
{
    Matrix3x3f inverseRotation;
    // The world matrix is the rotation times what the scales leave, so the inverse rotation on the
    // left isolates that rest. For a rotated child of a non-uniformly scaled parent it has
    // off-diagonal shear, which GetWorldScaleLossy drops.
    QuaternionToMatrix3x3(Conjugate(GetRotation()), inverseRotation);
    inverseRotation *= GetWorldRotationAndScale();
    return inverseRotation;
}

Vector3f Transform::GetWorldScaleLossy() const
{
    const Matrix3x3f scale = GetWorldScale3x3();
    return Vector3f(scale.Get(0, 0), scale.Get(1, 1), scale.Get(2, 2));
}

int Transform::GetPositionRotationAndScaleType(Vector3f& position, Quaternionf& rotation) const
{
    position = m_LocalPosition;
    rotation = m_LocalRotation;
    int type = m_ScaleType;
    int mirrored = m_ScaleType & kMirroredScale;
    for (const Transform* a = GetParent(); a != nullptr; a = a->GetParent())
    {
        position =
            a->m_LocalPosition + RotateVector(a->m_LocalRotation, ScaleVector(a->m_LocalScale, position));
        rotation = a->m_LocalRotation * rotation;
        type |= a->m_ScaleType;
        // Mirrors cancel in pairs, so this bit is toggled where the others are collected: a
        // mirrored child of a mirrored parent is not mirrored in the world.
        mirrored ^= a->m_ScaleType & kMirroredScale;
    }
    type = (type & ~kMirroredScale) | mirrored;
    if (type & kNonUniformScale)
        type &= ~kUniformScale;
    return type;
}

void Transform::StorePosition(const Vector3f& position)
{
    const Transform* parent = GetParent();
    // Undoes the parent's full transform, scale included. If the parent is flat along an axis,
    // that local coordinate becomes 0, and GetPosition does not give back the requested value
    // there.
    m_LocalPosition = parent != nullptr ? parent->InverseTransformPoint(position) : position;
}

void Transform::StoreRotation(const Quaternionf& rotation, bool normalize)
{
    const Transform* parent = GetParent();
    const Quaternionf local = parent != nullptr ? Conjugate(parent->GetRotation()) * rotation : rotation;
    m_LocalRotation = normalize ? NormalizeRotation(local) : local;
}

void Transform::SetPosition(const Vector3f& position)
{
    StorePosition(position);
    SendTransformChanged(kPositionChanged);
}

void Transform::SetRotation(const Quaternionf& rotation)
{
    StoreRotation(rotation, true);
    SendTransformChanged(kRotationChanged);
}

void Transform::SetRotationUnnormalized(const Quaternionf& rotation)
{
    StoreRotation(rotation, false);
    SendTransformChanged(kRotationChanged);
}

void Transform::SetPositionAndRotation(const Vector3f& position, const Quaternionf& rotation)
{
    StorePosition(position);
    StoreRotation(rotation, false);
    // One message with both flags, after both values are stored, so receivers run once and see the
    // finished pose.
    SendTransformChanged(kPositionChanged | kRotationChanged);
}

void Transform::SetPositionAndRotationNormalized(const Vector3f& position, const Quaternionf& rotation)
{
    StorePosition(position);
    StoreRotation(rotation, true);
    SendTransformChanged(kPositionChanged | kRotationChanged);
}

void Transform::SetPositionAndRotationWithoutNotification(const Vector3f& position,
                                                          const Quaternionf& rotation)
{
    // Neither the cached matrices nor the changed flag are touched: GetPosition answers the new
    // value at once, but CalculateTransformMatrix returns an earlier cached matrix until
    // SendTransformChanged or InvalidateHierarchyCache clears it. The caller has to arrange that.
    StorePosition(position);
    StoreRotation(rotation, true);
}

void Transform::SetPositionWithoutNotification(const Vector3f& position)
{
    StorePosition(position);
}

void Transform::SetRotationWithoutNotification(const Quaternionf& rotation)
{
    StoreRotation(rotation, false);
}

void Transform::SetWorldRotationAndScale(const Matrix3x3f& rotationAndScale)
{
    // With the own scale at 1, the matrix read next holds the ancestors and this rotation alone;
    // its inverse times the wanted matrix leaves the scale. Under an unrotated parent of scale 2,
    // a wanted diagonal of 6 gives 3. Only the diagonal is kept, and the rotation is not changed.
    m_LocalScale = Vector3f(1.0f, 1.0f, 1.0f);
    // A singular matrix inverts to zeros, and so to a zero scale.
    Matrix3x3f inverse = GetWorldRotationAndScale();
    inverse.Invert();
    inverse *= rotationAndScale;
    m_LocalScale = Vector3f(inverse.Get(0, 0), inverse.Get(1, 1), inverse.Get(2, 2));
    UpdateScaleType();
    SendTransformChanged(kPoseChanged);
}

Vector3f Transform::GetPositionWithLocalOffset(const Vector3f& offset, const Vector3f& target) const
{
    // The world offset of the point, TransformPoint(offset) minus the position, is taken from the
    // target. At position 1 with the point at 3 and the target at 10, the result is 8, which puts
    // the point at 10.
    return target - TransformPoint(offset) + GetPosition();
}

void Transform::SetPositionWithLocalOffset(const Vector3f& offset, const Vector3f& target)
{
    SetPosition(GetPositionWithLocalOffset(offset, target));
}

void Transform::RotateAround(const Vector3f& worldAxis, float angle)
{
    Vector3f axis = InverseTransformDirection(worldAxis);
    // The squared length is compared, so an axis shorter than about 0.003 has no usable direction
    // and the call does nothing, not even send a message.
    if (SqrMagnitude(axis) <= kTransformEpsilon)
        return;
    axis = Normalize(axis);
    const float s = std::sin(angle * 0.5f);
    const Quaternionf q(axis.x * s, axis.y * s, axis.z * s, std::cos(angle * 0.5f));
    // The axis is now in the transform's own space, so the turn goes on the right;
    // RotateAroundLocal takes its axis in the parent's space and multiplies on the left. The angle
    // is in radians. Normalizing keeps rounding errors from building up over many small turns.
    m_LocalRotation = Normalize(m_LocalRotation * q);
    SendTransformChanged(kRotationChanged);
}

void Transform::RotateAroundLocal(const Vector3f& parentAxis, float angle)
{
    if (SqrMagnitude(parentAxis) <= kTransformEpsilon)
        return;
    const Vector3f axis = Normalize(parentAxis);
    const float s = std::sin(angle * 0.5f);
    const Quaternionf q(axis.x * s, axis.y * s, axis.z * s, std::cos(angle * 0.5f));
    m_LocalRotation = Normalize(q * m_LocalRotation);
    SendTransformChanged(kRotationChanged);
}

Vector3f Transform::TransformPoint(const Vector3f& point) const
{
    Vector3f v = point;
    for (const Transform* t = this; t != nullptr; t = t->GetParent())
        v = t->m_LocalPosition + RotateVector(t->m_LocalRotation, ScaleVector(t->m_LocalScale, v));
    return v;
}

Vector3f Transform::InverseTransformPoint(const Vector3f& point) const
{
    // From the root down to this transform, without recursion.
    dynamic_array<const Transform*> chain(kMemTempAllocId);
    // The outermost transform was applied last and must be undone first, hence the list that is
    // walked backwards below. Undoing an unrotated transform at (10, 0, 0) with scale 2 takes (12,
    // 0, 0) to (1, 0, 0).
    for (const Transform* t = this; t != nullptr; t = t->GetParent())
        chain.push_back(t);
    Vector3f v = point;
    for (size_t i = chain.size(); i-- > 0;)
    {
        const Transform& t = *chain[i];
        v = RotateVector(Conjugate(t.m_LocalRotation), v - t.m_LocalPosition);
        if (t.m_ScaleType != kNoScale)
            v = ScaleVector(InverseScale(t.m_LocalScale), v);
    }
    return v;
}

Vector3f Transform::TransformDirection(const Vector3f& direction) const
{
    // Only rotation applies, so the length is kept, and scale and position have no effect.
    return RotateVector(GetRotation(), direction);
}

Vector3f Transform::InverseTransformDirection(const Vector3f& direction) const
{
    return RotateVector(Conjugate(GetRotation()), direction);
}

int Transform::CalculateLocalMatrix(Matrix4x4f& out) const
{
    if (m_ScaleType == kNoScale)
        out.SetTR(m_LocalPosition, m_LocalRotation);
    else
        out.SetTRS(m_LocalPosition, m_LocalRotation, m_LocalScale);
    return m_ScaleType;
}

int Transform::CombineScaleTypes(int type) const
{
    // The incoming type is an OR, in which a set mirror bit says only that something in the chain
    // mirrors; the transforms are then counted for parity. A clear bit needs no walk, even when a
    // cached ancestor's type went in, since that bit is a parity already.
    if (type & kMirroredScale)
    {
        int mirrored = 0;
        for (const Transform* t = this; t != nullptr; t = t->GetParent())
            mirrored ^= t->m_ScaleType & kMirroredScale;
        type = (type & ~kMirroredScale) | mirrored;
    }
    if (type & kNonUniformScale)
        type &= ~kUniformScale;
    return type;
}

int Transform::CalculateTransformMatrix(Matrix4x4f& out)
{
    // Returned without a look at the ancestors, which is why a change must clear the caches of the
    // descendants and not just its own.
    if (m_CachedMatrixValid)
    {
        CopyMatrix4x4(m_CachedMatrix, out);
        return m_CachedScaleType;
    }

    // This transform and its ancestors without a valid cache, bottom up, up
    // to the first cached ancestor (the base), the root, or the stack's end.
    Transform* chain[kMaxCachedChain];
    int count = 0;
    Transform* base = nullptr;
    for (Transform* t = this;;)
    {
        chain[count++] = t;
        Transform* parent = t->GetParent();
        if (parent == nullptr)
            break;
        if (parent->m_CachedMatrixValid)
        {
            base = parent;
            break;
        }
        if (count == kMaxCachedChain)
        {
            Matrix4x4f unused;
            // Called for its effect on the parent's cache, which then serves as the base; the
            // matrix itself is not needed. With 40 uncached levels, the lowest 31 go on the stack
            // and this call covers the other 9.
            parent->CalculateTransformMatrixIterative(unused);
            base = parent;
            break;
        }
        t = parent;
    }

    int type = base != nullptr ? base->m_CachedScaleType : 0;
    // Top down, so each transform's base is finished before it is used. The transforms on the way
    // get their own caches too, and their other children can start from there later.
    for (int i = count - 1; i >= 0; --i)
    {
        Transform& x = *chain[i];
        Matrix4x4f local;
        type |= x.CalculateLocalMatrix(local);
        if (base == nullptr)
            CopyMatrix4x4(local, x.m_CachedMatrix);
        else
            MultiplyMatrices4x4Kernel(base->m_CachedMatrix, local, x.m_CachedMatrix);
        x.m_CachedScaleType = uint8_t(x.CombineScaleTypes(type));
        x.m_CachedMatrixValid = true;
        base = &x;
    }

    CopyMatrix4x4(m_CachedMatrix, out);
    return m_CachedScaleType;
}

int Transform::CalculateTransformMatrixIterative(Matrix4x4f& out)
{
    if (m_CachedMatrixValid)
    {
        CopyMatrix4x4(m_CachedMatrix, out);
        return m_CachedScaleType;
    }
    int type = CalculateLocalMatrix(out);
    for (Transform* a = GetParent(); a != nullptr; a = a->GetParent())
    {
        // A cached matrix already covers everything above that ancestor, so the walk ends there.
        // Ancestors passed on the way do not get caches; only this transform does.
        if (a->m_CachedMatrixValid)
        {
            out = Multiply(a->m_CachedMatrix, out);
            type |= a->m_CachedScaleType;
            break;
        }
        Matrix4x4f local;
        type |= a->CalculateLocalMatrix(local);
        out = Multiply(local, out);
    }
    CopyMatrix4x4(out, m_CachedMatrix);
    m_CachedScaleType = uint8_t(CombineScaleTypes(type));
    m_CachedMatrixValid = true;
    return type;
}

Matrix4x4f Transform::GetLocalToWorldMatrix()
{
    Matrix4x4f matrix;
    CalculateTransformMatrix(matrix);
    return matrix;
}

Matrix4x4f Transform::GetWorldToLocalMatrix() const
{
    Matrix4x4f matrix;
    // The inverse reverses the order: translation and rotation are undone first, then the scale,
    // whose matrix goes on the left. The parent's inverse goes on the right because it acts on a
    // world point before this one.
    matrix.SetTRInverse(m_LocalPosition, m_LocalRotation);
    if (m_ScaleType != kNoScale)
    {
        Matrix4x4f scale;
        scale.SetScale(InverseScale(m_LocalScale));
        matrix = Multiply(scale, matrix);
    }
    if (const Transform* parent = GetParent())
        matrix = Multiply(matrix, parent->GetWorldToLocalMatrix());
    return matrix;
}

Matrix4x4f Transform::GetLocalToWorldMatrixNoScale() const
{
    Vector3f position;
    Quaternionf rotation;
    // The position still includes the ancestors' scales; only the axes are left at unit length.
    GetPositionAndRotation(position, rotation);
    Matrix4x4f matrix;
    matrix.SetTR(position, rotation);
    return matrix;
}

Matrix4x4f Transform::GetWorldToLocalMatrixNoScale() const
{
    Vector3f position;
    Quaternionf rotation;
    GetPositionAndRotation(position, rotation);
    Matrix4x4f matrix;
    matrix.SetTRInverse(position, rotation);
    return matrix;
}

int Transform::CalculateTransformMatrixScaleSplit(Matrix4x4f& outMatrix, Matrix4x4f& outScaleMatrix,
                                                  float& outUniformScale) const
{
    // The product of the x scales is the world scale only while every scale in the chain is
    // uniform; the non-uniform branch below replaces it by 1.
    outUniformScale = m_LocalScale.x;
    CalculateLocalMatrix(outMatrix);
    int type = m_ScaleType;
    for (const Transform* a = GetParent(); a != nullptr; a = a->GetParent())
    {
        const int mirrored = (type ^ a->m_ScaleType) & kMirroredScale;
        type = ((type | a->m_ScaleType) & ~kMirroredScale) | mirrored;
        outUniformScale *= a->m_LocalScale.x;
        Matrix4x4f local;
        a->CalculateLocalMatrix(local);
        outMatrix = Multiply(local, outMatrix);
    }
    if (type & kNonUniformScale)
        type &= ~kUniformScale;

    if (type & kNonUniformScale)
    {
        Vector3f position;
        Quaternionf rotation;
        GetPositionAndRotation(position, rotation);
        Matrix4x4f inverse;
        inverse.SetTRInverse(position, rotation);
        // Taking the unscaled pose out of the full matrix leaves scale and shear, so outMatrix
        // times outScaleMatrix is the full matrix again. Elements 12 to 14 are the translation,
        // cleared to remove rounding remains.
        outScaleMatrix = Multiply(inverse, outMatrix);
        outScaleMatrix[12] = outScaleMatrix[13] = outScaleMatrix[14] = 0.0f;
        outMatrix.SetTR(position, rotation);
        outUniformScale = 1.0f;
    }
    else
    {
        outScaleMatrix.SetIdentity();
    }
    return type;
}

int Transform::GetWorldScaleMatrix(Matrix4x4f& out)
{
    Matrix4x4f world;
    const int type = CalculateTransformMatrix(world);
    // The mirror bit needs no test of its own: UpdateScaleType sets it only together with the
    // non-uniform bit.
    if (type & (kUniformScale | kNonUniformScale))
    {
        Matrix4x4f inverse = GetWorldToLocalMatrixNoScale();
        out = Multiply(inverse, world);
        out[12] = out[13] = out[14] = 0.0f;
    }
    else
    {
        out.SetIdentity();
    }
    return type;
}

namespace
{
// Hierarchy walks number themselves so a transform met twice in one walk (a
// damaged file's cycle) ends it. Main thread only, like every hierarchy change.
uint32_t NextHierarchyWalk()
{
    static uint32_t walkCount = 0;
    return ++walkCount;
}
} // namespace

void Transform::SendTransformChanged(int flags)
{
    SendTransformChangedInWalk(flags, NextHierarchyWalk());
}

void Transform::SendTransformChangedInWalk(int flags, uint32_t walk)
{
    // Depth first with a stack of its own, so a deep hierarchy cannot run the
    // thread's stack out: each transform's receivers run before its
    // descendants are told, children in order.
    struct Visit
    {
        Transform* transform;
        size_t nextChild;
        size_t childCount;
    };
    dynamic_array<Visit> stack(kMemTempAllocId);
    auto enter = [&stack, walk](Transform& transform, int transformFlags, bool walkRoot) {
        if (transform.m_LastWalk == walk)
            return;
        transform.m_LastWalk = walk;
        // Cleared before the message goes out, so a receiver that asks this transform for its
        // matrix gets the new one.
        transform.m_CachedMatrixValid = false;
        transform.m_HasChanged = true;
        if (transform.m_SendsTransformChanged || (transformFlags & kParentChanged))
        {
            Ardyn::GameObject* gameObject = transform.GetGameObject();
            if (transform.m_SendsTransformChanged && gameObject != nullptr)
            {
                MessageData data;
                data.SetInt(transformFlags);
                gameObject->SendMessage(kTransformChanged, data);
            }
            // The new parent may change whether the game objects are active;
            // the walk's root answers that for its whole subtree at once.
            if (walkRoot && (transformFlags & kParentChanged) && gameObject != nullptr)
                gameObject->UpdateActiveAfterParentChange();
        }
        // The count is taken once; a receiver that shrinks the array ends
        // the walk early instead of reading past it.
        stack.push_back(Visit{&transform, 0, transform.m_Children.size()});
    };

    enter(*this, flags, true);
    while (!stack.empty())
    {
        // The reference points into the stack, which enter may grow and move. So nextChild is
        // advanced before the call, and visit is not used after it.
        Visit& visit = stack.back();
        if (visit.nextChild < visit.childCount && visit.nextChild < visit.transform->m_Children.size())
        {
            Transform* child = visit.transform->m_Children[visit.nextChild++].Resolve();
            // A parent's turn or rescale also moves its children, so the position flag is added: a
            // rotation change at the root reaches the descendants as rotation and position.
            if (child != nullptr)
                enter(*child, flags | kPositionChanged, false);
            continue;
        }
        stack.pop_back();
    }
}

void Transform::InvalidateHierarchyCache()
{
    // The common case (a body's transform without children) needs no walk.
    if (m_Children.empty())
    {
        m_CachedMatrixValid = false;
        m_HasChanged = true;
        return;
    }
    // Leaves the same marks as a change walk but sends no messages, so the visiting order does not
    // matter. The walk number ends a cycle here too.
    const uint32_t walk = NextHierarchyWalk();
    dynamic_array<Transform*> pending(kMemTempAllocId);
    pending.push_back(this);
    while (!pending.empty())
    {
        Transform* transform = pending.back();
        pending.pop_back();
        if (transform->m_LastWalk == walk)
            continue;
        transform->m_LastWalk = walk;
        transform->m_CachedMatrixValid = false;
        transform->m_HasChanged = true;
        for (size_t i = 0; i < transform->m_Children.size(); ++i)
        {
            if (Transform* child = transform->m_Children[i].Resolve())
                pending.push_back(child);
        }
    }
}
