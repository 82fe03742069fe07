#include "Platform/Shell/StatusBar.h"

namespace
{
bool gStatusBarHidden = true;
}

bool IsStatusBarHidden()
{
    return gStatusBarHidden;
}

void SetStatusBarHidden(bool hidden)
{
    gStatusBarHidden = hidden;
}
