#pragma once

// The check that what the builder wrote is what the engine reads: every
// object of every written file is read back by a fresh persistent manager and
// written again, and the bytes must be the same. It runs in a process of its
// own (the builder's --check), which knows nothing of the build, as the
// player does.

#include <string>

bool CheckDataFolderReadsBack(const std::string& dataFolder);
