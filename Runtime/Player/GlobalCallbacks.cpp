/*
 * Holds the subscriber table, where registering a function twice takes two slots and so runs it
 * twice per event.
 */
#include "Runtime/Player/GlobalCallbacks.h"

void CallbackArray::Register(GlobalCallback* callback)
{
    for (GlobalCallback*& slot : m_Slots)
    {
        if (slot == nullptr)
        {
            slot = callback;
            return;
        }
    }
}

void CallbackArray::Unregister(GlobalCallback* callback)
{
    for (GlobalCallback*& slot : m_Slots)
    {
        // No early exit here, so duplicates go too; the freed slot is reused by the next Register.
        if (slot == callback)
            slot = nullptr;
    }
}

void CallbackArray::Invoke() const
{
    for (GlobalCallback* slot : m_Slots)
    {
        if (slot != nullptr)
            slot();
    }
}

GlobalCallbacks& GetGlobalCallbacks()
{
    static GlobalCallbacks callbacks;
    return callbacks;
}
