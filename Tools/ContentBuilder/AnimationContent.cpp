/*
 * Turns JSON descriptions into avatars, animation clips, animator controllers and meshes. Small
 * readers check the entries and, on the first wrong one, store a message and return false, which
 * the builders pass on to their caller. Avatars and controllers are put together as constants in a
 * chained allocator, written to a record in memory and read back by the object itself, while clips
 * and meshes are filled through BuildGenericClip and the mesh's setters. Hashes of transform paths
 * tie the results together, so clips, avatars and skinned meshes all take them from PathHash. A
 * controller takes the loop default of a state from its clip, so the clip has to be built first.
 */
#include "Tools/ContentBuilder/AnimationContent.h"

#include <algorithm>
#include <map>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/GenericClipBuilder.h"
#include "Runtime/Animator/AnimatorController.h"
#include "Runtime/Animator/Avatar.h"
#include "Runtime/Animator/movanta/BlendTree.h"
#include "Runtime/Animator/movanta/ControllerConstant.h"
#include "Runtime/Animator/movanta/NameID.h"
#include "Runtime/Animator/movanta/StateMachine.h"
#include "Runtime/Animator/movanta/ValueArray.h"
#include "Runtime/Animator/movanta/Workspaces.h"
#include "Runtime/Graphics/Mesh.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"

using nlohmann::json;
using namespace movanta;
using namespace movanta::animation;
using namespace movanta::statemachine;

namespace
{
// Lets a check store its message and leave with false in one statement. A later refusal replaces
// an earlier text, so a caller that wants to keep a helper's message just returns false.
bool Refuse(std::string& error, const std::string& message)
{
    error = message;
    return false;
}

// Looks for unknown entries only: a misspelt key is refused here, while a missing one passes and
// is left to the readers below. Success also means that the value is an object, which callers
// need, because json's value() throws on other types.
bool CheckKeys(const json& value, std::initializer_list<const char*> keys, const std::string& what,
               std::string& error)
{
    if (!value.is_object())
        return Refuse(error, what + " must be an object");
    for (auto it = value.begin(); it != value.end(); ++it)
    {
        if (std::find_if(keys.begin(), keys.end(), [&](const char* key) { return it.key() == key; }) == keys.end())
            return Refuse(error, "unknown entry '" + it.key() + "' of " + what);
    }
    return true;
}

// The fallback is for an absent key only. A key that is there must hold a number, so an explicit
// null is refused, and out is left alone in that case.
bool ReadNumber(const json& value, const char* key, float fallback, float& out, const std::string& what,
                std::string& error)
{
    if (!value.contains(key))
    {
        out = fallback;
        return true;
    }
    if (!value[key].is_number())
        return Refuse(error, what + ": \"" + key + "\" must be a number");
    out = value[key].get<float>();
    return true;
}

// Takes no fallback: an absent key leaves out as it was, so the caller's initial value is the
// default. ReadParameters relies on this for "Float" and ReadLayer for the layer's name.
bool ReadText(const json& value, const char* key, std::string& out, const std::string& what, std::string& error)
{
    if (!value.contains(key))
        return true;
    if (!value[key].is_string())
        return Refuse(error, what + ": \"" + key + "\" must be a text");
    out = value[key].get<std::string>();
    return true;
}

// The fallback is taken by value, so ReadLayer can pass one variable as both fallback and result.
// The numbers 0 and 1 are refused; the entry has to be true or false.
bool ReadFlag(const json& value, const char* key, bool fallback, bool& out, const std::string& what,
              std::string& error)
{
    if (!value.contains(key))
    {
        out = fallback;
        return true;
    }
    if (!value[key].is_boolean())
        return Refuse(error, what + ": \"" + key + "\" must be true or false");
    out = value[key].get<bool>();
    return true;
}

// The hash of a transform path, component by component, the way bindings
// hash the scene's paths: the root is 0.
uint32_t PathHash(const std::string& path)
{
    // The empty path is handled apart, so the root gives 0 whatever NameToID makes of an empty
    // text.
    return path.empty() ? 0 : NameToID(path.c_str(), path.size());
}

// Works in two passes, the keys first and the missing slopes after, since a key's outgoing slope
// depends on the key that follows. Keys with and without slopes may be mixed in one curve.
bool ReadCurve(const json& keys, AnimationCurve& curve, const std::string& what, std::string& error)
{
    if (!keys.is_array() || keys.empty())
        return Refuse(error, what + ": a curve is a non-empty list of keys");
    std::vector<AnimationCurve::Keyframe> frames;
    std::vector<bool> slopesGiven;
    for (const json& key : keys)
    {
        if (!key.is_array() || (key.size() != 2 && key.size() != 4) ||
            !std::all_of(key.begin(), key.end(), [](const json& v) { return v.is_number(); }))
            return Refuse(error, what + ": a key is [time, value] or [time, value, inSlope, outSlope]");
        AnimationCurve::Keyframe frame(key[0].get<float>(), key[1].get<float>());
        // The strict order keeps the slope divisions below from dividing by zero. Times are
        // compared as floats, so two that differ in the text but round to the same float are
        // refused too.
        if (!frames.empty() && frame.time <= frames.back().time)
            return Refuse(error, what + ": key times must increase");
        if (key.size() == 4)
        {
            frame.inSlope = key[2].get<float>();
            frame.outSlope = key[3].get<float>();
        }
        frames.push_back(frame);
        slopesGiven.push_back(key.size() == 4);
    }
    for (size_t i = 0; i < frames.size(); ++i)
    {
        if (slopesGiven[i])
            continue;
        // The slopes are those of straight lines to the neighbours. For the keys [0, 0], [1, 2],
        // [3, 2] the middle one gets 2 / 1 = 2 coming in and 0 / 2 = 0 going out.
        const float before = i > 0 ? (frames[i].value - frames[i - 1].value) / (frames[i].time - frames[i - 1].time)
                                   : 0.0f;
        const float after = i + 1 < frames.size()
                                ? (frames[i + 1].value - frames[i].value) / (frames[i + 1].time - frames[i].time)
                                : 0.0f;
        // An end key has one neighbour and uses that line on both sides, so the first key of [0,
        // 0], [1, 2] gets 2 and 2. A single key has no neighbour, and both its slopes are 0.
        frames[i].inSlope = i > 0 ? before : after;
        frames[i].outSlope = i + 1 < frames.size() ? after : before;
    }
    for (const AnimationCurve::Keyframe& frame : frames)
        curve.AddKey(frame);
    return true;
}

// Resolves one animated property to its binding and curves. firstTime and lastTime are widened,
// not set: the caller seeds them and passes the same pair for each property to get the range of
// the whole clip.
bool ReadProperty(const json& entry, const ContentObjectLookup& lookup, GenericClipProperty& property,
                  float& firstTime, float& lastTime, const std::string& what, std::string& error)
{
    if (!CheckKeys(entry, {"path", "class", "script", "attribute", "keys"}, what, error))
        return false;
    std::string path, className, script, attribute;
    if (!ReadText(entry, "path", path, what, error) || !ReadText(entry, "class", className, what, error) ||
        !ReadText(entry, "script", script, what, error) || !ReadText(entry, "attribute", attribute, what, error))
        return false;
    if (attribute.empty())
        return Refuse(error, what + " needs an \"attribute\"");
    GenericBinding& binding = property.binding;
    binding.path = PathHash(path);
    size_t curveCount = 1;
    // A script takes precedence. When one is named, "class" is not looked at, and the binding is
    // that of a MonoBehaviour with this script.
    if (!script.empty())
    {
        Object* object = lookup(script);
        if (object == nullptr || object->GetClassID() != ClassID::MonoScript)
            return Refuse(error, what + ": \"script\" names no script of the content");
        binding.classID = ClassID::MonoBehaviour;
        binding.script = PPtr<Object>(object);
        binding.attribute = NameToID(attribute.c_str(), attribute.size());
    }
    else
    {
        // With neither script nor class the property belongs to the Transform. A negative ID marks
        // an unknown class and has to be caught before the narrowing to uint16_t, which would turn
        // it into a large positive number.
        const int classID = ClassNameToID(className.empty() ? std::string("Transform") : className);
        if (classID < 0)
            return Refuse(error, what + ": the class '" + className + "' is not part of this build");
        binding.classID = uint16_t(classID);
        if (classID == ClassID::Transform)
        {
            // Transform properties are bound by these numbers instead of a name hash. The number
            // also decides how many curves are needed: four for the rotation, number 2, and three
            // for position and scale. Properties of other classes take one.
            static const std::pair<const char*, uint32_t> kTransformAttributes[] = {
                {"m_LocalPosition", 1}, {"m_LocalRotation", 2}, {"m_LocalScale", 3}};
            const auto* found = std::find_if(std::begin(kTransformAttributes), std::end(kTransformAttributes),
                                             [&](const auto& known) { return attribute == known.first; });
            if (found == std::end(kTransformAttributes))
                return Refuse(error, what + ": a transform animates m_LocalPosition, m_LocalRotation or m_LocalScale");
            binding.attribute = found->second;
            curveCount = found->second == 2 ? 4 : 3;
        }
        else
            binding.attribute = NameToID(attribute.c_str(), attribute.size());
    }
    // A missing "keys" becomes null and is refused as not being a list. The outer list holds one
    // list of keys per curve, even for a single curve, as in [[[0, 1], [1, 2]]].
    const json keys = entry.value("keys", json());
    if (!keys.is_array() || keys.size() != curveCount)
        return Refuse(error, what + ": \"" + attribute + "\" takes " + std::to_string(curveCount) + " curves");
    property.curves.resize(curveCount);
    for (size_t c = 0; c < curveCount; ++c)
    {
        if (!ReadCurve(keys[c], property.curves[c], what, error))
            return false;
        // ReadCurve has made sure of at least one key and of rising times, so key 0 exists, and
        // the first and last keys are the curve's extent.
        const AnimationCurve& curve = property.curves[c];
        firstTime = std::min(firstTime, curve.GetKey(0).time);
        lastTime = std::max(lastTime, curve.GetKey(curve.GetKeyCount() - 1).time);
    }
    return true;
}

const std::pair<const char*, uint32_t> kParameterTypes[] = {
    {"Float", kFloatType}, {"Int", kInt32Type}, {"Bool", kBoolType}, {"Trigger", kTriggerType}};
// ReadTransitions tests for ExitTime by its number 5, so this entry and the test there have to
// change together.
const std::pair<const char*, uint32_t> kConditionModes[] = {{"If", 1},     {"IfNot", 2},  {"Greater", 3},
                                                            {"Less", 4},   {"ExitTime", 5}, {"Equals", 6},
                                                            {"NotEqual", 7}};

// The match is exact, upper and lower case included, and value is left alone when nothing matches.
// N is deduced from the array, so a table can grow without a count kept elsewhere.
template <size_t N>
bool FindNamed(const std::pair<const char*, uint32_t> (&table)[N], const std::string& name, uint32_t& value)
{
    for (const auto& entry : table)
    {
        if (name == entry.first)
        {
            value = entry.second;
            return true;
        }
    }
    return false;
}

// Hashes a text and files it under its hash, so that the text can be found again from the ID. An
// empty text, such as the tag of a state without one, is hashed but gets no entry.
uint32_t Hash(const std::string& text, TOSVector& table)
{
    const uint32_t id = NameToID(text.c_str(), text.size());
    if (!text.empty())
        table[id] = text;
    return id;
}

// Gathers the parts of one controller: its constant, the texts behind its hashes and its clips.
// The constant and the blobs it is made from lie in the writer's allocator, so they are valid only
// as long as the writer. A writer serves a single Build, because the names, texts and clips it
// collects are not reset.
class ControllerWriter
{
public:
    ControllerWriter(const ContentObjectLookup& lookup, std::string& error) : m_Lookup(lookup), m_Error(error) {}

