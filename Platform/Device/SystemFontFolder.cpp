#include "Platform/Device/SystemFontFolder.h"

std::string GetDeviceSystemFontFolder()
{
    // Debian's DejaVu fonts (fonts-dejavu-core and -extra).
    return "/usr/share/fonts/truetype/dejavu";
}
