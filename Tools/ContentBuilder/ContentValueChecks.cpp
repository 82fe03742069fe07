/*
 * Decides whether the values content gives an engine object's stored fields are acceptable.
 * CheckContentValues first applies the rules written for single classes, then scans a table of
 * ranges and a table of ordered pairs; it stops at the first value that breaks a rule, so one call
 * reports one problem. The tables name classes and fields as text: AppliesTo turns a class name
 * into a test that also covers derived classes, and FindField turns a dotted name into the JSON
 * value. A field the content leaves out passes the table checks.
 */
#include "Tools/ContentBuilder/ContentValueChecks.h"

#include <cmath>
#include <limits>

#include "Runtime/Core/StringUtilities.h"
#include "Runtime/Objects/ClassRegistry.h"

using nlohmann::json;

namespace
{
// Stands for a missing upper bound. Finite numbers all lie below it, so the range test needs no
// special case; the error text compares with it to leave the upper limit out.
const double kNoLimit = std::numeric_limits<double>::infinity();

// A field's accepted values, for the class and every class derived from it;
// a field inside a record is named by its path ("m_Limits.min").
struct ValueRange
{
    const char* className;
    const char* field;
    // Both ends are accepted values unless aboveMin is set; the maximum is accepted either way.
    double min, max;
    // The minimum itself is outside the range ("above 0").
    bool aboveMin = false;
};

// Rows without a fifth value accept their minimum: a Light's m_SpotAngle may be exactly 1, while a
// Cloth's m_Thickness of 0 is refused. The whole table is scanned for an object, so the rows of a
// class need not stand together (WheelCollider has them in two places), and the earliest failing
// row is the one reported.
const ValueRange kRanges[] = {
    // Kinds: spot, directional, point, area; render modes: automatic,
    // important, not important.
    {"Light", "m_Type", 0, 3},
    {"Light", "m_RenderMode", 0, 2},
    {"Light", "m_Intensity", 0, kNoLimit},
    {"Light", "m_Range", 0, kNoLimit},
    {"Light", "m_SpotAngle", 1, 179},
    {"Light", "m_CookieSize", 0, kNoLimit},
    {"Light", "m_ShadowStrength", 0, 1},
    {"Light", "m_Lightmapping", 0, 2},

    {"Joint", "m_BreakForce", 0, kNoLimit},
    {"Joint", "m_BreakTorque", 0, kNoLimit},
    {"HingeJoint", "m_Limits.min", -180, 180},
    {"HingeJoint", "m_Limits.max", -180, 180},
    {"HingeJoint", "m_Spring.spring", 0, kNoLimit},
    {"HingeJoint", "m_Spring.damper", 0, kNoLimit},
    {"HingeJoint", "m_Motor.force", 0, kNoLimit},
    {"SpringJoint", "m_Spring", 0, kNoLimit},
    {"SpringJoint", "m_Damper", 0, kNoLimit},
    {"SpringJoint", "m_MinDistance", 0, kNoLimit},
    {"SpringJoint", "m_MaxDistance", 0, kNoLimit},

    {"CharacterController", "m_Height", 0, kNoLimit},
    {"CharacterController", "m_Radius", 0, kNoLimit},
    {"CharacterController", "m_SlopeLimit", 0, 180},
    {"CharacterController", "m_StepOffset", 0, kNoLimit},
    {"CharacterController", "m_SkinWidth", 0.0001, kNoLimit},
    {"CharacterController", "m_MinMoveDistance", 0, kNoLimit},

    // Modes: over the screen, in the world; other modes are never drawn.
    {"Canvas", "m_RenderMode", 0, 1},
    {"Canvas", "m_Alpha", 0, 1},
    {"WheelCollider", "m_Radius", 0, kNoLimit},
    {"WheelCollider", "m_SuspensionDistance", 0, kNoLimit},

    {"AudioChorusFilter", "m_DryMix", 0, 1},
    {"AudioChorusFilter", "m_WetMix1", 0, 1},
    {"AudioChorusFilter", "m_WetMix2", 0, 1},
    {"AudioChorusFilter", "m_WetMix3", 0, 1},
    {"AudioChorusFilter", "m_Delay", 0.1, 100},
    {"AudioChorusFilter", "m_Rate", 0, 20},
    {"AudioChorusFilter", "m_Depth", 0, 1},
    {"AudioDistortionFilter", "m_DistortionLevel", 0, 1},
    {"AudioEchoFilter", "m_Delay", 10, 5000},
    {"AudioEchoFilter", "m_DecayRatio", 0, 1},
    {"AudioEchoFilter", "m_WetMix", 0, 1},
    {"AudioEchoFilter", "m_DryMix", 0, 1},
    {"AudioHighPassFilter", "m_CutoffFrequency", 10, 22000},
    {"AudioHighPassFilter", "m_HighpassResonanceQ", 1, 10},
    {"AudioLowPassFilter", "m_CutoffFrequency", 10, 22000},
    {"AudioLowPassFilter", "m_LowpassResonanceQ", 1, 10},

    {"AudioReverbZone", "m_MinDistance", 0, kNoLimit},
    {"AudioReverbZone", "m_MaxDistance", 0, kNoLimit},
    {"AudioReverbZone", "m_ReverbPreset", 0, 27},
    {"AudioReverbZone", "m_Room", -10000, 0},
    {"AudioReverbZone", "m_RoomHF", -10000, 0},
    {"AudioReverbZone", "m_RoomLF", -10000, 0},
    {"AudioReverbZone", "m_DecayTime", 0.1, 20},
    {"AudioReverbZone", "m_DecayHFRatio", 0.1, 2},
    {"AudioReverbZone", "m_Reflections", -10000, 1000},
    {"AudioReverbZone", "m_ReflectionsDelay", 0, 0.3},
    {"AudioReverbZone", "m_Reverb", -10000, 2000},
    {"AudioReverbZone", "m_ReverbDelay", 0, 0.1},
    {"AudioReverbZone", "m_HFReference", 1000, 20000},
    {"AudioReverbZone", "m_LFReference", 20, 1000},
    {"AudioReverbZone", "m_RoomRolloffFactor", 0, 10},
    {"AudioReverbZone", "m_Diffusion", 0, 100},
    {"AudioReverbZone", "m_Density", 0, 100},

    {"Cloth", "m_BendingStiffness", 0, 1},
    {"Cloth", "m_StretchingStiffness", 0, 1, true},
    {"Cloth", "m_Damping", 0, 1},
    {"Cloth", "m_Thickness", 0, kNoLimit, true},
    {"InteractiveCloth", "m_Friction", 0, 1},
    {"InteractiveCloth", "m_Density", 0, kNoLimit, true},
    {"InteractiveCloth", "m_Pressure", 0, kNoLimit},
    {"InteractiveCloth", "m_CollisionResponse", 0, kNoLimit},
    {"InteractiveCloth", "m_TearFactor", 0, kNoLimit},
    {"InteractiveCloth", "m_AttachmentTearFactor", 0, kNoLimit},
    {"InteractiveCloth", "m_AttachmentResponse", 0, 1},
    {"WheelCollider", "m_Mass", 0, kNoLimit, true},

    {"NavMeshAgent", "m_Radius", 0, kNoLimit},
    {"NavMeshAgent", "m_Height", 0, kNoLimit},
    {"NavMeshAgent", "m_Speed", 0, kNoLimit},
    {"NavMeshAgent", "m_Acceleration", 0, kNoLimit},
    {"NavMeshAgent", "m_AngularSpeed", 0, kNoLimit},
    {"NavMeshAgent", "m_StoppingDistance", 0, kNoLimit},
    {"NavMeshAgent", "avoidancePriority", 0, 99},
    {"NavMeshObstacle", "m_Radius", 0, kNoLimit},
    {"NavMeshObstacle", "m_Height", 0, kNoLimit},
    {"NavMeshObstacle", "m_MoveThreshold", 0, kNoLimit},
    {"OffMeshLink", "m_NavMeshLayer", 0, 31},

    {"Terrain", "m_TreeDistance", 0, kNoLimit},
    {"Terrain", "m_TreeBillboardDistance", 0, kNoLimit},
    {"Terrain", "m_TreeCrossFadeLength", 0, kNoLimit},
    {"Terrain", "m_DetailObjectDistance", 0, kNoLimit},
    {"Terrain", "m_DetailObjectDensity", 0, 1},
    {"Terrain", "m_HeightmapPixelError", 1, 200},
    {"Terrain", "m_HeightmapMaximumLOD", 0, 8},
    {"Terrain", "m_BasemapDistance", 0, kNoLimit},
};

// Two fields of which the first may not exceed the second.
struct ValueOrder
{
    const char* className;
    const char* lower;
    const char* upper;
};

// The fields of these pairs also have rows in kRanges, which are checked earlier, so a pair is
// compared only once both values are in their own ranges.
const ValueOrder kOrders[] = {
    {"AudioReverbZone", "m_MinDistance", "m_MaxDistance"},
    {"SpringJoint", "m_MinDistance", "m_MaxDistance"},
    {"HingeJoint", "m_Limits.min", "m_Limits.max"},
};

// The value at a dotted path of the fields, or null when the content does not
// give it.
const json* FindField(const json& fields, const std::string& path)
{
    // Walks one key per round. For "m_Limits.min" the dot is at 8, so the first key is "m_Limits"
    // and the next search starts at 9; no dot follows, so "min" is the last key and its value is
    // returned. The pointer leads into the caller's JSON and lasts only as long as that does.
    const json* at = &fields;
    size_t start = 0;
    for (;;)
    {
        const size_t dot = path.find('.', start);
        const std::string key = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        // A step into something that is not an object counts as not given. The key must be known
        // to exist before the lookup below, because operator[] on a const JSON object may not be
        // used with a missing key.
        if (!at->is_object() || !at->contains(key))
            return nullptr;
        at = &(*at)[key];
        if (dot == std::string::npos)
            return at;
        start = dot + 1;
    }
}

bool AppliesTo(int classID, const char* className)
{
    // A negative ID means the name has no class, and the rule then applies to nothing.
    const int base = ClassNameToID(className);
    return base >= 0 && IsDerivedFrom(classID, base);
}

std::string FormatLimit(double value)
{
    // %g drops trailing zeros, so limits read as they are written in the table: 22000, 0.3,
    // 0.0001. It keeps six significant digits; a longer limit would be shown rounded.
    return FormatString("%g", value);
}
} // namespace

