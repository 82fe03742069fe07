/*
 * Builds and reads a tagged value, whose kind says which member holds the content. The factories
 * set the two together; the readers check the kind first and answer a fallback when it does not
 * fit. Comparison relies on the same pairing.
 */
#include "Platform/Shell/ShellValue.h"

ShellValue ShellValue::Boolean(bool value)
{
    ShellValue result;
    result.m_Kind = kBoolean;
    // Stored as exactly 0 or 1 in the integer member, so the numeric readers and the comparison
    // handle booleans and integers alike.
    result.m_Integer = value ? 1 : 0;
    return result;
}

ShellValue ShellValue::Integer(int64_t value)
{
    ShellValue result;
    result.m_Kind = kInteger;
    result.m_Integer = value;
    return result;
}

ShellValue ShellValue::Real(double value)
{
    ShellValue result;
    result.m_Kind = kReal;
    result.m_Real = value;
    return result;
}

ShellValue ShellValue::Text(const std::string& value)
{
    ShellValue result;
    result.m_Kind = kText;
    result.m_Text = value;
    return result;
}

ShellValue ShellValue::Data(const std::vector<uint8_t>& value)
{
    ShellValue result;
    result.m_Kind = kData;
    result.m_Data = value;
    return result;
}

ShellValue ShellValue::MakeArray(const Array& items)
{
    ShellValue result;
    result.m_Kind = kArray;
    result.m_Array = items;
    return result;
}

ShellValue ShellValue::MakeDictionary(const Dictionary& entries)
{
    ShellValue result;
    result.m_Kind = kDictionary;
    result.m_Dictionary = entries;
    return result;
}

bool ShellValue::AsBoolean(bool otherwise) const
{
    switch (m_Kind)
    {
    case kBoolean:
    case kInteger:
        return m_Integer != 0;
    case kReal:
        return m_Real != 0.0;
    // Text is not parsed: even "1" gives the fallback.
    default:
        return otherwise;
    }
}

int64_t ShellValue::AsInteger(int64_t otherwise) const
{
    switch (m_Kind)
    {
    case kBoolean:
    case kInteger:
        return m_Integer;
    case kReal:
        // The fraction is cut towards zero: 2.9 gives 2 and -2.9 gives -2.
        return int64_t(m_Real);
    default:
        return otherwise;
    }
}

double ShellValue::AsReal(double otherwise) const
{
    switch (m_Kind)
    {
    case kBoolean:
    case kInteger:
        return double(m_Integer);
    case kReal:
        return m_Real;
    default:
        return otherwise;
    }
}

const std::string& ShellValue::AsText() const
{
    // Static, because the returned reference must outlive the call.
    static const std::string empty;
    return m_Kind == kText ? m_Text : empty;
}

const ShellValue* ShellValue::Find(const std::string& key) const
{
    if (m_Kind != kDictionary)
        return nullptr;
    auto found = m_Dictionary.find(key);
    // The pointer leads into this value's own dictionary, so it must not be used after that entry
    // or the value is gone.
    return found != m_Dictionary.end() ? &found->second : nullptr;
}

void ShellValue::Set(const std::string& key, const ShellValue& value)
{
    // A null value turns into a dictionary at its first key; with other kinds the call changes
    // nothing.
    if (m_Kind == kNull)
        m_Kind = kDictionary;
    if (m_Kind == kDictionary)
        m_Dictionary[key] = value;
}

bool ShellValue::operator==(const ShellValue& other) const
{
    // Kinds are not converted here: Integer(1), Real(1.0) and Boolean(true) all differ, though
    // AsReal answers 1.0 for each.
    if (m_Kind != other.m_Kind)
        return false;
    switch (m_Kind)
    {
    case kNull:
        return true;
    case kBoolean:
    case kInteger:
        return m_Integer == other.m_Integer;
    case kReal:
        return m_Real == other.m_Real;
    case kText:
        return m_Text == other.m_Text;
    case kData:
        return m_Data == other.m_Data;
    case kArray:
        // Containers compare item by item through this same operator, so nested values follow the
        // same rule on kinds.
        return m_Array == other.m_Array;
    case kDictionary:
        return m_Dictionary == other.m_Dictionary;
    }
    return false;
}
