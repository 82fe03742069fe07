#pragma once

#include <string>
#include <vector>

#include "Runtime/Serialize/WWW.h"

// The request headers of a script's flattened name/value array: pairs while
// both elements exist (an odd last element is ignored); names keep their
// case and a later pair replaces an earlier one of the same name. A URL of
// more than three characters that begins with "http" gets the engine's
// version header, replacing the script's. False, with the reason, for a
// name or value with a line break (it would inject headers).
bool BuildWWWHeaders(const std::vector<std::string>& flattened, const std::string& url, WWWHeaders& headers,
                     std::string& error);

// Only web requests: other schemes would read local files or other services.
bool IsWWWSchemeAllowed(const std::string& url);
