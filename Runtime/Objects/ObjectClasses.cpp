/*
 * Gathers the registration of the object core's classes in one function, so that a single call
 * reaches them all. The classes do the work in their own RegisterKeptClass; a further class takes
 * part through its header and a line here.
 */
#include "Runtime/Objects/ObjectClasses.h"

#include "Runtime/Objects/Behaviour.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/EditorExtension.h"
#include "Runtime/Objects/GameManager.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Objects/Transform.h"

void RegisterObjectModelClasses()
{
    LevelGameManager::RegisterKeptClass();
    GameManager::RegisterKeptClass();
    EditorExtension::RegisterKeptClass();
    NamedObject::RegisterKeptClass();
    TagManager::RegisterKeptClass();
    DelayedCallManager::RegisterKeptClass();
    GameObject::RegisterKeptClass();
    Component::RegisterKeptClass();
    Transform::RegisterKeptClass();
    Behaviour::RegisterKeptClass();
}