    // After a false return the constant is still null and m_Error holds the reason.
    bool Build(const json& description);

    memory::ChainedAllocator allocator{memory::ChainedAllocator::kDefaultBlockSize};
    ControllerConstant* constant = nullptr;
    TOSVector table;
    // One list for all layers. A blend tree leaf refers to its clip by the position here, so
    // entries must not be moved or merged once a tree has been made.
    AnimationClipVector clips{kMemDynamicArrayId};

private:
    bool ReadParameters(const json& list);
    bool ReadLayer(const json& layer, uint32_t index, StateMachineConstant*& machine, LayerConstant*& constant);
    bool ReadTransitions(const json& list, const std::map<std::string, uint32_t>& states,
                         const std::string& layerName, const std::string& source,
                         std::vector<TransitionConstant*>& out);

    // Both references belong to the caller and have to outlive the writer.
    const ContentObjectLookup& m_Lookup;
    std::string& m_Error;
    ValueArrayConstant* m_Parameters = nullptr;
    ValueArray* m_Defaults = nullptr;
    // Filled by ReadParameters and searched by the conditions of transitions, which is why the
    // parameters are read before the layers.
    std::map<std::string, uint32_t> m_ParameterIDs;
};

// The value array is laid out from the complete list of kinds, so the first loop only checks and
// collects; allocation, IDs and defaults follow once all parameters are known to be right.
bool ControllerWriter::ReadParameters(const json& list)
{
    if (!list.is_array())
        return Refuse(m_Error, "\"parameters\" must be a list");
    std::vector<uint32_t> kinds;
    std::vector<float> defaults;
    for (const json& parameter : list)
    {
        if (!CheckKeys(parameter, {"name", "type", "default"}, "a parameter", m_Error))
            return false;
        std::string name, type = "Float";
        // The default is a number for each type: a Bool that starts as true is written as 1, and
        // the word true is refused.
        float value = 0;
        if (!ReadText(parameter, "name", name, "a parameter", m_Error) ||
            !ReadText(parameter, "type", type, "a parameter", m_Error) ||
            !ReadNumber(parameter, "default", 0, value, "a parameter", m_Error))
            return false;
        uint32_t kind = 0;
        if (name.empty() || !FindNamed(kParameterTypes, type, kind))
            return Refuse(m_Error, "a parameter needs a name and a type of Float, Int, Bool or Trigger");
        // Conditions find a parameter by name alone, so two of the same name could not be told
        // apart.
        if (m_ParameterIDs.count(name) != 0)
            return Refuse(m_Error, "the parameter '" + name + "' is named twice");
        m_ParameterIDs[name] = Hash(name, table);
        kinds.push_back(kind);
        defaults.push_back(value);
    }
    m_Parameters = MakeValueArrayConstant(kinds.data(), uint32_t(kinds.size()), allocator);
    size_t index = 0;
    // Goes through the list in the order in which kinds was filled, so that ID, kind and default
    // at one index belong to the same parameter.
    for (const json& parameter : list)
        m_Parameters->m_ValueArray[index++].m_ID = m_ParameterIDs[parameter["name"].get<std::string>()];
    m_Defaults = MakeValueArray(*m_Parameters, allocator);
    for (uint32_t i = 0; i < m_Parameters->m_Count; ++i)
    {
        const ValueConstant& value = m_Parameters->m_ValueArray[i];
        // Values are kept in one array per type, and m_Index is the place within that array. An
        // Int default is cut toward zero, so 2.7 becomes 2. Bool and Trigger share the last
        // branch, where anything but 0 counts as true.
        switch (value.m_Type)
        {
        case kFloatType:
            m_Defaults->m_FloatValues[value.m_Index] = defaults[i];
            break;
        case kInt32Type:
            m_Defaults->m_IntValues[value.m_Index] = int32_t(defaults[i]);
            break;
        default:
            m_Defaults->m_BoolValues[value.m_Index] = defaults[i] != 0;
            break;
        }
    }
    return true;
}

// Serves a state's own transitions as well as a layer's "anyState" list; source names the origin,
// for instance "Base Layer.Idle". The results are appended to out and lie in the writer's
// allocator, so the vector holds plain pointers that nobody deletes.
bool ControllerWriter::ReadTransitions(const json& list, const std::map<std::string, uint32_t>& states,
                                       const std::string& layerName, const std::string& source,
                                       std::vector<TransitionConstant*>& out)
{
    if (!list.is_array())
        return Refuse(m_Error, "transitions are a list");
    for (const json& entry : list)
    {
        const std::string what = "a transition of " + source;
        if (!CheckKeys(entry, {"to", "duration", "offset", "atomic", "toSelf", "conditions"}, what, m_Error))
            return false;
        std::string to;
        float duration = 0, offset = 0;
        bool atomic = true, toSelf = false;
        if (!ReadText(entry, "to", to, what, m_Error) || !ReadNumber(entry, "duration", 0, duration, what, m_Error) ||
            !ReadNumber(entry, "offset", 0, offset, what, m_Error) ||
            !ReadFlag(entry, "atomic", true, atomic, what, m_Error) ||
            !ReadFlag(entry, "toSelf", false, toSelf, what, m_Error))
            return false;
        // A missing "to" stays empty and is refused here as well, since ReadLayer admits no state
        // without a name.
        const auto destination = states.find(to);
        if (destination == states.end())
            return Refuse(m_Error, what + " goes to '" + to + "', which is no state of its layer");
        // Conditions are optional: without them the transition is built with a count of 0.
        const json conditions = entry.value("conditions", json::array());
        if (!conditions.is_array())
            return Refuse(m_Error, what + ": \"conditions\" must be a list");
        std::vector<ConditionConstant*> built;
        for (const json& condition : conditions)
        {
            if (!CheckKeys(condition, {"mode", "parameter", "threshold", "exitTime"}, "a condition", m_Error))
                return false;
            std::string modeName, parameter;
            float threshold = 0, exitTime = 0;
            if (!ReadText(condition, "mode", modeName, what, m_Error) ||
                !ReadText(condition, "parameter", parameter, what, m_Error) ||
                !ReadNumber(condition, "threshold", 0, threshold, what, m_Error) ||
                !ReadNumber(condition, "exitTime", 0, exitTime, what, m_Error))
                return false;
            uint32_t mode = 0;
            if (!FindNamed(kConditionModes, modeName, mode))
                return Refuse(m_Error, what + ": the condition mode '" + modeName + "' is unknown");
            ConditionConstant* built_condition = memory::NewBlob<ConditionConstant>(allocator);
            built_condition->m_ConditionMode = mode;
            built_condition->m_EventThreshold = threshold;
            built_condition->m_ExitTime = exitTime;
            // An ExitTime condition depends on no parameter, so a name given with it is neither
            // checked nor stored. The other modes must name a parameter that the controller
            // declares.
            if (mode != 5)
            {
                const auto found = m_ParameterIDs.find(parameter);
                if (found == m_ParameterIDs.end())
                    return Refuse(m_Error, what + ": '" + parameter + "' is no parameter of the controller");
                built_condition->m_EventID = found->second;
            }
            built.push_back(built_condition);
        }
        TransitionConstant* transition = memory::NewBlob<TransitionConstant>(allocator);
        // The array needs its length when it is allocated, which is why the conditions were first
        // gathered in a vector.
        OffsetPtr<ConditionConstant>* array = memory::NewBlobArray<OffsetPtr<ConditionConstant>>(allocator, built.size());
        for (size_t i = 0; i < built.size(); ++i)
            array[i].Set(built[i]);
        transition->m_ConditionConstantCount = uint32_t(built.size());
        transition->m_ConditionConstantArray.Set(array);
        // The destination is the state's number in the layer's map, and it has to agree with the
        // order of the states handed to the state machine.
        transition->m_DestinationState = destination->second;
        // The ID is the hash of a text such as "Base Layer.Idle -> Base Layer.Run". It depends on
        // the two ends only, so transitions between the same pair of states share it.
        transition->m_ID = Hash(source + " -> " + layerName + "." + to, table);
        transition->m_UserID = 0;
        transition->m_TransitionDuration = duration;
        transition->m_TransitionOffset = offset;
        transition->m_Atomic = atomic;
        transition->m_CanTransitionToSelf = toSelf;
        out.push_back(transition);
    }
    return true;
}

// Builds a layer together with its state machine. The states are gone through twice, first for
// their names and then for their contents, so that a transition can lead to a state further down
// the list.
bool ControllerWriter::ReadLayer(const json& layer, uint32_t index, StateMachineConstant*& machine,
                                 LayerConstant*& layerConstant)
{
    const std::string what = "layer " + std::to_string(index);
    if (!CheckKeys(layer, {"name", "default", "weight", "ikPass", "states", "anyState"}, what, m_Error))
        return false;
    bool ikPass = false;
    if (!ReadFlag(layer, "ikPass", false, ikPass, what, m_Error))
        return false;
    // Defaults depend on the position: layer 0 is "Base Layer" with weight 1, while layer 2 is
    // "Layer 2" with weight 0. ReadText keeps this name when the description gives none.
    std::string name = index == 0 ? "Base Layer" : "Layer " + std::to_string(index);
    std::string defaultState;
    float weight = 0;
    if (!ReadText(layer, "name", name, what, m_Error) || !ReadText(layer, "default", defaultState, what, m_Error) ||
        !ReadNumber(layer, "weight", index == 0 ? 1.0f : 0.0f, weight, what, m_Error))
        return false;
    const json states = layer.value("states", json());
    if (!states.is_array() || states.empty())
        return Refuse(m_Error, "the layer '" + name + "' needs a list of states");
    std::map<std::string, uint32_t> stateIndex;
    for (const json& state : states)
    {
        std::string stateName;
        if (!state.is_object() || !ReadText(state, "name", stateName, what, m_Error) || stateName.empty())
            return Refuse(m_Error, "every state of the layer '" + name + "' needs a name");
        if (stateIndex.count(stateName) != 0)
            return Refuse(m_Error, "the layer '" + name + "' names the state '" + stateName + "' twice");
        stateIndex[stateName] = uint32_t(stateIndex.size());
    }
    // The loop above has made sure that each state is an object with a text as its name, so names
    // are taken without another check here and in the next loop.
    if (defaultState.empty())
        defaultState = states[0]["name"].get<std::string>();
    if (stateIndex.count(defaultState) == 0)
        return Refuse(m_Error, "the default state '" + defaultState + "' is no state of the layer '" + name + "'");
    Hash(name, table);

    std::vector<StateConstant*> built;
    for (const json& state : states)
    {
        const std::string stateName = state["name"].get<std::string>();
        const std::string path = name + "." + stateName;
        const std::string stateWhat = "the state '" + path + "'";
        if (!CheckKeys(state, {"name", "clip", "speed", "loop", "tag", "cycleOffset", "transitions"}, stateWhat,
                       m_Error))
            return false;
        std::string clipID, tag;
        float speed = 1, cycleOffset = 0;
        bool loop = false;
        if (!ReadText(state, "clip", clipID, stateWhat, m_Error) || !ReadText(state, "tag", tag, stateWhat, m_Error) ||
            !ReadNumber(state, "speed", 1, speed, stateWhat, m_Error) ||
            !ReadNumber(state, "cycleOffset", 0, cycleOffset, stateWhat, m_Error))
            return false;
        // A state without a clip keeps this null, and it is passed on below as the state's one
        // tree entry.
        BlendTreeConstant* tree = nullptr;
        if (!clipID.empty())
        {
            Object* clip = m_Lookup(clipID);
            if (clip == nullptr || clip->GetClassID() != ClassID::AnimationClip)
                return Refuse(m_Error, stateWhat + ": \"clip\" names no animation clip of the content");
            // The clips are listed in the order of the leaves they play.
            tree = CreateSingleClipBlendTree(uint32_t(clips.size()) + 1, allocator);
            // Taken before the push below, so it is the place the clip is about to get: the third
            // clip has index 2, and its tree was made with 3. The count runs on across layers, and
            // a clip played by two states is listed twice.
            tree->m_NodeArray[0]->m_ClipIndex = uint32_t(clips.size());
            clips.push_back(PPtr<AnimationClip>(static_cast<AnimationClip*>(clip)));
            // The clip's own setting becomes the default, which "loop" in the state can override.
            // It is read as the clip stands now; a clip without a runtime asset gives false.
            const ClipMuscleConstant* muscle = static_cast<AnimationClip*>(clip)->GetRuntimeAsset();
            loop = muscle != nullptr && muscle->m_LoopTime;
        }
        if (!ReadFlag(state, "loop", loop, loop, stateWhat, m_Error))
            return false;
        std::vector<TransitionConstant*> transitions;
        if (!ReadTransitions(state.value("transitions", json::array()), stateIndex, name, path, transitions))
            return false;
        // The state is known by three hashes: its short name, its path with the layer in front,
        // and its tag. Computing them here also files the texts in the table.
        built.push_back(CreateStateConstant(transitions.data(), uint32_t(transitions.size()), speed, false, false,
                                            cycleOffset, &tree, 1, Hash(stateName, table), Hash(path, table),
                                            Hash(tag, table), loop, allocator));
    }
    // There is no single state of origin here, so the layer's name with ".Any State" takes its
    // place in the transition IDs and the messages. Destinations are still states of this layer.
    std::vector<TransitionConstant*> any;
    if (!ReadTransitions(layer.value("anyState", json::array()), stateIndex, name, name + ".Any State", any))
        return false;
    // The default state was checked against the map above, so this lookup finds it and does not
    // add an entry.
    machine = CreateStateMachineConstant(built.data(), uint32_t(built.size()), stateIndex[defaultState], any.data(),
                                         uint32_t(any.size()), 1, allocator);
    // Build makes one machine per layer in the same order, so the layer's index is also the index
    // of its machine.
    layerConstant = CreateLayerConstant(index, 0, allocator);
    layerConstant->m_Binding = Hash(name, table);
    layerConstant->m_DefaultWeight = weight;
    layerConstant->m_IKPass = ikPass;
    // Every layer moves the whole body of a humanoid.
    human::HumanPoseMaskFill(layerConstant->m_BodyMask);
    return true;
}

// The parameters come first, since conditions are checked against them. The layers follow in
// order, adding to the same text table and clip list, and the constant is made last from the
// finished parts.
bool ControllerWriter::Build(const json& description)
{
    if (!CheckKeys(description, {"parameters", "layers"}, "a controller", m_Error))
        return false;
    if (!ReadParameters(description.value("parameters", json::array())))
        return false;
    const json layers = description.value("layers", json());
    if (!layers.is_array() || layers.empty())
        return Refuse(m_Error, "a controller needs a list of layers");
    std::vector<StateMachineConstant*> machines;
    std::vector<LayerConstant*> layerConstants;
    for (const json& layer : layers)
    {
        StateMachineConstant* machine = nullptr;
        LayerConstant* layerConstant = nullptr;
        if (!ReadLayer(layer, uint32_t(machines.size()), machine, layerConstant))
            return false;
        machines.push_back(machine);
        layerConstants.push_back(layerConstant);
    }
    constant = CreateControllerConstant(uint32_t(layerConstants.size()), layerConstants.data(),
                                        uint32_t(machines.size()), machines.data(), m_Parameters, m_Defaults,
                                        allocator);
    return true;
}
} // namespace

