// Fuzzes the procedural-texture kit stand-in with arbitrary assembly bytes:
// pushed twice into one link (the second push renames every UID), each
// output formatted and selected, linked, and the linked bytes made into an
// engine handle whose inputs are described and whose outputs are rendered.
// The same bytes also go straight to the engine handle as linked bytes.
// Whatever the push accepts must link and give a handle; never a crash, a
// read past the bytes or a leaked kit object.

#include "Platform/ProceduralTextureKit/ProceduralTextureKit.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
void Render(IProceduralTextureKit& kit, SubstanceHandle* handle, const std::vector<uint32_t>& outputs)
{
    SubstanceInputDescription description;
    uint32_t count = 0;
    while (kit.DescribeInput(handle, count, &description) == 0)
    {
        const float values[4] = {0.5f, -1.0f, 2.0f, 1.0f};
        if (kit.SetInputValue(handle, count, values) != 0)
            abort();
        ++count;
    }
    for (uint32_t uid : outputs)
    {
        int mipCount = 0;
        dynamic_array<uint8_t> pixels(kMemSubstance);
        kit.RenderOutput(handle, uid, 5, 3, &mipCount, pixels);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    using namespace ProceduralTextureKit;
    IProceduralTextureKit& kit = GetStandInKit();
    const int live = GetLiveObjectCount();
    // Word-sized storage holding exactly the input, so that reads past it
    // are caught and the engine handle's alignment rule holds.
    std::vector<uint32_t> words((size + 3) / 4);
    std::vector<uint8_t> input(bytes, bytes + size);

    SubstanceLinkerContext* context = nullptr;
    SubstanceLinkerHandle* linker = nullptr;
    if (kit.CreateLinkerContext(&context, kSubstanceLinkerVersion, kSubstanceLinkerOption) != 0 ||
        kit.CreateLinkerHandle(&linker, context) != 0)
        abort();
    std::vector<AssemblyGraph> graphs;
    const int read = ReadAssembly(input.data(), input.size(), graphs);
    const int pushed = kit.substanceLinkerHandlePushAssemblyMemory(linker, input.data(), input.size());
    if (read != pushed)
        abort();
    if (pushed == 0 && kit.substanceLinkerHandlePushAssemblyMemory(linker, input.data(), input.size()) != 0)
        abort();
    std::vector<uint32_t> outputs;
    for (const AssemblyGraph& graph : graphs)
    {
        for (const AssemblyOutput& output : graph.outputs)
        {
            SubstanceOutputFormat format;
            for (uint32_t c = 0; c < 4; ++c)
                format.channels[c] = {output.uid, 3 - c, 0.0f, 1.0f};
            format.useLevels = output.uid & 1;
            uint32_t uid = 0;
            if (kit.SetOutputFormat(linker, &uid, int(output.uid % 3), 0, 2, format) == 0)
                outputs.push_back(uid);
            kit.substanceLinkerHandleSelectOutputs(linker, kSubstanceSelectSelect, output.uid);
            outputs.push_back(output.uid);
        }
        for (const AssemblyInput& input : graph.inputs)
        {
            const int32_t constant[4] = {1, 2, 3, 4};
            if (input.uid % 5 == 0)
                kit.SetConstantInput(linker, input.uid, constant);
        }
    }
    const uint8_t* linked = nullptr;
    size_t linkedSize = 0;
    bool hasOutputs = !outputs.empty();
    if (kit.substanceLinkerHandleLink(linker, &linked, &linkedSize) == 0)
    {
        SubstanceHandle* handle = nullptr;
        if (kit.substanceHandleInit(&handle, nullptr, linked, linkedSize, nullptr) != 0 ||
            kit.ReleaseHandle(handle) != 0)
            abort();
        // Without a count the kit reads the size from bytes it linked itself.
        if (kit.substanceHandleInit(&handle, nullptr, linked, 0, nullptr) != 0)
            abort();
        Render(kit, handle, outputs);
        kit.ReleaseHandle(handle);
    }
    else if (hasOutputs)
    {
        abort();
    }
    kit.ReleaseLinkerHandle(linker);
    kit.ReleaseLinkerContext(context);

    // The input as linked bytes, with the count given.
    if (size != 0)
    {
        std::memcpy(words.data(), bytes, size);
        SubstanceHandle* handle = nullptr;
        if (kit.substanceHandleInit(&handle, nullptr, reinterpret_cast<const uint8_t*>(words.data()), size,
                                    nullptr) == 0)
        {
            Render(kit, handle, {0, 1, 2});
            kit.ReleaseHandle(handle);
        }
    }
    if (GetLiveObjectCount() != live)
        abort();
    return 0;
}
