#include "Runtime/Objects/TextAsset.h"

#include "Runtime/Objects/ImplementObjectClass.h"

namespace
{
// The length of the valid UTF-8 sequence at text[i], or 0.
size_t ValidSequenceLength(const std::string& text, size_t i)
{
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    size_t length;
    uint32_t codePoint;
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
    {
        length = 2;
        codePoint = lead & 0x1F;
    }
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
        length = 3;
        codePoint = lead & 0x0F;
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
        length = 4;
        codePoint = lead & 0x07;
    }
    else
        return 0;
    if (i + length > text.size())
        return 0;
    for (size_t k = 1; k < length; ++k)
    {
        const unsigned char next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not text.
    if ((length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000) ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF)
        return 0;
    return length;
}
} // namespace

std::string ReplaceInvalidUTF8(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size();)
    {
        const size_t length = ValidSequenceLength(text, i);
        if (length == 0)
        {
            result += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        result.append(text, i, length);
        i += length;
    }
    return result;
}

TextAsset::TextAsset(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode) {}

TextAsset::~TextAsset() = default;

bool TextAsset::SetScriptText(const std::string& text, bool skipCheck)
{
    // One bad byte costs only itself and is marked by U+FFFD: the rest of
    // the text, accented letters included, stays as given. Keeping only the
    // bytes below 127 of a text with one bad byte would silently lose every
    // valid letter outside ASCII along with it.
    m_Script = skipCheck ? text : ReplaceInvalidUTF8(text);
    return true;
}

template <class TransferFunction> void TextAsset::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Script, "m_Script", kMetaHideInEditor);
    transfer.Transfer(m_PathName, "m_PathName");
}

IMPLEMENT_OBJECT_CLASS(TextAsset)
