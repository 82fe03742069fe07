/*
 * Checks that a text asset keeps raw bytes through a write to memory and a read back, and that
 * setting text swaps each invalid UTF-8 byte for U+FFFD.
 */
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Core/dynamic_array.h"
#include "Runtime/Objects/TextAsset.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"

namespace
{
TextAsset* NewTextAsset()
{
    Object* object =
        Object::CreateObjectByClassID(ClassID::TextAsset, 0, kMemBaseObject, kCreateObjectDefault);
    object->Reset();
    return static_cast<TextAsset*>(object);
}

TEST(TextAsset, BytesAndTextRoundTripThroughTheBinaryTransfer)
{
    // The length is passed because the first byte is zero, where a plain C string would end: 4 raw
    // bytes, 6 for " text " and 2 for the last letter make 12.
    const std::string bytes("\x00\x01\xFF\xFE text \xC3\xA9", 12);
    TextAsset* source = NewTextAsset();
    // FF and FE have to survive this call, while SetScript in the next test replaces such bytes.
    source->SetScriptText(bytes, true);
    source->SetName("Notes");
    dynamic_array<unsigned char> data(kMemTempAllocId);
    WriteObjectToMemory(*source, data, 0);
    TextAsset* copy = NewTextAsset();
    ReadObjectFromMemory(*copy, data, 0);
    EXPECT_EQ(bytes, copy->GetScript());
    EXPECT_STREQ("Notes", copy->GetName());
    // name (4 + 5 + 3 padding), script (4 + 12), path (4).
    EXPECT_EQ(32u, data.size());
    DestroyObjectImmediate(source);
    DestroyObjectImmediate(copy);
}

// A text with a bad byte keeps all of its valid text, letters outside ASCII
// included; only each bad byte becomes U+FFFD (none is dropped).
TEST(TextAsset, SettingTextReplacesOnlyTheInvalidBytes)
{
    struct Case
    {
        std::string given;
        // Bad bytes are counted singly: E2 82 lacks its third byte and is stored as two U+FFFD,
        // not one.
        std::string stored;
    } cases[] = {
        {"plain", "plain"},
        {"caf\xC3\xA9 \xE2\x82\xAC", "caf\xC3\xA9 \xE2\x82\xAC"},
        {"caf\xC3\xA9 \xE9 ok", "caf\xC3\xA9 \xEF\xBF\xBD ok"},
        {"\xE9", "\xEF\xBF\xBD"},
        {"cut \xE2\x82", "cut \xEF\xBF\xBD\xEF\xBF\xBD"},
        {"overlong \xC0\xAF", "overlong \xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    TextAsset* asset = NewTextAsset();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.given);
        asset->SetScript(c.given);
        EXPECT_EQ(c.stored, asset->GetScript());
    }
    DestroyObjectImmediate(asset);
}
} // namespace
