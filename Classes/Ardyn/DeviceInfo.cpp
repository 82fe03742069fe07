/*
 * Answers questions about the device and derives the initial rendering size from them. The model
 * string from uname is mapped to a generation code, which then selects the density and resolution
 * factors. Model, generation and vendor identifier are held in function statics, so they are
 * worked out on first use.
 */
#include "Classes/Ardyn/DeviceInfo.h"

#include <sys/utsname.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "Classes/UI/ArdynView.h"
#include "Platform/Shell/ShellView.h"
#include "Platform/Shell/SystemVersion.h"
#include "Classes/Ardyn/PlayerPrefs.h"
#include "Platform/UserDefaults/UserDefaults.h"
#include "Runtime/Core/Files/ApplicationPaths.h"
#include "Runtime/Player/DeviceGeneration.h"
#include "Runtime/Player/PlayerSettings.h"

namespace
{
bool StartsWith(const std::string& text, const char* prefix)
{
    return text.rfind(prefix, 0) == 0;
}

// The number after the prefix, or -1 when the model does not start with it.
int NumberAfter(const std::string& model, const char* prefix)
{
    if (!StartsWith(model, prefix))
        return -1;
    // atoi stops at the first character that isn't a digit, and gives 0 when no digit follows the
    // prefix, which callers still take as a match.
    return std::atoi(model.c_str() + std::char_traits<char>::length(prefix));
}
} // namespace

const std::string& GetHardwareModel()
{
    static const std::string model = []
    {
        struct utsname names;
        return std::string(uname(&names) == 0 ? names.machine : "");
    }();
    return model;
}

int DeviceGenerationFromModel(const std::string& model)
{
    struct Exact
    {
        const char* model;
        int code;
    };
    static const Exact kExact[] = {{"iPhone2,1", 3}, {"iPod1,1", 4}, {"iPod2,1", 5},
                                   {"iPod3,1", 6},   {"iPod4,1", 9}, {"iPad1,1", 7}};
    struct Prefix
    {
        const char* prefix;
        int code;
    };
    // The comma is part of each prefix: "iPhone3," does not match "iPhone30,1".
    static const Prefix kPrefixes[] = {{"iPhone3,", 8}, {"iPhone4,", 11}, {"iPhone6,", 18}, {"iPod5,", 14}};
    if (model == kExact[0].model)
        return kExact[0].code;
    for (const Prefix& prefix : kPrefixes)
    {
        if (StartsWith(model, prefix.prefix))
            return prefix.code;
    }
    for (const Exact& exact : kExact)
    {
        if (model == exact.model)
            return exact.code;
    }
    // These families split by the number after the comma: "iPad2,4" gives 10 and "iPad2,5" gives
    // 15.
    if (int n = NumberAfter(model, "iPhone5,"); n >= 0)
        return n < 3 ? 13 : 17;
    if (int n = NumberAfter(model, "iPad2,"); n >= 0)
        return n < 5 ? 10 : 15;
    if (int n = NumberAfter(model, "iPad3,"); n >= 0)
        return n < 4 ? 12 : 16;
    if (int n = NumberAfter(model, "iPad4,"); n >= 0)
        return n < 4 ? 19 : 20;
    // The family fallbacks must stay last, since they would also match every specific model above.
    // "iPhone10,3" ends here with 10001, while "x86_64" matches nothing and gives 0.
    if (StartsWith(model, "iPhone"))
        return 10001;
    if (StartsWith(model, "iPad"))
        return 10002;
    if (StartsWith(model, "iPod"))
        return 10003;
    return 0;
}

int ModelDeviceGeneration()
{
    // 0 (not known) is worked out again on every call.
    static int generation = 0;
    if (generation == 0)
        generation = DeviceGenerationFromModel(GetHardwareModel());
    return generation;
}

void InstallHostDeviceGeneration()
{
    SetDeviceGenerationSource(ModelDeviceGeneration);
}

