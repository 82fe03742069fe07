#pragma once

// A property-list value: what notifications carry as user information and
// what payloads and settings dictionaries are made of. Null, a boolean, an
// integer, a real number, text, bytes, an array or a dictionary (keys in
// order).

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class ShellValue
{
public:
    enum Kind
    {
        kNull,
        kBoolean,
        kInteger,
        kReal,
        kText,
        kData,
        kArray,
        kDictionary
    };
    typedef std::vector<ShellValue> Array;
    typedef std::map<std::string, ShellValue> Dictionary;

    ShellValue() = default;
    static ShellValue Boolean(bool value);
    static ShellValue Integer(int64_t value);
    static ShellValue Real(double value);
    static ShellValue Text(const std::string& value);
    static ShellValue Data(const std::vector<uint8_t>& value);
    static ShellValue MakeArray(const Array& items = Array());
    static ShellValue MakeDictionary(const Dictionary& entries = Dictionary());

    Kind GetKind() const { return m_Kind; }
    bool IsNull() const { return m_Kind == kNull; }
    bool IsDictionary() const { return m_Kind == kDictionary; }
    bool IsText() const { return m_Kind == kText; }
    bool IsNumber() const { return m_Kind == kBoolean || m_Kind == kInteger || m_Kind == kReal; }

    // The value as the kind asks; a number of another kind converts, any
    // other kind gives the default.
    bool AsBoolean(bool otherwise = false) const;
    int64_t AsInteger(int64_t otherwise = 0) const;
    double AsReal(double otherwise = 0.0) const;
    // Text only; anything else gives the default.
    const std::string& AsText() const;
    const std::vector<uint8_t>& AsData() const { return m_Data; }
    const Array& AsArray() const { return m_Array; }
    const Dictionary& AsDictionary() const { return m_Dictionary; }

    // Dictionary entries: null when the key is absent or this is no
    // dictionary.
    const ShellValue* Find(const std::string& key) const;
    // Makes this a dictionary when it is null.
    void Set(const std::string& key, const ShellValue& value);

    bool operator==(const ShellValue& other) const;
    bool operator!=(const ShellValue& other) const { return !(*this == other); }

private:
    Kind m_Kind = kNull;
    int64_t m_Integer = 0;
    double m_Real = 0.0;
    std::string m_Text;
    std::vector<uint8_t> m_Data;
    Array m_Array;
    Dictionary m_Dictionary;
};