namespace
{
// Without "rootMotion" the settings stay as the caller made them. The chain of readers stops at
// the first wrong entry, so after a failure some settings may already be changed and the caller
// has to drop them.
bool ReadRootMotionSettings(const json& description, GenericClipSettings& settings, std::string& error)
{
    if (!description.contains("rootMotion"))
        return true;
    const json& entry = description["rootMotion"];
    const std::string what = "the animation's \"rootMotion\"";
    if (!CheckKeys(entry,
                   {"loopBlend", "loopBlendOrientation", "loopBlendPositionY", "loopBlendPositionXZ",
                    "keepOriginalOrientation", "keepOriginalPositionY", "keepOriginalPositionXZ", "heightFromFeet",
                    "mirror", "orientationOffsetY", "level", "cycleOffset"},
                   what, error))
        return false;
    // The fallbacks come from a freshly made object, so a default changed in GenericClipSettings
    // takes effect here without another edit.
    const GenericClipSettings defaults;
    return ReadFlag(entry, "loopBlend", defaults.loopBlend, settings.loopBlend, what, error) &&
           ReadFlag(entry, "loopBlendOrientation", defaults.loopBlendOrientation, settings.loopBlendOrientation,
                    what, error) &&
           ReadFlag(entry, "loopBlendPositionY", defaults.loopBlendPositionY, settings.loopBlendPositionY, what,
                    error) &&
           ReadFlag(entry, "loopBlendPositionXZ", defaults.loopBlendPositionXZ, settings.loopBlendPositionXZ, what,
                    error) &&
           ReadFlag(entry, "keepOriginalOrientation", defaults.keepOriginalOrientation,
                    settings.keepOriginalOrientation, what, error) &&
           ReadFlag(entry, "keepOriginalPositionY", defaults.keepOriginalPositionY, settings.keepOriginalPositionY,
                    what, error) &&
           ReadFlag(entry, "keepOriginalPositionXZ", defaults.keepOriginalPositionXZ,
                    settings.keepOriginalPositionXZ, what, error) &&
           ReadFlag(entry, "heightFromFeet", defaults.heightFromFeet, settings.heightFromFeet, what, error) &&
           ReadFlag(entry, "mirror", defaults.mirror, settings.mirror, what, error) &&
           ReadNumber(entry, "orientationOffsetY", defaults.orientationOffsetY, settings.orientationOffsetY, what,
                      error) &&
           ReadNumber(entry, "level", defaults.level, settings.level, what, error) &&
           ReadNumber(entry, "cycleOffset", defaults.cycleOffset, settings.cycleOffset, what, error);
}

// One transform of a collected hierarchy. The pointer does not own the transform, and parent is an
// index into the same list, or -1 for the root.
struct SkeletonNodeSource
{
    Transform* transform;
    int32_t parent;
    std::string path;
};

// The hierarchy below root depth first, root first; paths as bindings
// hash them ("" for the root, "A/B" below).
void CollectSkeletonNodes(Transform& transform, int32_t parent, const std::string& path,
                          std::vector<SkeletonNodeSource>& out)
{
    // Kept as a number because the vector may move its elements while the recursion adds to it. A
    // root with children A and C, and B below A, gives "", "A", "A/B" and "C" with parents -1, 0,
    // 1 and 0, so a parent comes before its children.
    const int32_t index = int32_t(out.size());
    out.push_back({&transform, parent, path});
    for (int i = 0; i < transform.GetChildrenCount(); ++i)
    {
        Transform* child = transform.GetChild(i);
        if (child == nullptr)
            continue;
        const std::string name = child->GetName();
        CollectSkeletonNodes(*child, index, path.empty() ? name : path + "/" + name, out);
    }
}

// Both lists must be equally long: the node count is taken from parents, and the loop reads ids at
// the same index. The order is kept, so an index into the collected nodes is valid for the
// skeleton too.
skeleton::Skeleton* NewSkeleton(memory::Allocator& allocator, const std::vector<int32_t>& parents,
                                const std::vector<uint32_t>& ids)
{
    skeleton::Skeleton* result = memory::NewBlob<skeleton::Skeleton>(allocator);
    result->m_Count = uint32_t(parents.size());
    result->m_Node.Set(memory::NewBlobArray<skeleton::Node>(allocator, parents.size()));
    result->m_ID.Set(memory::NewBlobArray<uint32_t>(allocator, ids.size()));
    for (size_t i = 0; i < parents.size(); ++i)
    {
        result->m_Node[i].m_ParentId = parents[i];
        result->m_ID[i] = ids[i];
    }
    return result;
}
} // namespace

