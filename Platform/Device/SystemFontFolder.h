#pragma once

#include <string>

// The folder whose font files stand in for the device's system fonts (a
// leaf: its listing is not recursive).
std::string GetDeviceSystemFontFolder();