namespace
{
// Changing this key would make every kept identifier count as missing, and a new one would be
// made.
const char kVendorIdentifierKey[] = "ArdynVendorIdentifier";

std::string MakeVendorIdentifier()
{
    std::random_device source;
    unsigned char bytes[16];
    for (unsigned char& byte : bytes)
        byte = static_cast<unsigned char>(source() & 0xFF);
    // Only the high bits are replaced, the rest stay random: 0xAB becomes 0x4B here, and 0xFF
    // becomes 0xBF in byte 8.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80); // variant 1
    // Room for 32 hex digits, 4 dashes and the terminating zero.
    char text[37];
    std::snprintf(text, sizeof(text), "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X",
                  bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8],
                  bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
    return std::string(text);
}

bool IsVendorIdentifier(const std::string& text)
{
    if (text.size() != 36)
        return false;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        // A dash must stand at exactly these four places and a hex digit everywhere else. Lower
        // case passes too, and the version and variant bits are not checked. The cast is needed
        // because isxdigit is undefined for negative values.
        if (dash != (text[i] == '-') || (!dash && !std::isxdigit(static_cast<unsigned char>(text[i]))))
            return false;
    }
    return true;
}
} // namespace

const std::string& GetVendorIdentifier()
{
    // The identifier stays the same for the application on this machine:
    // it is kept in the preferences, and a missing or damaged one is made
    // anew.
    static const std::string identifier = []
    {
        // Runs once per process, so a later change to the preference does not alter the identifier
        // already handed out.
        UserDefaults& defaults = GetApplicationPreferences();
        const UserDefaultsValue* kept = defaults.Get(kVendorIdentifierKey);
        if (kept != nullptr && kept->kind == UserDefaultsValue::kText && IsVendorIdentifier(kept->text))
            return kept->text;
        const std::string made = MakeVendorIdentifier();
        defaults.SetText(kVendorIdentifierKey, made);
        defaults.Synchronize();
        return made;
    }();
    return identifier;
}

const std::string& GetSystemName()
{
    static const std::string name = "iOS";
    return name;
}

const std::string& GetSystemVersion()
{
    return GetShellSystemVersion();
}

std::string GetBundlePath()
{
    return GetApplicationBundlePath();
}

float ScreenDPIForModel(const std::string& model, int generation, float scale)
{
    float dpi = 160.0f;
    // The generation matters only for models starting with "iPad": generation 15 at scale 2 gives
    // 326.
    if (StartsWith(model, "iPad"))
        dpi = generation == 15 ? 163.0f : 130.0f;
    return dpi * scale;
}

void TargetResolutionFor(int targetResolution, int generation, int screenWidth, int screenHeight, int& width,
                         int& height)
{
    float factor = 1.0f;
    // Cases 3 and 4 scale the screen by a factor that depends on the generation, and cases 5 to 7
    // are fixed portrait sizes that ignore it. On a 768 x 1024 screen, case 3 gives 384 x 512 for
    // generation 7 and 576 x 768 for generations other than 7 and 8. Other values keep the full
    // size.
    switch (targetResolution)
    {
    case 3:
        factor = generation == 8 ? 0.6f : generation == 7 ? 0.5f : 0.75f;
        break;
    case 4:
        factor = generation == 8 ? 0.8f : generation == 7 ? 0.75f : 1.0f;
        break;
    case 5:
        width = 320, height = 480;
        return;
    case 6:
        width = 640, height = 960;
        return;
    case 7:
        width = 768, height = 1024;
        return;
    default:
        break;
    }
    // The conversion drops any fraction, so a scaled size is never rounded up.
    width = int(factor * float(screenWidth));
    height = int(factor * float(screenHeight));
}

void GetTargetResolution(int& width, int& height)
{
    int screenWidth = 0;
    int screenHeight = 0;
    // Bounds times content scale gives pixels: 320 x 480 at scale 2 is 640 x 960. Without a view
    // the screen size stays 0 x 0, and only the fixed resolutions give a usable size.
    if (const ShellView* view = GetArdynView())
    {
        screenWidth = int(view->GetBoundsWidth() * view->GetContentScale());
        screenHeight = int(view->GetBoundsHeight() * view->GetContentScale());
    }
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    // Missing settings count as 0, which selects the full screen size.
    TargetResolutionFor(settings != nullptr ? settings->targetResolution : 0, ModelDeviceGeneration(),
                        screenWidth, screenHeight, width, height);
}
