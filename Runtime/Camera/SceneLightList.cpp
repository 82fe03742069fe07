/*
 * Keeps lights in the order they were added, linked through fields of the lights themselves, so
 * listing one allocates nothing and the list owns none. Unlisting clears a light's links, which
 * AddLight and RemoveLight rely on to tell whether it is listed. The shared list lives from
 * CreateSceneLightList to DestroySceneLightList.
 */
#include "Runtime/Camera/SceneLightList.h"

#include <new>

#include "Runtime/Camera/Light.h"
#include "Runtime/Core/MemoryManager.h"

namespace
{
SceneLightList* gSceneLights = nullptr;
} // namespace

SceneLightList::SceneLightList() = default;

SceneLightList::~SceneLightList()
{
    Light* light = m_Next;
    while (light != nullptr)
    {
        // Read before the links are cleared, or the walk would stop at the first light.
        Light* next = light->m_ListNext;
        light->m_ListPrevious = nullptr;
        light->m_ListNext = nullptr;
        light = next;
    }
    m_Next = m_Previous = nullptr;
}

// The head is not a light, so the circle is closed through null ends: the
// first light's previous and the last light's next are null, and a listed
// light is told apart from an unlisted one by being the head's first.
void SceneLightList::AddLight(Light& light)
{
    if (light.m_ListPrevious != nullptr || light.m_ListNext != nullptr || m_Next == &light)
        return;
    light.m_ListPrevious = m_Previous;
    light.m_ListNext = nullptr;
    if (m_Previous != nullptr)
        m_Previous->m_ListNext = &light;
    else
        m_Next = &light;
    m_Previous = &light;
}

void SceneLightList::RemoveLight(Light& light)
{
    const bool listed = light.m_ListPrevious != nullptr || light.m_ListNext != nullptr || m_Next == &light;
    if (!listed)
        return;
    // With A, B, C listed, removing B joins A and C; removing A, which has no previous, moves the
    // head's first to B.
    if (light.m_ListPrevious != nullptr)
        light.m_ListPrevious->m_ListNext = light.m_ListNext;
    else
        m_Next = light.m_ListNext;
    if (light.m_ListNext != nullptr)
        light.m_ListNext->m_ListPrevious = light.m_ListPrevious;
    else
        m_Previous = light.m_ListPrevious;
    light.m_ListPrevious = nullptr;
    light.m_ListNext = nullptr;
}

int SceneLightList::GetCount() const
{
    int count = 0;
    for (Light* light = m_Next; light != nullptr; light = light->m_ListNext)
        ++count;
    return count;
}

Light* SceneLightList::GetNext(const Light& light) const
{
    // Null as well for a light just removed, so a walk that removes lights must take the next one
    // first.
    return light.m_ListNext;
}

void SceneLightList::CollectLightsOfType(std::vector<Light*>& out, int type, int layer) const
{
    // Layer 3 gives 8. Matches are appended; out is not cleared first.
    const int layerBit = 1 << layer;
    for (Light* light = m_Next; light != nullptr; light = light->m_ListNext)
        if (light->GetType() == type && (light->GetCullingMask() & layerBit) != 0)
            out.push_back(light);
}

SceneLightList* GetSceneLightList()
{
    return gSceneLights;
}

void CreateSceneLightList()
{
    if (gSceneLights == nullptr)
        gSceneLights = ARDYN_NEW(SceneLightList, kMemRenderer)();
}

void DestroySceneLightList()
{
    if (gSceneLights != nullptr)
        ARDYN_DELETE(gSceneLights, kMemRenderer);
    gSceneLights = nullptr;
}
