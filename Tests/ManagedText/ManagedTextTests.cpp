// A dynamic font's texture rebuild told to C#: the managed font's rebuild
// callback runs in the embedded runtime, once per rebuilt texture; fonts and
// text generation as scripts see them.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/object.h>

#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Camera/CameraList.h"
#include "Runtime/GUIElements/GUIText.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextFormat.h"
#include "Tests/ManagedHost/ManagedTestHost.h"
#include "Tests/Support/EngineLogCapture.h"

namespace
{
// The comma expression performs the registration while this file's statics are initialised, before
// main runs, and then yields true as the stored value.
const bool gBindingsInstalled = (SetEngineInternalCallRegistration(RegisterAllInternalCalls), true);

// Looks the method up by name and parameter count, so a null argument selects the version without
// parameters and a case cannot be handed null on purpose. A missing method or a thrown managed
// exception is recorded as a test failure but does not stop the test, so callers have to cope with
// a null result.
MonoObject* RunCaseOf(const char* className, const char* methodName, MonoObject* argument = nullptr)
{
    // The image is kept between calls, so the assembly is opened once. If opening fails the
    // pointer stays null and the next call tries again.
    static MonoImage* image = nullptr;
    if (image == nullptr)
    {
        std::string path = ManagedTestHost::GetDataFolder() + "/Managed/TextScripts.dll";
        MonoAssembly* assembly = mono_domain_assembly_open(mono_domain_get(), path.c_str());
        image = assembly != nullptr ? mono_assembly_get_image(assembly) : nullptr;
    }
    MonoClass* klass = image != nullptr ? mono_class_from_name(image, "TextScripts", className) : nullptr;
    MonoMethod* method =
        klass != nullptr ? mono_class_get_method_from_name(klass, methodName, argument != nullptr ? 1 : 0) : nullptr;
    EXPECT_NE(nullptr, method) << methodName;
    if (method == nullptr)
        return nullptr;
    MonoObject* exception = nullptr;
    // Mono takes arguments as an array of pointers, where a reference-type argument is the object
    // pointer itself, with no extra level of indirection.
    void* arguments[1] = {argument};
    MonoObject* result = mono_runtime_invoke(method, nullptr, argument != nullptr ? arguments : nullptr, &exception);
    // Passing the exception slot makes Mono store a managed exception there; it has to be checked
    // here, or a throwing case would go unnoticed.
    EXPECT_EQ(nullptr, exception) << methodName;
    return result;
}

MonoObject* RunCase(const char* methodName)
{
    return RunCaseOf("FontCases", methodName);
}

// A case's answer: "" or what went wrong.
std::string RunAnsweringCase(const char* className, const char* methodName)
{
    // A null result becomes "no answer", so a case that is missing or returns null can never be
    // mistaken for the empty string that means success. The cast below presumes that the method
    // returns a string.
    MonoObject* result = RunCaseOf(className, methodName);
    if (result == nullptr)
        return "no answer";
    char* text = mono_string_to_utf8(reinterpret_cast<MonoString*>(result));
    std::string answer = text != nullptr ? text : "";
    // Mono allocated the UTF-8 copy, so it goes back through mono_free, after the text has been
    // copied into the answer.
    mono_free(text);
    return answer;
}

// The count comes back as a boxed int and is unboxed in place. Without a result this gives -1,
// which no expected count can equal.
int Rebuilds()
{
    MonoObject* boxed = RunCase("Rebuilds");
    return boxed != nullptr ? *static_cast<int*>(mono_object_unbox(boxed)) : -1;
}

int OwnRebuilds()
{
    MonoObject* boxed = RunCase("OwnRebuilds");
    return boxed != nullptr ? *static_cast<int*>(mono_object_unbox(boxed)) : -1;
}
} // namespace

