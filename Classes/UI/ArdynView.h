#pragma once

// The engine's main GL view, which the host's parts find through this: the
// touch table locates banner touches in it, the keyboard places its input in
// it, the screen density follows its scale. Set by the application
// controller when it makes the view; null before and after.

class ShellView;

ShellView* GetArdynView();
void SetArdynView(ShellView* view);

// What the engine's view decides: it follows its layout and rotation, tells
// the screen manager its size, and rebuilds the main display's surface when
// its size or the wanted surface settings changed.
class ArdynView
{
public:
    // The view's frame size in points at the scale.
    ArdynView(ShellView* view, float scale);

    ShellView* GetShellView() const { return m_View; }
    void onUpdateSurfaceSize(float width, float height);
    void layoutSubviews();
    void willRotateTo(int orientation);
    void didRotate();
    int contentOrientation() const { return _curOrientation; }
    void recreateGLESSurfaceIfNeeded();
    void recreateGLESSurface();
    bool NeedsRecreate() const { return _recreateView; }

private:
    ShellView* m_View;
    float _surfaceSize[2] = {0.0f, 0.0f};
    int _curOrientation = 1;
    bool _recreateView = false;
};

// The application controller's engine view, or null.
ArdynView* GetArdynGLView();
void SetArdynGLView(ArdynView* view);
