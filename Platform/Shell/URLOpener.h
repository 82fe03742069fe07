#pragma once

// Opening a link in the user's browser or mail program, as the phone's
// application object does. Here the desktop's opener ("xdg-open", found on
// the search path) is started directly with the URL as its one argument:
// no shell ever reads the text, so nothing in a URL can become a command.

#include <string>

// Only http, https and mailto links without control characters are opened;
// anything else, or an opener that cannot be started, is logged as an engine
// error and answers false. In batch mode an accepted link is only logged
// and nothing is started. Returns as soon as the opener is started; the
// exits of earlier openers are collected then, without waiting (no thread
// waits for an opener).
bool OpenURLWithSystemOpener(const std::string& url);

// Whether the URL is one the opener accepts (the checks above).
bool IsURLAcceptedBySystemOpener(const std::string& url);

// Opens a file or folder of this machine with the desktop's opener, the path
// as its one argument. Only absolute paths without control characters.
bool OpenPathWithSystemOpener(const std::string& path);
