/*
 * Runs a group of procedural materials through one linker and gives them a single engine handle to
 * share. PackSubstances prepares the materials one at a time: it resets their UIDs, pushes the
 * package, formats the outputs and fixes constant inputs. It then selects the outputs, links once
 * and looks up each input's index in the result. The kit reports renamed UIDs through
 * OnSubstanceUIDChanged, which finds its material in gCurrentMaterial, so that pointer has to be
 * set before a push. A failure in one material marks it broken and the others go on; a failure of
 * the shared link marks the whole remaining group.
 */
#include "Runtime/Shaders/PackSubstances.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Objects/IShaders.h"
#include "Runtime/Shaders/ProceduralMaterial.h"
#include "Runtime/Shaders/ProceduralTexture.h"
#include "Runtime/Shaders/ProceduralTextureKit.h"
#include "Runtime/Shaders/SubstanceArchive.h"

namespace
{
// The material being packed, for the kit's rename callback. Packing runs
// never overlap: every caller holds SubstanceInputLock.
ProceduralMaterial* gCurrentMaterial = nullptr;

// These two inputs can be baked in as constants before the link, so PackSubstances accepts their
// absence from the linked engine when the material has kProceduralConstantSpecialInputs.
bool IsSpecialConstantInput(const std::string& name)
{
    return name == "$outputsize" || name == "$randomseed";
}

// The format must consume exactly one int. Text beyond 127 characters is cut off by snprintf.
void ErrorWithCode(const ProceduralMaterial& material, const char* format, int code)
{
    char text[128];
    std::snprintf(text, sizeof(text), format, code);
    ErrorStringWithContext(text, material.GetInstanceID());
}

void MarkBroken(const std::vector<ProceduralMaterial*>& materials)
{
    for (ProceduralMaterial* material : materials)
        material->SetFlag(kProceduralBroken, true);
}

// A linker context and handle, released together on every path.
struct Linker
{
    IProceduralTextureKit& kit;
    SubstanceLinkerContext* context = nullptr;
    SubstanceLinkerHandle* handle = nullptr;

    explicit Linker(IProceduralTextureKit& k) : kit(k) {}
    ~Linker() { Release(); }
    // Creates the context, then the optional rename callback, then the handle made from that
    // context. A failed create puts its pointer back to null so that Release skips it; whatever
    // was created earlier stays set and is released by the destructor.
    bool Open(bool withCallback)
    {
        if (kit.CreateLinkerContext(&context, kSubstanceLinkerVersion, kSubstanceLinkerOption) != 0)
        {
            context = nullptr;
            return false;
        }
        if (withCallback &&
            kit.SetLinkerContextCallback(context, kSubstanceCallbackUIDChanged, &OnSubstanceUIDChanged) != 0)
            return false;
        if (kit.CreateLinkerHandle(&handle, context) != 0)
        {
            handle = nullptr;
            return false;
        }
        return true;
    }
    // The handle goes first because it was created from the context. Clearing both pointers makes
    // a second call do nothing, which matters because PackSubstances releases early and the
    // destructor runs again later.
    void Release()
    {
        if (handle != nullptr)
            kit.ReleaseLinkerHandle(handle);
        if (context != nullptr)
            kit.ReleaseLinkerContext(context);
        handle = nullptr;
        context = nullptr;
    }
};

// Yields null when there is no texture queue; callers hand the result to substanceHandleInit as it
// is.
SubstanceContext* GetQueueKitContext()
{
    ProceduralTextureQueue* queue = GetProceduralTextureQueue();
    return queue != nullptr ? queue->GetKitContext() : nullptr;
}

// Learns the inputs' UIDs from a link of the material's package alone.
bool LearnInputIdentifiers(IProceduralTextureKit& kit, ProceduralMaterial& material, SubstanceArchive& package)
{
    // A private linker without the rename callback keeps this trial link apart from the shared
    // one: it adds nothing to the shared link and changes no texture or input UID through
    // OnSubstanceUIDChanged.
    Linker linker(kit);
    const uint8_t* bytes = nullptr;
    size_t count = 0;
    if (!linker.Open(false) ||
        kit.substanceLinkerHandlePushAssemblyMemory(linker.handle, package.GetAssemblyBytes(),
                                                    package.GetAssemblySize()) != 0 ||
        kit.substanceLinkerHandleLink(linker.handle, &bytes, &count) != 0)
        return false;
    SubstanceHandle* engine = nullptr;
    if (kit.substanceHandleInit(&engine, GetQueueKitContext(), bytes, count, nullptr) == 0)
    {
        // Reads each UID through the index the input already holds, so internalIndex must still
        // refer to the package's own numbering here. PackSubstances overwrites it with the shared
        // engine's numbering at the end.
        for (SubstanceInput& input : material.GetInputs())
        {
            SubstanceInputDescription description;
            if (kit.DescribeInput(engine, input.internalIndex, &description) == 0)
                input.internalIdentifier = description.uid;
        }
        kit.ReleaseHandle(engine);
    }
    return true;
}

// The engine handle is released before the bytes it was initialised from. Bytes that belong to a
// package's cache have ownsBytes unset and are left alone.
void FreeLinkedRecord(IProceduralTextureKit& kit, LinkedSubstanceData* record)
{
    if (record->engineHandle != nullptr)
        kit.ReleaseHandle(record->engineHandle);
    if (record->ownsBytes && record->bytes != nullptr)
        FreeWithLabel(record->bytes, kMemSubstance);
    ARDYN_DELETE(record, kMemSubstance);
}
} // namespace

