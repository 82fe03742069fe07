/*
 * Supplies the font code with a folder source that asks the device.
 */
#include "Classes/Ardyn/SystemFontFolder.h"

#include "Platform/Device/SystemFontFolder.h"
#include "Runtime/Text/SystemFonts.h"

namespace
{
class DeviceSystemFontFolder : public SystemFontFolderSource
{
public:
    std::string GetSystemFontFolder() const override { return GetDeviceSystemFontFolder(); }
};
} // namespace

void InstallSystemFontFolder()
{
    // Static, so the pointer stays valid after return.
    static DeviceSystemFontFolder source;
    SetSystemFontFolderSource(&source);
}
