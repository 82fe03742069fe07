/*
 * Shows a web page over the application's window and holds the player paused meanwhile. load puts
 * the web view and button into the window, pauses a running player and starts the request; the
 * button's callback runs action, which undoes those steps. m_pausedEngine links the two, recording
 * whether this object caused the pause. The controller is also the web view's delegate, so a
 * failed load comes back to it and is replaced by an error page.
 */
#include "Classes/UI/WebViewController.h"

#include "Classes/ArdynAppController.h"
#include "Platform/Shell/StatusBar.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Player/EngineStartup.h"

namespace
{
ShellWindow* ApplicationWindow()
{
    ArdynAppController* controller = ArdynAppController::Get();
    // Null before there is an application controller; the viewer can still be built then, and load
    // checks for it.
    return controller != nullptr ? controller->window() : nullptr;
}

const char* const kErrorPageStart = "<html><center><font size=+5 color='red'>An error occurred:<br>";
const char* const kErrorPageEnd = "</font></center></html>";
} // namespace

WebViewController::WebViewController() : WebViewController(ApplicationWindow())
{
}

// The frames stack without a gap: the web view runs from 16 to 16 + 432 = 448, where the button
// starts and reaches 480.
WebViewController::WebViewController(ShellWindow* keyWindow)
    : m_keyWindow(keyWindow), m_webView(ARDYN_NEW(WebView, kMemDefaultId)(WebFrame{0, 16, 320, 432})),
      m_closeButton(ARDYN_NEW(WebButton, kMemDefaultId)(WebButton::kTypeRoundedRect, WebFrame{0, 448, 320, 32}))
{
    m_webView->SetWhiteBackground(true);
    m_webView->SetScalesPageToFit(true);
    m_webView->SetDelegate(this);
    m_closeButton->SetTitle("Close");
    m_closeButton->SetClearBackground(true);
    // The callback captures this, which holds because the button is deleted in this object's
    // destructor.
    m_closeButton->SetAction(WebButton::kEventTouchUpInside, [this] { action(); });
}

WebViewController::~WebViewController()
{
    // Detached first, so that taking the view down cannot call back into an object being
    // destroyed.
    m_webView->SetDelegate(nullptr);
    m_webView->RemoveFromSuperview();
    m_closeButton->RemoveFromSuperview();
    ARDYN_DELETE(m_webView, kMemDefaultId);
    ARDYN_DELETE(m_closeButton, kMemDefaultId);
}

void WebViewController::load(const std::string& url)
{
    if (m_keyWindow == nullptr)
    {
        ErrorString("The web view cannot be shown: the application has no window.");
        return;
    }
    m_webView->AddToWindow(m_keyWindow);
    m_closeButton->AddToWindow(m_keyWindow);
    SetStatusBarHidden(false);
    // The game waits while the page is in front of it; a game that was
    // paused already stays as it was when the viewer closes.
    if (!m_pausedEngine && GetPlayerPause() == kPlayerRunning)
    {
        // A second load while the page is open skips this block, so the flag still tells action to
        // resume.
        SetPlayerPause(kPlayerPausedNotified);
        m_pausedEngine = true;
    }
    m_webView->LoadRequest(url);
}

void WebViewController::action()
{
    m_webView->RemoveFromSuperview();
    m_closeButton->RemoveFromSuperview();
    SetStatusBarHidden(true);
    if (m_pausedEngine)
    {
        // Once cleared, a repeated action leaves the pause state alone.
        m_pausedEngine = false;
        SetPlayerPause(kPlayerRunning);
    }
}

void WebViewController::webViewDidFailLoad(WebView& view, const std::string& errorDescription)
{
    // Escaping keeps markup characters in the description from being read as tags: "a<b" goes in
    // as "a&lt;b".
    view.LoadHTMLString(kErrorPageStart + EscapeHTMLText(errorDescription) + kErrorPageEnd, "");
}

std::string EscapeHTMLText(const std::string& text)
{
    std::string escaped;
    escaped.reserve(text.size());
    // One pass over the input, so the ampersands written here are not escaped again: "<" becomes
    // "&lt;", not "&amp;lt;". Bytes of multi-byte characters pass through unchanged.
    for (char c : text)
    {
        switch (c)
        {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        case '\'':
            escaped += "&#39;";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}
