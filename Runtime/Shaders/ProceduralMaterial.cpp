#include "Runtime/Shaders/ProceduralMaterial.h"

#include <cmath>
#include <cstring>

#include "Runtime/Core/Mutex.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Shaders/PackSubstances.h"
#include "Runtime/Shaders/ProceduralTexture.h"
#include "Runtime/Shaders/SubstanceArchive.h"

namespace
{
ProceduralTextureQueue* gProceduralTextureQueue = nullptr;

// Components per kit value type; types past the table have none.
const int kComponentCounts[11] = {1, 2, 3, 4, 1, 0, 0, 0, 2, 3, 4};

bool IsSpecialConstantInputName(const std::string& name)
{
    return name == "$outputsize" || name == "$randomseed";
}
} // namespace

ProceduralTextureQueue* GetProceduralTextureQueue() { return gProceduralTextureQueue; }
void SetProceduralTextureQueue(ProceduralTextureQueue* queue) { gProceduralTextureQueue = queue; }

Mutex& SubstanceInputLock()
{
    // Made on first use and kept to exit: materials may be destroyed by
    // static clean-up after other statics are gone.
    static Mutex* lock = new Mutex();
    return *lock;
}

int GetSubstanceComponentCount(int internalType)
{
    if (internalType < 0 || internalType > 10)
        return 0;
    return kComponentCounts[internalType];
}

bool IsSubstanceIntegerType(int internalType)
{
    return internalType == 4 || internalType == 8 || internalType == 9 || internalType == 10;
}

void ClampSubstanceInputValue(const SubstanceInput& input, float value[4])
{
    if (input.type == 7 && !input.enumValues.empty())
    {
        const int truncated = int(value[0]);
        for (const SubstanceEnumItem& item : input.enumValues)
        {
            if (item.value == truncated)
                return;
        }
        value[0] = float(input.enumValues.front().value);
        return;
    }

    const int count = GetSubstanceComponentCount(input.internalType);
    const bool integer = IsSubstanceIntegerType(input.internalType);
    const bool clamp = (input.flags & kSubstanceInputClamp) != 0;
    for (int i = 0; i < count; ++i)
    {
        if (integer)
        {
            int x = int(value[i] + 0.5f);
            if (clamp)
            {
                const int minimum = int(input.minimum);
                const int maximum = int(input.maximum);
                x = x < minimum ? minimum : std::min(x, maximum);
            }
            value[i] = float(x);
        }
        else if (clamp)
        {
            if (value[i] < input.minimum)
                value[i] = input.minimum;
            else if (value[i] > input.maximum)
                value[i] = input.maximum;
        }
    }
}

ProceduralMaterial::ProceduralMaterial(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode)
{
    if (ProceduralTextureQueue* queue = GetProceduralTextureQueue())
        m_LoadGeneration = queue->GetLoadGeneration();
}

ProceduralMaterial::~ProceduralMaterial()
{
    // The queue may wait for a generation in progress; the worker must be
    // able to look objects up meanwhile.
    const bool released = GetObjectTableMutex().TryUnlock();
    if (ProceduralTextureQueue* queue = GetProceduralTextureQueue())
        queue->Unregister(this);
    else
        SetFlag(kProceduralUnregistered, true);
    if (released)
        LockObjectTable();
    ReleaseLinkedData();
    // Textures that outlive this material must not reach it.
    for (ProceduralTexture* texture : m_TexturePointers)
    {
        if (texture != nullptr)
            texture->ForgetMaterial(this);
    }
}

void ProceduralMaterial::ForgetTexture(ProceduralTexture* texture)
{
    for (ProceduralTexture*& pointer : m_TexturePointers)
    {
        if (pointer == texture)
            pointer = nullptr;
    }
}

void ProceduralMaterial::SetFlag(uint32_t flag, bool on)
{
    if (on)
        m_Flags.fetch_or(flag, std::memory_order_acq_rel);
    else
        m_Flags.fetch_and(~flag, std::memory_order_acq_rel);
}

SubstanceInput* ProceduralMaterial::FindInput(const char* name)
{
    for (SubstanceInput& input : m_Inputs)
    {
        if (input.name == name)
            return &input;
    }
    return nullptr;
}

void ProceduralMaterial::ApplyPrototypeNameDefault()
{
    if (m_PrototypeName.empty())
        m_PrototypeName = GetName();
}

