/*
 * Keeps one process-wide settings dictionary, built empty on first use and shared by reference.
 */
#include "Platform/Shell/BundleInfo.h"

ShellValue& GetMainBundleInfo()
{
    static ShellValue info = ShellValue::MakeDictionary();
    return info;
}
