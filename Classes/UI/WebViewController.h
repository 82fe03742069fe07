#pragma once

// A simple in-application web page viewer: a web view and a Close button
// laid over a window. It is made hidden (in no window); load shows it and
// pauses the engine when it runs, Close hides it again and resumes the
// engine only when the viewer was the one that paused it. It can be loaded
// again afterwards. Main thread only.

#include "Platform/WebKit/WebView.h"

#include <string>

class ShellWindow;

class WebViewController : public WebViewDelegate
{
public:
    // Over the running application's window.
    WebViewController();
    explicit WebViewController(ShellWindow* keyWindow);
    ~WebViewController() override;
    WebViewController(const WebViewController&) = delete;
    WebViewController& operator=(const WebViewController&) = delete;

    void load(const std::string& url);
    // The Close button's action.
    void action();

    // A failed load shows an error page, with the error's text escaped, in
    // the same web view.
    void webViewDidFailLoad(WebView& view, const std::string& errorDescription) override;

    WebView& webView() { return *m_webView; }
    WebButton& closeButton() { return *m_closeButton; }

private:
    ShellWindow* m_keyWindow;
    WebView* m_webView;
    WebButton* m_closeButton;
    bool m_pausedEngine = false;
};

// The text with &, <, >, " and ' written as HTML character references.
std::string EscapeHTMLText(const std::string& text);