void ProceduralMaterial::OnLoaded(int mode)
{
    Super::OnLoaded(mode);
    ProceduralTextureQueue* queue = GetProceduralTextureQueue();
    if ((mode & 0x2) == 0)
    {
        ResolveReferences(false);
        LinkAlphaSources();
        if (m_LoadingBehavior != 0 && m_LoadingBehavior != 5 && queue != nullptr)
            queue->RequestRebuild(this);
    }
    if (queue != nullptr)
        queue->RegisterAnimated(this);
}

void ProceduralMaterial::ThreadAwake()
{
    ResolveReferences(true);
    LinkAlphaSources();
    if (m_LoadingBehavior == 1 || m_LoadingBehavior == 4)
    {
        if (ProceduralTextureQueue* queue = GetProceduralTextureQueue())
            queue->RequestLink(this);
    }
}

void ProceduralMaterial::ResolveReferences(bool threaded)
{
    if (m_Textures.empty())
    {
        SetFlag(kProceduralBroken, true);
        return;
    }
    m_Package = nullptr;
    if (threaded)
    {
        Object* object = LookupObjectFromAnyThread(m_SubstancePackage.GetInstanceID());
        if (IsDerivedFrom<SubstanceArchive>(object))
            m_Package = static_cast<SubstanceArchive*>(object);
    }
    else
    {
        m_Package = m_SubstancePackage.Resolve();
    }
    if (m_Package == nullptr)
        m_SubstancePackage = PPtr<SubstanceArchive>();
    if (m_Package == nullptr && m_LoadingBehavior != 3)
    {
        SetFlag(kProceduralBroken, true);
        return;
    }

    size_t imageIndex = 0;
    for (SubstanceInput& input : m_Inputs)
    {
        if (input.internalType != 5)
            continue;
        if (m_ImageInputs.size() < imageIndex + 1)
            m_ImageInputs.emplace_back();
        ProceduralImageInput& entry = m_ImageInputs[imageIndex++];
        const int instanceID = input.value.texture.GetInstanceID();
        Texture2D* texture = nullptr;
        if (threaded)
        {
            Object* object = LookupObjectFromAnyThread(instanceID);
            if (IsDerivedFrom<Texture2D>(object))
                texture = static_cast<Texture2D*>(object);
        }
        else
        {
            texture = input.value.texture.Resolve();
        }
        if (texture == nullptr)
            input.value.texture = PPtr<Texture2D>();
        entry.texture = texture;
    }

    m_TexturePointers.resize(m_Textures.size(), nullptr);
    for (size_t i = 0; i < m_Textures.size(); ++i)
    {
        ProceduralTexture* texture = nullptr;
        if (threaded)
        {
            Object* object = LookupObjectFromAnyThread(m_Textures[i].GetInstanceID());
            if (IsDerivedFrom<ProceduralTexture>(object))
                texture = static_cast<ProceduralTexture*>(object);
        }
        else
        {
            texture = m_Textures[i].Resolve();
        }
        m_TexturePointers[i] = texture;
        if (texture == nullptr)
        {
            m_Textures[i] = PPtr<ProceduralTexture>();
            SetFlag(kProceduralBroken, true);
            return;
        }
        texture->SetMaterialIfUnset(this);
    }
}

void ProceduralMaterial::LinkAlphaSources()
{
    for (ProceduralTexture* texture : m_TexturePointers)
    {
        if (texture == nullptr || texture->m_AlphaSource == 0 || UpperUID(texture->m_AlphaSourceUID) != 0)
            continue;
        for (ProceduralTexture* source : m_TexturePointers)
        {
            if (source != nullptr && source->m_Type == texture->m_AlphaSource)
            {
                texture->m_AlphaSourceUID =
                    MakeUID(UpperUID(source->m_SubstanceTextureUID), LowerUID(texture->m_AlphaSourceUID));
                break;
            }
        }
    }
}

void ProceduralMaterial::RebuildTextures()
{
    if ((GetFlags() & kProceduralOwnTextures) != 0)
    {
        CreateOwnTextures();
        return;
    }
    if (IsGameRunning() && m_LoadingBehavior == 3)
        return;
    if (ProceduralTextureQueue* queue = GetProceduralTextureQueue())
        queue->RequestRebuild(this);
}

