#include "Classes/UI/ArdynView.h"

namespace
{
ShellView* gArdynView = nullptr;
}

ShellView* GetArdynView()
{
    return gArdynView;
}

void SetArdynView(ShellView* view)
{
    gArdynView = view;
}