void FreeLinkedSubstanceData(LinkedSubstanceData* record)
{
    FreeLinkedRecord(GetProceduralTextureKit(), record);
}

// Does nothing unless a material is being packed. Matching uses the authored UID, which a rename
// leaves untouched, so a later rename of the same output or input still finds its target.
void OnSubstanceUIDChanged(SubstanceLinkerHandle*, int kind, uint32_t oldUID, uint32_t newUID)
{
    ProceduralMaterial* material = gCurrentMaterial;
    if (material == nullptr)
        return;
    if (kind == kSubstanceUIDOutput)
    {
        for (ProceduralTexture* texture : material->GetTextures())
        {
            if (texture == nullptr)
                continue;
            // The upper half of the pair keeps the authored UID and the lower half the one valid
            // in this link. If output 5 is renamed to 9, the pair (5, 5) becomes (5, 9). The loop
            // doesn't stop at a match, since several textures may use the same output, as their
            // colour or as their alpha source.
            if (UpperUID(texture->m_SubstanceTextureUID) == oldUID)
                texture->m_SubstanceTextureUID = MakeUID(oldUID, newUID);
            if (UpperUID(texture->m_AlphaSourceUID) == oldUID)
                texture->m_AlphaSourceUID = MakeUID(oldUID, newUID);
        }
    }
    else if (kind == kSubstanceUIDInput)
    {
        for (SubstanceInput& input : material->GetInputs())
        {
            if (input.internalIdentifier == oldUID)
            {
                // internalIdentifier stays as learned from the package alone; only the linked one
                // follows the rename.
                input.linkedIdentifier = newUID;
                break;
            }
        }
    }
}

