#pragma once

// Gives the fonts the device's system font folder.
void InstallSystemFontFolder();
