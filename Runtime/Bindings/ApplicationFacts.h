#pragma once

#include <string>

// The decisions of the application calls that do not need the managed
// runtime, kept apart so that they can be checked directly.

// The system-language value of a locale text by its first two letters
// ("pt-BR" 28, "hr" 31); 40 for an unknown or missing language.
int SystemLanguageFromLocale(const char* locale);

// Only web and mail links are handed to the platform's opener.
bool IsOpenableURL(const std::string& url);
