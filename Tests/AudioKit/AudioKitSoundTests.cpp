/*
 * Tests how sounds are created, measured, locked, streamed and released, each test building its
 * input and then checking result codes, sample data or the mixed output recorded in heard. Inputs
 * come from fixture files, memory blocks, raw or generated samples and file callbacks. Two
 * callback sets stand in for files: one serves a complete block and counts opens and closes, the
 * other withholds bytes until the test lets them arrive. The SoundTest cases share the fixture's
 * system and step the mixer themselves, while the last two tests create their own system, one to
 * install an allocator first and one to run in real time. A sound reading through callbacks holds
 * only a pointer to its file object, so that object must outlive it.
 */
#include "Tests/AudioKit/AudioKitTestSupport.h"

#include "Platform/AudioKit/SoundDecoder.h"
#include "Tests/Support/CapturedLog.h"
#include "Tests/Support/StandInLibrary.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

using namespace AudioKit;
using namespace AudioKitTest;

namespace
{
class SoundTest : public KitTest
{
};

TEST_F(SoundTest, FixturesDecodeToTheirFormatLengthAndPitch)
{
    struct Case
    {
        const char* file;
        int type;
        int format;
        int channels;
        unsigned milliseconds;
        unsigned samples;
        // Zero skips the pitch check, as for the module, which is no plain sine. Its length still
        // has to agree with itself: 84672 frames at 44100 Hz are 1.92 s, the 1920 ms of its row.
        double frequency;
    } cases[] = {
        {"sine8.wav", kSoundTypeWAV, kFormatPCM8, 1, 1000, 44100, 1000.0},
        {"sine16.wav", kSoundTypeWAV, kFormatPCM16, 1, 1000, 44100, 1000.0},
        {"sine24.wav", kSoundTypeWAV, kFormatPCM24, 1, 1000, 44100, 1000.0},
        {"sinefloat.wav", kSoundTypeWAV, kFormatPCMFloat, 1, 1000, 44100, 1000.0},
        {"sine22k.wav", kSoundTypeWAV, kFormatPCM16, 1, 1000, 22050, 1000.0},
        {"sine.ogg", kSoundTypeOggVorbis, kFormatPCM16, 1, 1000, 44100, 1000.0},
        {"sine.mp3", kSoundTypeMPEG, kFormatPCM16, 1, 1000, 44100, 1000.0},
        {"tone.mod", kSoundTypeMOD, kFormatPCM16, 2, 1920, 84672, 0.0},
    };
    for (const Case& c : cases)
    {
        Sound* sound = Load(c.file);
        ASSERT_NE(sound, nullptr) << c.file;
        int type, format, channels, bits;
        sound->getFormat(&type, &format, &channels, &bits);
        EXPECT_EQ(type, c.type) << c.file;
        EXPECT_EQ(format, c.format) << c.file;
        EXPECT_EQ(channels, c.channels) << c.file;
        EXPECT_EQ(bits, BytesPerSample(c.format) * 8) << c.file;
        unsigned ms = 0, samples = 0, bytes = 0;
        sound->getLength(&ms, kTimeUnitMS);
        sound->getLength(&samples, kTimeUnitPCM);
        sound->getLength(&bytes, kTimeUnitPCMBytes);
        EXPECT_EQ(ms, c.milliseconds) << c.file;
        EXPECT_EQ(samples, c.samples) << c.file;
        // A PCM sample here is one frame across all channels. For sine16.wav that makes 44100 * 1
        // * 2 = 88200 bytes, and for the stereo module 84672 * 2 * 2 = 338688.
        EXPECT_EQ(bytes, samples * unsigned(channels * BytesPerSample(format))) << c.file;
        if (c.frequency > 0.0)
        {
            void *p1, *p2;
            unsigned l1, l2;
            ASSERT_EQ(sound->lock(0, bytes, &p1, &p2, &l1, &l2), kResultOK);
            std::vector<float> decoded(samples);
            // The count passed is in frames, which equals the number of values only for mono.
            // Every row with a frequency is mono; a stereo row with a pitch would need samples *
            // channels here and in the buffer.
            ConvertToFloat(p1, decoded.data(), samples, format);
            sound->unlock(p1, p2, l1, l2);
            float rate;
            sound->getDefaults(&rate, nullptr, nullptr, nullptr);
            // One percent either way, so 990 to 1010 Hz passes. The sound's own default rate is
            // used because sine22k.wav is stored at 22050 Hz.
            EXPECT_NEAR(Frequency(decoded.data(), samples, 1, 0, int(rate)), c.frequency, c.frequency * 0.01)
                << c.file;
        }
        sound->release();
    }
}

TEST_F(SoundTest, AModuleThatWouldExpandFarPastItsSizeIsRefusedAsASampleAndStreams)
{
    // About two kilobytes that play for 983 seconds: 173 MB of samples whole.
    Sound* sound = nullptr;
    EXPECT_EQ(system->createSound(Fixture("long.mod").c_str(), kModeLoopOff, nullptr, &sound), kResultMemory);
    EXPECT_EQ(sound, nullptr);
    // The same file is accepted as a stream, which need not hold all the decoded samples at once.
    sound = Load("long.mod", kModeLoopOff | kModeCreateStream);
    ASSERT_NE(sound, nullptr);
    unsigned ms = 0;
    sound->getLength(&ms, kTimeUnitMS);
    EXPECT_EQ(ms, 983040u);
    sound->release();
    // The short module of the same size is a sample as before.
    sound = Load("tone.mod");
    ASSERT_NE(sound, nullptr);
    sound->release();
}

TEST_F(SoundTest, LockGivesTheSamplesByteRangeAndNothingOutsideIt)
{
    Sound* sine = Load("sine16.wav");
    const unsigned size = 44100 * 2;
    // Covers the whole sound, its last frame, a start one past the end, a range that straddles the
    // end and an empty range. In the row with 0xFFFFFFF0 and 0x20, the 32-bit sum wraps to 0x10,
    // so a bounds check that merely adds offset and length would accept it.
    struct Case
    {
        unsigned offset;
        unsigned length;
        Result result;
    } cases[] = {{0, size, kResultOK},           {size - 2, 2, kResultOK},          {size, 2, kResultInvalidParameter},
                 {size - 2, 4, kResultInvalidParameter}, {0xFFFFFFF0u, 0x20, kResultInvalidParameter},
                 {0, 0, kResultInvalidParameter}};
    for (const Case& c : cases)
    {
        // Starting from non-null pointers and non-zero lengths proves that a refused lock clears
        // p1 and l1 itself, instead of leaving what the caller had there.
        void *p1 = reinterpret_cast<void*>(1), *p2 = reinterpret_cast<void*>(1);
        unsigned l1 = 7, l2 = 7;
        EXPECT_EQ(sine->lock(c.offset, c.length, &p1, &p2, &l1, &l2), c.result) << c.offset << "+" << c.length;
        if (c.result == kResultOK)
        {
            EXPECT_EQ(l1, c.length);
            // The range comes back in one piece, so the second pointer stays null.
            EXPECT_EQ(p2, nullptr);
            sine->unlock(p1, p2, l1, l2);
        }
        else
        {
            EXPECT_EQ(p1, nullptr);
            EXPECT_EQ(l1, 0u);
        }
    }
    // Written samples are what plays.
    void *p1, *p2;
    unsigned l1, l2;
    ASSERT_EQ(sine->lock(0, size, &p1, &p2, &l1, &l2), kResultOK);
    // 8192 / 32768 is 0.25, the level expected below from the left output once the channel is
    // panned fully left.
    for (unsigned i = 0; i < 44100; ++i)
        static_cast<int16_t*>(p1)[i] = 8192;
    sine->unlock(p1, p2, l1, l2);
    Channel channel;
    system->playSound(-1, sine, false, &channel);
    channel.setPan(-1.0f);
    MixSeconds(0.1);
    // Frame 500 is well past the start, where the first frames of a sound are still fading in.
    EXPECT_FLOAT_EQ(heard.At(500, 0), 0.25f);
}

// File callbacks over a block of memory that count how far they were read.
struct MemoryFile
{
    std::vector<char> bytes;
    size_t position = 0;
    // Highest position that a read has ended at; a seek alone does not raise it.
    size_t furthest = 0;
    int opens = 0;
    int closes = 0;
};

// Hands out the MemoryFile itself as the handle, so the other callbacks find it there and ignore
// their userData argument. The name is ignored too, which lets callers pass any text.
Result MemoryOpen(const char*, int, unsigned* size, void** handle, void** userData)
{
    MemoryFile* file = static_cast<MemoryFile*>(*userData);
    ++file->opens;
    *size = unsigned(file->bytes.size());
    *handle = file;
    return kResultOK;
}
Result MemoryClose(void* handle, void*)
{
    ++static_cast<MemoryFile*>(handle)->closes;
    return kResultOK;
}
// Delivers what is left and reports the end of the file only when that is less than was asked.
// With 10 bytes left, a read of 16 copies 10, sets read to 10 and returns kResultEndOfFile, while
// a read of exactly 10 returns kResultOK and the next one gives 0 bytes and the end.
Result MemoryRead(void* handle, void* buffer, unsigned size, unsigned* read, void*)
{
    MemoryFile* file = static_cast<MemoryFile*>(handle);
    // The subtraction cannot wrap: MemorySeek refuses positions past the end and reads advance by
    // at most what is left.
    size_t n = std::min<size_t>(size, file->bytes.size() - file->position);
    std::memcpy(buffer, file->bytes.data() + file->position, n);
    file->position += n;
    file->furthest = std::max(file->furthest, file->position);
    *read = unsigned(n);
    return n < size ? kResultEndOfFile : kResultOK;
}
Result MemorySeek(void* handle, unsigned position, void*)
{
    MemoryFile* file = static_cast<MemoryFile*>(handle);
    // Seeking to exactly the size is allowed, and the next read then reports the end. A refused
    // seek leaves the position where it was.
    if (position > file->bytes.size())
        return kResultCouldNotSeek;
    file->position = position;
    return kResultOK;
}

// Only the pointer is stored, so file has to stay alive until the sound made with this info is
// released.
CreateSoundInfo CallbackInfo(MemoryFile* file)
{
    CreateSoundInfo info;
    info.fileOpen = MemoryOpen;
    info.fileClose = MemoryClose;
    info.fileRead = MemoryRead;
    info.fileSeek = MemorySeek;
    info.userData = file;
    return info;
}

TEST_F(SoundTest, AStreamReadThroughFileCallbacksPlaysTheFileAndLoops)
{
    for (const char* name : {"sine.ogg", "sine16.wav", "sine.mp3"})
    {
        // Starts a new recording for each file, so that the frame numbers below count from that
        // file's start.
        Listen();
        MemoryFile file;
        file.bytes = ReadFile(Fixture(name));
        CreateSoundInfo info = CallbackInfo(&file);
        Sound* stream = nullptr;
        ASSERT_EQ(system->createSound("stream", kModeCreateStream | kModeLoopNormal, &info, &stream), kResultOK)
            << name;
        unsigned samples = 0;
        stream->getLength(&samples, kTimeUnitPCM);
        EXPECT_EQ(samples, 44100u) << name;
        void *p1, *p2;
        unsigned l1, l2;
        EXPECT_EQ(stream->lock(0, 2, &p1, &p2, &l1, &l2), kResultUnsupported) << "a stream has no sample data";
        Channel channel;
        ASSERT_EQ(system->playSound(-1, stream, false, &channel), kResultOK);
        channel.setPan(-1.0f);
        // 2.5 seconds of a one-second file pass the loop point twice, at frames 44100 and 88200.
        MixSeconds(2.5);
        // Heard throughout, across the loop.
        EXPECT_NEAR(Frequency(heard.samples.data(), heard.Frames(), 2, 0, 44100), 1000.0, 10.0) << name;
        // The fixtures' sines are at -3 dB: an RMS of 0.5.
        EXPECT_GT(heard.Rms(0, 44100 - 2000, 44100 + 2000), 0.45) << name;
        // Frame 100000 lies in the third pass, so this shows that the stream is still sounding
        // after its second loop.
        EXPECT_GT(heard.Rms(0, 100000), 0.45) << name;
        bool playing = false;
        EXPECT_EQ(channel.isPlaying(&playing), kResultOK);
        EXPECT_LE(file.furthest, file.bytes.size());
        stream->release();
        // One open for the whole run means that looping goes back by seeking, not by opening the
        // file again. The close is counted only after the release above.
        EXPECT_EQ(file.opens, 1);
        EXPECT_EQ(file.closes, 1);
    }
}

TEST_F(SoundTest, AStreamWithoutLoopEndsItsChannelAtItsEnd)
{
    Sound* stream = Load("sine.ogg", kModeCreateStream);
    Channel channel;
    ASSERT_EQ(system->playSound(-1, stream, false, &channel), kResultOK);
    // Half a second more than the file holds, so the recording includes the silence after the end
    // at frame 44100.
    MixSeconds(1.5);
    bool playing = true;
    // A channel whose sound has ended reports an invalid handle, not kResultOK with playing set to
    // false.
    EXPECT_EQ(channel.isPlaying(&playing), kResultInvalidHandle);
    // The window stays clear of the start and end of the sound. The silence check below likewise
    // leaves 900 frames after the end.
    EXPECT_GT(heard.Rms(0, 1000, 43000), 0.3);
    EXPECT_EQ(heard.Peak(0, 45000), 0.0f);
    // Played again it starts from the beginning.
    Listen();
    ASSERT_EQ(system->playSound(-1, stream, false, &channel), kResultOK);
    MixSeconds(0.5);
    EXPECT_GT(heard.Rms(0, 1000), 0.3);
}

// Returns the first keep bytes of a fixture. The minimum matters because resize would otherwise
// pad a shorter file with zeros.
std::vector<char> Truncated(const char* name, size_t keep)
{
    std::vector<char> bytes = ReadFile(Fixture(name));
    bytes.resize(std::min(keep, bytes.size()));
    return bytes;
}

// Overwrites up to 400 bytes, starting a third of the way in, with a pattern computed from the
// index, so that every run sees the same damage. In a file of 9000 bytes that is 3000 to 3399. The
// beginning stays intact, so a decoder can recognise the format before it meets the damage.
std::vector<char> Corrupted(const char* name)
{
    std::vector<char> bytes = ReadFile(Fixture(name));
    for (size_t i = bytes.size() / 3; i < bytes.size() / 3 + 400 && i < bytes.size(); ++i)
        bytes[i] = char(i * 37);
    return bytes;
}

TEST_F(SoundTest, TruncatedOrCorruptDataIsAFormatErrorAndNoSound)
{
    struct Case
    {
        const char* what;
        std::vector<char> bytes;
    } cases[] = {
        {"a WAV cut inside its data", Truncated("sine16.wav", 20000)},
        {"a WAV cut inside its header", Truncated("sine16.wav", 30)},
        {"an Ogg file cut short", Truncated("sine.ogg", 3000)},
        {"an Ogg file with garbage inside", Corrupted("sine.ogg")},
        {"a module cut inside its patterns", Truncated("tone.mod", 1200)},
        {"text", std::vector<char>(std::begin("not a sound at all, only some words"),
                                   std::end("not a sound at all, only some words"))},
    };
    const std::string path = ::testing::TempDir() + "audio-kit-bad-input";
    for (const Case& c : cases)
    {
        // From memory.
        CreateSoundInfo info;
        // Memory carries no size of its own, so the length must be given; the last part of this
        // test shows that leaving it out is kResultInvalidParameter.
        info.length = unsigned(c.bytes.size());
        // A non-null start value makes the null check below prove that a failed creation clears
        // the pointer.
        Sound* sound = reinterpret_cast<Sound*>(1);
        EXPECT_EQ(system->createSound(c.bytes.data(), kModeOpenMemory, &info, &sound), kResultFormat) << c.what;
        EXPECT_EQ(sound, nullptr) << c.what;
        // From a file.
        FILE* out = std::fopen(path.c_str(), "wb");
        std::fwrite(c.bytes.data(), 1, c.bytes.size(), out);
        std::fclose(out);
        EXPECT_EQ(system->createSound(path.c_str(), 0, nullptr, &sound), kResultFormat) << c.what;
        // Through the file callbacks, never past the size given.
        MemoryFile file;
        file.bytes = c.bytes;
        CreateSoundInfo callbacks = CallbackInfo(&file);
        EXPECT_EQ(system->createSound("bad", 0, &callbacks, &sound), kResultFormat) << c.what;
        EXPECT_LE(file.furthest, file.bytes.size());
        // Every open is matched by a close even though no sound results. The count itself is left
        // free, since only the balance matters.
        EXPECT_EQ(file.opens, file.closes) << c.what;
    }
    Sound* sound = nullptr;
    CreateSoundInfo empty;
    EXPECT_EQ(system->createSound("x", kModeOpenMemory, &empty, &sound), kResultInvalidParameter);
    EXPECT_EQ(system->createSound("/no/such/file.wav", 0, nullptr, &sound), kResultFileNotFound);
}

TEST_F(SoundTest, WithoutAUsableTrackerLibraryAModuleIsAFormatErrorWithOneMessageAndOtherSoundsStillPlay)
{
    // The tracker library is loaded at the first module, so a child process
    // whose library path names a broken one finds that one first.
    const std::string folder = ::testing::TempDir() + "audio-kit-tracker-library";
    const struct
    {
        const char* what;
        const char* link; // null: the file is a few words of text
        const char* message;
    } cases[] = {
        {"a file that is no library", nullptr, "libopenmpt could not be loaded"},
        {"a library without the module functions", "/lib/x86_64-linux-gnu/libz.so.1", "lacks functions"},
    };
    // In this style the child runs the test program anew instead of continuing from a fork. That
    // is needed because the dynamic loader reads LD_LIBRARY_PATH when a process starts, and
    // because a tracker library already loaded in this process would otherwise be inherited.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const auto& c : cases)
    {
        // Has to be in place before the child starts, as the child looks for the library by this
        // name in folder.
        ASSERT_TRUE(MakeStandInLibrary(folder, "libopenmpt.so.0", c.link)) << c.what;
        const char* previous = std::getenv("LD_LIBRARY_PATH");
        // Copied because the setenv below may invalidate the pointer that getenv returned.
        const std::string kept = previous != nullptr ? previous : "";
        setenv("LD_LIBRARY_PATH", folder.c_str(), 1);
        // The child reports through its exit code: 0 only if the module was refused with a null
        // sound, the WAV file still loaded and the message was logged exactly once over two
        // attempts. std::_Exit ends it without running destructors or exit handlers, so no
        // teardown can alter the result.
        EXPECT_EXIT(
            {
                CapturedLog log;
                Sound* module = reinterpret_cast<Sound*>(1);
                const bool refused = system->createSound(Fixture("tone.mod").c_str(), 0, nullptr, &module) ==
                                         kResultFormat &&
                                     module == nullptr;
                // Asked again, the library is not looked for again.
                system->createSound(Fixture("tone.mod").c_str(), 0, nullptr, &module);
                Sound* wave = nullptr;
                const bool wavePlays =
                    system->createSound(Fixture("sine16.wav").c_str(), 0, nullptr, &wave) == kResultOK &&
                    wave != nullptr;
                std::_Exit(refused && wavePlays && log.Count(c.message) == 1 ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << c.what;
        // A variable that was not set has to be removed again, since kept is empty both for that
        // case and for one set to nothing.
        if (previous != nullptr)
            setenv("LD_LIBRARY_PATH", kept.c_str(), 1);
        else
            unsetenv("LD_LIBRARY_PATH");
    }
    std::filesystem::remove_all(folder);
}

TEST_F(SoundTest, RawAndUserCreatedSoundsTakeTheFormatTheyAreGiven)
{
    int16_t raw[1000];
    for (int i = 0; i < 1000; ++i)
        raw[i] = int16_t(i * 16);
    // Raw data has no header, so these fields alone define the sound: 2000 bytes at 2 channels of
    // 2 bytes make 500 frames.
    CreateSoundInfo info;
    info.length = sizeof(raw);
    info.channels = 2;
    info.defaultFrequency = 8000;
    info.format = kFormatPCM16;
    Sound* sound = nullptr;
    ASSERT_EQ(system->createSound(reinterpret_cast<const char*>(raw), kModeOpenMemory | kModeOpenRaw, &info, &sound),
              kResultOK);
    unsigned samples = 0, ms = 0;
    sound->getLength(&samples, kTimeUnitPCM);
    sound->getLength(&ms, kTimeUnitMS);
    EXPECT_EQ(samples, 500u);
    // 500 frames at 8000 Hz last 62.5 ms, and the length is rounded down.
    EXPECT_EQ(ms, 62u);
    void *p1, *p2;
    unsigned l1, l2;
    ASSERT_EQ(sound->lock(0, sizeof(raw), &p1, &p2, &l1, &l2), kResultOK);
    EXPECT_EQ(std::memcmp(p1, raw, sizeof(raw)), 0);
    sound->unlock(p1, p2, l1, l2);

    // A user sample is filled through its read callback at creation.
    CreateSoundInfo user;
    // 400 mono floats of 4 bytes. The callback is told bytes, not frames, hence the division by 4.
    user.length = 400 * 4;
    user.channels = 1;
    user.defaultFrequency = 44100;
    user.format = kFormatPCMFloat;
    user.pcmRead = [](Sound*, void* data, unsigned bytes) -> Result {
        for (unsigned i = 0; i < bytes / 4; ++i)
            static_cast<float*>(data)[i] = 0.125f;
        return kResultOK;
    };
    ASSERT_EQ(system->createSound(nullptr, kModeOpenUser, &user, &sound), kResultOK);
    sound->getLength(&samples, kTimeUnitPCM);
    EXPECT_EQ(samples, 400u);
    Channel channel;
    system->playSound(-1, sound, false, &channel);
    channel.setPan(-1.0f);
    // Long enough to run past the 400 frames of the sound, so frame 100 carries its value and
    // frame 450 is silent.
    MixSeconds(0.05);
    EXPECT_FLOAT_EQ(heard.At(100, 0), 0.125f);
    EXPECT_EQ(heard.At(450, 0), 0.0f);
}

TEST_F(SoundTest, UnicodeNamesOpenTheFileTheyName)
{
    const std::string path = Fixture("sine16.wav");
    // Widens each character to a 16-bit unit, low byte first. This is valid UTF-16 only while the
    // path is plain ASCII.
    std::vector<char> utf16;
    for (char c : path)
    {
        utf16.push_back(c);
        utf16.push_back(0);
    }
    // The call receives no length, so the name has to end in zero units.
    utf16.insert(utf16.end(), {0, 0, 0, 0});
    Sound* sound = nullptr;
    ASSERT_EQ(system->createSound(utf16.data(), kModeUnicode, nullptr, &sound), kResultOK);
    unsigned samples = 0;
    sound->getLength(&samples, kTimeUnitPCM);
    EXPECT_EQ(samples, 44100u);
}

// Which memory types the kit asked for.
std::map<unsigned, int>* g_Types = nullptr;
// Counts requests, not bytes, under the type the kit passes, and only while g_Types is set. The
// map gets its nodes from the standard allocator, so counting does not call back into these
// functions.
void* CountingAlloc(unsigned size, unsigned type)
{
    if (g_Types != nullptr)
        ++(*g_Types)[type];
    return std::malloc(size);
}
// Each resize counts as another request of its type.
void* CountingRealloc(void* p, unsigned size, unsigned type)
{
    if (g_Types != nullptr)
        ++(*g_Types)[type];
    return std::realloc(p, size);
}
void CountingFree(void* p, unsigned) { std::free(p); }

// Does without the fixture because the allocator has to be installed before any system exists; the
// call made after CreateSystem shows that it is refused from then on.
TEST(AudioKitMemory, TheAllocatorSeesSamplesStreamsAndUnitsByType)
{
    std::map<unsigned, int> types;
    ASSERT_EQ(InitializeMemory(CountingAlloc, CountingRealloc, CountingFree, kMemoryAll), kResultOK);
    System* system = nullptr;
    ASSERT_EQ(CreateSystem(&system), kResultOK);
    EXPECT_EQ(InitializeMemory(nullptr, nullptr, nullptr, 0), kResultInitialized) << "not while a system lives";
    system->setOutput(kOutputNoSoundInStep);
    ASSERT_EQ(system->init(100, 0, nullptr), kResultOK);
    // A non-zero unitType selects the branch that creates a unit; otherwise mode decides between a
    // sample and a stream.
    struct Step
    {
        const char* what;
        unsigned mode;
        int unitType;
        unsigned expected;
    } steps[] = {{"a sample", 0, 0, kMemorySampleData},
                 {"a stream", kModeCreateStream, 0, kMemoryStreamDecode},
                 {"a unit", 0, kDSPEcho, kMemoryDSPBuffer}};
    for (const Step& step : steps)
    {
        types.clear();
        g_Types = &types;
        if (step.unitType != 0)
        {
            DSP* unit;
            ASSERT_EQ(system->createDSPByType(step.unitType, &unit), kResultOK);
            ChannelGroup* master;
            system->getMasterChannelGroup(&master);
            master->addDSP(unit);
            // Counting stays on while the unit is created, attached and mixed, so a buffer
            // requested at any of these points is seen.
            system->update(0.1);
        }
        else
        {
            Sound* sound;
            ASSERT_EQ(system->createSound(Fixture("sine16.wav").c_str(), step.mode, nullptr, &sound), kResultOK);
        }
        // Counting ends before the checks, so each step sees its own requests alone. Looking up a
        // type that was never requested yields 0.
        g_Types = nullptr;
        EXPECT_GT(types[step.expected], 0) << step.what;
        if (step.unitType == 0 && step.mode == 0)
        {
            EXPECT_EQ(types[kMemoryStreamDecode] + types[kMemoryStreamFile], 0) << "a sample is not a stream";
        }
        if (step.mode & kModeCreateStream)
        {
            EXPECT_EQ(types[kMemorySampleData], 0) << "a stream holds no sample";
        }
    }
    EXPECT_EQ(system->release(), kResultOK);
    // The call refused earlier succeeds now that the system is gone, so the release has to come
    // first.
    EXPECT_EQ(InitializeMemory(nullptr, nullptr, nullptr, 0), kResultOK);
}
} // namespace

namespace
{
// Bytes that arrive over time, as from a download: reads past what has
// arrived answer "not ready".
struct ArrivingFile
{
    std::vector<char> bytes;
    // Atomic because the test raises it while the kit may be reading on another thread. The bytes
    // are complete before the sound is created and do not change, and position is touched only by
    // the callbacks.
    std::atomic<size_t> arrived{0};
    size_t position = 0;
};

// Reports the full size at once, although most of the bytes may not have arrived.
Result ArrivingOpen(const char*, int, unsigned* size, void** handle, void** userData)
{
    ArrivingFile* file = static_cast<ArrivingFile*>(*userData);
    *size = unsigned(file->bytes.size());
    *handle = file;
    return kResultOK;
}
Result ArrivingClose(void*, void*) { return kResultOK; }
Result ArrivingRead(void* handle, void* buffer, unsigned size, unsigned* read, void*)
{
    ArrivingFile* file = static_cast<ArrivingFile*>(handle);
    // Loaded once so that the test for arrival and the copy use the same value even if more
    // arrives in between.
    size_t arrived = file->arrived.load();
    // Not ready applies only when nothing new is available and more is to come. With position 3000
    // and 4096 bytes arrived, a read of 2048 gets 1096 bytes and kResultEndOfFile in the middle of
    // the file, which the stream must not take for the real end. Once everything has arrived, the
    // same result marks the true end.
    if (file->position >= arrived && arrived < file->bytes.size())
    {
        *read = 0;
        return kResultNotReady;
    }
    size_t n = std::min<size_t>(size, arrived - file->position);
    std::memcpy(buffer, file->bytes.data() + file->position, n);
    file->position += n;
    *read = unsigned(n);
    return n < size ? kResultEndOfFile : kResultOK;
}
Result ArrivingSeek(void* handle, unsigned position, void*)
{
    ArrivingFile* file = static_cast<ArrivingFile*>(handle);
    // Since arrived only grows, refusing later positions keeps the subtraction in ArrivingRead
    // from wrapping.
    if (position > file->arrived.load())
        return kResultCouldNotSeek;
    file->position = position;
    return kResultOK;
}

TEST(AudioKitRealTime, TheStreamThreadKeepsAStreamPlayingWhileItsBytesArrive)
{
    System* system = nullptr;
    ASSERT_EQ(CreateSystem(&system), kResultOK);
    ASSERT_EQ(system->setOutput(kOutputNoSound), kResultOK);
    ASSERT_EQ(system->init(100, 0, nullptr), kResultOK);
    // Static so that the tap, a lambda that captures nothing, can reach them. The recording is
    // therefore cleared before use, and the lock covers the tap adding frames while the test
    // copies them.
    static std::mutex heardLock;
    static Recording heard;
    heard.samples.clear();
    system->setMasterTap(
        [](const float* frames, unsigned count, int channels, void*) {
            std::lock_guard<std::mutex> guard(heardLock);
            heard.channels = channels;
            // count is in frames and the data is interleaved, so count * channels floats are
            // appended.
            heard.samples.insert(heard.samples.end(), frames, frames + size_t(count) * unsigned(channels));
        },
        nullptr);
    // Has to live until system->release() at the end, because the stream reading from it is not
    // released separately.
    ArrivingFile file;
    file.bytes = ReadFile(Fixture("sine16.wav"));
    // Creating the stream reads the WAV header, so the first bytes must be there beforehand.
    file.arrived = 4096;
    CreateSoundInfo info;
    info.fileOpen = ArrivingOpen;
    info.fileClose = ArrivingClose;
    info.fileRead = ArrivingRead;
    info.fileSeek = ArrivingSeek;
    info.userData = &file;
    Sound* stream = nullptr;
    ASSERT_EQ(system->createSound("arriving", kModeCreateStream, &info, &stream), kResultOK);
    Channel channel;
    ASSERT_EQ(system->playSound(-1, stream, false, &channel), kResultOK);
    channel.setPan(-1.0f);
    // The rest arrives in pieces while the mixer runs.
    while (file.arrived.load() < file.bytes.size())
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Each piece holds 2048 frames of 16-bit mono, about 46 ms of sound for every 5 ms of
        // waiting. The minimum stops at the file's size, which ends the loop and keeps reads
        // inside the bytes. Only this thread writes the value, so a separate load and store is
        // enough.
        file.arrived = std::min(file.bytes.size(), file.arrived.load() + 4096);
        system->update();
    }
    bool playing = true;
    // Waits up to about 3 seconds for a one-second sound, and leaves as soon as the channel's
    // handle turns invalid.
    for (int i = 0; i < 300 && channel.isPlaying(&playing) == kResultOK; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        system->update();
    }
    EXPECT_EQ(channel.isPlaying(&playing), kResultInvalidHandle) << "the stream ended";
    system->setMasterTap(nullptr, nullptr);
    Recording copy;
    {
        std::lock_guard<std::mutex> guard(heardLock);
        copy = heard;
    }
    // Every frame of the sine was heard, in order, with only silence
    // where the bytes had not arrived yet.
    std::vector<float> sound;
    // Dropping zeros removes the gaps, but also the sine's own zero samples, so the expected list
    // below omits those as well.
    for (size_t f = 0; f < copy.Frames(); ++f)
        if (copy.At(f, 0) != 0.0f)
            sound.push_back(copy.At(f, 0));
    Sound* sample = nullptr;
    ASSERT_EQ(system->createSound(Fixture("sine16.wav").c_str(), 0, nullptr, &sample), kResultOK);
    void *p1, *p2;
    unsigned l1, l2;
    ASSERT_EQ(sample->lock(0, 88200, &p1, &p2, &l1, &l2), kResultOK);
    std::vector<float> expected;
    // Dividing a 16-bit value by 32768 is exact in a float, for example 16384 gives 0.5, which is
    // why the comparison below can ask for equality.
    for (unsigned i = 0; i < 44100; ++i)
        if (int16_t v = static_cast<const int16_t*>(p1)[i])
            expected.push_back(float(v) / 32768.0f);
    sample->unlock(p1, p2, l1, l2);
    // The first frames fade in.
    ASSERT_EQ(sound.size(), expected.size());
    // The index counts non-zero samples, so it never exceeds the frame number within the sound.
    // Every fading frame thus falls in the first branch, where the level may only be lower than
    // the original; after it, the samples must match exactly.
    for (size_t i = 0; i < sound.size(); ++i)
        if (i < kOnsetFadeFrames)
            ASSERT_LE(std::fabs(sound[i]), std::fabs(expected[i])) << i;
        else
            ASSERT_EQ(sound[i], expected[i]) << i;
    EXPECT_EQ(system->release(), kResultOK);
}
} // namespace