// Collects the transforms below the root, builds skeleton, poses and the optional root-motion and
// human parts in a local allocator, and then lets the avatar read the result. Refusals before that
// last step leave the avatar as it was.
bool BuildAvatarContent(Avatar& avatar, const json& description, const ContentObjectLookup& lookup,
                        std::string& error)
{
    if (!CheckKeys(description, {"root", "rootMotionBone", "human"}, "an avatar", error))
        return false;
    std::string rootID, bonePath;
    if (!ReadText(description, "root", rootID, "an avatar", error) ||
        !ReadText(description, "rootMotionBone", bonePath, "an avatar", error))
        return false;
    Object* rootObject = lookup(rootID);
    // The class has to be checked before the casts, because a static_cast would accept an object
    // of another class.
    if (rootObject == nullptr || !IsDerivedFrom(rootObject->GetClassID(), ClassID::GameObject) ||
        static_cast<Ardyn::GameObject*>(rootObject)->GetTransform() == nullptr)
        return Refuse(error, "an avatar's \"root\" names no game object of the content with a transform");
    std::vector<SkeletonNodeSource> nodes;
    CollectSkeletonNodes(*static_cast<Ardyn::GameObject*>(rootObject)->GetTransform(), -1, "", nodes);

    memory::ChainedAllocator allocator;
    std::vector<int32_t> parents;
    std::vector<uint32_t> ids, names;
    int32_t bone = -1;
    for (size_t i = 0; i < nodes.size(); ++i)
    {
        parents.push_back(nodes[i].parent);
        ids.push_back(PathHash(nodes[i].path));
        // ids hash the whole path and names the last part alone: for the node "A/B" one holds the
        // hash of "A/B" and the other that of "B". The root has 0 in both.
        names.push_back(i == 0 ? 0 : NameToID(nodes[i].transform->GetName()));
        if (!bonePath.empty() && nodes[i].path == bonePath)
            bone = int32_t(i);
    }
    // A value below 1 covers both cases to refuse: -1 when no path matched, and 0 for the root
    // itself.
    if (!bonePath.empty() && bone < 1)
        return Refuse(error, "an avatar's \"rootMotionBone\" '" + bonePath + "' is no transform below its root");
    skeleton::Skeleton* skeleton = NewSkeleton(allocator, parents, ids);
    skeleton::SkeletonPose* pose = skeleton::MakeSkeletonPose(*skeleton, allocator);
    for (size_t i = 0; i < nodes.size(); ++i)
    {
        Transform& transform = *nodes[i].transform;
        const Vector3f t = transform.GetLocalPosition();
        const Quaternionf q = transform.GetLocalRotation();
        const Vector3f scale = transform.GetLocalScale();
        pose->m_X[i].t = float4(t.x, t.y, t.z, 0);
        pose->m_X[i].q = float4(q.x, q.y, q.z, q.w);
        pose->m_X[i].s = float4(scale.x, scale.y, scale.z, 1);
    }
    // Pose and default pose hold the same values, the local ones that the transforms have at this
    // moment.
    skeleton::SkeletonPose* defaultPose = skeleton::MakeSkeletonPose(*skeleton, allocator);
    skeleton::CopySkeletonPose(*pose, *defaultPose);

    // The root-motion skeleton is the chain from the root to the bone.
    skeleton::Skeleton* rootMotion = nullptr;
    skeleton::SkeletonPose* rootMotionPose = nullptr;
    if (bone >= 1)
    {
        std::vector<int32_t> chain;
        // Walks up from the bone and puts each node in front, so the finished chain runs from the
        // root down.
        for (int32_t node = bone; node != -1; node = parents[node])
            chain.insert(chain.begin(), node);
        std::vector<int32_t> chainParents;
        std::vector<uint32_t> chainIDs;
        for (size_t i = 0; i < chain.size(); ++i)
        {
            // Nodes are renumbered within the chain, each a child of the one before. With bone 5
            // below node 3, and 3 below the root, the chain is 0, 3, 5 and the parents are -1, 0,
            // 1. The IDs remain those of the full skeleton.
            chainParents.push_back(int32_t(i) - 1);
            chainIDs.push_back(ids[chain[i]]);
        }
        rootMotion = NewSkeleton(allocator, chainParents, chainIDs);
        rootMotionPose = skeleton::MakeSkeletonPose(*rootMotion, allocator);
        for (size_t i = 0; i < chain.size(); ++i)
            rootMotionPose->m_X[i] = pose->m_X[chain[i]];
    }
    // A human: the avatar's skeleton with axes of ordinary limits on every
    // node but the root, the named human bones mapped to their transforms.
    human::Human* human = nullptr;
    // An absent or null "human" makes no human. An empty object does make one, with no bone mapped
    // by the loop below.
    const json humanBones = description.value("human", json());
    if (!humanBones.is_null())
    {
        if (!humanBones.is_object())
            return Refuse(error, "an avatar's \"human\" maps human bone names to transform paths");
        // The human gets a skeleton of its own, so the axes set here leave the avatar's skeleton
        // alone. The nodes are the same and in the same order, so an index means the same
        // transform in both.
        skeleton::Skeleton* humanSkeleton = NewSkeleton(allocator, parents, ids);
        humanSkeleton->m_AxesCount = humanSkeleton->m_Count;
        humanSkeleton->m_AxesArray.Set(memory::NewBlobArray<skeleton::Axes>(allocator, humanSkeleton->m_Count));
        // The axes are indexed by node number. Slot 0 is allocated although the loop skips the
        // root, and that keeps the two numberings equal.
        for (uint32_t i = 1; i < humanSkeleton->m_Count; ++i)
        {
            skeleton::Axes& axes = humanSkeleton->m_AxesArray[i];
            axes.m_Type = 1;
            axes.m_Limit.m_Min = float4(-0.6f, -0.8f, -1.2f, 0);
            axes.m_Limit.m_Max = float4(0.9f, 0.7f, 1.1f, 0);
            axes.m_Length = 0.1f;
            humanSkeleton->m_Node[i].m_AxesId = int32_t(i);
        }
        skeleton::SkeletonPose* humanPose = skeleton::MakeSkeletonPose(*humanSkeleton, allocator);
        skeleton::CopySkeletonPose(*pose, *humanPose);
        human = memory::NewBlob<human::Human>(allocator);
        human->m_Skeleton.Set(humanSkeleton);
        human->m_SkeletonPose.Set(humanPose);
        for (auto entry = humanBones.begin(); entry != humanBones.end(); ++entry)
        {
            int humanBone = -1;
            for (int b = 0; b < human::kLastBone; ++b)
                if (entry.key() == human::HumanBoneName(b))
                    humanBone = b;
            if (humanBone < 0)
                return Refuse(error, "an avatar's \"human\" names '" + entry.key() + "', which is no human bone");
            // The search starts at 1, so a human bone cannot be the root. A value that is not a
            // text matches nothing and meets the same refusal.
            int32_t node = -1;
            for (size_t i = 1; i < nodes.size(); ++i)
                if (entry.value().is_string() && nodes[i].path == entry.value().get<std::string>())
                    node = int32_t(i);
            if (node < 0)
                return Refuse(error, "an avatar's human bone '" + entry.key() + "' names no transform below its root");
            human->m_HumanBoneIndex[humanBone] = node;
        }
    }
    // Without a root-motion bone the constant gets a null skeleton, the index -1 and a default
    // xform, and the root-motion pose set next is null too.
    AvatarConstant* constant = CreateAvatarConstant(skeleton, pose, defaultPose, human, rootMotion, bone,
                                                    bone >= 1 ? pose->m_X[bone] : xform(), allocator);
    constant->m_RootMotionSkeletonPose.Set(rootMotionPose);
    // Copied from the local vector into the allocator, so the IDs lie with the constant that
    // points to them.
    uint32_t* nameIDs = memory::NewBlobArray<uint32_t>(allocator, names.size());
    std::copy(names.begin(), names.end(), nameIDs);
    constant->m_SkeletonNameIDArray.Set(nameIDs);
    constant->m_SkeletonNameIDCount = uint32_t(names.size());

    // The avatar takes its constant the way it reads it from a file, with the
    // texts of its node hashes.
    TOSVector table;
    // Starts at 1 because the root's hash is a plain 0 with no text behind it. Each other node
    // adds two texts, its path and its bare name.
    for (size_t i = 1; i < nodes.size(); ++i)
    {
        table[ids[i]] = nodes[i].path;
        table[names[i]] = nodes[i].transform->GetName();
    }
    dynamic_array<unsigned char> record(kMemTempAllocId);
    MemoryCacheWriter cacher(record);
    BinaryWriteTransfer transfer(0);
    transfer.SetOutput(&cacher);
    // The avatar is read anew from this record, so its present name has to be in it. The transfers
    // must come in the order in which the avatar reads its fields.
    std::string name = avatar.GetName();
    transfer.Transfer(name, "m_Name");
    uint32_t size = 0;
    transfer.Transfer(size, "m_AvatarSize");
    transfer.SetAllocator(&allocator);
    transfer.Transfer(*constant, "m_Avatar");
    transfer.Transfer(table, "m_TOS");
    transfer.CompleteWriting();
    ReadObjectFromMemory(avatar, record, 0);
    // ReadObjectFromMemory is not asked for a result; a missing constant is how a refusal shows.
    if (avatar.GetAvatarConstant() == nullptr)
        return Refuse(error, "the avatar's constant was refused");
    return true;
}

