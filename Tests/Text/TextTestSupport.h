#pragma once

// Fonts made the way the engine makes them, over the engine the suite's
// environment starts, and font files made at test time from Debian's
// DejaVu fonts.

#include <memory>
#include <string>
#include <vector>

#include "Runtime/Text/Font.h"

namespace TextTests
{
struct ObjectDeleter
{
    void operator()(Object* object) const;
};
template <class T> using ObjectPtr = std::unique_ptr<T, ObjectDeleter>;

ObjectPtr<Font> MakeFont();
// A fixed font built in memory: size 10, lines 12 apart, ascent 8; every
// printable character 10 wide with a 10 × 12 box hanging from the pen, the
// space 5 wide, 'j' 7.5 wide with a fractional box (-2.5, 0.4, 6.6, -12).
ObjectPtr<Font> MakeGridFont();
std::vector<uint8_t> WriteObject(Object& object);
void ReadObject(const std::vector<uint8_t>& blob, Object& object);

// "/usr/share/fonts/truetype/dejavu/<name>".
std::string DejaVuPath(const std::string& fileName);
std::vector<char> ReadFileBytes(const std::string& path);
// A fresh folder under the temporary folder, removed when the tests end.
std::string MakeTempFolder(const std::string& name);
// Runs a Python program with fontTools; false when it fails.
bool RunFontTools(const std::string& program);

// A dynamic font whose data is the file, loaded as the engine loads it.
ObjectPtr<Font> MakeDynamicFont(const std::string& path, int fontSize, std::vector<std::string> names = {"Fixture"});
} // namespace TextTests
