#pragma once

// Legacy animation names each animated property by text: a transform path
// below the animated root, a class ID, an attribute and, for script fields,
// the script. Before an Animation component samples its clips, each distinct
// property becomes a CurveTarget (the object, the address of the field or
// the parameter that selects it, and the kind of write). Main thread only.

#include <cstdint>
#include <map>
#include <memory>

#include "Runtime/Core/dynamic_array.h"

class Object;
class Transform;
class TypeTree;

// One animated property; the strings belong to the clip's curve records.
struct CurveKey
{
    const char* path = "";
    int32_t classID = -1;
    const char* attribute = "";
    Object* script = nullptr;
    // 0 until computed, then at least 2 (0 and 1 mark the set's empty and
    // deleted slots).
    uint32_t hash = 0;

    void ComputeHash();
};

enum CurveTargetKind
{
    kCurveTargetUnbound = 0,
    kCurveTargetTransformPosition = 1,
    kCurveTargetTransformRotation = 2,
    kCurveTargetTransformScale = 3,
    kCurveTargetFloatField = 5,
    kCurveTargetBoolField = 6,
    kCurveTargetBlendShapeWeight = 7,
    kCurveTargetGameObjectActive = 8,
    kCurveTargetMaterialReference = 9,
    kCurveTargetSpriteReference = 10,
    kCurveTargetMaterialFloat = 11,
    kCurveTargetMaterialVectorComponent = 12,
    kCurveTargetMaterialScaleOffsetComponent = 13,
    kCurveTargetKindMask = 0xF
};

// The kind word: the kind in bits 0-3; a blend-shape channel in bits 4-31;
// a shader property ID in bits 4-27 and a vector component in bits 28-31.
inline CurveTargetKind GetCurveTargetKind(uint32_t kindWord)
{
    return CurveTargetKind(kindWord & kCurveTargetKindMask);
}

struct CurveTarget
{
    int32_t instanceID = 0;
    // The field's address; the material index for the material kinds.
    void* field = nullptr;
    uint32_t kind = 0;
    // Belongs to the Animation component's blend; binding never touches it.
    uint32_t stateBits = 0;
    Object* object = nullptr;
};

// Numbers the distinct keys of one rebuild: the first insertion of a key
// gets the count of keys before it.
class CurveKeySet
{
public:
    CurveKeySet();
    ~CurveKeySet();
    CurveKeySet(const CurveKeySet&) = delete;
    CurveKeySet& operator=(const CurveKeySet&) = delete;

    // Sets the empty and deleted keys and sizes the set for 1024 keys.
    void Prepare();
    int Insert(const CurveKey& key);
    // The key's index, or -1.
    int Find(const CurveKey& key) const;
    int size() const { return m_Count; }
    // Calls visit(key, index) for every key, in table order.
    template <class Visit>
    void ForEach(Visit&& visit) const
    {
        VisitEntries([](void* user, const CurveKey& key, int index) { (*static_cast<Visit*>(user))(key, index); },
                     &visit);
    }

    struct Entry
    {
        CurveKey key;
        int32_t index;
    };
    struct Table;

private:
    void VisitEntries(void (*visit)(void*, const CurveKey&, int), void* user) const;
    std::unique_ptr<Table> m_Table;
    int m_Count = 0;
};

class CurveBindingResolver
{
public:
    CurveBindingResolver();
    ~CurveBindingResolver();

    // True when the attribute of that class binds on object; the outputs are
    // meaningful only then.
    bool ResolveAttribute(int classID, Object& object, const char* attribute, void*& field, uint32_t& kind);
    // Fills instanceID, field, kind and object when bound; else the target
    // stays as it was.
    bool BindCurve(const CurveKey& key, CurveTarget& target, Transform& root);
    // One target per key of the set, at the key's index; the top-most bound
    // transforms and the OR of their change flags (1, 2, 8).
    void BindCurveSet(const CurveKeySet& set, Transform& root, dynamic_array<CurveTarget>& targets,
                      dynamic_array<Transform*>& animatedTransforms, int& changeMask);
    // Keeps one entry per key, unbound ones included, as BindCurveSet left
    // them.
    static void CompactCurveTargets(const CurveKeySet& set, dynamic_array<CurveTarget>& targets);

private:
    Object* FindTargetObject(const CurveKey& key, Transform& root, Transform*& transform);
    const TypeTree* ClassTypeTree(int classID, Object& object, std::unique_ptr<TypeTree>& scratch);

    std::map<int, TypeTree*> m_TypeTrees;
};

CurveBindingResolver& GetCurveBindingResolver();
void CreateCurveBindingResolver();
void DestroyCurveBindingResolver();

// Writes a sampled value into the non-transform kinds; false when nothing
// was written (transform and reference kinds, a material slot that does not
// exist, no material).
bool SetCurveTargetFloat(const CurveTarget& target, float value);
// Field writes wake their object with mode 0x10 (animation properties
// applied).
void NotifyCurveTargetWritten(const CurveTarget& target);
