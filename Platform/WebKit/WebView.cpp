/*
 * Records what a web view was last asked to show, and forwards reported load and touch events to
 * the delegate or action, dropping them when none is set.
 */
#include "Platform/WebKit/WebView.h"

void WebView::LoadRequest(const std::string& url)
{
    m_RequestedURL = url;
    m_LoadedHTML.clear();
}

void WebView::LoadHTMLString(const std::string& html, const std::string& baseURL)
{
    m_RequestedURL = baseURL;
    m_LoadedHTML = html;
}

void WebView::ReportLoadStarted()
{
    if (m_Delegate != nullptr)
        m_Delegate->webViewDidStartLoad(*this);
}

void WebView::ReportLoadFinished()
{
    if (m_Delegate != nullptr)
        m_Delegate->webViewDidFinishLoad(*this);
}

void WebView::ReportLoadFailed(const std::string& errorDescription)
{
    if (m_Delegate != nullptr)
        m_Delegate->webViewDidFailLoad(*this, errorDescription);
}

void WebButton::SetAction(int eventMask, std::function<void()> action)
{
    m_EventMask = eventMask;
    m_Action = std::move(action);
}

void WebButton::ReportTouchUpInside()
{
    // Mask 65 contains bit 64 and passes, 63 does not; calling an empty std::function would throw.
    if (m_Window != nullptr && (m_EventMask & kEventTouchUpInside) != 0 && m_Action)
        m_Action();
}
