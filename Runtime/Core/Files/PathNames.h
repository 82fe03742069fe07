#pragma once

// Text operations on "/"-separated path names. Nothing here touches the disk.

#include <string>
#include <vector>

std::string JoinPath(const std::string& a, const std::string& b);
std::string AppendExtension(const std::string& name, const std::string& extension);
// The text after the last "." of the last path component; empty when it has none.
std::string GetExtension(const std::string& path);
// The path without its last extension; unchanged when the last component has none.
std::string RemoveExtension(const std::string& path);
// The text before the last "/", or an empty text when there is none.
std::string GetParentPath(const std::string& path);
// The text after the last "/", or the whole path when there is none.
std::string GetFileName(const std::string& path);
// The non-empty pieces between separators, in order.
std::vector<std::string> SplitString(const char* text, size_t length, char separator);
