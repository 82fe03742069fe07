/*
 * Gives each managed text generator a native one that lays out text and keeps the resulting
 * vertices, characters and lines. Init creates it and stores its pointer in the managed object's
 * native field, and Dispose frees it and clears the field. Populate runs the layout, and the
 * getters then read what it left behind. The counts and copies answer 0 while m_Valid is false, so
 * records are handed out only from a valid layout.
 */
#include <algorithm>
#include <cstring>
#include <string>

#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/NativeRecordWrapper.h"
#include "Runtime/Bindings/ScriptingExceptions.h"
#include "Runtime/Bindings/ScriptingMarshalling.h"
#include "Runtime/Bindings/ScriptingObjectUnwrap.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/NativeTextGenerator.h"

namespace
{
// The managed generator's native one; raises for either being missing.
NativeTextGenerator* GetTextGeneratorOrRaise(MonoObject* self)
{
    // Raising does not leave the function: null is still returned, so each caller has to test the
    // result and return by itself.
    NativeTextGenerator* generator = GetNativeRecord<NativeTextGenerator>(self);
    if (generator == nullptr)
        RaiseNullReferenceException("GetRef");
    return generator;
}

// Clamps to 0 to 1, scales to 255 and adds 0.5, so that the cast, which drops the fraction, rounds
// to the nearest: 0.5 gives 127.5 + 0.5 = 128. For 1 the sum is 255.5, which becomes 255, and 2 is
// clamped to the same result.
uint8_t TextGeneratorColorByte(float value)
{
    return uint8_t(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Copies as many records as the array holds; how many it copied.
template <class T> int CopyTextGeneratorRecords(const dynamic_array<T>& records, size_t count, MonoArray* array)
{
    if (array == nullptr)
        return 0;
    // The smallest of three limits: the array's length, the count asked for and the records
    // present. With 100 records, a count of 80 and an array of 64, it copies 64 and drops the rest
    // without an error.
    const int n = int(std::min(size_t(GetScriptingArrayLength(array)), std::min(count, records.size())));
    // Skipped for 0, since an empty array has no element 0 to address. The records are copied byte
    // for byte, so the managed element must have the same size and layout as T.
    if (n > 0)
        std::memcpy(GetScriptingArrayElementAddress(array, 0, int(sizeof(T))), records.data(), size_t(n) * sizeof(T));
    return n;
}
} // namespace

// Has to run before the calls that need a generator. The allocation label must stay the same as
// the one Dispose frees with.
void TextGenerator_Init(MonoObject* self)
{
    if (self == nullptr)
    {
        RaiseNullReferenceException("GetRef");
        return;
    }
    *GetNativeRecordField<NativeTextGenerator>(self) = ARDYN_NEW(NativeTextGenerator, kMemNewDelete)();
}

// Safe to call again (the finalizer after an explicit dispose).
void TextGenerator_Dispose(MonoObject* self)
{
    if (self == nullptr)
        return;
    NativeTextGenerator** field = GetNativeRecordField<NativeTextGenerator>(self);
    if (*field == nullptr)
        return;
    // Freed under the label Init allocated with. Clearing the field afterwards is what makes a
    // second call stop at the test above.
    ARDYN_DELETE(*field, kMemNewDelete);
    *field = nullptr;
}

ScriptingBool TextGenerator_INTERNAL_CALL_Populate_Internal(MonoObject* self, MonoString* text, MonoObject* font,
                                                             const ColorRGBAf* color, int fontSize, int fontStyle,
                                                             ScriptingBool richText, int fitMode, int anchor,
                                                             const Vector2f* extents, const Vector2f* pivot)
{
    NativeTextGenerator* generator = GetTextGeneratorOrRaise(self);
    if (generator == nullptr)
        return 0;
    // A named local keeps the converted text alive, so the pointer from c_str() stays valid for
    // the whole Populate call.
    const std::string utf8 = ScriptingStringToStdString(text);
    // The script's float channels become bytes one by one, so values outside 0 to 1 are clamped
    // rather than wrapped. The color must not be null.
    const ColorRGBA32 bytes(TextGeneratorColorByte(color->r), TextGeneratorColorByte(color->g), TextGeneratorColorByte(color->b), TextGeneratorColorByte(color->a));
    // The font is unwrapped without raising, so a missing one reaches Populate as null. The
    // extents and pivot are read through their pointers and must be valid.
    generator->Populate(utf8.c_str(), ScriptingObjectToObject<Font>(font), bytes, fontSize, fontStyle,
                        ScriptingBoolToBool(richText), fitMode, anchor, *extents, *pivot);
    // Answers with the flag the getters below test, so a false result here means they report 0.
    return BoolToScriptingBool(generator->m_Valid);
}

void TextGenerator_INTERNAL_get_rectExtents(MonoObject* self, Rectf* value)
{
    // The rectangle starts at 0, 0 and takes its size from m_Extents whether or not the layout is
    // valid. Without a generator, value is not written.
    NativeTextGenerator* generator = GetTextGeneratorOrRaise(self);
    if (generator == nullptr)
        return;
    *value = Rectf(0, 0, generator->m_Extents.x, generator->m_Extents.y);
}

int TextGenerator_get_vertexCount(MonoObject* self)
{
    NativeTextGenerator* generator = GetTextGeneratorOrRaise(self);
    return generator != nullptr && generator->m_Valid ? generator->m_VertexCount : 0;
}

int TextGenerator_GetVerts(MonoObject* self, MonoArray* vertices)
{
    NativeTextGenerator* generator = GetTextGeneratorOrRaise(self);
    if (generator == nullptr || !generator->m_Valid)
        return 0;
    // Limited by m_VertexCount, the number the count getter reports, and not just by the size of
    // m_Vertices, so both calls agree.
    return CopyTextGeneratorRecords(generator->m_Vertices, size_t(generator->m_VertexCount), vertices);
}

int TextGenerator_get_characterCount(MonoObject* self)
{
    NativeTextGenerator* generator = GetTextGeneratorOrRaise(self);
    return generator != nullptr && generator->m_Valid ? int(generator->m_Characters.size()) : 0;
}

int TextGenerator_GetCharacters(MonoObject* self, MonoArray* characters)
{
    NativeTextGenerator* generator = GetTextGeneratorOrRaise(self);
    if (generator == nullptr || !generator->m_Valid)
        return 0;
    // Returns how many were copied, which is less than the character count when the script's array
    // is too short.
    return CopyTextGeneratorRecords(generator->m_Characters, generator->m_Characters.size(), characters);
}

int TextGenerator_get_lineCount(MonoObject* self)
{
    NativeTextGenerator* generator = GetTextGeneratorOrRaise(self);
    return generator != nullptr && generator->m_Valid ? int(generator->m_Lines.size()) : 0;
}

int TextGenerator_GetLines(MonoObject* self, MonoArray* lines)
{
    NativeTextGenerator* generator = GetTextGeneratorOrRaise(self);
    if (generator == nullptr || !generator->m_Valid)
        return 0;
    // An array sized from the line count getter receives every line, as long as no Populate runs
    // in between.
    return CopyTextGeneratorRecords(generator->m_Lines, generator->m_Lines.size(), lines);
}

ARDYN_REGISTER_INTERNAL_CALL(TextGenerator_Init, "ArdynEngine.TextGenerator::Init")
ARDYN_REGISTER_INTERNAL_CALL(TextGenerator_Dispose, "ArdynEngine.TextGenerator::Dispose")
ARDYN_REGISTER_INTERNAL_CALL(TextGenerator_INTERNAL_CALL_Populate_Internal,
                             "ArdynEngine.TextGenerator::INTERNAL_CALL_Populate_Internal")
ARDYN_REGISTER_INTERNAL_CALL(TextGenerator_INTERNAL_get_rectExtents, "ArdynEngine.TextGenerator::INTERNAL_get_rectExtents")
ARDYN_REGISTER_INTERNAL_CALL(TextGenerator_get_vertexCount, "ArdynEngine.TextGenerator::get_vertexCount")
ARDYN_REGISTER_INTERNAL_CALL(TextGenerator_GetVerts, "ArdynEngine.TextGenerator::GetVerts")
ARDYN_REGISTER_INTERNAL_CALL(TextGenerator_get_characterCount, "ArdynEngine.TextGenerator::get_characterCount")
ARDYN_REGISTER_INTERNAL_CALL(TextGenerator_GetCharacters, "ArdynEngine.TextGenerator::GetCharacters")
ARDYN_REGISTER_INTERNAL_CALL(TextGenerator_get_lineCount, "ArdynEngine.TextGenerator::get_lineCount")
ARDYN_REGISTER_INTERNAL_CALL(TextGenerator_GetLines, "ArdynEngine.TextGenerator::GetLines")