TEST(ManagedFont, ARebuiltTextureRunsTheManagedCallbackOnce)
{
    ASSERT_TRUE(gBindingsInstalled);
    Texture2D* texture = static_cast<Texture2D*>(
        Object::CreateObjectByClassID(ClassID::Texture2D, 0, kMemBaseObject, kCreateObjectDefault));
    texture->Reset();
    Font* font = static_cast<Font*>(Object::CreateObjectByClassID(ClassID::Font, 0, kMemBaseObject, kCreateObjectDefault));
    font->Reset();
    // The font is filled by hand with its texture, size and file bytes before OnLoaded runs, as if
    // that data had been read from an asset.
    font->m_Texture = PPtr<Texture>(texture);
    font->m_ConvertCase = Font::kDynamicFont;
    font->m_FontSize = 16;
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    font->m_FontData.assign(bytes.begin(), bytes.end());
    font->m_FontNames.push_back("DejaVu Sans");
    font->OnLoaded(0);
    // A 32 x 32 texture cannot hold the text: it is rebuilt and grown.
    font->m_TexWidth = 32;
    font->m_TexHeight = 32;
    // The reset follows the size assignment, so the cached texture starts out at the small size
    // set above.
    ASSERT_TRUE(font->ResetCachedTexture());
    MonoObject* managed = ObjectToScriptingObject(font);
    ASSERT_NE(nullptr, managed);

    RunCase("Listen");
    RunCaseOf("FontCases", "ListenOn", managed);
    std::vector<uint16_t> text;
    // Produces 16 UTF-16 units, A to P. Going through uint8_t keeps a char from being
    // sign-extended when it is widened.
    for (const char* c = "ABCDEFGHIJKLMNOP"; *c != 0; ++c)
        text.push_back(uint8_t(*c));
    dynamic_array<TextFormatChange> changes(kMemTempAllocId);
    ASSERT_TRUE(font->CacheFontForText(text.data(), int(text.size()), 0, 0, changes));
    // Compares areas against 32 x 32 = 1024, so growth in a single dimension is enough to pass.
    EXPECT_GT(font->m_TexWidth * font->m_TexHeight, 32u * 32u);
    // One count belongs to the listener added without an object, the other to the listener added
    // for this font. Both must read exactly 1, even if the texture had to grow by more than one
    // step.
    EXPECT_EQ(1, Rebuilds());
    EXPECT_EQ(1, OwnRebuilds());
    // This compares object identity: the callback must have received the very wrapper obtained
    // above, not another one for the same font.
    EXPECT_EQ(managed, RunCase("LastRebuilt"));
    // Text that is already there rebuilds nothing.
    ASSERT_TRUE(font->CacheFontForText(text.data(), int(text.size()), 0, 0, changes));
    EXPECT_EQ(1, Rebuilds());
    EXPECT_EQ(1, OwnRebuilds());
    // The text-only request asks for the font's own size and the normal style.
    RunCase("RequestWithTheTextOnly");
    // Q, R and S directly follow the A to P cached earlier, so finding them shows that the managed
    // request itself put them into the texture.
    for (uint16_t c : {uint16_t('Q'), uint16_t('R'), uint16_t('S')})
        EXPECT_TRUE(font->HasCharacterInTexture(c, 0, 0)) << char(c);
    // The listeners are told to stop while the font still exists, and the font is destroyed before
    // the texture it refers to.
    RunCase("StopListening");
    DestroyObjectImmediate(font);
    DestroyObjectImmediate(texture);
}

namespace
{
// Size 10, lines 12 apart, characters 33 to 126 each 10 wide.
Font* MakeGridFont()
{
    Font* font = static_cast<Font*>(Object::CreateObjectByClassID(ClassID::Font, 0, kMemBaseObject, kCreateObjectDefault));
    font->Reset();
    font->m_FontSize = 10;
    font->m_LineSpacing = 12;
    font->m_Ascent = 8;
    // Adds 94 entries that share the same two rectangles and the same width, so layout results
    // depend on how many characters there are and not on which. The space, 32, gets no entry. The
    // caller destroys the font.
    for (int c = 33; c < 127; ++c)
        font->AddCharacterInfoEntry(Rectf(0, 0, 0.1f, 0.1f), Rectf(0, 0, 10, -12), 10, c, false, 0, 0);
    return font;
}
} // namespace

TEST(ManagedFont, ScriptsReadAndReplaceTheCharactersOfAFont)
{
    ASSERT_TRUE(gBindingsInstalled);
    Font* font = MakeGridFont();
    MonoObject* managed = ObjectToScriptingObject(font);
    ASSERT_NE(nullptr, managed);
    // The cases below take no argument, so the font has to be handed over first.
    RunCaseOf("FontScriptCases", "Use", managed);
    EXPECT_EQ("", RunAnsweringCase("FontScriptCases", "CharactersReadBack"));
    EXPECT_EQ("", RunAnsweringCase("FontScriptCases", "AnAbsentCharacterLeavesTheOutValue"));
    EXPECT_EQ("", RunAnsweringCase("FontScriptCases", "AnEmptyCharacterListEmptiesTheLookup"));
    // Checks on the native side that the managed assignment emptied the lookup. The grid
    // characters are gone from here on, so a case that needs them has to run earlier.
    EXPECT_TRUE(font->m_CharacterRects.empty());
    EXPECT_EQ("", RunAnsweringCase("FontScriptCases", "NewFontsHaveANameAndNoFontNames"));
    DestroyObjectImmediate(font);
}

