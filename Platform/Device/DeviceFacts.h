#pragma once

// What the device tells about itself: system name and version, processor
// architecture, physical memory and the preferred language.

#include <cstdint>
#include <string>

std::string GetDeviceSystemName();
std::string GetDeviceSystemVersion();
// The processor architecture's name, or "UNKNOWN".
std::string GetDeviceArchitecture();
// Physical memory in bytes; 0 when the system does not say.
uint64_t GetDevicePhysicalMemory();
// Memory in MB from a page count and size, in 64 bits (4 GiB and more do not wrap).
uint32_t MemoryPagesToMB(uint64_t pages, uint64_t pageSize);
// Two-letter language code of the user's language ("en" when none is set).
std::string GetDevicePreferredLanguage();
