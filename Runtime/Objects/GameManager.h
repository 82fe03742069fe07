#pragma once

#include "Runtime/Objects/Object.h"

// Engine-wide services that are also serialized objects. Destroying a manager
// empties every manager slot that holds it.
class GameManager : public Object
{
    DECLARE_OBJECT_CLASS(GameManager, Object)

public:
    GameManager(MemoryLabel label, ObjectCreationMode mode);

    virtual void NetworkShutdown() {}
    virtual void NetworkUpdate() {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

protected:
    ~GameManager() override;
};

// Managers that belong to a scene and are replaced when a level loads.
class LevelGameManager : public GameManager
{
    DECLARE_OBJECT_CLASS(LevelGameManager, GameManager)

public:
    LevelGameManager(MemoryLabel label, ObjectCreationMode mode);
    // The class name.
    const char* GetName() const override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

protected:
    ~LevelGameManager() override;
};

// Managers that belong to the project and are loaded once from "mainData".
class GlobalGameManager : public GameManager
{
    DECLARE_OBJECT_CLASS(GlobalGameManager, GameManager)

public:
    GlobalGameManager(MemoryLabel label, ObjectCreationMode mode);
    // The class name.
    const char* GetName() const override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

protected:
    ~GlobalGameManager() override;
};
