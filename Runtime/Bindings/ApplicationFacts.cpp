/*
 * Answers two questions from plain text: which language value a locale has, and whether a URL may
 * be opened. Both work by comparing prefixes and keep no state.
 */
#include "Runtime/Bindings/ApplicationFacts.h"

#include <cstring>

namespace
{
struct LanguageCode
{
    const char* code;
    int value;
};

// ISO 639-1 with the older codes iw and in, in search order.
const LanguageCode kLanguages[] = {
    { "af", 0 },  { "ar", 1 },  { "eu", 2 },  { "be", 3 },  { "bg", 4 },  { "ca", 5 },  { "zh", 6 },
    { "hr", 31 }, { "cs", 7 },  { "da", 8 },  { "nl", 9 },  { "en", 10 }, { "et", 11 }, { "fo", 12 },
    { "fi", 13 }, { "fr", 14 }, { "de", 15 }, { "el", 16 }, { "he", 17 }, { "iw", 17 }, { "hu", 18 },
    { "is", 19 }, { "id", 20 }, { "in", 20 }, { "it", 21 }, { "ja", 22 }, { "ko", 23 }, { "lv", 24 },
    { "lt", 25 }, { "no", 26 }, { "nb", 26 }, { "pl", 27 }, { "pt", 28 }, { "ro", 29 }, { "ru", 30 },
    { "sr", 31 }, { "sk", 32 }, { "sl", 33 }, { "es", 34 }, { "sv", 35 }, { "th", 36 }, { "tr", 37 },
    { "uk", 38 }, { "vi", 39 },
};
// This value lies outside the table, whose values run from 0 to 38, so it cannot be confused with
// a match.
constexpr int kUnknownLanguage = 40;

// Schemes compare without regard to ASCII case.
bool StartsWithScheme(const std::string& text, const char* prefix)
{
    size_t length = std::strlen(prefix);
    if (text.size() < length)
        return false;
    for (size_t i = 0; i < length; ++i)
    {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}
}

int SystemLanguageFromLocale(const char* locale)
{
    // Null and texts shorter than two characters are settled here, so the loop compares two real
    // characters.
    if (locale == nullptr || std::strlen(locale) < 2)
        return kUnknownLanguage;
    for (const LanguageCode& language : kLanguages)
    {
        // The comparison is case-sensitive and ignores what follows: "en_US" gives 10, while "EN"
        // gives 40.
        if (std::strncmp(locale, language.code, 2) == 0)
            return language.value;
    }
    return kUnknownLanguage;
}

bool IsOpenableURL(const std::string& url)
{
    // A script's text could otherwise start local programs or open files.
    return StartsWithScheme(url, "http://") || StartsWithScheme(url, "https://") || StartsWithScheme(url, "mailto:");
}
