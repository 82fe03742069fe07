/*
 * Lets managed Font objects create native fonts and read or change their material, names and
 * character table. Apart from creation, the calls turn the managed object into a native font
 * through ARDYN_THIS_FONT, which raises and returns early if there is none. Names and characters
 * are copied between native lists and managed arrays, so a script that edits a returned array must
 * assign it back to change the font. Characters cross in a fixed 52-byte layout shared with
 * managed code.
 */
#include <string>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingExceptions.h"
#include "Runtime/Bindings/ScriptingMarshalling.h"
#include "Runtime/Bindings/ScriptingObjectUnwrap.h"
#include "Runtime/IMGUI/UTF16String.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextFormat.h"

namespace
{
// A character as scripts see it: the stored one without its last-used frame.
struct ScriptingCharacterInfo
{
    // Field order is part of the layout shared with managed code, so fields cannot be moved or
    // added on this side alone.
    int index;
    Rectf uv;
    Rectf vert;
    float width;
    int size;
    int style;
    ScriptingBool flipped;
};
// With 16-byte rectangles, index is at 0, uv at 4, vert at 20, width at 36, size at 40, style at
// 44 and flipped at 48, ending at 52. The array calls below use 52 as their element stride, so a
// change in size must reach them too.
static_assert(sizeof(ScriptingCharacterInfo) == 52, "CharacterInfo is shared with managed code");
} // namespace

// Declares a local named font and may return from the function that uses it, so it must stand as a
// statement of its own at the top of a body. Functions returning void pass an empty result.
#define ARDYN_THIS_FONT(self, result)                              \
    Font* font = ScriptingObjectToObjectOrRaise<Font>(self);       \
    if (font == nullptr)                                           \
        return result;

// The managed font under construction becomes the new font's wrapper.
void Font_Internal_CreateFont(MonoObject* self, MonoString* name)
{
    Font* font = static_cast<Font*>(Object::CreateObjectByClassID(ClassID::Font, 0, kMemBaseObject,
                                                                   kCreateObjectDefault));
    // The new font gets its defaults and its load step before the name is set and the wrapper is
    // bound to it.
    font->Reset();
    font->OnLoaded(kOnLoadedCreatedOrCloned);
    font->SetName(ScriptingStringToStdString(name).c_str());
    if (self != nullptr)
        BindScriptingObject(self, *font);
}

MonoObject* Font_get_material(MonoObject* self)
{
    ARDYN_THIS_FONT(self, nullptr);
    // The font holds an instance ID, not a pointer, so the material is looked up anew on each
    // read.
    return ObjectToScriptingObject(PPtr<Material>::FromInstanceID(font->m_DefaultMaterial.GetInstanceID()).Resolve());
}

void Font_set_material(MonoObject* self, MonoObject* material)
{
    ARDYN_THIS_FONT(self, );
    // Only the ID is stored; get_material turns it back into an object.
    font->m_DefaultMaterial = MaterialReference(GetInstanceIDFromScriptingObject(material));
}

ScriptingBool Font_HasCharacter(MonoObject* self, uint16_t code)
{
    ARDYN_THIS_FONT(self, 0);
    // Asks about the character alone, with 0 for size and style. Font_GetCharacterInfo asks
    // instead about a given size and style in the texture.
    return BoolToScriptingBool(font->HasCharacter(code, 0, 0));
}

MonoArray* Font_get_fontNames(MonoObject* self)
{
    ARDYN_THIS_FONT(self, nullptr);
    // A new array is filled on each call, in the font's own order.
    MonoArray* names = mono_array_new(mono_domain_get(), mono_get_string_class(), uintptr_t(font->m_FontNames.size()));
    for (size_t i = 0; i < font->m_FontNames.size(); ++i)
        SetScriptingArrayElement(names, int(i),
                                reinterpret_cast<MonoObject*>(StdStringToScriptingString(font->m_FontNames[i])));
    return names;
}

void Font_set_fontNames(MonoObject* self, MonoArray* names)
{
    ARDYN_THIS_FONT(self, );
    Font::FontNames list;
    // A null array counts as an empty one, so it sets an empty name list.
    const int count = names != nullptr ? GetScriptingArrayLength(names) : 0;
    for (int i = 0; i < count; ++i)
        list.push_back(ScriptingStringToStdString(reinterpret_cast<MonoString*>(GetScriptingArrayElement(names, i))));
    font->SetFontNames(list);
}