TEST(ManagedTextGenerator, ScriptsLayTextOutAndReadTheResultsBack)
{
    ASSERT_TRUE(gBindingsInstalled);
    Font* font = MakeGridFont();
    MonoObject* managed = ObjectToScriptingObject(font);
    ASSERT_NE(nullptr, managed);
    RunCaseOf("TextGeneratorCases", "Use", managed);
    EXPECT_EQ("", RunAnsweringCase("TextGeneratorCases", "FitToText"));
    EXPECT_EQ("", RunAnsweringCase("TextGeneratorCases", "TenOfFortyVertices"));
    EXPECT_EQ("", RunAnsweringCase("TextGeneratorCases", "NoFontGivesNothing"));
    EXPECT_EQ("", RunAnsweringCase("TextGeneratorCases", "DisposedGeneratorsRaise"));
    EXPECT_EQ("", RunAnsweringCase("TextGeneratorCases", "EngineListsGrowByDoubling"));
    DestroyObjectImmediate(font);
}

TEST(ManagedGUILayer, AHitTestOutsideTheViewportFindsNothing)
{
    ASSERT_TRUE(gBindingsInstalled);
    // The window rectangle is set before the camera is created, so the viewport the case tests
    // against has known edges at 0 and 128.
    GetCameraList().SetWindowRect(Rectf(0, 0, 128, 128));
    Ardyn::GameObject* gameObject = CreateGameObject("camera", "Transform", nullptr);
    ASSERT_NE(nullptr, gameObject);
    ASSERT_NE(nullptr, AddComponentFromScript(*gameObject, "Camera"));
    // The layer goes on the same game object as the camera added just before.
    Object* layer = AddComponentFromScript(*gameObject, "GUILayer");
    ASSERT_NE(nullptr, layer);
    MonoObject* managed = ObjectToScriptingObject(layer);
    ASSERT_NE(nullptr, managed);
    RunCaseOf("GUILayerCases", "Use", managed);
    EXPECT_EQ("", RunAnsweringCase("GUILayerCases", "NothingOutsideTheViewport"));
    DestroyObjectImmediate(gameObject);
}

TEST(ManagedGUIText, TheSettersReachTheElementAndANullElementRaises)
{
    ASSERT_TRUE(gBindingsInstalled);
    Ardyn::GameObject* gameObject = CreateGameObject("score", "Transform", nullptr);
    ASSERT_NE(nullptr, gameObject);
    GUIText* text = static_cast<GUIText*>(AddComponentFromScript(*gameObject, "GUIText"));
    ASSERT_NE(nullptr, text);
    MonoObject* managed = ObjectToScriptingObject(text);
    ASSERT_NE(nullptr, managed);
    RunCaseOf("GUITextCases", "Use", managed);
    // SetAll has no answer to compare; an exception inside it is still reported by RunCaseOf, and
    // its effect is read from the native element below.
    RunCaseOf("GUITextCases", "SetAll");
    // The bytes c3 a9 are UTF-8 for U+00E9, so this also shows a non-ASCII character surviving the
    // way from a UTF-16 managed string to the engine's text.
    EXPECT_EQ("Gol\xc3\xa9!", text->GetText());
    EXPECT_EQ(2, text->GetAlignment());
    EXPECT_EQ(7, text->GetAnchor());
    EXPECT_EQ("", RunAnsweringCase("GUITextCases", "ANullTextRaises"));
    DestroyObjectImmediate(gameObject);
}

TEST(ManagedTextGenerator, TheManagedGeneratorRegeneratesOnlyForChangedRequests)
{
    ASSERT_TRUE(gBindingsInstalled);
    Font* font = MakeGridFont();
    MonoObject* managed = ObjectToScriptingObject(font);
    ASSERT_NE(nullptr, managed);
    // All cases of this test share the font handed over here.
    RunCaseOf("CachedGenerationCases", "Use", managed);
    EXPECT_EQ("", RunAnsweringCase("CachedGenerationCases", "VertexEstimates"));
    EXPECT_EQ("", RunAnsweringCase("CachedGenerationCases", "TheRebuildSlot"));
    EXPECT_EQ("", RunAnsweringCase("CachedGenerationCases", "ListCapacities"));
    EXPECT_EQ("", RunAnsweringCase("CachedGenerationCases", "SettingsEquality"));
    EXPECT_EQ("", RunAnsweringCase("CachedGenerationCases", "UnchangedRequestsGenerateOnce"));
    {
        // Size and fitting are each reported once; the repeated request is
        // recognised before it reaches the cleaning.
        EngineLogCapture log;
        // The capture begins only after the earlier cases have run and ends with this block, so
        // the counts cover this case alone.
        EXPECT_EQ("", RunAnsweringCase("CachedGenerationCases", "ABitmapFontIgnoresSizeAndFitting"));
        // An exact count of 1 fails both when the warning is missing and when the repeated request
        // logs it again.
        EXPECT_EQ(1, log.Count("size and style overrides are only supported for dynamic fonts"));
        EXPECT_EQ(1, log.Count("Fitting text to its bounds is only supported for dynamic fonts"));
    }
    DestroyObjectImmediate(font);
}
