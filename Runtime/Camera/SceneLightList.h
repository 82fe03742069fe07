#pragma once

// The scene's lights: an intrusive circular list through each light's own
// links, made when the render settings class starts and destroyed at its
// clean-up. Lights join while enlisted (enabled on an active game object).

#include <vector>

class Light;

class SceneLightList
{
public:
    SceneLightList();
    // Unlinks every light (their links become null); the lights stay.
    ~SceneLightList();
    SceneLightList(const SceneLightList&) = delete;
    SceneLightList& operator=(const SceneLightList&) = delete;

    // Appends at the end; a listed light is not added twice.
    void AddLight(Light& light);
    void RemoveLight(Light& light);
    bool IsEmpty() const { return m_Next == nullptr; }
    int GetCount() const;
    // First and next in list order; null at the end.
    Light* GetFirst() const { return m_Next; }
    Light* GetNext(const Light& light) const;
    // Every light of the type whose culling mask has the layer bit, in list
    // order.
    void CollectLightsOfType(std::vector<Light*>& out, int type, int layer) const;

private:
    // The head's own links: the first and the last light, or null.
    Light* m_Next = nullptr;
    Light* m_Previous = nullptr;
};

// Null before the render settings class is initialised.
SceneLightList* GetSceneLightList();
void CreateSceneLightList();
void DestroySceneLightList();
