#include "Runtime/Serialize/RenameTables.h"

#include <cstring>
#include <map>
#include <set>
#include <utility>

#include "Runtime/Core/InitAndCleanup.h"
#include "Runtime/Core/LabeledAllocator.h"
#include "Runtime/Core/MemoryManager.h"

namespace
{
typedef std::pair<const char*, const char*> NamePair;

// Byte-wise order of the first name, then the second.
struct NamePairLess
{
    bool operator()(const NamePair& a, const NamePair& b) const
    {
        const int first = std::strcmp(a.first, b.first);
        return first != 0 ? first < 0 : std::strcmp(a.second, b.second) < 0;
    }
};
struct NameLess
{
    bool operator()(const char* a, const char* b) const { return std::strcmp(a, b) < 0; }
};

typedef std::set<NamePair, NamePairLess, LabeledStlAllocator<NamePair, kMemSerializationId>> TypeRenames;
typedef std::set<const char*, NameLess, LabeledStlAllocator<const char*, kMemSerializationId>> OldNames;
typedef std::map<NamePair, OldNames, NamePairLess,
                 LabeledStlAllocator<std::pair<const NamePair, OldNames>, kMemSerializationId>>
    FieldRenames;

struct RenameTables
{
    TypeRenames types;
    FieldRenames fields;
};

RenameTables* gRenameTables = nullptr;

RenameTables& GetRenameTables()
{
    if (gRenameTables == nullptr)
        gRenameTables = ARDYN_NEW(RenameTables, kMemSerialization)();
    return *gRenameTables;
}

void DestroyRenameTables()
{
    ARDYN_DELETE(gRenameTables, kMemSerialization);
    gRenameTables = nullptr;
}

RegisterInitAndCleanup gRegisterRenameTables(nullptr, DestroyRenameTables);
} // namespace

void RegisterTypeRename(const char* oldTypeName, const char* newTypeName)
{
    GetRenameTables().types.insert(NamePair(oldTypeName, newTypeName));
}

void RegisterFieldRename(const char* className, const char* oldFieldName, const char* newFieldName)
{
    GetRenameTables().fields[NamePair(className, newFieldName)].insert(oldFieldName);
}

const char* FindRenamedField(const char* className, const char* oldFieldName)
{
    if (gRenameTables == nullptr)
        return nullptr;
    for (const auto& entry : gRenameTables->fields)
    {
        if (std::strcmp(entry.first.first, className) == 0 && entry.second.count(oldFieldName) != 0)
            return entry.first.second;
    }
    return nullptr;
}

void ClearRenameTables()
{
    if (gRenameTables == nullptr)
        return;
    gRenameTables->types.clear();
    gRenameTables->fields.clear();
}

void RegisterPersistentTypeRenames()
{
    static const char* const kRenames[][2] = {
        {"PPtr<TransformComponent>", "PPtr<Transform>"},
        {"PPtr<FileTexture>", "PPtr<Texture2D>"},
        {"PPtr<FileTexture>", "PPtr<Texture>"},
        {"PPtr<Animation>", "PPtr<AnimationClip>"},
        {"PPtr<GOComponent>", "PPtr<Component>"},
        {"PPtr<Script>", "PPtr<TextAsset>"},
        {"UniqueIdentifier", "GUID"},
        {"Vector3f", "Vector2f"},
        {"Vector3f", "Vector4f"},
        {"vector_set", "set"},
        {"vector_map", "map"},
        {"map", "vector"},
        {"set", "vector"},
        {"list", "vector"},
        {"deque", "vector"},
        {"dynamic_array", "vector"},
        {"TypelessData", "dynamic_array"},
        {"tricky_vector", "vector"},
        {"PPtr<DataTemplate>", "PPtr<Prefab>"},
        {"PPtr<EditorExtension>", "PPtr<Object>"},
        {"GUIStyle", "vector"},
        {"Generic Mono", "GUIStyle"},
        {"Generic Mono", "RectOffset"},
        {"Generic Mono", "GUIStyleState"},
        {"PPtr<$Texture2D>", "PPtr<Texture2D>"},
        {"PPtr<$Font>", "PPtr<Font>"},
        {"PPtr<AvatarBodyMask>", "PPtr<AvatarMask>"},
        {"PPtr<AnimationSet>", "PPtr<AnimatorOverrideController>"},
        {"AvatarSkeletonMaskElement", "TransformMaskElement"},
        {"HumanLayerConstant", "LayerConstant"},
        {"PPtr<AnimatorController>", "PPtr<RuntimeAnimatorController>"},
    };
    for (const auto& rename : kRenames)
        RegisterTypeRename(rename[0], rename[1]);
}
