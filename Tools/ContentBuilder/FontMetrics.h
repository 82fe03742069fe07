#pragma once

// The line metrics a dynamic font's text is laid out with, taken from its own
// face as a font importer takes them: the ascent and the line spacing at the
// font's size, in pixels.

#include <string>

class Font;

// A dynamic font with face data gets m_Ascent and m_LineSpacing from the
// face's ascender and line height scaled to m_FontSize; other fonts are
// left alone. False with the reason when the data is no face FreeType reads
// or the size is not positive.
bool SetDynamicFontMetrics(Font& font, std::string& error);
