#pragma once

#include "Runtime/Objects/Component.h"

// Sits on a tree prefab's game object: before its mesh renderer is drawn,
// hands the wind at the renderer to its shader properties as "_Wind" (in
// the tree's own space).
class Tree : public Ardyn::Component
{
    DECLARE_OBJECT_CLASS(Tree, Ardyn::Component)
public:
    Tree(MemoryLabel label, ObjectCreationMode mode);

    static void InitializeClass();
    uint32_t GetEventMask() const override { return 0x10; }
    void OnWillRenderObject();

    template <class TransferFunction> void Transfer(TransferFunction& transfer);

protected:
    ~Tree() override;
};
