#pragma once

// Stand-ins for the platform's web view and push button, laid over a window.
// Nothing is drawn and no page is fetched on this machine: the web view keeps
// its frame, settings, the request or page it was last given and its window;
// the outcome of a load reaches the delegate only through the Report calls.
// Main thread only.

#include <functional>
#include <string>

class ShellWindow;

struct WebFrame
{
    float x, y, width, height;
};

class WebView;

class WebViewDelegate
{
public:
    virtual ~WebViewDelegate() = default;
    virtual void webViewDidStartLoad(WebView& view) {}
    virtual void webViewDidFinishLoad(WebView& view) {}
    virtual void webViewDidFailLoad(WebView& view, const std::string& errorDescription) {}
};

class WebView
{
public:
    explicit WebView(WebFrame frame) : m_Frame(frame) {}

    const WebFrame& GetFrame() const { return m_Frame; }
    bool HasWhiteBackground() const { return m_WhiteBackground; }
    void SetWhiteBackground(bool white) { m_WhiteBackground = white; }
    bool ScalesPageToFit() const { return m_ScalesPageToFit; }
    void SetScalesPageToFit(bool scales) { m_ScalesPageToFit = scales; }
    WebViewDelegate* GetDelegate() const { return m_Delegate; }
    void SetDelegate(WebViewDelegate* delegate) { m_Delegate = delegate; }

    ShellWindow* GetWindow() const { return m_Window; }
    void AddToWindow(ShellWindow* window) { m_Window = window; }
    void RemoveFromSuperview() { m_Window = nullptr; }

    // A request for the URL; the page shown is forgotten.
    void LoadRequest(const std::string& url);
    // A page given as text, with an optional base URL.
    void LoadHTMLString(const std::string& html, const std::string& baseURL);
    const std::string& GetRequestedURL() const { return m_RequestedURL; }
    const std::string& GetLoadedHTML() const { return m_LoadedHTML; }

    void ReportLoadStarted();
    void ReportLoadFinished();
    void ReportLoadFailed(const std::string& errorDescription);

private:
    WebFrame m_Frame;
    bool m_WhiteBackground = false;
    bool m_ScalesPageToFit = false;
    WebViewDelegate* m_Delegate = nullptr;
    ShellWindow* m_Window = nullptr;
    std::string m_RequestedURL;
    std::string m_LoadedHTML;
};

class WebButton
{
public:
    enum
    {
        kTypeRoundedRect = 1,
        // Touch-up-inside.
        kEventTouchUpInside = 64
    };

    WebButton(int type, WebFrame frame) : m_Type(type), m_Frame(frame) {}

    int GetType() const { return m_Type; }
    const WebFrame& GetFrame() const { return m_Frame; }
    const std::string& GetTitle() const { return m_Title; }
    void SetTitle(const std::string& title) { m_Title = title; }
    bool HasClearBackground() const { return m_ClearBackground; }
    void SetClearBackground(bool clear) { m_ClearBackground = clear; }
    // The action sent for the events of the mask.
    void SetAction(int eventMask, std::function<void()> action);

    ShellWindow* GetWindow() const { return m_Window; }
    void AddToWindow(ShellWindow* window) { m_Window = window; }
    void RemoveFromSuperview() { m_Window = nullptr; }

    // A finger lifted inside the button; only a button in a window hears it.
    void ReportTouchUpInside();

private:
    int m_Type;
    WebFrame m_Frame;
    std::string m_Title;
    bool m_ClearBackground = false;
    int m_EventMask = 0;
    std::function<void()> m_Action;
    ShellWindow* m_Window = nullptr;
};
