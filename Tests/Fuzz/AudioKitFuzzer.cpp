// Fuzzes the audio kit's sound creation with arbitrary bytes: from memory as a
// decoded sample with every suggested type (raw with the format the input
// names), and as a stream read through file callbacks in pieces whose size the
// input chooses. Whatever is made is played and mixed briefly. Every input
// must end with a result code and no sound, or a sound that plays; never a
// crash, a read past the data or a hang.

#include "Runtime/Audio/AudioKit.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace AudioKit;

namespace
{
const int kTypes[] = {kSoundTypeUnknown, kSoundTypeIT,  kSoundTypeMOD, kSoundTypeMPEG,    kSoundTypeOggVorbis,
                      kSoundTypeRaw,     kSoundTypeS3M, kSoundTypeWAV, kSoundTypeXM,      kSoundTypeAudioQueue};

struct Input
{
    const uint8_t* data;
    size_t size;
    size_t position;
    size_t piece;
};

Result Open(const char*, int, unsigned* size, void** handle, void** userData)
{
    Input* input = static_cast<Input*>(*userData);
    *size = unsigned(input->size);
    *handle = input;
    return kResultOK;
}
Result Close(void*, void*) { return kResultOK; }
Result Read(void* handle, void* buffer, unsigned size, unsigned* read, void*)
{
    Input* input = static_cast<Input*>(handle);
    size_t n = std::min({size_t(size), input->size - input->position, input->piece});
    std::memcpy(buffer, input->data + input->position, n);
    input->position += n;
    *read = unsigned(n);
    if (input->position > input->size)
        std::abort();
    return input->position == input->size && n < size ? kResultEndOfFile : kResultOK;
}
Result Seek(void* handle, unsigned position, void*)
{
    Input* input = static_cast<Input*>(handle);
    if (position > input->size)
        return kResultCouldNotSeek;
    input->position = position;
    return kResultOK;
}

System* g_System = nullptr;
} // namespace

// libsndfile leaves libvorbis's stream info behind when it gives up on a
// corrupt Ogg header: third-party memory only.
extern "C" const char* __lsan_default_suppressions() { return "leak:libvorbis.so\n"; }

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    CreateSystem(&g_System);
    g_System->setOutput(kOutputNoSoundInStep);
    g_System->init(16, 0, nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 3)
        return 0;
    const uint8_t choice = data[0], pieces = data[1], rawFormat = data[2];
    Input input{data + 3, size - 3, 0, pieces == 0 ? size : size_t(pieces) * 16};
    if (input.size == 0)
        return 0;
    CreateSoundInfo info;
    info.suggestedType = kTypes[(choice & 0x0F) % (sizeof(kTypes) / sizeof(kTypes[0]))];
    unsigned mode = (choice & 0x40) ? kModeLoopNormal : kModeLoopOff;
    if (info.suggestedType == kSoundTypeRaw)
    {
        mode |= kModeOpenRaw;
        info.format = 1 + rawFormat % 5;
        info.channels = 1 + (rawFormat >> 3) % 8;
        info.defaultFrequency = 8000 + (rawFormat >> 6) * 11025;
    }
    Sound* sound = nullptr;
    if (choice & 0x80)
    {
        // A stream through the file callbacks, read in pieces.
        info.fileOpen = Open;
        info.fileClose = Close;
        info.fileRead = Read;
        info.fileSeek = Seek;
        info.userData = &input;
        g_System->createSound("fuzz", mode | kModeCreateStream, &info, &sound);
    }
    else
    {
        info.length = unsigned(input.size);
        g_System->createSound(reinterpret_cast<const char*>(input.data), mode | kModeOpenMemory, &info, &sound);
    }
    if (sound == nullptr)
        return 0;
    unsigned bytes = 0;
    sound->getLength(&bytes, kTimeUnitPCMBytes);
    void *p1, *p2;
    unsigned l1, l2;
    if (sound->lock(0, bytes, &p1, &p2, &l1, &l2) == kResultOK)
    {
        // Touch every byte the lock claims.
        volatile uint8_t sum = 0;
        for (unsigned i = 0; i < l1; ++i)
            sum = uint8_t(sum + static_cast<uint8_t*>(p1)[i]);
        sound->unlock(p1, p2, l1, l2);
    }
    Channel channel;
    if (g_System->playSound(-1, sound, false, &channel) == kResultOK)
    {
        channel.setFrequency(float(int(choice & 0x30) - 24) * 4000.0f);
        g_System->update(0.05);
    }
    sound->release();
    return 0;
}