// The error text is written only on failure and is left as it was when the values pass.
bool CheckContentValues(int classID, const json& fields, std::string& error)
{
    // A canvas draws a UI renderer's vertices four at a time; what is left
    // over would never show.
    if (AppliesTo(classID, "UIRenderer"))
    {
        const json* vertices = FindField(fields, "m_Vertices");
        // An empty array passes, as do 4 or 8 vertices; 6 leave a remainder of 2 and are refused.
        if (vertices != nullptr && vertices->is_array() && vertices->size() % 4 != 0)
        {
            error = FormatString("m_Vertices (UIRenderer) holds %d vertices; a UI renderer draws quads of four",
                                 int(vertices->size()));
            return false;
        }
    }
    // A reverb zone of one of the kit's presets (0 to 26; 1 by default)
    // takes the preset's values when it loads: values of its own are for the
    // user preset, 27.
    if (AppliesTo(classID, "AudioReverbZone"))
    {
        const json* preset = FindField(fields, "m_ReverbPreset");
        // A preset left out counts as one of the kit's, since the default is 1. A number above 27
        // counts as the user preset here and is refused afterwards by the m_ReverbPreset row of
        // kRanges.
        const bool kitPreset = preset == nullptr || !preset->is_number() || preset->get<double>() < 27;
        // Only fields a preset replaces belong here. The zone's distances and m_RoomRolloffFactor
        // are not listed, so content may set them with any preset.
        static const char* const kPresetFields[] = {
            "m_Room",     "m_RoomHF",      "m_RoomLF",      "m_DecayTime", "m_DecayHFRatio", "m_Reflections",
            "m_ReflectionsDelay", "m_Reverb", "m_ReverbDelay", "m_HFReference", "m_LFReference", "m_Diffusion",
            "m_Density"};
        for (const char* field : kPresetFields)
        {
            if (kitPreset && FindField(fields, field) != nullptr)
            {
                error = std::string(field) + " (AudioReverbZone) is set, but the zone's m_ReverbPreset is one of "
                                             "the kit's presets, whose values replace it; the user preset is 27";
                return false;
            }
        }
    }
    for (const ValueRange& range : kRanges)
    {
        if (!AppliesTo(classID, range.className))
            continue;
        const json* value = FindField(fields, range.field);
        // A value of the wrong type is refused by the field's own transfer.
        if (value == nullptr || !value->is_number())
            continue;
        const double number = value->get<double>();
        const bool aboveMin = range.aboveMin ? number > range.min : number >= range.min;
        // Infinity would satisfy "at most no limit", so the finite test is what keeps it out of
        // rows without an upper bound.
        if (aboveMin && number <= range.max && std::isfinite(number))
            continue;
        const std::string lower = (range.aboveMin ? "above " : "at least ") + FormatLimit(range.min);
        // Gives three forms of text. A Light's m_Range of -1 "is at least 0"; a Cloth's
        // m_StretchingStiffness of 0 "lies above 0 up to 1"; a Light's m_SpotAngle of 200 "lies in
        // 1 to 179".
        error = std::string(range.field) + " (" + range.className + ") is " + value->dump() +
                (range.max == kNoLimit ? "; it is " + lower
                 : range.aboveMin      ? "; it lies " + lower + " up to " + FormatLimit(range.max)
                                       : "; it lies in " + FormatLimit(range.min) + " to " + FormatLimit(range.max));
        return false;
    }
    for (const ValueOrder& order : kOrders)
    {
        if (!AppliesTo(classID, order.className))
            continue;
        const json* lower = FindField(fields, order.lower);
        const json* upper = FindField(fields, order.upper);
        // Both values must be given as numbers to be compared, and equal ones pass. A SpringJoint
        // with a m_MinDistance of 3 and a m_MaxDistance of 2 falls through to the error.
        if (lower == nullptr || upper == nullptr || !lower->is_number() || !upper->is_number() ||
            lower->get<double>() <= upper->get<double>())
            continue;
        error = std::string(order.lower) + " (" + order.className + ") is " + lower->dump() + ", above its " +
                order.upper + " (" + upper->dump() + ")";
        return false;
    }
    return true;
}