// Describes, for each texture, which output and channel feed each of the four pixel components,
// and has the kit create an output in that format. Stops at the first kit error, leaving the
// textures before it already updated.
int ShuffleOutputs(SubstanceLinkerHandle* handle, const std::vector<ProceduralTexture*>& textures,
                   std::vector<SubstanceInput>& inputs)
{
    IProceduralTextureKit& kit = GetProceduralTextureKit();
    for (ProceduralTexture* texture : textures)
    {
        if (texture == nullptr)
            continue;
        const uint32_t uid = LowerUID(texture->m_SubstanceTextureUID);
        // Keeps the UID from before formatting, which PackSubstances later passes to the output
        // selection. The UID returned by SetOutputFormat goes into m_SubstanceTextureUID instead.
        texture->m_SelectionUID = uid;
        SubstanceOutputFormat format;
        SubstanceChannelEntry* c = format.channels;
        if (texture->GetLightmapFormat() == 3)
        {
            // Lightmap format 3 repeats channel 1 in the first three components and moves channel
            // 0 to the fourth.
            c[0] = c[1] = c[2] = {uid, 1, 1.0f, 0.0f};
            c[3] = {uid, 0, 0.0f, 1.0f};
            format.useLevels = 1;
        }
        else if (texture->GetLightmapFormat() == 4)
        {
            // Lightmap format 4 keeps the channels in place, but channel 1 gets its last two
            // values swapped compared with the others.
            c[0] = {uid, 0, 0.0f, 1.0f};
            c[1] = {uid, 1, 1.0f, 0.0f};
            c[2] = {uid, 2, 0.0f, 1.0f};
            c[3] = {uid, 3, 0.0f, 1.0f};
            format.useLevels = 1;
        }
        else
        {
            const uint32_t alphaLower = LowerUID(texture->m_AlphaSourceUID);
            // Alpha comes from another output only when a source is set and its current UID is not
            // zero; otherwise the texture's own output supplies it.
            const uint32_t alphaUID = texture->m_AlphaSource != 0 && alphaLower != 0 ? alphaLower : uid;
            c[0] = {uid, 0, 0.0f, 0.0f};
            c[1] = {uid, 1, 0.0f, 0.0f};
            c[2] = {uid, 2, 0.0f, 0.0f};
            // A grayscale source has its value in channel 0, any other source in its alpha channel
            // 3.
            c[3] = {alphaUID, texture->m_AlphaSourceIsGrayscale ? 0u : 3u, 0.0f, 0.0f};
        }
        // The pixel's byte order: an ARGB texture takes alpha first.
        if (texture->GetDeviceFormat() == 5)
        {
            // Rotates the entries by one place: (r, g, b, a) becomes (a, r, g, b). Alpha is saved
            // first because the moves overwrite c[3].
            const SubstanceChannelEntry alpha = c[3];
            c[3] = c[2];
            c[2] = c[1];
            c[1] = c[0];
            c[0] = alpha;
        }
        uint32_t newUID = 0;
        const int result = kit.SetOutputFormat(handle, &newUID, GetSubstancePixelFormat(texture->GetDeviceFormat()),
                                               texture->m_Mipmaps, 2, format);
        if (result != 0)
            return result;
        // Only the lower half changes, so the authored UID remains available for matching renames
        // and altered textures.
        texture->m_SubstanceTextureUID = MakeUID(UpperUID(texture->m_SubstanceTextureUID), newUID);
        if (texture->m_AlphaSource != 0)
        {
            const uint32_t alphaAuthored = UpperUID(texture->m_AlphaSourceUID);
            for (SubstanceInput& input : inputs)
            {
                // An input that alters the alpha source's output also alters this texture, whose
                // pixels now contain that alpha. Without the added UID the input's set would name
                // only the source. The comparison uses authored UIDs, which are the same in every
                // run.
                if (input.alteredTexturesUID.count(alphaAuthored) != 0)
                    input.alteredTexturesUID.insert(UpperUID(texture->m_SubstanceTextureUID));
            }
        }
    }
    return 0;
}

