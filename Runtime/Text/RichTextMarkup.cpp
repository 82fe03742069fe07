/*
 * Scans UTF-16 text for markup and turns it into a flat list of opening and closing format
 * changes. ParseRichTextMarkup drives the scan: ParseRichTextTag recognises a name, and the value
 * and quad parsers read on from there, all moving one shared position forward. The tag's index in
 * kNames selects both its flag and its parsing branch. At the end IsRichTextBalanced judges the
 * collected list as a whole, and a single bad nesting empties it.
 */
#include "Runtime/Text/RichTextMarkup.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "Runtime/Core/StringUtilities.h"

namespace
{
// The index in this table is the tag number. The enum and kKindFlags below follow the same order,
// so moving a name means changing them too. Names must be lower case, because only the text's side
// is folded when comparing.
const char* const kNames[] = {"b", "i", "color", "size", "material", "quad", "x", "y", "width", "height"};
const int kNameCount = 10;
// Covers the first six names only, so a tag must be tested against kTagQuad before it is used as
// an index.
const int kKindFlags[] = {TextFormatChange::kBold, TextFormatChange::kItalic, TextFormatChange::kColor,
                          TextFormatChange::kSize, TextFormatChange::kMaterial, TextFormatChange::kQuad};
enum
{
    kTagColor = 2,
    kTagSize = 3,
    kTagMaterial = 4,
    kTagQuad = 5,
    kAttributeX = 6,
    kAttributeY = 7,
    kAttributeWidth = 8,
    kAttributeHeight = 9,
};

struct NamedColor
{
    const char* name;
    ColorRGBA32 color;
};
const NamedColor kColors[] = {
    {"red", {255, 0, 0, 255}},        {"cyan", {0, 255, 255, 255}},      {"blue", {0, 0, 255, 255}},
    {"darkblue", {0, 0, 160, 255}},   {"lightblue", {173, 216, 230, 255}}, {"purple", {128, 0, 128, 255}},
    {"yellow", {255, 255, 0, 255}},   {"lime", {0, 255, 0, 255}},        {"fuchsia", {255, 0, 255, 255}},
    {"white", {255, 255, 255, 255}},  {"silver", {192, 192, 192, 255}},  {"grey", {128, 128, 128, 255}},
    {"black", {0, 0, 0, 255}},        {"orange", {255, 165, 0, 255}},    {"brown", {165, 42, 42, 255}},
    {"maroon", {128, 0, 0, 255}},     {"green", {0, 128, 0, 255}},       {"olive", {128, 128, 0, 255}},
    {"navy", {0, 0, 128, 255}},       {"teal", {0, 128, 128, 255}},      {"aqua", {0, 255, 255, 255}},
    {"magenta", {255, 0, 255, 255}},
};

uint16_t FoldCase(uint16_t c)
{
    return c >= 'A' && c <= 'Z' ? uint16_t(c - 'A' + 'a') : c;
}

// The name's letters at position, without reaching the end of the text;
// the index just past them, or -1.
int MatchName(const uint16_t* text, int length, int position, const char* name)
{
    int p = position;
    for (const char* c = name; *c != 0; ++c, ++p)
    {
        if (p >= length || FoldCase(text[p]) != uint16_t(*c))
            return -1;
    }
    return p;
}

// Upper-case hexadecimal letters read like lower-case ones.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // Other characters count as 0, so "#gg0000" reads as opaque black.
    return 0;
}

float ParseFloat(const std::string& value)
{
    float result = 0.0f;
    if (std::sscanf(value.c_str(), "%f", &result) != 1)
        return 0.0f;
    return result;
}
} // namespace

int ParseRichTextTag(const uint16_t* text, int length, int& position, bool& closing)
{
    int p = position;
    if (p >= length || text[p] != '<' || p + 1 >= length)
        return -1;
    ++p;
    closing = text[p] == '/';
    if (closing)
        ++p;
    for (int index = 0; index < kNameCount; ++index)
    {
        const int end = MatchName(text, length, p, kNames[index]);
        if (end < 0 || end >= length)
            continue;
        // The character after the name decides: in "<blue>" the name b matches but 'l' follows, so
        // the search goes on and ends with -1. A closing tag may not carry a '='.
        const uint16_t next = text[end];
        if ((next == '=' && !closing) || (next == ' ' && index == kTagQuad) || next == '>')
        {
            position = end;
            return index;
        }
    }
    return -1;
}

int ParseRichTextAttributeName(const uint16_t* text, int length, int& position)
{
    for (int index = 0; index < kNameCount; ++index)
    {
        const int end = MatchName(text, length, position, kNames[index]);
        if (end >= 0 && end < length && text[end] == '=')
        {
            position = end;
            return index;
        }
    }
    return -1;
}

std::string ParseRichTextValue(const uint16_t* text, int length, int& position, bool attributeMode)
{
    std::string value;
    if (position < length && text[position] == '=')
    {
        ++position;
        // Outside attribute mode spaces belong to the value. In attribute mode a space ends it,
        // even between quotes.
        while (position < length && text[position] != '>' && !(attributeMode && text[position] == ' '))
            value.push_back(char(uint8_t(text[position++])));
    }
    // A pair of quotes with nothing between them is returned as it stands; 'red' with its quotes
    // is 5 long and yields the 3 characters inside.
    if (value.size() >= 3 && value.front() == value.back() && (value.front() == '\'' || value.front() == '"'))
        value = value.substr(1, value.size() - 2);
    return value;
}

