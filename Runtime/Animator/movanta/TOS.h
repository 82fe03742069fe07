#pragma once

// The hash-to-text table ("m_TOS") avatars and animator controllers carry:
// the name each ID was made from. Stored in ascending key order; reading
// replaces the whole table and a key stored twice keeps its first text.

#include <cstdint>
#include <map>
#include <string>

namespace movanta
{
typedef std::map<uint32_t, std::string> TOSVector;
} // namespace movanta
