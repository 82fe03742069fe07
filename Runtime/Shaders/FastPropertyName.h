#pragma once

#include <cstdint>
#include <string>

// The numeric ID of a shader property name. Built-in names carry their kind
// in the top two bits (0x40000000 vectors, 0x80000000 matrices, 0xC0000000
// textures) and their index in the device's table of that kind below; every
// other name takes the next value of one counter, for the life of the process.
// The table is shared by the main and the loading thread and takes one lock.
struct FastPropertyName
{
    enum
    {
        kBuiltinVectorTag = 0x40000000,
        kBuiltinMatrixTag = int(0x80000000u),
        kBuiltinTextureTag = int(0xC0000000u),
        kBuiltinTagMask = int(0xC0000000u)
    };

    int index = -1;

    FastPropertyName() = default;
    explicit FastPropertyName(int id) : index(id) {}
    explicit FastPropertyName(const char* name) { Init(name); }

    // The ID of the name, registering it when new.
    void Init(const char* name);
    const char* GetName() const { return GetName(index); }
    bool IsValid() const { return index != -1; }
    // A tagged ID of the device's built-in vectors, matrices or textures.
    bool IsBuiltin() const { return index != -1 && (index & kBuiltinTagMask) != 0; }
    bool IsBuiltinVector() const { return index != -1 && (index & kBuiltinTagMask) == kBuiltinVectorTag; }
    bool IsBuiltinMatrix() const { return index != -1 && (index & kBuiltinTagMask) == kBuiltinMatrixTag; }
    bool IsBuiltinTexture() const { return index != -1 && (index & kBuiltinTagMask) == kBuiltinTextureTag; }
    int BuiltinIndex() const { return index & ~kBuiltinTagMask; }

    // "<noninit>" for -1 and for IDs no name has.
    static const char* GetName(int id);
    static int IDOf(const char* name) { return FastPropertyName(name).index; }

    // Stored as its name; reading registers the name.
    static const char* GetTypeString() { return "FastPropertyName"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        std::string name;
        if constexpr (TransferFunction::IsWriting())
            name = GetName();
        transfer.Transfer(name, "name");
        if constexpr (TransferFunction::IsReading())
            Init(name.c_str());
    }

    bool operator==(const FastPropertyName& other) const { return index == other.index; }
    bool operator!=(const FastPropertyName& other) const { return index != other.index; }
    bool operator<(const FastPropertyName& other) const { return index < other.index; }
};

// CRC-32 of the name's bytes with the top four bits cleared.
uint32_t GetPropertyNameHash(const char* name);
// The ID of the last name in table order whose hash is the given one; -1 when
// none or no table exists.
int FindPropertyByNameHash(uint32_t hash);
// Frees the table and its names at shutdown; the counter is kept, so IDs held
// in statics never meet a new name.
void CleanupFastPropertyNames();
// Makes the device resolve uniform names through this table.
void InstallFastPropertyNames();