ColorRGBA32 ParseRichTextColor(const std::string& value)
{
    ColorRGBA32 color(255, 255, 255, 255);
    if (!value.empty() && value[0] == '#')
    {
        std::string digits = value;
        // The sizes include the '#'. Short forms get each digit doubled: "#f80" becomes "#ff8800",
        // which reads as 255, 136, 0.
        if (digits.size() == 4 || digits.size() == 5)
        {
            std::string doubled = "#";
            for (size_t i = 1; i < digits.size(); ++i)
                doubled.append(2, digits[i]);
            digits = doubled;
        }
        if (digits.size() != 7 && digits.size() != 9)
            return color;
        // Writes from r onwards, so ColorRGBA32 must keep r, g, b and a as consecutive bytes in
        // that order. Six digits make three pairs and leave alpha at 255.
        uint8_t* bytes = &color.r;
        for (size_t pair = 0; 1 + 2 * pair < digits.size(); ++pair)
            bytes[pair] = uint8_t(HexDigit(digits[1 + 2 * pair]) * 16 + HexDigit(digits[2 + 2 * pair]));
        return color;
    }
    for (const NamedColor& named : kColors)
    {
        if (value.size() != std::strlen(named.name))
            continue;
        bool equal = true;
        for (size_t i = 0; i < value.size() && equal; ++i)
            equal = FoldCase(uint8_t(value[i])) == uint16_t(named.name[i]);
        if (equal)
            return named.color;
    }
    return color;
}

// Starts where the tag's name ended and stops on the '>' or at the end of the text. Attributes are
// written straight into the record, so a repeated one keeps its last value; color, size and
// material also add their flag.
void ParseRichTextQuadAttributes(const uint16_t* text, int length, int& position, TextFormatChange& record)
{
    while (position < length && text[position] != '>')
    {
        const int attribute = ParseRichTextAttributeName(text, length, position);
        switch (attribute)
        {
        case kTagColor:
            record.flags |= TextFormatChange::kColor;
            record.color = ParseRichTextColor(ParseRichTextValue(text, length, position, true));
            break;
        case kTagSize:
            record.flags |= TextFormatChange::kSize;
            record.size = StringToInt(ParseRichTextValue(text, length, position, true));
            break;
        case kTagMaterial:
            record.flags |= TextFormatChange::kMaterial;
            record.material = StringToInt(ParseRichTextValue(text, length, position, true));
            break;
        case kAttributeX:
            record.quad.x = ParseFloat(ParseRichTextValue(text, length, position, true));
            break;
        case kAttributeY:
            record.quad.y = ParseFloat(ParseRichTextValue(text, length, position, true));
            break;
        case kAttributeWidth:
            record.quad.width = ParseFloat(ParseRichTextValue(text, length, position, true));
            break;
        case kAttributeHeight:
            record.quad.height = ParseFloat(ParseRichTextValue(text, length, position, true));
            break;
        default:
            // b, i and quad as attributes, or no name: one position on.
            ++position;
            break;
        }
    }
}

// Requires strict nesting: a closing record must carry the same flags as the latest one still
// open. "<b><i></b></i>" fails because i is on top of the stack when b closes. An empty list is
// balanced.
bool IsRichTextBalanced(const dynamic_array<TextFormatChange>& records)
{
    dynamic_array<int> stack(kMemTempAllocId);
    for (const TextFormatChange& record : records)
    {
        if ((record.flags & TextFormatChange::kClosing) == 0)
        {
            stack.push_back(record.flags);
            continue;
        }
        if (stack.empty() || (record.flags & ~TextFormatChange::kClosing) != stack.back())
            return false;
        stack.pop_back();
    }
    return stack.empty();
}

void ParseRichTextMarkup(const uint16_t* text, int length, dynamic_array<TextFormatChange>& out, float sizeScale)
{
    if (text == nullptr || length <= 0)
        return;
    for (int p = 0; p < length;)
    {
        int position = p;
        bool closing = false;
        const int tag = ParseRichTextTag(text, length, position, closing);
        if (tag < 0)
        {
            ++p;
            continue;
        }
        TextFormatChange record;
        const int kind = tag <= kTagQuad ? kKindFlags[tag] : 0;
        // An attribute name used as a tag, such as "<width>", gets a closing record without a
        // kind. It matches no open record, so the balance check then drops every change.
        record.flags = closing || tag > kTagQuad ? kind | TextFormatChange::kClosing : kind;
        if (!closing)
        {
            switch (tag)
            {
            case kTagColor:
                record.color = ParseRichTextColor(ParseRichTextValue(text, length, position, false));
                break;
            case kTagSize:
                // Rounds to the nearest whole size: 15 scaled by 0.5 is 7.5, and adding 0.5 before
                // the floor gives 8.
                record.size = int(std::floor(float(StringToInt(ParseRichTextValue(text, length, position, false))) *
                                                 sizeScale +
                                             0.5f));
                break;
            case kTagMaterial:
                record.material = StringToInt(ParseRichTextValue(text, length, position, false));
                break;
            case kTagQuad:
                ParseRichTextQuadAttributes(text, length, position, record);
                break;
            default:
                break;
            }
        }
        record.start = p;
        // Counts from '<' through '>': for "<b>" at 0 the position is 2, the length 3, and the
        // scan resumes at 3.
        record.length = position - p + 1;
        out.push_back(record);
        if (tag == kTagQuad && !closing)
        {
            // An opening quad is closed at once by a twin of length 0. The copy is made after the
            // attributes were read, so both records carry the same flags and balance even when a
            // color or size was added.
            TextFormatChange close = record;
            close.flags |= TextFormatChange::kClosing;
            close.length = 0;
            out.push_back(close);
        }
        p = position + 1;
    }
    // Judges all of out, including records that were there before the call, and clears them
    // together.
    if (!IsRichTextBalanced(out))
        out.clear();
}