// Curves, range and settings are read in full before BuildGenericClip is given the clip, so a
// refused description leaves the clip as it was.
bool BuildClipContent(AnimationClip& clip, const json& description, const ContentObjectLookup& lookup,
                      std::string& error)
{
    if (!CheckKeys(description, {"start", "stop", "loop", "curves", "rootMotion"}, "an animation", error))
        return false;
    const json curves = description.value("curves", json());
    if (!curves.is_array())
        return Refuse(error, "an animation needs a list of \"curves\"");
    std::vector<GenericClipProperty> properties(curves.size());
    // The seeds lie far outside ordinary key times, so the first curve replaces them. Curves from
    // 0.5 to 2 and from 0 to 1.5 give a range of 0 to 2. An empty list of curves is allowed and
    // gives 0 to 0.
    float firstTime = curves.empty() ? 0.0f : 1e30f;
    float lastTime = curves.empty() ? 0.0f : -1e30f;
    for (size_t i = 0; i < curves.size(); ++i)
    {
        if (!ReadProperty(curves[i], lookup, properties[i], firstTime, lastTime,
                          "curve " + std::to_string(i) + " of the animation", error))
            return false;
    }
    float start = 0, stop = 0;
    bool loop = false;
    // The extent of the keys is only the fallback: "start" and "stop" each replace their own end
    // of it, and may cut into the keys or reach beyond them.
    if (!ReadNumber(description, "start", firstTime, start, "an animation", error) ||
        !ReadNumber(description, "stop", lastTime, stop, "an animation", error) ||
        !ReadFlag(description, "loop", false, loop, "an animation", error))
        return false;
    // Equal times are allowed. In this form the test also refuses a NaN, for which each such
    // comparison is false.
    if (!(stop >= start))
        return Refuse(error, "an animation stops before it starts");
    GenericClipSettings settings;
    if (!ReadRootMotionSettings(description, settings, error))
        return false;
    BuildGenericClip(clip, properties, start, stop, loop, settings);
    return true;
}

