#pragma once

// A stored object reference kept as its instance ID: its type tree names the
// class ("PPtr<Shader>") and its word is an ordinary object reference, but it
// is never resolved to a pointer, so holders look the object up each time
// they use it. Holders below the class's library (fonts, animation bindings)
// need no header of the class, and a reference to a class this build does
// not register (flares, light-probe sets) is kept and written back unchanged.

#include <cstdint>

#include "Runtime/Objects/PPtr.h"

template <const char* TypeName> struct StoredReference
{
    uintptr_t word = 0;

    StoredReference() = default;
    explicit StoredReference(int instanceID) : word(instanceID != 0 ? PPtrWord::FromInstanceID(instanceID) : 0) {}

    static const char* GetTypeString() { return TypeName; }
    // Never resolved to a pointer, so the word always holds the ID.
    int GetInstanceID() const { return PPtrWord::GetInstanceID(word); }
    bool operator==(const StoredReference& other) const { return GetInstanceID() == other.GetInstanceID(); }
    template <class TransferFunction> void Transfer(TransferFunction& transfer) { transfer.TransferPPtr(word); }
};

inline constexpr char kRenderTextureReferenceType[] = "PPtr<RenderTexture>";
inline constexpr char kShaderReferenceType[] = "PPtr<Shader>";
inline constexpr char kMaterialReferenceType[] = "PPtr<Material>";
inline constexpr char kOcclusionPortalReferenceType[] = "PPtr<OcclusionPortal>";

typedef StoredReference<kRenderTextureReferenceType> RenderTextureReference;
typedef StoredReference<kShaderReferenceType> ShaderReference;
typedef StoredReference<kMaterialReferenceType> MaterialReference;
typedef StoredReference<kOcclusionPortalReferenceType> OcclusionPortalReference;
