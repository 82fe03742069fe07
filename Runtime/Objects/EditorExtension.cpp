/*
 * Gives the class its constructor, destructor, serialization and class registration, with each
 * step handed to the base and no data added.
 */
#include "Runtime/Objects/EditorExtension.h"

#include "Runtime/Objects/ImplementObjectClass.h"

EditorExtension::EditorExtension(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode)
{
}

EditorExtension::~EditorExtension() = default;

template <class TransferFunction>
void EditorExtension::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

IMPLEMENT_OBJECT_CLASS(EditorExtension)