bool BuildControllerContent(AnimatorController& controller, const json& description,
                            const ContentObjectLookup& lookup, std::string& error)
{
    // Has to stay alive until the record is complete, because the constant, the texts and the
    // clips transferred below all belong to it.
    ControllerWriter writer(lookup, error);
    if (!writer.Build(description))
        return false;
    // The controller takes its constant the way it reads it from a file.
    dynamic_array<unsigned char> record(kMemTempAllocId);
    MemoryCacheWriter cacher(record);
    BinaryWriteTransfer transfer(0);
    transfer.SetOutput(&cacher);
    std::string name = controller.GetName();
    transfer.Transfer(name, "m_Name");
    uint32_t size = 0;
    transfer.Transfer(size, "m_ControllerSize");
    transfer.SetAllocator(&writer.allocator);
    transfer.Transfer(*writer.constant, "m_Controller");
    transfer.Transfer(writer.table, "m_TOS");
    // Written in the order in which ReadLayer collected them, since the leaves refer to their
    // clips by position.
    transfer.Transfer(writer.clips, "m_AnimationClips");
    transfer.Align();
    transfer.CompleteWriting();
    ReadObjectFromMemory(controller, record, 0);
    if (controller.GetControllerConstant() == nullptr)
        return Refuse(error, "the controller's constant was refused");
    return true;
}

