#include "Runtime/Bindings/InternalCallRegistry.h"
#include "Runtime/Bindings/ScriptingMarshalling.h"
#include "Runtime/Bindings/ScriptingObjectUnwrap.h"
#include "Runtime/Navigation/NavMeshAgent.h"
#include "Runtime/Navigation/NavMeshObstacle.h"
#include "Runtime/Navigation/OffMeshLink.h"
#include "Runtime/Objects/Transform.h"

ScriptingBool NavMeshAgent_INTERNAL_CALL_SetDestination(MonoObject* self, const Vector3f* target)
{
    NavMeshAgent* agent = ScriptingObjectToObjectOrRaise<NavMeshAgent>(self);
    return agent != nullptr ? BoolToScriptingBool(agent->SetDestination(*target)) : 0;
}

float NavMeshAgent_get_remainingDistance(MonoObject* self)
{
    NavMeshAgent* agent = ScriptingObjectToObjectOrRaise<NavMeshAgent>(self);
    return agent != nullptr ? agent->GetRemainingDistance() : 0.0f;
}

float NavMeshAgent_get_speed(MonoObject* self)
{
    NavMeshAgent* agent = ScriptingObjectToObjectOrRaise<NavMeshAgent>(self);
    return agent != nullptr ? agent->GetSpeed() : 0.0f;
}

void NavMeshAgent_set_speed(MonoObject* self, float value)
{
    if (NavMeshAgent* agent = ScriptingObjectToObjectOrRaise<NavMeshAgent>(self))
        agent->SetSpeed(value);
}

ScriptingBool NavMeshAgent_get_isOnOffMeshLink(MonoObject* self)
{
    NavMeshAgent* agent = ScriptingObjectToObjectOrRaise<NavMeshAgent>(self);
    return agent != nullptr ? BoolToScriptingBool(agent->IsOnOffMeshLink()) : 0;
}

ScriptingBool NavMeshObstacle_get_carving(MonoObject* self)
{
    NavMeshObstacle* obstacle = ScriptingObjectToObjectOrRaise<NavMeshObstacle>(self);
    return obstacle != nullptr ? BoolToScriptingBool(obstacle->GetCarving()) : 0;
}

void NavMeshObstacle_set_carving(MonoObject* self, ScriptingBool value)
{
    if (NavMeshObstacle* obstacle = ScriptingObjectToObjectOrRaise<NavMeshObstacle>(self))
        obstacle->SetCarving(ScriptingBoolToBool(value));
}

MonoObject* OffMeshLink_get_startTransform(MonoObject* self)
{
    OffMeshLink* link = ScriptingObjectToObjectOrRaise<OffMeshLink>(self);
    return link != nullptr ? ObjectToScriptingObject(link->GetStart()) : nullptr;
}

void OffMeshLink_set_startTransform(MonoObject* self, MonoObject* value)
{
    if (OffMeshLink* link = ScriptingObjectToObjectOrRaise<OffMeshLink>(self))
        link->SetStart(ScriptingObjectToObject<Transform>(value));
}

MonoObject* OffMeshLink_get_endTransform(MonoObject* self)
{
    OffMeshLink* link = ScriptingObjectToObjectOrRaise<OffMeshLink>(self);
    return link != nullptr ? ObjectToScriptingObject(link->GetEnd()) : nullptr;
}

void OffMeshLink_set_endTransform(MonoObject* self, MonoObject* value)
{
    if (OffMeshLink* link = ScriptingObjectToObjectOrRaise<OffMeshLink>(self))
        link->SetEnd(ScriptingObjectToObject<Transform>(value));
}

ARDYN_REGISTER_INTERNAL_CALL(NavMeshAgent_INTERNAL_CALL_SetDestination,
                             "ArdynEngine.NavMeshAgent::INTERNAL_CALL_SetDestination")
ARDYN_REGISTER_INTERNAL_CALL(NavMeshAgent_get_remainingDistance, "ArdynEngine.NavMeshAgent::get_remainingDistance")
ARDYN_REGISTER_INTERNAL_CALL(NavMeshAgent_get_speed, "ArdynEngine.NavMeshAgent::get_speed")
ARDYN_REGISTER_INTERNAL_CALL(NavMeshAgent_set_speed, "ArdynEngine.NavMeshAgent::set_speed")
ARDYN_REGISTER_INTERNAL_CALL(NavMeshAgent_get_isOnOffMeshLink, "ArdynEngine.NavMeshAgent::get_isOnOffMeshLink")
ARDYN_REGISTER_INTERNAL_CALL(NavMeshObstacle_get_carving, "ArdynEngine.NavMeshObstacle::get_carving")
ARDYN_REGISTER_INTERNAL_CALL(NavMeshObstacle_set_carving, "ArdynEngine.NavMeshObstacle::set_carving")
ARDYN_REGISTER_INTERNAL_CALL(OffMeshLink_get_startTransform, "ArdynEngine.OffMeshLink::get_startTransform")
ARDYN_REGISTER_INTERNAL_CALL(OffMeshLink_set_startTransform, "ArdynEngine.OffMeshLink::set_startTransform")
ARDYN_REGISTER_INTERNAL_CALL(OffMeshLink_get_endTransform, "ArdynEngine.OffMeshLink::get_endTransform")
ARDYN_REGISTER_INTERNAL_CALL(OffMeshLink_set_endTransform, "ArdynEngine.OffMeshLink::set_endTransform")
