/*
 * Creates and manages the effect units, channel groups and 3D reverbs of a system. The system's
 * lists own the objects, and groups hold plain pointers to their units and child groups, so each
 * release first removes every link to the object and then frees it. A unit is in at most one
 * group, and the groups form a tree under the master group. Changes are made under the system
 * lock, which in-step mixing also holds, so a mix does not see a half-made change.
 */
#include "Platform/AudioKit/KitObjects.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace AudioKit
{
namespace
{
typedef std::lock_guard<std::recursive_mutex> Guard;

// Removes each match and keeps the order of the rest. An item that is not in the list is no error.
template <class T>
void Erase(KitVector<T>& list, T item)
{
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// Does nothing for a unit without a group. The caller holds the system lock.
void Detach(DSPObject* unit)
{
    if (unit->group != nullptr)
        Erase(unit->group->units, unit);
    unit->group = nullptr;
}

// Walks from the second group up to the root. The walk ends because addGroup refuses links that
// would close a circle.
bool IsAncestorOrSelf(const GroupObject* group, const GroupObject* of)
{
    for (const GroupObject* g = of; g != nullptr; g = g->parent)
        if (g == group)
            return true;
    return false;
}
} // namespace

Result System::createDSPByType(int type, DSP** unit)
{
    if (unit == nullptr)
        return kResultInvalidParameter;
    *unit = nullptr;
    // Null for a type that has no parameter table, which is how unknown types are refused.
    const UnitParameterRange* ranges = UnitParameterRanges(type);
    if (ranges == nullptr)
        return kResultInvalidParameter;
    SystemObject* s = Impl(this);
    Guard guard(s->lock);
    DSPObject* u = KitNew<DSPObject>(kMemoryDSPBuffer);
    u->system = s;
    u->type = type;
    u->parameterCount = UnitParameterCount(type);
    // Every parameter starts at its table's initial value, so the unit can be used without a
    // setParameter call.
    for (int i = 0; i < u->parameterCount; ++i)
        u->parameters[i] = ranges[i].initial;
    u->processor = CreateUnitProcessor(type, s->rate);
    s->units.push_back(u);
    *unit = u;
    return kResultOK;
}

Result System::createDSP(const DSPDescription* description, DSP** unit)
{
    if (unit == nullptr)
        return kResultInvalidParameter;
    *unit = nullptr;
    // The read callback is required. The description itself is copied below, so the caller's
    // struct need not outlive the call, though whatever it points to may still be needed.
    if (description == nullptr || description->read == nullptr || description->channels < 0 ||
        description->channels > 16)
        return kResultInvalidParameter;
    SystemObject* s = Impl(this);
    Guard guard(s->lock);
    DSPObject* u = KitNew<DSPObject>(kMemoryDSPBuffer);
    u->system = s;
    u->description = *description;
    u->userData.store(description->userData);
    // Gives the unit's callbacks a way back to the unit, for example to ask for its user data.
    u->state.instance = u;
    s->units.push_back(u);
    *unit = u;
    return kResultOK;
}

Result System::createReverb(Reverb** reverb)
{
    if (reverb == nullptr)
        return kResultInvalidParameter;
    SystemObject* s = Impl(this);
    Guard guard(s->lock);
    ReverbObject* r = KitNew<ReverbObject>(kMemoryNormal);
    r->system = s;
    s->reverbs.push_back(r);
    *reverb = r;
    return kResultOK;
}

Result DSP::release()
{
    DSPObject* u = Impl(this);
    SystemObject* s = u->system;
    Guard guard(s->lock);
    Detach(u);
    // A voice may be playing the unit directly, without a group. It has to end before the unit is
    // freed, or the next mix would use a dangling pointer.
    for (Voice& v : s->voices)
        if (v.used && v.unit == u)
            EndVoice(s, v);
    Erase(s->units, u);
    DestroyUnitProcessor(u->processor);
    KitDelete(u, kMemoryDSPBuffer);
    return kResultOK;
}

Result DSP::setParameter(int index, float value)
{
    DSPObject* u = Impl(this);
    Guard guard(u->system->lock);
    // The index check protects the table lookup below. NaN is refused here because it would pass
    // both range comparisons.
    if (index < 0 || index >= u->parameterCount || std::isnan(value))
        return kResultInvalidParameter;
    const UnitParameterRange& range = UnitParameterRanges(u->type)[index];
    // Values outside the range are refused, not clamped, and the old value stays.
    if (value < range.minimum || value > range.maximum)
        return kResultInvalidParameter;
    u->parameters[index] = value;
    return kResultOK;
}

Result DSP::getParameter(int index, float* value)
{
    DSPObject* u = Impl(this);
    Guard guard(u->system->lock);
    if (value == nullptr || index < 0 || index >= u->parameterCount)
        return kResultInvalidParameter;
    *value = u->parameters[index];
    return kResultOK;
}

Result DSP::setActive(bool active)
{
    DSPObject* u = Impl(this);
    Guard guard(u->system->lock);
    u->active = active;
    return kResultOK;
}

Result DSP::getActive(bool* active)
{
    if (active == nullptr)
        return kResultInvalidParameter;
    DSPObject* u = Impl(this);
    Guard guard(u->system->lock);
    *active = u->active;
    return kResultOK;
}

Result DSP::setBypass(bool bypass)
{
    DSPObject* u = Impl(this);
    Guard guard(u->system->lock);
    u->bypass = bypass;
    return kResultOK;
}

Result DSP::getBypass(bool* bypass)
{
    if (bypass == nullptr)
        return kResultInvalidParameter;
    DSPObject* u = Impl(this);
    Guard guard(u->system->lock);
    *bypass = u->bypass;
    return kResultOK;
}

// Takes the unit out of its group but keeps it alive, so it can be added to a group again. On a
// unit without a group this succeeds and changes nothing.
Result DSP::remove()
{
    DSPObject* u = Impl(this);
    Guard guard(u->system->lock);
    Detach(u);
    return kResultOK;
}

// Read from the unit's own callback on the mixer thread: no lock.
Result DSP::getUserData(void** userData)
{
    if (userData == nullptr)
        return kResultInvalidParameter;
    *userData = Impl(this)->userData.load();
    return kResultOK;
}

Result DSP::setUserData(void* userData)
{
    // Atomic in place of locked, to match getUserData, which reads it without the lock.
    Impl(this)->userData.store(userData);
    return kResultOK;
}

Result DSP::getType(int* type)
{
    if (type == nullptr)
        return kResultInvalidParameter;
    *type = Impl(this)->type;
    return kResultOK;
}

Result ChannelGroup::release()
{
    GroupObject* g = Impl(this);
    SystemObject* s = g->system;
    Guard guard(s->lock);
    // The master belongs to the system and must outlive all other groups, since they hand their
    // contents to it.
    if (g == s->master)
        return kResultInvalidParameter;
    // What it held goes to the master group.
    for (GroupObject* child : g->children)
    {
        child->parent = s->master;
        s->master->children.push_back(child);
    }
    for (Voice& v : s->voices)
        if (v.used && v.group == g)
            v.group = s->master;
    // Units do not move to the master: they stay alive without a group. The pointer is cleared
    // directly because Detach would erase from the list this loop is walking.
    for (DSPObject* unit : g->units)
        unit->group = nullptr;
    if (g->parent != nullptr)
        Erase(g->parent->children, g);
    Erase(s->groups, g);
    KitDelete(g, kMemoryNormal);
    return kResultOK;
}

Result ChannelGroup::addGroup(ChannelGroup* child)
{
    GroupObject* g = Impl(this);
    SystemObject* s = g->system;
    Guard guard(s->lock);
    if (child == nullptr)
        return kResultInvalidParameter;
    GroupObject* c = Impl(child);
    // Refuses a group of another system, the master, and any link that would make a circle. If A
    // holds B, then adding A to B walks up from B, finds A and fails; adding a group to itself
    // fails the same way.
    if (c == s->master || c->system != s || IsAncestorOrSelf(c, g))
        return kResultInvalidParameter;
    // A group has one parent, so it leaves the old one first. Adding it again to the same parent
    // moves it to the end of the list.
    if (c->parent != nullptr)
        Erase(c->parent->children, c);
    c->parent = g;
    g->children.push_back(c);
    return kResultOK;
}

Result ChannelGroup::addDSP(DSP* unit)
{
    GroupObject* g = Impl(this);
    SystemObject* s = g->system;
    Guard guard(s->lock);
    // The pointer is looked up in the system's list before anything is read through it, so a unit
    // that is not in the list is refused untouched.
    if (unit == nullptr || std::find(s->units.begin(), s->units.end(), unit) == s->units.end())
        return kResultInvalidParameter;
    DSPObject* u = Impl(unit);
    // A unit that a voice is playing cannot also be part of a group.
    for (Voice& v : s->voices)
        if (v.used && v.unit == u)
            return kResultInvalidParameter;
    Detach(u);
    u->group = g;
    g->units.push_back(u);
    return kResultOK;
}

Result ChannelGroup::setVolume(float volume)
{
    if (std::isnan(volume))
        return kResultInvalidParameter;
    GroupObject* g = Impl(this);
    Guard guard(g->system->lock);
    // Out-of-range volumes are clamped: -1 becomes 0 and 5000 becomes 1000. NaN is refused above
    // because clamp would let it through.
    g->volume = std::clamp(volume, 0.0f, 1000.0f);
    return kResultOK;
}

Result ChannelGroup::getVolume(float* volume)
{
    if (volume == nullptr)
        return kResultInvalidParameter;
    GroupObject* g = Impl(this);
    Guard guard(g->system->lock);
    *volume = g->volume;
    return kResultOK;
}

Result ChannelGroup::getName(char* name, int length)
{
    if (name == nullptr || length <= 0)
        return kResultInvalidParameter;
    GroupObject* g = Impl(this);
    Guard guard(g->system->lock);
    // strncpy writes no terminator when the name fills the space, hence the explicit zero. With a
    // length of 8, "ChannelGroup master" comes back as "Channel"; a length of 1 gives an empty
    // string.
    std::strncpy(name, g->name.c_str(), size_t(length - 1));
    name[length - 1] = 0;
    return kResultOK;
}

Result Reverb::release()
{
    ReverbObject* r = Impl(this);
    SystemObject* s = r->system;
    Guard guard(s->lock);
    Erase(s->reverbs, r);
    KitDelete(r, kMemoryNormal);
    return kResultOK;
}

Result Reverb::set3DAttributes(const Vector* position, float minDistance, float maxDistance)
{
    // Requires 0 <= minimum <= maximum with a finite maximum, which bounds the minimum too. Equal
    // distances are allowed, and the negated comparisons refuse NaN.
    if (!(minDistance >= 0.0f) || !(maxDistance >= minDistance) || !std::isfinite(maxDistance))
        return kResultInvalidParameter;
    if (position != nullptr && !(std::isfinite(position->x) && std::isfinite(position->y) && std::isfinite(position->z)))
        return kResultInvalidParameter;
    ReverbObject* r = Impl(this);
    Guard guard(r->system->lock);
    // A null position leaves the reverb where it is and changes only the distances.
    if (position != nullptr)
        r->position = *position;
    r->minDistance = minDistance;
    r->maxDistance = maxDistance;
    return kResultOK;
}

Result Reverb::setProperties(const ReverbProperties& properties)
{
    ReverbObject* r = Impl(this);
    Guard guard(r->system->lock);
    // The whole set is replaced in one step under the lock, so a reader that holds it gets either
    // the old properties or the new ones, not a mixture.
    r->properties = properties;
    return kResultOK;
}

Result Reverb::getProperties(ReverbProperties* properties)
{
    if (properties == nullptr)
        return kResultInvalidParameter;
    ReverbObject* r = Impl(this);
    Guard guard(r->system->lock);
    *properties = r->properties;
    return kResultOK;
}

Result Reverb::setActive(bool active)
{
    ReverbObject* r = Impl(this);
    Guard guard(r->system->lock);
    r->active = active;
    return kResultOK;
}

Result Reverb::getActive(bool* active)
{
    if (active == nullptr)
        return kResultInvalidParameter;
    ReverbObject* r = Impl(this);
    Guard guard(r->system->lock);
    *active = r->active;
    return kResultOK;
}
} // namespace AudioKit