namespace
{
// A mesh's colours, [r, g, b, a] of 0 to 255 each.
bool ReadMeshColours(const json& colors, const std::string& what, std::vector<ColorRGBA32>& colours,
                     std::string& error)
{
    for (const json& colour : colors)
    {
        // The flag guards the indexing and ends the loop at the first wrong component. The range
        // is tested on a wide integer before the narrowing to uint8_t, where 256 would turn into
        // 0. A value with a decimal point, such as 255.0, is refused.
        bool bytes = colour.is_array() && colour.size() == 4;
        for (size_t c = 0; bytes && c < 4; ++c)
            bytes = colour[c].is_number_integer() && colour[c].get<int64_t>() >= 0 && colour[c].get<int64_t>() <= 255;
        if (!bytes)
            return Refuse(error, what + "'s colours are [r, g, b, a] from 0 to 255");
        colours.push_back(ColorRGBA32(colour[0].get<uint8_t>(), colour[1].get<uint8_t>(), colour[2].get<uint8_t>(),
                                      colour[3].get<uint8_t>()));
    }
    return true;
}

// A mesh's triangles: threes of indices of its vertices.
bool ReadMeshTriangles(const json& triangles, uint32_t count, const std::string& what,
                       std::vector<uint32_t>& indices, std::string& error)
{
    // The list is flat, not made of triples: a quad's two triangles are [0, 1, 2, 0, 2, 3]. With
    // four vertices the indices 0 to 3 pass and 4 is refused.
    for (const json& index : triangles)
    {
        if (!index.is_number_integer() || index.get<int64_t>() < 0 || index.get<int64_t>() >= int64_t(count))
            return Refuse(error, what + "'s triangles name its vertices");
        indices.push_back(index.get<uint32_t>());
    }
    // An empty list passes, since 0 is a multiple of three.
    if (indices.size() % 3 != 0)
        return Refuse(error, what + "'s triangles come in threes");
    return true;
}

// Reads normals as well as positions, and what tells the two apart in the message. An empty list
// gives an empty result, which the builders take to mean that there are no normals.
bool ReadMeshPositions(const json& vertices, const std::string& what, std::vector<Vector3f>& positions,
                       std::string& error)
{
    for (const json& vertex : vertices)
    {
        if (!vertex.is_array() || vertex.size() != 3 || !vertex[0].is_number() || !vertex[1].is_number() ||
            !vertex[2].is_number())
            return Refuse(error, what + "'s vertices are [x, y, z]");
        positions.push_back(Vector3f(vertex[0].get<float>(), vertex[1].get<float>(), vertex[2].get<float>()));
    }
    return true;
}
} // namespace

// The lists are read and checked before the mesh is touched. After that SetIndices is the one step
// tested for failure, and a refusal there leaves the mesh with its new vertices.
bool BuildMeshContent(Mesh& mesh, const json& description, std::string& error)
{
    const std::string what = "a mesh";
    if (!CheckKeys(description, {"vertices", "normals", "colors", "triangles"}, what, error))
        return false;
    // The fallbacks decide what is optional: "vertices" and "triangles" become null and are
    // refused below, while "colors" and "normals" become empty lists and pass.
    const json vertices = description.value("vertices", json());
    const json triangles = description.value("triangles", json());
    const json colors = description.value("colors", json::array());
    const json normals = description.value("normals", json::array());
    if (!vertices.is_array() || vertices.empty() || !triangles.is_array() || !colors.is_array() ||
        !normals.is_array())
        return Refuse(error, "a mesh needs lists of \"vertices\" and \"triangles\"");
    std::vector<Vector3f> positions;
    if (!ReadMeshPositions(vertices, what, positions, error))
        return false;
    const uint32_t count = uint32_t(positions.size());
    // SetColors32 and SetNormals are given count together with a bare pointer, so a list of
    // another length must not get that far.
    if (!colors.empty() && colors.size() != count)
        return Refuse(error, "a mesh has one colour per vertex, when colours are given");
    // Lighting and cloth read normals; a mesh without them is still a mesh.
    std::vector<Vector3f> normalValues;
    if (!normals.empty() && normals.size() != count)
        return Refuse(error, "a mesh has one normal per vertex, when normals are given");
    if (!ReadMeshPositions(normals, "a mesh's normal", normalValues, error))
        return false;
    std::vector<ColorRGBA32> colours;
    std::vector<uint32_t> indices;
    if (!ReadMeshColours(colors, what, colours, error) || !ReadMeshTriangles(triangles, count, what, indices, error))
        return false;
    // The vertices go in first, because the colours, normals and indices that follow refer to
    // them.
    mesh.SetVertices(positions.data(), count);
    if (!colours.empty())
        mesh.SetColors32(colours.data(), count);
    if (!normalValues.empty())
        mesh.SetNormals(normalValues.data(), count);
    // The indices are set for submesh 0, so the mesh needs to have one beforehand.
    mesh.SetSubMeshCount(1);
    if (!mesh.SetIndices(indices.data(), uint32_t(indices.size()), 0, kPrimitiveTriangles))
        return Refuse(error, "the mesh was refused");
    mesh.RecalculateBounds();
    return true;
}

