#pragma once

// The scripting host as the object model and the player reach it (their
// IScripting interface), installed when the managed runtime starts.

#include "Runtime/Objects/IScripting.h"

class MonoScripting : public IScripting
{
public:
    MonoClass* GetScriptingClassForClassID(int classID) override;
    void InvokeSendMouseEvents(int guiUsedEvent, int mode) override;
    void CollectManagedGarbage() override;
    void CleanupMono() override;
    bool ScriptAssembliesFailedToLoad() override;
};

MonoScripting& GetMonoScripting();
