#pragma once

// The camera list's queue callbacks (halos at 3000) as the forward and
// vertex-lit loops run them: those in the loop's queue range [low, high),
// in queue order, each once, before the first object of a later queue.

#include <climits>

#include "Runtime/Camera/CameraList.h"

class QueueCallbacks
{
public:
    QueueCallbacks(int low, int high, bool suppressed) : m_High(high), m_Suppressed(suppressed)
    {
        CameraList* cameras = GetCameraListPtr();
        if (cameras == nullptr || suppressed)
        {
            m_Suppressed = true;
            return;
        }
        m_Items = &cameras->GetRenderItems();
        m_Next = m_Items->lower_bound(low);
    }
    void RunUpTo(int queue)
    {
        if (m_Suppressed)
            return;
        while (m_Next != m_Items->end() && m_Next->first < m_High && m_Next->first <= queue)
        {
            const int key = m_Next->first;
            RenderQueueCallback* callback = m_Next->second;
            ++m_Next;
            callback->RenderAtQueue(key);
        }
    }
    void RunRemaining() { RunUpTo(INT_MAX); }

private:
    const CameraList::RenderItems* m_Items = nullptr;
    CameraList::RenderItems::const_iterator m_Next;
    int m_High;
    bool m_Suppressed;
};