void ProceduralMaterial::CreateOwnTextures()
{
    SetFlag(kProceduralOwnTextures, false);
    if (IsGameRunning() && m_LoadingBehavior == 3)
        return;
    for (size_t i = 0; i < m_Textures.size(); ++i)
    {
        ProceduralTexture* current = m_Textures[i].Resolve();
        ProceduralTexture* made = current != nullptr ? ProceduralTexture::CreateForMaterial(*current, this) : nullptr;
        m_Textures[i].SetInstanceID(made != nullptr ? made->GetInstanceID() : 0);
    }
    // The new textures are this material's; the old ones keep their owner.
    m_TexturePointers.clear();
    {
        Mutex::AutoLock lock(SubstanceInputLock());
        for (SubstanceInput& input : m_Inputs)
            input.flags |= kSubstanceInputPush;
    }
    ResolveReferences(false);
    if (m_LoadingBehavior == 0 || m_LoadingBehavior == 5)
        SetFlag(kProceduralKeepForGeneration, true);
    if (ProceduralTextureQueue* queue = GetProceduralTextureQueue())
        queue->RequestLink(this);
}

void ProceduralMaterial::SetInputValue(const char* name, const SubstanceValueChange& value)
{
    Mutex::AutoLock lock(SubstanceInputLock());
    SubstanceInput* input = FindInput(name);
    if (input == nullptr)
        return;
    float scalar[4];
    std::memcpy(scalar, value.scalar, sizeof(scalar));
    ClampSubstanceInputValue(*input, scalar);
    if (input->type == 8)
    {
        input->value.texture.SetInstanceID(value.texture);
    }
    else
    {
        const int count = GetSubstanceComponentCount(input->internalType);
        for (int i = 0; i < count; ++i)
            input->value.scalar[i] = scalar[i];
    }
    input->flags |= kSubstanceInputChanged;

    if ((GetFlags() & kProceduralConstantSpecialInputs) != 0 && IsSpecialConstantInputName(input->name))
    {
        SetFlag(kProceduralConstantSpecialInputs, false);
        ReleaseLinkedData();
        std::vector<ProceduralMaterial*> alone{this};
        PackSubstances(alone);
    }
}

void ProceduralMaterial::QueueInputValue(const char* name, const float value[4])
{
    Mutex::AutoLock lock(SubstanceInputLock());
    if (FindInput(name) == nullptr)
        return;
    SubstanceValueChange change;
    std::memcpy(change.scalar, value, sizeof(change.scalar));
    if (ProceduralTextureQueue* queue = GetProceduralTextureQueue())
        queue->QueueInputChange(this, name, change);
}

void ProceduralMaterial::UpdateAnimation(float time)
{
    if (m_AnimationUpdateRate <= 0)
        return;
    if (!(m_LastAnimationTime > time || m_LastAnimationTime + float(m_AnimationUpdateRate) / 1000.0f < time))
        return;
    m_LastAnimationTime = time;
    const float value[4] = {time, 0.0f, 0.0f, 0.0f};
    QueueInputValue("$time", value);
    RebuildTextures();
}

void ProceduralMaterial::ReleaseLinkedData()
{
    LinkedSubstanceData* data = GetLinkedData();
    if (data != nullptr)
    {
        if (data->referenceCount <= 1)
            FreeLinkedSubstanceData(data);
        else
            --data->referenceCount;
    }
    SetLinkedData(nullptr);
    Mutex::AutoLock lock(SubstanceInputLock());
    for (SubstanceInput& input : m_Inputs)
        input.flags |= kSubstanceInputPush;
}

ProceduralMaterial* ProceduralMaterial::Clone(const ProceduralMaterial& source)
{
    Object* object = ProduceObject<ProceduralMaterial>(kMemBaseObject, kCreateObjectDefault);
    ProceduralMaterial* clone = static_cast<ProceduralMaterial*>(object);
    clone->AssignNewInstanceID();
    clone->Reset();
    clone->OnLoaded(4);
    clone->m_SubstancePackage = source.m_SubstancePackage;
    clone->m_PrototypeName = source.m_PrototypeName;
    clone->m_Width = source.m_Width;
    clone->m_Height = source.m_Height;
    clone->m_Textures = source.m_Textures;
    clone->m_AnimationUpdateRate = source.m_AnimationUpdateRate;
    {
        Mutex::AutoLock lock(SubstanceInputLock());
        clone->m_Inputs = source.m_Inputs;
    }
    clone->m_LoadingBehavior = source.m_LoadingBehavior;
    const uint32_t cleared = source.GetFlags() & ~uint32_t(kProceduralOwnTextures | kProceduralConstantSpecialInputs |
                                                           kProceduralCachedLinkedData);
    clone->SetFlags(cleared | kProceduralOwnTextures | kProceduralCachedLinkedData);
    clone->ResolveReferences(false);
    return clone;
}

