/*
 * Implements the manager base classes, whose serialization adds no fields and whose one piece of
 * real work is clearing the global manager slots on destruction.
 */
#include "Runtime/Objects/GameManager.h"

#include "Runtime/Objects/ImplementObjectClass.h"
#include "Runtime/Objects/ManagerContext.h"

GameManager::GameManager(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode)
{
}

GameManager::~GameManager()
{
    // The search goes on after a match because one manager may sit in several slots; a slot left
    // behind would point to freed memory.
    for (int slot = 0; slot < kManagerCount; ++slot)
    {
        if (GetManagerPtrByIndex(slot) == this)
            SetManagerByIndex(slot, nullptr);
    }
}

template <class TransferFunction>
void GameManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

LevelGameManager::LevelGameManager(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode)
{
}

LevelGameManager::~LevelGameManager() = default;

// Managers store no name of their own, so the class name stands in for it.
const char* LevelGameManager::GetName() const
{
    return GetClassName(this);
}

template <class TransferFunction>
void LevelGameManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

GlobalGameManager::GlobalGameManager(MemoryLabel label, ObjectCreationMode mode) : Super(label, mode)
{
}

GlobalGameManager::~GlobalGameManager() = default;

const char* GlobalGameManager::GetName() const
{
    return GetClassName(this);
}

template <class TransferFunction>
void GlobalGameManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
}

// Registered as abstract: only classes derived from these are meant to be instantiated.
IMPLEMENT_ABSTRACT_OBJECT_CLASS(GameManager)
IMPLEMENT_ABSTRACT_OBJECT_CLASS(LevelGameManager)
IMPLEMENT_ABSTRACT_OBJECT_CLASS(GlobalGameManager)
