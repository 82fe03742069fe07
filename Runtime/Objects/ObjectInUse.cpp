#include "Runtime/Objects/ObjectInUse.h"

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/Transform.h"

namespace
{
// The instance IDs held, innermost last: rarely more than one or two (a
// camera rendering, another that a script renders inside it), so a search
// costs nothing beside the destroy it guards. Holds past the last slot are
// not recorded; script calls into the engine nest far less deep.
constexpr int kMaxHeld = 64;
thread_local int tHeld[kMaxHeld];
thread_local int tHeldCount = 0;

// The game object the held object sits on, or the object itself for a game
// object; null for other objects.
Ardyn::GameObject* GameObjectOf(Object& object)
{
    if (IsDerivedFrom(object.GetStoredClassID(), ClassID::GameObject))
        return static_cast<Ardyn::GameObject*>(&object);
    if (IsDerivedFrom(object.GetStoredClassID(), ClassID::Component))
        return static_cast<Ardyn::Component&>(object).GetGameObject();
    return nullptr;
}
} // namespace

ObjectInUseScope::ObjectInUseScope(const Object& object) : m_Recorded(tHeldCount < kMaxHeld)
{
    if (m_Recorded)
        tHeld[tHeldCount++] = object.GetInstanceID();
}

ObjectInUseScope::~ObjectInUseScope()
{
    if (m_Recorded)
        --tHeldCount;
}

bool IsObjectInUse(const Object& object)
{
    const bool gameObject = IsDerivedFrom(object.GetStoredClassID(), ClassID::GameObject);
    for (int i = 0; i < tHeldCount; ++i)
    {
        Object* held = FindObjectForInstanceID(tHeld[i]);
        if (held == nullptr)
            continue;
        if (held == &object)
            return true;
        if (!gameObject)
            continue;
        // The held object goes with the game object when it is on it or below it.
        Ardyn::GameObject* on = GameObjectOf(*held);
        for (Transform* transform = on != nullptr ? on->GetTransform() : nullptr; transform != nullptr;
             transform = transform->GetParent())
        {
            if (transform->GetGameObject() == &object)
                return true;
        }
    }
    return false;
}