void ProceduralMaterial::ReloadAll(bool unload, bool load)
{
    std::vector<Object*> materials;
    Object::FindAllDerivedObjectPointers(ClassID::ProceduralMaterial, &materials, true);
    if (materials.empty())
        return;
    ProceduralTextureQueue* queue = GetProceduralTextureQueue();
    if (queue != nullptr)
        queue->WaitForLevelWork(nullptr);
    for (Object* object : materials)
    {
        ProceduralMaterial* material = static_cast<ProceduralMaterial*>(object);
        bool changed = false;
        for (ProceduralTexture* texture : material->m_TexturePointers)
        {
            if (texture == nullptr)
                continue;
            const int state = texture->GetState();
            if (state == kProceduralTextureStored || state == kProceduralTextureGenerated)
            {
                texture->ResetUploadRecord();
                changed = true;
            }
        }
        if (material->m_LoadingBehavior == 3 || (unload && !load))
        {
            for (ProceduralTexture* texture : material->m_TexturePointers)
            {
                if (texture == nullptr)
                    continue;
                if (unload)
                    texture->UnloadFromGfxDevice(false);
                if (load)
                    texture->UploadToGfxDevice();
            }
        }
        else if (changed)
        {
            material->RebuildTextures();
        }
    }
    if (queue != nullptr)
        queue->WaitForLevelWork(nullptr);
}

template <class TransferFunction> void SubstanceEnumItem::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(value, "value");
    transfer.Transfer(text, "text");
}

template <class TransferFunction> void SubstanceValue::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(scalar[0], "scalar[0]");
    transfer.Transfer(scalar[1], "scalar[1]");
    transfer.Transfer(scalar[2], "scalar[2]");
    transfer.Transfer(scalar[3], "scalar[3]");
    transfer.Transfer(texture, "texture");
}

template <class TransferFunction> void SubstanceInput::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(name, "name");
    transfer.Transfer(label, "label");
    transfer.Transfer(group, "group");
    transfer.Transfer(type, "type");
    transfer.Transfer(value, "value");
    transfer.Transfer(internalType, "internalType");
    transfer.Transfer(internalIndex, "internalIndex");
    transfer.Transfer(internalIdentifier, "internalIdentifier");
    transfer.Transfer(componentLabels, "componentLabels");
    transfer.Transfer(minimum, "minimum");
    transfer.Transfer(maximum, "maximum");
    transfer.Transfer(step, "step");
    transfer.Transfer(flags, "flags");
    transfer.Transfer(alteredTexturesUID, "alteredTexturesUID");
    transfer.Transfer(enumValues, "enumValues");
}

template <class TransferFunction> void ProceduralMaterial::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Width, "m_Width");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_GenerateMipmaps, "m_GenerateMipmaps");
    transfer.Align();
    transfer.Transfer(m_Textures, "m_Textures");
    uint32_t flags = GetFlags();
    transfer.Transfer(flags, "m_Flags");
    if constexpr (TransferFunction::IsReading())
        SetFlags(flags & ~uint32_t(kProceduralCleared));
    transfer.Transfer(m_LoadingBehavior, "m_LoadingBehavior");
    transfer.Transfer(m_SubstancePackage, "m_SubstancePackage");
    transfer.Transfer(m_Inputs, "m_Inputs");
    if constexpr (TransferFunction::IsReading())
    {
        for (SubstanceInput& input : m_Inputs)
            input.flags = (input.flags & ~uint32_t(0x4 | kSubstanceInputPush)) | kSubstanceInputPush;
    }
    transfer.Transfer(m_PrototypeName, "m_PrototypeName");
    transfer.Align();
    ApplyPrototypeNameDefault();
    transfer.Transfer(m_AnimationUpdateRate, "m_AnimationUpdateRate");
    transfer.Transfer(m_Hash, "m_Hash");
}

IMPLEMENT_OBJECT_CLASS_WITH_FACTORY(ProceduralMaterial, nullptr, true)
