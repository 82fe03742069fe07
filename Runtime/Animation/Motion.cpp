/*
 * Ties a motion's user list to its lifetime: the destructor unlinks the users before the list
 * itself goes away.
 */
#include "Runtime/Animation/Motion.h"

#include "Runtime/Objects/ImplementObjectClass.h"

Motion::Motion(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode), m_Users(this) {}

Motion::~Motion()
{
    m_Users.UnlinkAll();
}

template <class TransferFunction>
void Motion::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

IMPLEMENT_ABSTRACT_OBJECT_CLASS(Motion)
