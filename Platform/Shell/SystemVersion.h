#pragma once

// The operating-system version the shell reports (the device's system
// version text; a setting, since the desktop's own version means nothing to
// the engine) and the numeric comparison of version texts.

#include <string>

// The setting ARDYN_SYSTEM_VERSION of the environment, or "8.4", until set.
const std::string& GetShellSystemVersion();
void SetShellSystemVersion(const std::string& version);

// Compares as numbers where both texts have digits and as characters
// elsewhere, so "10.0" is above "7.1": -1, 0 or 1.
int CompareVersionNumbers(const std::string& a, const std::string& b);
