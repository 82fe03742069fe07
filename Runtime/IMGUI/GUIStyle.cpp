/*
 * Sets a new style's defaults, maps indices to its states and offsets, walks its object references
 * and keeps the default GUI font. The font is held as a plain instance ID, so this code never
 * needs the Font class itself.
 */
#include "Runtime/IMGUI/GUIStyle.h"

#include <cstring>

#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Serialize/BuiltinResources.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"

namespace
{
// Instance IDs of Font objects; 0 for none.
int gDefaultFontID = 0;
} // namespace

GUIStyle::GUIStyle()
    : m_Alignment(0), m_WordWrap(false), m_RichText(true), m_TextClipping(kTextClippingOverflow),
      m_ImagePosition(kImageLeft), m_ContentOffset(0, 0), m_ClipOffset(0, 0), m_FixedWidth(0), m_FixedHeight(0),
      m_FontSize(0), m_FontStyle(0), m_StretchWidth(true), m_StretchHeight(false)
{
}

GUIStyleState* GUIStyle::GetStyleStateByIndex(int index)
{
    // RemapReferences walks this table too, so its order also fixes the order in which backgrounds
    // are transferred.
    GUIStyleState* states[8] = {&m_Normal,   &m_Hover,   &m_Active,   &m_Focused,
                                &m_OnNormal, &m_OnHover, &m_OnActive, &m_OnFocused};
    return index >= 0 && index < 8 ? states[index] : nullptr;
}

RectOffset* GUIStyle::GetRectOffsetByIndex(int index)
{
    RectOffset* offsets[4] = {&m_Border, &m_Margin, &m_Padding, &m_Overflow};
    return index >= 0 && index < 4 ? offsets[index] : nullptr;
}

void GUIStyle::RemapReferences(ReferenceRemapTransfer& transfer, TransferMetaFlags metaFlags)
{
    // The push and the pop test the same unchanged value, so the flag stack is balanced on return.
    if (metaFlags != 0)
        transfer.PushMetaFlag(metaFlags);
    for (int index = 0; index < 8; ++index)
        transfer.Transfer(GetStyleStateByIndex(index)->m_Background, "m_Background");
    transfer.Transfer(m_Font, "m_Font");
    if (metaFlags != 0)
        transfer.PopMetaFlag();
}

int GUIStyle::GetDefaultFontID()
{
    return gDefaultFontID;
}

void SetDefaultGUIFontID(int instanceID)
{
    gDefaultFontID = instanceID;
}

// Both class and name must match, case included, and the first match wins; entries without a name
// are skipped before strcmp could read them.
int FindBuiltinResourceID(int classID, const char* name)
{
    for (const BuiltinResources::Entry& entry : GetBuiltinResources().GetEntries())
    {
        if (entry.classID == classID && entry.name != nullptr && std::strcmp(entry.name, name) == 0)
            return entry.instanceID;
    }
    return 0;
}

// A failed lookup yields 0, which replaces any earlier default with none.
void SetBuiltinDefaultGUIFont()
{
    SetDefaultGUIFontID(FindBuiltinResourceID(ClassID::Font, "Arial.ttf"));
}