// Materials already broken are skipped. A material that fails while being prepared is marked and
// left out of packed, so the later steps work only on those that got through.
void PackSubstances(const std::vector<ProceduralMaterial*>& materials)
{
    if (materials.empty())
        return;
    IProceduralTextureKit& kit = GetProceduralTextureKit();
    Linker linker(kit);
    if (!linker.Open(true))
    {
        ErrorString("Failed to initialize substance linker");
        MarkBroken(materials);
        return;
    }

    std::vector<ProceduralMaterial*> packed;
    for (ProceduralMaterial* material : materials)
    {
        if (material->IsBroken())
            continue;
        SubstanceArchive* package = material->GetSubstancePackage();
        if (package == nullptr)
        {
            // Behaviour 3 tolerates a missing package; there is nothing to link.
            ErrorStringWithContext(("Failed to pack substance " + std::string(material->GetName()) +
                                    ": it has no package")
                                       .c_str(),
                                   material->GetInstanceID());
            material->SetFlag(kProceduralBroken, true);
            continue;
        }
        gCurrentMaterial = material;
        for (ProceduralTexture* texture : material->GetTextures())
        {
            // Drops the UID left by an earlier run: a pair (5, 9) goes back to (5, 5). This has to
            // come before the push, whose rename callback may then write a new lower half.
            if (texture != nullptr)
                texture->m_SubstanceTextureUID = MakeUID(UpperUID(texture->m_SubstanceTextureUID),
                                                         UpperUID(texture->m_SubstanceTextureUID));
        }

        std::vector<SubstanceInput>& inputs = material->GetInputs();
        // The first input stands for all of them: a zero identifier there means the UIDs have not
        // been learned yet. Later runs reuse the stored ones and save the extra link.
        if (!inputs.empty() && inputs.front().internalIdentifier == 0 &&
            !LearnInputIdentifiers(kit, *material, *package))
        {
            ErrorStringWithContext("Failed to initialize substance linker", material->GetInstanceID());
            material->SetFlag(kProceduralBroken, true);
            continue;
        }

        // The callback writes only inputs that are renamed, so the rest need their own UID as the
        // starting value.
        for (SubstanceInput& input : inputs)
            input.linkedIdentifier = input.internalIdentifier;
        for (ProceduralTexture* texture : material->GetTextures())
        {
            if (texture != nullptr)
                texture->m_AlphaSourceUID =
                    MakeUID(UpperUID(texture->m_AlphaSourceUID), UpperUID(texture->m_AlphaSourceUID));
        }

        // One push serves different prototypes of the same package, but a prototype used twice
        // needs a second copy of its graph. With materials of prototypes P, P and Q from one
        // package, the first two push and the third uses what is already there.
        if (!package->m_Pushed || package->m_UsedPrototypeNames.count(material->GetPrototypeName()) != 0)
        {
            if (kit.substanceLinkerHandlePushAssemblyMemory(linker.handle, package->GetAssemblyBytes(),
                                                            package->GetAssemblySize()) != 0)
            {
                ErrorStringWithContext("Failed to pack substance (substanceLinkerHandlePushAssemblyMemory)",
                                       material->GetInstanceID());
                material->SetFlag(kProceduralBroken, true);
                continue;
            }
            package->m_Pushed = true;
        }
        package->m_UsedPrototypeNames.insert(material->GetPrototypeName());

        // Must follow the push, since it reads the lower UIDs that the rename callback may just
        // have changed.
        const int shuffled = ShuffleOutputs(linker.handle, material->GetTextures(), inputs);
        if (shuffled != 0)
        {
            ErrorWithCode(*material, "Failed to pack substance (ShuffleOutputs, %d)", shuffled);
            material->SetFlag(kProceduralBroken, true);
            continue;
        }

        if ((material->GetFlags() & kProceduralConstantSpecialInputs) != 0)
        {
            for (const SubstanceInput& input : inputs)
            {
                if (!IsSpecialConstantInput(input.name))
                    continue;
                // The conversion to int32_t drops any fraction, so 9.7 is passed as 9. If the kit
                // refuses a value the loop ends, but the material is still packed.
                const int32_t values[4] = {int32_t(input.value.scalar[0]), int32_t(input.value.scalar[1]),
                                           int32_t(input.value.scalar[2]), int32_t(input.value.scalar[3])};
                if (kit.SetConstantInput(linker.handle, input.linkedIdentifier, values) != 0)
                    break;
            }
        }
        packed.push_back(material);
    }
    // From here on a rename reported by the kit finds no material and changes nothing.
    gCurrentMaterial = nullptr;

    // The push marks live in the packages but describe this run's linker. Each exit after the
    // preparation loop has to clear them, or the next run would skip a push its new linker needs.
    // It covers all the materials passed in, because one that failed may have set marks too.
    auto endRun = [&materials]() {
        for (ProceduralMaterial* material : materials)
        {
            if (SubstanceArchive* package = material->GetSubstancePackage())
            {
                package->m_Pushed = false;
                package->m_UsedPrototypeNames.clear();
            }
        }
    };

    if (packed.empty())
    {
        endRun();
        return;
    }

    // Starts from an empty selection so that only the outputs chosen below are selected.
    if (kit.substanceLinkerHandleSelectOutputs(linker.handle, kSubstanceSelectClear, 0) != 0)
    {
        ErrorString("Failed to pack substances (substanceLinkerHandleSelectOutputs)");
        MarkBroken(packed);
        endRun();
        return;
    }
    // Goes backwards because a failing material is erased on the way. With A, B and C, erasing B
    // at index 1 moves only C, which has been handled, and the loop continues with A at index 0.
    for (size_t i = packed.size(); i-- > 0;)
    {
        ProceduralMaterial* material = packed[i];
        for (ProceduralTexture* texture : material->GetTextures())
        {
            if (texture == nullptr)
                continue;
            const int result =
                kit.substanceLinkerHandleSelectOutputs(linker.handle, kSubstanceSelectSelect, texture->m_SelectionUID);
            if (result != 0)
            {
                ErrorWithCode(*material, "Failed to pack substance (Substance_Linker_Select_Select, %d)", result);
                material->SetFlag(kProceduralBroken, true);
                packed.erase(packed.begin() + std::ptrdiff_t(i));
                break;
            }
        }
    }
    if (packed.empty())
    {
        endRun();
        return;
    }

    // Packing runs while the game plays: running out of memory here breaks
    // the materials instead of ending the player.
    void* recordBlock = MallocWithLabel(sizeof(LinkedSubstanceData), 32, kMemSubstance,
                                        kAllocateOptionReturnNullIfOutOfMemory, __FILE__, __LINE__);
    if (recordBlock == nullptr)
    {
        ErrorString("Could not allocate memory for Substance data (PackSubstances)");
        MarkBroken(packed);
        endRun();
        return;
    }
    LinkedSubstanceData* record = new (recordBlock) LinkedSubstanceData();

    ProceduralMaterial* first = packed.front();
    SubstanceArchive* firstPackage = first->GetSubstancePackage();
    // Linked bytes are cached per prototype, so they can be used only when the link holds a single
    // material.
    const bool cachedAlone = packed.size() == 1 && (first->GetFlags() & kProceduralCachedLinkedData) != 0;
    if (cachedAlone && firstPackage->HasLinkedData(first->GetPrototypeName()))
    {
        // The bytes remain the package's property, so ownsBytes is not set and freeing the record
        // leaves them in place.
        record->bytes = const_cast<uint8_t*>(firstPackage->GetLinkedData(first->GetPrototypeName()));
        record->byteCount = 0;
    }
    else
    {
        const uint8_t* linked = nullptr;
        size_t count = 0;
        if (kit.substanceLinkerHandleLink(linker.handle, &linked, &count) != 0)
        {
            ErrorStringWithContext("Failed to pack substances (substanceLinkerHandleLink)", first->GetInstanceID());
            MarkBroken(packed);
            ARDYN_DELETE(record, kMemSubstance);
            endRun();
            return;
        }
        bool saved = false;
        if (cachedAlone)
        {
            // On success the record points at the package's stored bytes, not at the linker's. On
            // failure there is only a warning, and the bytes are copied below as for an uncached
            // material.
            saved = firstPackage->SaveLinkedData(first->GetPrototypeName(), linked, count);
            if (saved)
            {
                record->bytes = const_cast<uint8_t*>(firstPackage->GetLinkedData(first->GetPrototypeName()));
                record->byteCount = count;
            }
            else
            {
                WarningStringMsg("Failed to save SBSBIN data for material %s", first->GetName());
            }
        }
        // The record outlives the linker, which is released below, so it needs its own copy of the
        // linked bytes. A null result counts as a failure only when there was something to
        // allocate.
        if (!saved)
        {
            void* copy = MallocWithLabel(count, 32, kMemSubstance, kAllocateOptionReturnNullIfOutOfMemory,
                                         __FILE__, __LINE__);
            if (copy == nullptr && count != 0)
            {
                ErrorString("Could not allocate memory for Substance linked data");
                MarkBroken(packed);
                ARDYN_DELETE(record, kMemSubstance);
                endRun();
                return;
            }
            if (count != 0)
                std::memcpy(copy, linked, count);
            record->bytes = static_cast<uint8_t*>(copy);
            record->byteCount = count;
            record->ownsBytes = true;
        }
    }

    // The record now has its bytes from the cache or a copy, so the package marks and the linker
    // are no longer needed.
    endRun();
    linker.Release();

    if (kit.substanceHandleInit(&record->engineHandle, GetQueueKitContext(), record->bytes, record->byteCount,
                                nullptr) != 0)
    {
        record->engineHandle = nullptr;
        ErrorStringWithContext("Failed to pack substances (substanceHandleInit)", first->GetInstanceID());
        MarkBroken(packed);
        FreeLinkedRecord(kit, record);
        return;
    }

    // Finds each input's position in the shared engine by its linked UID. The scan ends at the
    // first index DescribeInput refuses. If the engine lists UIDs 5 and 7, an input linked as 7
    // gets index 1; one that isn't found keeps 0xffffffff.
    for (ProceduralMaterial* material : packed)
    {
        const bool constantSpecials = (material->GetFlags() & kProceduralConstantSpecialInputs) != 0;
        bool missing = false;
        for (SubstanceInput& input : material->GetInputs())
        {
            input.internalIndex = 0xffffffffu;
            SubstanceInputDescription description;
            for (uint32_t k = 0; kit.DescribeInput(record->engineHandle, k, &description) == 0; ++k)
            {
                if (description.uid == input.linkedIdentifier)
                {
                    input.internalIndex = k;
                    break;
                }
            }
            // Special inputs may be missing when the material has them as constants. Any other
            // missing input breaks this material, while the others still get the record.
            if (input.internalIndex == 0xffffffffu && !(constantSpecials && IsSpecialConstantInput(input.name)))
                missing = true;
        }
        if (missing)
        {
            ErrorStringWithContext("Failed to pack substances (SubstanceInputDesc)", material->GetInstanceID());
            material->SetFlag(kProceduralBroken, true);
            continue;
        }
        // Each material that takes the record counts as one reference.
        material->SetLinkedData(record);
        ++record->referenceCount;
    }
    // No material took the record, so nothing else would release it.
    if (record->referenceCount == 0)
        FreeLinkedRecord(kit, record);
}
