#pragma once

// A material whose textures are the outputs of a procedural graph (a
// prototype inside a package of compiled graphs). It keeps the graph's inputs,
// the output textures and the settings that decide when they are generated;
// linking and generation go through the procedural texture queue.

#include <atomic>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "Runtime/Objects/IShaders.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Shaders/Material.h"

class Mutex;
class Texture2D;
class ProceduralTexture;
class SubstanceArchive;
struct SubstanceHandle;

struct SubstanceEnumItem
{
    int value = 0;
    std::string text;

    static const char* GetTypeString() { return "SubstanceEnumItem"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

struct SubstanceValue
{
    float scalar[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    PPtr<Texture2D> texture;

    static const char* GetTypeString() { return "SubstanceValue"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// A stored 16-byte hash.
struct Hash128
{
    uint8_t bytes[16] = {};

    static const char* GetTypeString() { return "Hash128"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        static const char* const kNames[16] = {"bytes[0]",  "bytes[1]",  "bytes[2]",  "bytes[3]",
                                               "bytes[4]",  "bytes[5]",  "bytes[6]",  "bytes[7]",
                                               "bytes[8]",  "bytes[9]",  "bytes[10]", "bytes[11]",
                                               "bytes[12]", "bytes[13]", "bytes[14]", "bytes[15]"};
        for (int i = 0; i < 16; ++i)
            transfer.Transfer(bytes[i], kNames[i]);
    }
};

enum
{
    kSubstanceInputChanged = 0x2,
    kSubstanceInputPush = 0x8,
    kSubstanceInputClamp = 0x10,
};

struct SubstanceInput
{
    std::string name;
    std::string label;
    std::string group;
    int type = 1;
    SubstanceValue value;
    int internalType = 0;
    uint32_t internalIndex = 0;
    uint32_t internalIdentifier = 0;
    uint32_t linkedIdentifier = 0;
    std::vector<std::string> componentLabels;
    float minimum = -3.4028235e38f;
    float maximum = 3.4028235e38f;
    float step = 0.0f;
    uint32_t flags = kSubstanceInputPush;
    std::set<uint32_t> alteredTexturesUID;
    std::vector<SubstanceEnumItem> enumValues;

    static const char* GetTypeString() { return "SubstanceInput"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// Components of a kit value type (0 for image and other types), and whether
// the type holds integers.
int GetSubstanceComponentCount(int internalType);
bool IsSubstanceIntegerType(int internalType);
// Pins the four floats to what the input accepts.
void ClampSubstanceInputValue(const SubstanceInput& input, float value[4]);

// The shared linked form of a prototype: the linked bytes (the record's own
// copy, or bytes in the package's cache), the kit's engine handle over them
// and the number of materials that hold the record.
struct alignas(32) LinkedSubstanceData
{
    uint8_t* bytes = nullptr;
    size_t byteCount = 0;
    bool ownsBytes = false;
    SubstanceHandle* engineHandle = nullptr;
    int referenceCount = 0;
};

// One image input's resolved texture and the buffers generation uses.
struct ProceduralImageInput
{
    Texture2D* texture = nullptr;
    std::vector<uint8_t> convertedImage;
    uint32_t record[6] = {0, 0, 0, 0, 0, 0};
    std::vector<uint8_t> pixels;
};

enum ProceduralMaterialFlags : uint32_t
{
    kProceduralCleared = 0x1,
    kProceduralAnimated = 0x4,
    kProceduralOwnTextures = 0x8,
    kProceduralConstantSpecialInputs = 0x20,
    kProceduralKeepForGeneration = 0x40,
    kProceduralCachedLinkedData = 0x80,
    kProceduralBroken = 0x800,
    kProceduralKeepBakedData = 0x1000,
    kProceduralUnregistered = 0x4000,
};

// The engine-wide recursive lock over the inputs of every procedural material.
Mutex& SubstanceInputLock();


class ProceduralMaterial : public Material
{
    DECLARE_OBJECT_CLASS(ProceduralMaterial, Material)

public:
    ProceduralMaterial(MemoryLabel label, ObjectCreationMode mode);

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    void OnLoaded(int mode) override;
    void ThreadAwake() override;

    static ProceduralMaterial* Clone(const ProceduralMaterial& source);
    void ResolveReferences(bool threaded);
    void LinkAlphaSources();
    void RebuildTextures();
    void CreateOwnTextures();
    void SetInputValue(const char* name, const SubstanceValueChange& value);
    void QueueInputValue(const char* name, const float value[4]);
    void UpdateAnimation(float time);
    void ReleaseLinkedData();
    static void ReloadAll(bool unload, bool load);

    uint32_t GetFlags() const { return m_Flags.load(std::memory_order_acquire); }
    void SetFlags(uint32_t flags) { m_Flags.store(flags, std::memory_order_release); }
    void SetFlag(uint32_t flag, bool on);
    bool IsBroken() const { return (GetFlags() & kProceduralBroken) != 0; }

    int GetLoadingBehavior() const { return m_LoadingBehavior; }
    void SetLoadingBehavior(int behavior) { m_LoadingBehavior = behavior; }
    int GetLoadGeneration() const { return m_LoadGeneration; }
    int GetAnimationUpdateRate() const { return m_AnimationUpdateRate; }
    void SetAnimationUpdateRate(int milliseconds) { m_AnimationUpdateRate = milliseconds; }
    float GetLastAnimationTime() const { return m_LastAnimationTime; }
    void SetLastAnimationTime(float time) { m_LastAnimationTime = time; }
    const std::string& GetPrototypeName() const { return m_PrototypeName; }
    void SetPrototypeName(const std::string& name) { m_PrototypeName = name; }

    LinkedSubstanceData* GetLinkedData() const { return m_LinkedData.load(std::memory_order_acquire); }
    void SetLinkedData(LinkedSubstanceData* data) { m_LinkedData.store(data, std::memory_order_release); }
    SubstanceArchive* GetSubstancePackage() const { return m_Package; }
    // A texture of this material is being destroyed.
    void ForgetTexture(ProceduralTexture* texture);

    // Guarded by SubstanceInputLock.
    std::vector<SubstanceInput>& GetInputs() { return m_Inputs; }
    SubstanceInput* FindInput(const char* name);

    std::vector<PPtr<ProceduralTexture>>& GetTextureReferences() { return m_Textures; }
    const std::vector<ProceduralTexture*>& GetTextures() const { return m_TexturePointers; }

    int m_Width = 9;
    int m_Height = 9;
    bool m_GenerateMipmaps = true;
    PPtr<SubstanceArchive> m_SubstancePackage;
    Hash128 m_Hash;

protected:
    ~ProceduralMaterial() override;

private:
    void ApplyPrototypeNameDefault();

    SubstanceArchive* m_Package = nullptr;
    std::atomic<LinkedSubstanceData*> m_LinkedData{nullptr};
    std::string m_PrototypeName;
    std::vector<PPtr<ProceduralTexture>> m_Textures;
    std::vector<ProceduralTexture*> m_TexturePointers;
    std::vector<SubstanceInput> m_Inputs;
    std::vector<ProceduralImageInput> m_ImageInputs;
    int m_AnimationUpdateRate = 42;
    float m_LastAnimationTime = 0.0f;
    std::atomic<uint32_t> m_Flags{0};
    int m_LoadingBehavior = 1;
    int m_LoadGeneration = 0;
};

// The installed queue, or null (the player installs none).
ProceduralTextureQueue* GetProceduralTextureQueue();
void SetProceduralTextureQueue(ProceduralTextureQueue* queue);
