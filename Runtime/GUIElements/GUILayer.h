#pragma once

// A camera whose game object has an enabled GUILayer draws the registered
// GUI elements of the layers its culling mask holds, back to front by their
// local z, after its scene, and answers which element lies under a screen
// point.

#include <set>

#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/dynamic_array.h"
#include "Runtime/GUIElements/GUIPoolAllocator.h"
#include "Runtime/Objects/Behaviour.h"

class GUIElement;

// The element set as of the last render, and the changes since.
class GUIElementManager
{
public:
    GUIElementManager();
    void QueueChange(bool add, int instanceID);
    void ApplyPendingChanges();
    const std::set<int, std::less<int>, GUIPoolAllocator<int>>& GetElements() const { return m_Elements; }

private:
    struct Change
    {
        bool add;
        int instanceID;
    };
    std::set<int, std::less<int>, GUIPoolAllocator<int>> m_Elements;
    dynamic_array<Change> m_Pending;
};

// Null outside the GUILayer class's initialisation and clean-up.
GUIElementManager* GetGUIElementManager();

class GUILayer : public Behaviour
{
    DECLARE_OBJECT_CLASS(GUILayer, Behaviour)

public:
    GUILayer(MemoryLabel label, ObjectCreationMode mode);

    static void InitializeClass();
    static void CleanupClass();

    // A GUI layer keeps no list of its own.
    void Enlist() override {}
    void Delist() override {}

    void RenderGUILayer();
    // The front-most element under the screen point, or null; layer 2 never
    // takes hits. Sees the elements as of the last render.
    GUIElement* HitTest(const Vector2f& screenPoint);

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    ~GUILayer() override {}
};

// The GUI elements' one registration call: GUILayer (and with it the
// element base).
void RegisterGUIElementClasses();
