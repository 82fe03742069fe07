#include "Runtime/Objects/ObjectClasses.h"

#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/EditorExtension.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/TagManager.h"

void RegisterObjectModelClasses()
{
    LevelGameManager::RegisterKeptClass();
    GameManager::RegisterKeptClass();
    EditorExtension::RegisterKeptClass();
    NamedObject::RegisterKeptClass();
    TagManager::RegisterKeptClass();
    DelayedCallManager::RegisterKeptClass();
}
