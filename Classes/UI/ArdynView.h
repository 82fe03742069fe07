#pragma once

// The engine's main GL view, which the host's parts find through this: the
// touch table locates banner touches in it, the keyboard places its input in
// it, the screen density follows its scale. Set by the application
// controller when it makes the view; null before and after.

class ShellView;

ShellView* GetArdynView();
void SetArdynView(ShellView* view);
