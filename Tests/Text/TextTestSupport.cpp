/*
 * Starts the engine once for the whole test process and builds the fonts, byte blobs and scratch
 * files that the text tests work on. A global gtest environment brings the engine up before the
 * first test and, after the last, removes the folders that MakeTempFolder recorded. Fonts are
 * created and reset first and filled in afterwards; a dynamic one is then loaded from its file's
 * bytes, while the grid font gets its characters by hand. The caller owns the font through an
 * ObjectPtr.
 */
#include "Tests/Text/TextTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "Runtime/Core/InitAndCleanup.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/Thread.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/EngineStartup.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Player/ModuleInterfaces/IHost.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Tests/Support/StandInHostServices.h"

namespace TextTests
{
namespace
{
// Every scratch folder a test of this process made, removed when the tests end.
std::vector<std::string>& TempFolders()
{
    static std::vector<std::string> folders;
    return folders;
}

// Registered below during static initialization, so it is known before the tests run. gtest takes
// ownership of the environment and deletes it; gEnvironment must not be deleted.
class EngineEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        SetIHost(&TestSupport::GetStandInHostServices());
        Thread::SetMainThreadID();
        InitializeThreadMemory();
        RunInitCallbacks();
        // A failed ASSERT returns from SetUp, so graphics and the time manager are not set up on
        // top of an engine that did not start.
        ASSERT_TRUE(InitializeEngine());
        ASSERT_TRUE(InitializeEngineGraphics());
        // Fonts stamp characters with the frame count.
        if (GetManagerPtrByIndex(kTimeManagerSlot) == nullptr)
        {
            Object* time = Object::CreateObjectByClassID(ClassID::TimeManager, 0, kMemBaseObject, kCreateObjectDefault);
            time->Reset();
            SetManagerByIndex(kTimeManagerSlot, static_cast<GameManager*>(time));
        }
    }
    void TearDown() override
    {
        for (const std::string& folder : TempFolders())
        {
            std::error_code error;
            std::filesystem::remove_all(folder, error);
        }
        TempFolders().clear();
    }
};

::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new EngineEnvironment);
} // namespace

void ObjectDeleter::operator()(Object* object) const
{
    DeleteObject(object);
}

ObjectPtr<Font> MakeFont()
{
    Object* object = Object::CreateObjectByClassID(ClassID::Font, 0, kMemBaseObject, kCreateObjectDefault);
    // Reset comes before the caller fills in any field, so it cannot overwrite those values.
    object->Reset();
    return ObjectPtr<Font>(static_cast<Font*>(object));
}

std::vector<uint8_t> WriteObject(Object& object)
{
    dynamic_array<unsigned char> bytes(kMemTempAllocId);
    MemoryCacheWriter cacher(bytes);
    BinaryWriteTransfer transfer(0);
    transfer.SetOutput(&cacher);
    object.TransferWrite(transfer);
    transfer.CompleteWriting();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

void ReadObject(const std::vector<uint8_t>& blob, Object& object)
{
    dynamic_array<unsigned char> bytes(kMemTempAllocId);
    bytes.assign(blob.begin(), blob.end());
    MemoryCacheReader cacher(bytes);
    BinaryReadTransfer transfer(0);
    transfer.SetInput(&cacher, 0, bytes.size());
    // OnLoaded is not called here; a caller that needs the object's after-load work has to run it.
    object.TransferRead(transfer);
}

std::string DejaVuPath(const std::string& fileName)
{
    return "/usr/share/fonts/truetype/dejavu/" + fileName;
}

std::vector<char> ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector and no error, so MakeDynamicFont would go
    // on with empty font data.
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string MakeTempFolder(const std::string& name)
{
    std::string folder = ::testing::TempDir() + "ardyn-text-" + std::to_string(getpid()) + "-" + name;
    std::error_code error;
    // create_directories returns false for a folder that already exists, so a leftover of the same
    // name has to go first. Asking for a name twice therefore empties the earlier folder.
    std::filesystem::remove_all(folder, error);
    EXPECT_TRUE(std::filesystem::create_directories(folder, error)) << folder << ": " << error.message();
    TempFolders().push_back(folder);
    return folder;
}

bool RunFontTools(const std::string& program)
{
    std::string path = MakeTempFolder("script") + "/make.py";
    // The temporary stream closes at the end of this statement, so the script is fully written
    // before the interpreter reads it.
    std::ofstream(path) << program;
    // Debian's interpreter, which has the packaged fontTools.
    std::string command = "/usr/bin/python3 '" + path + "'";
    return std::system(command.c_str()) == 0;
}

ObjectPtr<Font> MakeDynamicFont(const std::string& path, int fontSize, std::vector<std::string> names)
{
    ObjectPtr<Font> font = MakeFont();
    font->m_ConvertCase = Font::kDynamicFont;
    font->m_FontSize = fontSize;
    std::vector<char> bytes = ReadFileBytes(path);
    font->m_FontData.assign(bytes.begin(), bytes.end());
    for (const std::string& name : names)
        font->m_FontNames.push_back(name);
    // Comes last, once the mode, size, data and names are all in place for it.
    font->OnLoaded(0);
    return font;
}
ObjectPtr<Font> MakeGridFont()
{
    ObjectPtr<Font> font = MakeFont();
    font->m_FontSize = 10;
    font->m_LineSpacing = 12;
    font->m_Ascent = 8;
    // Covers '!' to '~'. The height is negative because these rectangles have y up while the
    // layout has y down: 0 and -12 become a quad from 0 to 12. Width and advance are both 10, so
    // neighbouring quads touch.
    for (int c = 33; c < 127; ++c)
        font->AddCharacterInfoEntry(Rectf(0, 0, 0.1f, 0.1f), Rectf(0, 0, 10, -12), 10, c, false, 0, 0);
    font->AddCharacterInfoEntry(Rectf(0, 0, 0, 0), Rectf(0, 0, 0, 0), 5, ' ', false, 0, 0);
    // Overwrites the table slot: fractional metrics for the rounding case.
    font->AddCharacterInfoEntry(Rectf(0, 0, 0.1f, 0.1f), Rectf(-2.5f, 0.4f, 6.6f, -12), 7.5f, 'j', false, 0, 0);
    return font;
}
} // namespace TextTests
