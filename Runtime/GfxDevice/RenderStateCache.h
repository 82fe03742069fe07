#pragma once

#include <array>
#include <cstring>
#include <map>

#include "Runtime/Core/MemoryManager.h"

// One device object per distinct description, found by the description's
// bytes, so that equal descriptions give the same pointer and callers can
// compare pointers. Objects live as long as the cache.
template <typename Description, typename DeviceState> class RenderStateCache
{
public:
    RenderStateCache() = default;
    RenderStateCache(const RenderStateCache&) = delete;
    RenderStateCache& operator=(const RenderStateCache&) = delete;
    ~RenderStateCache()
    {
        for (auto& entry : m_States)
            ARDYN_DELETE(entry.second, kMemGfxDevice);
    }

    // The object for the description; fill completes a new one on first use.
    template <typename Fill> DeviceState* Get(const Description& description, Fill fill)
    {
        Key key;
        std::memcpy(key.data(), &description, sizeof(Description));
        auto found = m_States.find(key);
        if (found != m_States.end())
            return found->second;
        DeviceState* state = ARDYN_NEW(DeviceState, kMemGfxDevice)();
        state->sourceState = description;
        fill(*state);
        m_States.emplace(key, state);
        return state;
    }

    size_t Size() const { return m_States.size(); }

private:
    typedef std::array<unsigned char, sizeof(Description)> Key;
    std::map<Key, DeviceState*> m_States;
};