// Goes the way of BuildMeshContent and adds bones and weights. Vertices are given in the space of
// the root, because the bind poses lead from there to the bones.
bool BuildSkinnedMeshContent(Mesh& mesh, const json& description, const ContentObjectLookup& lookup,
                             std::string& error)
{
    const std::string what = "a skinned mesh";
    if (!CheckKeys(description, {"root", "bones", "vertices", "normals", "colors", "triangles", "weights"}, what,
                   error))
        return false;
    std::string rootID;
    if (!ReadText(description, "root", rootID, what, error))
        return false;
    Object* rootObject = lookup(rootID);
    if (rootObject == nullptr || !IsDerivedFrom(rootObject->GetClassID(), ClassID::GameObject) ||
        static_cast<Ardyn::GameObject*>(rootObject)->GetTransform() == nullptr)
        return Refuse(error, "a skinned mesh's \"root\" names no game object of the content with a transform");
    Transform& root = *static_cast<Ardyn::GameObject*>(rootObject)->GetTransform();
    std::vector<SkeletonNodeSource> nodes;
    // This is the same walk that an avatar uses, so for the same root both get the same paths and
    // therefore the same hashes.
    CollectSkeletonNodes(root, -1, "", nodes);

    const json bones = description.value("bones", json());
    const json vertices = description.value("vertices", json());
    const json triangles = description.value("triangles", json());
    const json weights = description.value("weights", json());
    const json colors = description.value("colors", json::array());
    const json normals = description.value("normals", json::array());
    if (!bones.is_array() || bones.empty() || !vertices.is_array() || !triangles.is_array() || !weights.is_array() ||
        !colors.is_array() || !normals.is_array())
        return Refuse(error, "a skinned mesh needs lists of \"bones\", \"vertices\", \"triangles\" and \"weights\"");

    // Each bone is a transform below the root, named by its path: the mesh
    // keeps the path's hash (the avatar's node ID) and the bind pose of the
    // transform's place relative to the root.
    const Matrix4x4f rootWorldToLocal = root.GetWorldToLocalMatrix();
    // The two lists grow in step with "bones": entry i of each belongs to bone i, and that is the
    // number the weights use.
    std::vector<Matrix4x4f> bindPoses;
    std::vector<uint32_t> hashes;
    for (const json& bone : bones)
    {
        const SkeletonNodeSource* found = nullptr;
        for (size_t i = 1; i < nodes.size(); ++i)
            if (bone.is_string() && nodes[i].path == bone.get<std::string>())
                found = &nodes[i];
        if (found == nullptr)
            return Refuse(error, "a skinned mesh's bone " + bone.dump() + " names no transform below its root");
        Matrix4x4f boneToRoot, bindPose;
        // boneToRoot takes a point from the bone's space to the root's, and the bind pose goes the
        // other way. With the root at (5, 0, 0) and a bone at (5, 2, 0), neither rotated nor
        // scaled, boneToRoot moves by (0, 2, 0) and the bind pose by (0, -2, 0). The root's own
        // place in the world drops out.
        MultiplyMatrices3x4(rootWorldToLocal, found->transform->GetLocalToWorldMatrix(), boneToRoot);
        InvertMatrix3x4(boneToRoot, bindPose);
        bindPoses.push_back(bindPose);
        hashes.push_back(PathHash(found->path));
    }

    std::vector<Vector3f> positions;
    if (!ReadMeshPositions(vertices, what, positions, error))
        return false;
    const uint32_t count = uint32_t(positions.size());
    // Weights are compared without a test for an empty list, which makes them required, unlike
    // colours and normals.
    if (weights.size() != count || (!colors.empty() && colors.size() != count) ||
        (!normals.empty() && normals.size() != count))
        return Refuse(error, "a skinned mesh has one weight list (and one colour and normal, when given) per vertex");
    std::vector<Vector3f> normalValues;
    if (!ReadMeshPositions(normals, "a skinned mesh's normal", normalValues, error))
        return false;

    std::vector<BoneInfluence> influences;
    for (const json& vertex : weights)
    {
        // Slots that a vertex does not use stay at bone 0 with weight 0 and so add nothing. The
        // given weights are stored as they are, without being scaled to a sum of 1.
        BoneInfluence influence = {{0, 0, 0, 0}, {0, 0, 0, 0}};
        if (!vertex.is_array() || vertex.empty() || vertex.size() > 4)
            return Refuse(error, "a skinned mesh's vertex has one to four [bone, weight] pairs");
        for (size_t i = 0; i < vertex.size(); ++i)
        {
            const json& pair = vertex[i];
            // The types are tested before the values are taken, because get throws on a text or a
            // list. The sign is tested before the conversion to size_t, which would turn -1 into a
            // huge number.
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_number_integer() || !pair[1].is_number() ||
                pair[0].get<int>() < 0 || pair[0].get<size_t>() >= bones.size())
                return Refuse(error, "a skinned mesh's weight is [bone index, weight] with a bone of its list");
            influence.boneIndex[i] = pair[0].get<int>();
            influence.weight[i] = pair[1].get<float>();
        }
        influences.push_back(influence);
    }
    std::vector<ColorRGBA32> colours;
    std::vector<uint32_t> indices;
    if (!ReadMeshColours(colors, what, colours, error) || !ReadMeshTriangles(triangles, count, what, indices, error))
        return false;

    mesh.SetVertices(positions.data(), count);
    if (!colours.empty())
        mesh.SetColors32(colours.data(), count);
    if (!normalValues.empty())
        mesh.SetNormals(normalValues.data(), count);
    mesh.SetSubMeshCount(1);
    // The weights are set only once the indices were accepted. Either refusal gives the same
    // message, and by then the mesh already has its new vertices.
    if (!mesh.SetIndices(indices.data(), uint32_t(indices.size()), 0, kPrimitiveTriangles) ||
        !mesh.SetBoneWeights(influences.data(), count))
        return Refuse(error, "the skinned mesh was refused");
    // Both calls pass the bones in the order of the description, which the bone indices in the
    // weights depend on.
    mesh.SetBindposes(bindPoses.data(), uint32_t(bindPoses.size()));
    mesh.SetBoneNameHashes(hashes.data(), uint32_t(hashes.size()));
    mesh.RecalculateBounds();
    return true;
}
