#pragma once

// What procedural materials use of the procedural-texture kit: its linker
// (contexts, handles, assembly pushes, output formats, constant inputs,
// output selection, the link) and its engine handles over linked bytes (input
// descriptions, input values and rendered outputs). Every operation returns 0
// on success and the kit's nonzero error code otherwise. The host installs
// the kit; until then the null kit fails every operation with
// kSubstanceErrorUnavailable, so packing marks its materials broken.

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/dynamic_array.h"

struct SubstanceLinkerContext;
struct SubstanceLinkerHandle;
struct SubstanceContext;
struct SubstanceHandle;

enum
{
    kSubstanceErrorUnavailable = 1,
    kSubstanceLinkerVersion = 0x10001,
    kSubstanceLinkerOption = 19,
    kSubstanceCallbackUIDChanged = 4,
    // Selection modes.
    kSubstanceSelectSelect = 1,
    kSubstanceSelectClear = 2,
    // What a renamed UID names.
    kSubstanceUIDOutput = 0,
    kSubstanceUIDInput = 1,
};

// One channel of a formatted output: which output and channel it takes, and
// the levels that remap it (used when the description's flag is 1).
struct SubstanceChannelEntry
{
    uint32_t sourceUID = 0;
    uint32_t sourceChannel = 0;
    float levelLow = 0.0f;
    float levelHigh = 0.0f;
};

// The channels in the byte order of the wanted pixel.
struct SubstanceOutputFormat
{
    SubstanceChannelEntry channels[4];
    uint32_t useLevels = 0;
};
static_assert(sizeof(SubstanceOutputFormat) == 68, "the kit reads 68 bytes");

struct SubstanceInputDescription
{
    uint32_t uid = 0;
    int type = 0;
    float defaultValue[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

typedef void (*SubstanceUIDChangedCallback)(SubstanceLinkerHandle* handle, int kind, uint32_t oldUID,
                                            uint32_t newUID);

class IProceduralTextureKit
{
public:
    virtual ~IProceduralTextureKit() {}

    // Linker.
    virtual int CreateLinkerContext(SubstanceLinkerContext** context, uint32_t version, int option) = 0;
    virtual int SetLinkerContextCallback(SubstanceLinkerContext* context, int slot,
                                         SubstanceUIDChangedCallback callback) = 0;
    virtual int CreateLinkerHandle(SubstanceLinkerHandle** handle, SubstanceLinkerContext* context) = 0;
    virtual int substanceLinkerHandlePushAssemblyMemory(SubstanceLinkerHandle* handle, const uint8_t* bytes,
                                                        size_t count) = 0;
    virtual int SetOutputFormat(SubstanceLinkerHandle* handle, uint32_t* newUID, int pixelFormat, int mipmaps,
                                int mode, const SubstanceOutputFormat& format) = 0;
    virtual int SetConstantInput(SubstanceLinkerHandle* handle, uint32_t inputUID, const int32_t values[4]) = 0;
    virtual int substanceLinkerHandleSelectOutputs(SubstanceLinkerHandle* handle, int mode, uint32_t uid) = 0;
    // The bytes stay valid until the handle is released.
    virtual int substanceLinkerHandleLink(SubstanceLinkerHandle* handle, const uint8_t** bytes, size_t* count) = 0;
    virtual int ReleaseLinkerHandle(SubstanceLinkerHandle* handle) = 0;
    virtual int ReleaseLinkerContext(SubstanceLinkerContext* context) = 0;

    // Engine handles. The bytes (4-byte aligned) must outlive the handle;
    // count 0 means the kit reads the size from the bytes.
    virtual int CreateContext(SubstanceContext** context) = 0;
    virtual int ReleaseContext(SubstanceContext* context) = 0;
    virtual int substanceHandleInit(SubstanceHandle** handle, SubstanceContext* context, const uint8_t* bytes,
                                    size_t count, void* options) = 0;
    virtual int DescribeInput(SubstanceHandle* handle, uint32_t index, SubstanceInputDescription* description) = 0;
    virtual int SetInputValue(SubstanceHandle* handle, uint32_t index, const float values[4]) = 0;
    // The pixels of every level of one output, in the output's kit pixel
    // format, largest level first; mipCount 0 renders a full chain and says
    // how many levels it made.
    virtual int RenderOutput(SubstanceHandle* handle, uint32_t outputUID, int width, int height, int* mipCount,
                             dynamic_array<uint8_t>& pixels) = 0;
    virtual int ReleaseHandle(SubstanceHandle* handle) = 0;
};

// The installed kit, or the null kit.
IProceduralTextureKit& GetProceduralTextureKit();
void SetProceduralTextureKit(IProceduralTextureKit* kit);

// The kit pixel format of a device texture format.
int GetSubstancePixelFormat(int deviceFormat);