MonoArray* Font_get_characterInfo(MonoObject* self)
{
    ARDYN_THIS_FONT(self, nullptr);
    // The element class must have the layout of ScriptingCharacterInfo, because elements are
    // written straight into the array's memory.
    MonoClass* klass = GetScriptingManager().GetCommonClasses().GetClass(kCommonCharacterInfo);
    const size_t count = font->m_CharacterRects.size();
    MonoArray* array = mono_array_new(mono_domain_get(), klass, uintptr_t(count));
    for (size_t i = 0; i < count; ++i)
    {
        const CharacterInfo& info = font->m_CharacterRects[i];
        *static_cast<ScriptingCharacterInfo*>(GetScriptingArrayElementAddress(array, int(i), 52)) =
            ScriptingCharacterInfo{info.index, info.uv,    info.vert, info.width,
                                   info.size,  info.style, BoolToScriptingBool(info.flipped)};
    }
    return array;
}

void Font_set_characterInfo(MonoObject* self, MonoArray* characters)
{
    ARDYN_THIS_FONT(self, );
    // Null is treated as no characters, which empties the table.
    const int count = characters != nullptr ? GetScriptingArrayLength(characters) : 0;
    dynamic_array<CharacterInfo> list(kMemFontId);
    // Filling with default characters first gives the last-used frame, which scripts cannot
    // supply, a defined value.
    list.resize(size_t(count), CharacterInfo());
    for (int i = 0; i < count; ++i)
    {
        const ScriptingCharacterInfo& from =
            *static_cast<const ScriptingCharacterInfo*>(GetScriptingArrayElementAddress(characters, i, 52));
        CharacterInfo& to = list[size_t(i)];
        to.index = from.index;
        to.uv = from.uv;
        to.vert = from.vert;
        to.width = from.width;
        to.size = from.size;
        to.style = from.style;
        to.flipped = ScriptingBoolToBool(from.flipped);
    }
    // The finished list is swapped in whole, and the old characters are released with the local
    // list on return.
    font->m_CharacterRects.swap(list);
    // Must come after the swap, or the lookup would describe the characters just replaced.
    font->RebuildCharacterLookup();
}

void Font_RequestCharactersInTexture(MonoObject* self, MonoString* characters, int size, int style)
{
    ARDYN_THIS_FONT(self, );
    const UTF16String text(ScriptingStringToStdString(characters).c_str());
    // The empty list of format changes means the whole text is cached in the one size and style
    // given.
    dynamic_array<TextFormatChange> none(kMemTempAllocId);
    font->CacheFontForText(text.text, text.length, size, style, none);
}

// The out value stays as it was for a character not in the texture.
ScriptingBool Font_GetCharacterInfo(MonoObject* self, uint16_t code, ScriptingCharacterInfo* info, int size,
                                    int style)
{
    ARDYN_THIS_FONT(self, 0);
    // Tested before anything is written, which is what keeps the out value unchanged on failure.
    if (!font->HasCharacterInTexture(code, size, style))
        return 0;
    Rectf vert(0, 0, 0, 0), uv(0, 0, 0, 0);
    bool flipped = false;
    // This call takes vert before uv, while ScriptingCharacterInfo has uv first; keep the two
    // orders apart. The size and style in the result are the requested ones.
    font->GetCharacterRenderInfo(code, size, style, vert, uv, flipped);
    *info = ScriptingCharacterInfo{code, uv, vert, font->GetCharacterWidth(code, size, style), size, style,
                                   BoolToScriptingBool(flipped)};
    return 1;
}

ScriptingBool Font_get_dynamic(MonoObject* self)
{
    ARDYN_THIS_FONT(self, 0);
    return BoolToScriptingBool(font->IsDynamic());
}

// The names must match the managed Font declarations, and the parameter types above must match
// their signatures.
ARDYN_REGISTER_INTERNAL_CALL(Font_Internal_CreateFont, "ArdynEngine.Font::Internal_CreateFont")
ARDYN_REGISTER_INTERNAL_CALL(Font_get_material, "ArdynEngine.Font::get_material")
ARDYN_REGISTER_INTERNAL_CALL(Font_set_material, "ArdynEngine.Font::set_material")
ARDYN_REGISTER_INTERNAL_CALL(Font_HasCharacter, "ArdynEngine.Font::HasCharacter")
ARDYN_REGISTER_INTERNAL_CALL(Font_get_fontNames, "ArdynEngine.Font::get_fontNames")
ARDYN_REGISTER_INTERNAL_CALL(Font_set_fontNames, "ArdynEngine.Font::set_fontNames")
ARDYN_REGISTER_INTERNAL_CALL(Font_get_characterInfo, "ArdynEngine.Font::get_characterInfo")
ARDYN_REGISTER_INTERNAL_CALL(Font_set_characterInfo, "ArdynEngine.Font::set_characterInfo")
ARDYN_REGISTER_INTERNAL_CALL(Font_RequestCharactersInTexture, "ArdynEngine.Font::RequestCharactersInTexture")
ARDYN_REGISTER_INTERNAL_CALL(Font_GetCharacterInfo, "ArdynEngine.Font::GetCharacterInfo")
ARDYN_REGISTER_INTERNAL_CALL(Font_get_dynamic, "ArdynEngine.Font::get_dynamic")
