#pragma once

#include "Runtime/Objects/Object.h"

// The common base of game objects, components and named assets; adds nothing
// but its class ID.
class EditorExtension : public Object
{
    DECLARE_OBJECT_CLASS(EditorExtension, Object)

public:
    EditorExtension(MemoryLabel label, ObjectCreationMode mode);

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

protected:
    ~EditorExtension() override;
};
