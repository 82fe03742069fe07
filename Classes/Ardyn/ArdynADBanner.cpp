/*
 * Places one advertisement view inside a parent view and ties its callbacks to the engine's pause
 * state and to the deferred script events. Every change of layout code, user centre, visibility or
 * orientation updates the stored state and then runs layoutBannerImpl, which works out size and
 * centre afresh. Not showing is mostly a matter of position: the view is parked below the parent,
 * and the hidden flag is set only during a rotation.
 */
#include "Classes/Ardyn/ArdynADBanner.h"

#include "Classes/Ardyn/DeferredPlatformEvents.h"
#include "Classes/ArdynAppController.h"
#include "Classes/Input/TouchTable.h"
#include "Classes/PluginBase/RenderPluginDelegate.h"
#include "Platform/Shell/NotificationCenter.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"

ArdynADBanner::ArdynADBanner(ShellView* parent, int layout, int adType)
    : _view(ARDYN_NEW(AdBannerView, kMemDefaultId)(adType)), _bannerLayout(layout)
{
    _view->SetContentScale(parent->GetContentScale());
    _view->SetBounds(parent->GetBoundsWidth(), parent->GetBoundsHeight());
    _view->SetDelegate(this);
    // The view must have its superview before layoutBannerImpl runs, since that method returns
    // early without one.
    _view->AddToSuperview(parent);
    orientBannerImpl(0);
    layoutBannerImpl();
    // Touches on the banner reach the engine located in the main view.
    SetTouchViewKind(_view, 1);
    // The banner hides while the main view rotates and is laid out again for
    // the new bounds afterwards.
    ShellNotificationCenter& center = ShellNotificationCenter::Default();
    center.AddObserver(this, kArdynViewWillRotate, nullptr,
                       [this](const ShellNotification&) { orientationWillChange(); });
    center.AddObserver(this, kArdynViewDidRotate, nullptr,
                       [this](const ShellNotification&) { orientationDidChange(); });
}

ArdynADBanner::~ArdynADBanner()
{
    // The observers captured this and the view holds it as delegate, so both ties are cut before
    // the view is deleted.
    ShellNotificationCenter::Default().RemoveObserver(this);
    RemoveTouchView(_view);
    _view->SetDelegate(nullptr);
    _view->RemoveFromSuperview();
    ARDYN_DELETE(_view, kMemDefaultId);
}

float ArdynADBanner::layoutXImpl(const ShellView& parent) const
{
    const float w = parent.GetBoundsWidth();
    const float bw = _view->GetBoundsWidth();
    // Every other ad type is centred horizontally, whatever the layout code or the user's x says.
    if (_view->GetAdType() != kAdTypeMediumRectangle)
        return w / 2;
    if (_bannerLayout == kBannerLayoutManual)
        return _userLayoutCenter.x;
    // Layout 9 (binary 1001) gives 2 here, the horizontal centre, and 1 in the low bits, the
    // bottom edge.
    switch ((_bannerLayout >> 2) & 3)
    {
    case 2:
        return w / 2;
    case 1:
        return w - bw / 2;
    case 0:
        return bw / 2;
    default:
        return _userLayoutCenter.x;
    }
}

float ArdynADBanner::layoutYImpl(const ShellView& parent) const
{
    const float h = parent.GetBoundsHeight();
    const float bh = _view->GetBoundsHeight();
    // With h = 480 and bh = 50 the centre is at 530, so the top edge at 505 lies outside the
    // parent.
    if (!_showingBanner)
        return h + bh;
    // Tested before masking: -1 & 1 is 1, which would put a manually placed standard banner on the
    // bottom edge.
    if (_bannerLayout == kBannerLayoutManual)
        return _userLayoutCenter.y;
    // A standard banner sits only on the top or the lower edge.
    const int mask = _view->GetAdType() == kAdTypeMediumRectangle ? 3 : 1;
    // With mask 1 the vertical centre code 2 becomes 0, so a standard banner goes to the top.
    switch (_bannerLayout & mask)
    {
    case 2:
        return h / 2;
    case 1:
        return h - bh / 2;
    case 0:
        return bh / 2;
    default:
        return _userLayoutCenter.y;
    }
}

void ArdynADBanner::layoutBannerImpl()
{
    ShellView* parent = _view->GetSuperview();
    if (parent == nullptr)
        return;
    // Sized first, so the centre is worked out with the size the banner
    // takes (a new banner starts with its parent's bounds).
    const AdSize size = _view->SizeThatFits(parent->GetBoundsWidth(), parent->GetBoundsHeight());
    _view->SetBounds(size.width, size.height);
    _view->SetCenter(layoutXImpl(*parent), layoutYImpl(*parent));
}

void ArdynADBanner::layoutBanner(int layout)
{
    _bannerLayout = layout;
    layoutBannerImpl();
}

void ArdynADBanner::positionForUserLayout(ArdynPoint center)
{
    // Kept under any layout code, but it moves the banner only where the layout functions fall
    // back to the user's centre.
    _userLayoutCenter = center;
    layoutBannerImpl();
}

void ArdynADBanner::showBanner(bool show)
{
    _view->SetHidden(false);
    _showingBanner = show ? 1 : 0;
    layoutBannerImpl();
}

void ArdynADBanner::orientationWillChange()
{
    _view->SetHidden(true);
}

void ArdynADBanner::orientationDidChange()
{
    // A banner that is not showing stays hidden, yet is still laid out so that it lies below the
    // new bounds.
    if (_showingBanner)
        _view->SetHidden(false);
    orientBannerImpl(0);
    layoutBannerImpl();
}

bool ArdynADBanner::bannerViewActionShouldBegin(AdBannerView& banner, bool willLeaveApplication)
{
    // An action that leaves the application does not pause the player here.
    if (!willLeaveApplication)
        SetPlayerPaused(true);
    return true;
}

void ArdynADBanner::bannerViewActionDidFinish(AdBannerView& banner)
{
    SetPlayerPaused(false);
    RequestBannerWasClickedEvent();
}

void ArdynADBanner::bannerViewDidLoadAd(AdBannerView& banner)
{
    RequestBannerWasLoadedEvent();
}

void ArdynADBanner::bannerViewDidFailToReceiveAd(AdBannerView& banner, const std::string& errorDescription)
{
    PrintToConsole("ADBannerView error: %s\n", errorDescription.c_str());
    // The banner stays parked until showBanner(true) is called again; a later load only raises the
    // event.
    _showingBanner = 0;
    layoutBannerImpl();
}
