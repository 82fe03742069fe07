#pragma once

// The application's property list: the settings the host reads at launch
// ("UISupportedInterfaceOrientations", "Ardyn_LoadingActivityIndicatorStyle",
// "UIStatusBarHidden", ...). A dictionary, empty unless the application (or a
// test) fills it.

#include "Platform/Shell/ShellValue.h"

ShellValue& GetMainBundleInfo();
