// Script fields of the engine types that hold a native value (curves,
// gradients, offsets, styles) through the read, write, type-tree and remap kinds, on
// the fixture classes of Scripts/NativeValueFieldFixtures.cs.

#include <gtest/gtest.h>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <string>
#include <vector>

#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Core/Math/Gradient.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptFieldCommands.h"
#include "Runtime/Objects/ScriptingUtility.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/GenerateIDFunctor.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Tests/ManagedHost/ManagedTestHost.h"

namespace
{
typedef dynamic_array<unsigned char> Bytes;

// The suite's assembly, opened beside the data folder's in the scripts'
// domain.
MonoImage* FixtureImage()
{
    static MonoImage* image = nullptr;
    // Only a successful open is kept. After a failure image is still null, so the next call tries
    // the open again.
    if (image == nullptr)
    {
        const std::string path = ManagedTestHost::GetDataFolder() + "/Managed/BindingTests.dll";
        MonoAssembly* assembly = mono_domain_assembly_open(mono_domain_get(), path.c_str());
        image = assembly != nullptr ? mono_assembly_get_image(assembly) : nullptr;
    }
    return image;
}

// A missing assembly or class records a non-fatal failure naming the class and returns null, so
// the calling test carries on with that null unless it checks for it.
MonoClass* Fixture(const char* name)
{
    MonoImage* image = FixtureImage();
    MonoClass* klass = image != nullptr ? mono_class_from_name(image, "BindingTests", name) : nullptr;
    EXPECT_NE(nullptr, klass) << name;
    return klass;
}

// mono_object_new only allocates zeroed memory and runs no constructor, so the default constructor
// is called separately. For the engine types that call is what makes the native value, and without
// it NativeOf would return null.
MonoObject* New(MonoClass* klass)
{
    MonoObject* object = mono_object_new(mono_domain_get(), klass);
    CallScriptingDefaultConstructor(object);
    return object;
}

// Starts at the object's own class and climbs through its parents, so a field declared in a base
// class is found too and the most derived one wins. An unknown name fails the test and gives null.
MonoClassField* FieldOf(MonoObject* object, const char* name)
{
    for (MonoClass* current = mono_object_get_class(object); current != nullptr;
         current = mono_class_get_parent(current))
    {
        if (MonoClassField* field = mono_class_get_field_from_name(current, name))
            return field;
    }
    ADD_FAILURE() << "no field " << name;
    return nullptr;
}

// Mono copies the field's raw value into the local, so T has to match the field's type in size:
// int for an int field, MonoObject* or MonoArray* for a reference, void* for a stored native
// pointer.
template <class T>
T Get(MonoObject* object, const char* name)
{
    T value{};
    mono_field_get_value(object, FieldOf(object, name), &value);
    return value;
}

// For value-type fields only: mono_field_set_value expects the address of the value there, but the
// object pointer itself for a reference field. References therefore go through SetReference.
template <class T>
void Set(MonoObject* object, const char* name, T value)
{
    mono_field_set_value(object, FieldOf(object, name), &value);
}

// Passes the object pointer itself, not its address, which is how mono_field_set_value takes a
// reference.
void SetReference(MonoObject* object, const char* name, void* value)
{
    mono_field_set_value(object, FieldOf(object, name), value);
}

// Serializes the script fields of the object's actual class into a fresh buffer. The transfer is
// completed before the buffer is returned, and it uses the same flags as Read so that both agree
// on the layout.
Bytes Write(MonoObject* object)
{
    Bytes data(kMemTempAllocId);
    MemoryCacheWriter cacher(data);
    BinaryWriteTransfer transfer(0);
    transfer.SetOutput(&cacher);
    TransferScriptFields(transfer, object, mono_object_get_class(object), nullptr);
    transfer.CompleteWriting();
    return data;
}

// Returns the position where the read ended. Tests compare it with data.size(): equality shows
// that reading consumed exactly the bytes that writing produced, so a field handled at a different
// width in one direction is noticed.
size_t Read(MonoObject* object, const Bytes& data)
{
    MemoryCacheReader cacher(data);
    BinaryReadTransfer transfer(0);
    transfer.SetInput(&cacher, 0, data.size());
    TransferScriptFields(transfer, object, mono_object_get_class(object), nullptr);
    return transfer.End();
}

// The script fields need a parent node to hang under, so they are transferred between
// BeginTransfer and EndTransfer of a Base node. Paths looked up afterwards start at the field
// name, as in "curves.Array.data".
void Describe(MonoObject* object, TypeTree& root)
{
    TypeTreeTransfer transfer(root, 0);
    transfer.BeginTransfer("Base", "MonoBehaviour", nullptr, 0);
    TransferScriptFields(transfer, object, mono_object_get_class(object), nullptr);
    transfer.EndTransfer();
}

// Lists direct children only, in tree order. Since the tests compare whole vectors, a changed
// order fails just as a missing name does.
std::vector<std::string> ChildNames(const TypeTree& node)
{
    std::vector<std::string> names;
    for (const TypeTree& child : node.m_Children)
        names.push_back(child.m_FieldName.c_str());
    return names;
}

// Holds one reference on the script cache for the length of a scope. The destructor gives it back
// even when a failed ASSERT returns from the test early, and command lists obtained from the cache
// are used only while this object lives.
struct HeldCache
{
    explicit HeldCache(MonoClass* klass) : cache(BuildScriptCache(klass, false, nullptr)) { RetainScriptCache(cache); }
    ~HeldCache() { ReleaseScriptCache(cache); }
    MonoScriptCache* cache;
};
} // namespace

namespace
{
// The native value behind a managed curve, gradient or offset.
template <class T>
T* NativeOf(MonoObject* object)
{
    // The cast is unchecked: the caller must name the native type that belongs to the managed
    // class. A null object yields null, but an object without an m_Ptr field fails in FieldOf.
    return object != nullptr ? static_cast<T*>(Get<void*>(object, "m_Ptr")) : nullptr;
}

// A view laid over the native value behind a managed RectOffset, so the order and the int type of
// these members must match that memory. Reordering them would swap the sides without any compile
// error.
struct Offsets
{
    int left, right, top, bottom;
};
} // namespace

// Takes one object with a curve, a gradient and an offset through each transfer kind in turn: type
// tree, write, read into null fields, read over existing objects, write of null fields, and
// finally the remap list.
TEST(ScriptFields, CurvesGradientsAndOffsetsTravelWithTheirNativeValues)
{
    MonoClass* curveClass = ManagedTestHost::FindClass("ArdynEngine", "AnimationCurve");
    MonoClass* gradientClass = ManagedTestHost::FindClass("ArdynEngine", "Gradient");
    MonoClass* offsetClass = ManagedTestHost::FindClass("ArdynEngine", "RectOffset");
    ASSERT_NE(nullptr, curveClass);
    ASSERT_NE(nullptr, gradientClass);
    ASSERT_NE(nullptr, offsetClass);

    MonoObject* object = New(Fixture("NativeValueFields"));
    MonoObject* curve = New(curveClass);
    MonoObject* gradient = New(gradientClass);
    MonoObject* offset = New(offsetClass);
    SetReference(object, "curve", curve);
    SetReference(object, "gradient", gradient);
    SetReference(object, "offset", offset);
    // This int comes after the three native values in the stream. If one of them were read with a
    // different length than it was written, this value would come back wrong.
    Set(object, "after", 0x5150);
    ASSERT_NE(nullptr, NativeOf<AnimationCurve>(curve)) << "the constructor makes the native curve";
    ASSERT_NE(nullptr, NativeOf<GradientNEW>(gradient)) << "the constructor makes the native gradient";
    // Keyframe takes the time first, then the value: the keys are 1.5 at time 0 and -3 at time 2.
    // The slopes are set by hand so that their survival can be checked apart from the value.
    AnimationCurve::Keyframe first(0.0f, 1.5f);
    first.inSlope = first.outSlope = 0.25f;
    NativeOf<AnimationCurve>(curve)->AddKey(first);
    NativeOf<AnimationCurve>(curve)->AddKey(AnimationCurve::Keyframe(2.0f, -3.0f));
    NativeOf<AnimationCurve>(curve)->SetPostInfinity(AnimationCurve::kScriptWrapLoop);
    const GradientColorKey colors[3] = {{ColorRGBAf(1, 0, 0, 1), 0.0f}, {ColorRGBAf(0, 1, 0, 1), 0.5f},
                                        {ColorRGBAf(0, 0, 1, 1), 1.0f}};
    // Three color keys, because a default gradient already has two, as the null-field part below
    // shows. A gradient that was never really read would fail the count.
    NativeOf<GradientNEW>(gradient)->SetColorKeys(colors, 3);
    *NativeOf<Offsets>(offset) = Offsets{1, -2, 3, 400};

    // The shapes of the serialized types, each node under its field's name.
    TypeTree root;
    Describe(object, root);
    EXPECT_EQ((std::vector<std::string>{"curve", "gradient", "offset", "after"}), ChildNames(root));
    struct Shape
    {
        const char* field;
        const char* typeName;
        std::vector<std::string> children;
    };
    // The gradient's shape does not depend on how many keys are in use: eight colors, eight color
    // times and eight alpha times are laid out in full, followed by the two counts, 26 children in
    // all. The gradient above uses only three color keys.
    const Shape shapes[] = {
        {"curve", "AnimationCurve", {"m_Curve", "m_PreInfinity", "m_PostInfinity"}},
        {"gradient", "GradientNEW", {"key0",   "key1",   "key2",   "key3",   "key4",   "key5",   "key6",
                                     "key7",   "ctime0", "ctime1", "ctime2", "ctime3", "ctime4", "ctime5",
                                     "ctime6", "ctime7", "atime0", "atime1", "atime2", "atime3", "atime4",
                                     "atime5", "atime6", "atime7", "m_NumColorKeys", "m_NumAlphaKeys"}},
        {"offset", "RectOffset", {"m_Left", "m_Right", "m_Top", "m_Bottom"}},
    };
    for (const Shape& shape : shapes)
    {
        const TypeTree* node = TypeTree::FindByPath(root, shape.field);
        ASSERT_NE(nullptr, node) << shape.field;
        EXPECT_EQ(shape.typeName, std::string(node->m_TypeName.c_str())) << shape.field;
        EXPECT_EQ(shape.children, ChildNames(*node)) << shape.field;
    }

    // Written and read into a copy whose fields are null: each gets a new
    // object with the values, and the field behind them is read in place.
    const Bytes data = Write(object);
    MonoObject* copy = New(Fixture("NativeValueFields"));
    EXPECT_EQ(data.size(), Read(copy, data));
    EXPECT_EQ(0x5150, Get<int>(copy, "after"));
    const AnimationCurve* readCurve = NativeOf<AnimationCurve>(Get<MonoObject*>(copy, "curve"));
    ASSERT_NE(nullptr, readCurve);
    // The count is asserted before the keys are indexed, so a short curve stops the test instead
    // of reading past its keys.
    ASSERT_EQ(2, readCurve->GetKeyCount());
    EXPECT_FLOAT_EQ(1.5f, readCurve->GetKey(0).value);
    EXPECT_FLOAT_EQ(0.25f, readCurve->GetKey(0).outSlope);
    EXPECT_FLOAT_EQ(2.0f, readCurve->GetKey(1).time);
    EXPECT_FLOAT_EQ(-3.0f, readCurve->GetKey(1).value);
    // Time 0.5 lies between the keys at 0 and 2, where the slopes shape the result. Time 3 lies
    // past the last key, where the post-infinity mode decides it, so the two comparisons cover
    // different parts of the stored curve.
    EXPECT_FLOAT_EQ(readCurve->Evaluate(0.5f), NativeOf<AnimationCurve>(curve)->Evaluate(0.5f));
    EXPECT_FLOAT_EQ(readCurve->Evaluate(3.0f), NativeOf<AnimationCurve>(curve)->Evaluate(3.0f))
        << "the wrap mode came along";
    const GradientNEW* readGradient = NativeOf<GradientNEW>(Get<MonoObject*>(copy, "gradient"));
    ASSERT_NE(nullptr, readGradient);
    ASSERT_EQ(3, readGradient->GetNumColorKeys());
    for (int i = 0; i < 3; ++i)
    {
        // Colors are compared in packed 32-bit form and times without a tolerance: storing and
        // reading a gradient must not change either.
        EXPECT_EQ(NativeOf<GradientNEW>(gradient)->GetKey(i).GetUInt32(), readGradient->GetKey(i).GetUInt32()) << i;
        EXPECT_EQ(NativeOf<GradientNEW>(gradient)->GetColorTime(i), readGradient->GetColorTime(i)) << i;
    }
    const Offsets* readOffset = NativeOf<Offsets>(Get<MonoObject*>(copy, "offset"));
    ASSERT_NE(nullptr, readOffset);
    EXPECT_EQ(1, readOffset->left);
    EXPECT_EQ(-2, readOffset->right);
    EXPECT_EQ(3, readOffset->top);
    EXPECT_EQ(400, readOffset->bottom);

    // Read again over the objects the fields hold: the same objects take the
    // values.
    MonoObject* heldCurve = Get<MonoObject*>(copy, "curve");
    // Emptying the held curve first makes the check meaningful: the two keys found afterwards can
    // only come from this second read, and the unchanged pointer shows that the object was filled
    // and not replaced.
    NativeOf<AnimationCurve>(heldCurve)->RemoveKeys(0, 2);
    EXPECT_EQ(data.size(), Read(copy, data));
    EXPECT_EQ(heldCurve, Get<MonoObject*>(copy, "curve"));
    EXPECT_EQ(2, NativeOf<AnimationCurve>(heldCurve)->GetKeyCount());

    // Null fields write the default values and stay null.
    MonoObject* empty = New(Fixture("NativeValueFields"));
    Set(empty, "after", 7);
    const Bytes defaults = Write(empty);
    EXPECT_EQ(nullptr, Get<MonoObject*>(empty, "curve"));
    EXPECT_EQ(nullptr, Get<MonoObject*>(empty, "gradient"));
    EXPECT_EQ(nullptr, Get<MonoObject*>(empty, "offset"));
    // The bytes carry no mark for null, so reading them makes real objects holding the defaults: a
    // curve without keys, a gradient with two color keys, and a zero offset.
    MonoObject* fromDefaults = New(Fixture("NativeValueFields"));
    EXPECT_EQ(defaults.size(), Read(fromDefaults, defaults));
    EXPECT_EQ(7, Get<int>(fromDefaults, "after"));
    EXPECT_EQ(0, NativeOf<AnimationCurve>(Get<MonoObject*>(fromDefaults, "curve"))->GetKeyCount());
    EXPECT_EQ(2, NativeOf<GradientNEW>(Get<MonoObject*>(fromDefaults, "gradient"))->GetNumColorKeys());
    EXPECT_EQ(0, NativeOf<Offsets>(Get<MonoObject*>(fromDefaults, "offset"))->bottom);

    // No references: the remap list leaves them out.
    HeldCache held(Fixture("NativeValueFields"));
    const ScriptFieldCommandList* remap = GetScriptClassCommands(held.cache, {kScriptFieldRemap, 1});
    // The list itself must exist; it is its commands that must be empty.
    ASSERT_NE(nullptr, remap);
    EXPECT_EQ(0u, remap->commands.size());
}

// Covers the same three types as elements, in arrays and in a generic list. Checks the tree's
// element nodes, a round trip that includes a null element, and a read from bytes with a damaged
// count.
TEST(ScriptFields, ArraysAndListsOfCurvesGradientsAndOffsetsKeepEveryElement)
{
    MonoClass* curveClass = ManagedTestHost::FindClass("ArdynEngine", "AnimationCurve");
    MonoClass* gradientClass = ManagedTestHost::FindClass("ArdynEngine", "Gradient");
    MonoClass* offsetClass = ManagedTestHost::FindClass("ArdynEngine", "RectOffset");
    MonoObject* object = New(Fixture("NativeValueArrays"));

    // Two curves (the second left null), three gradients, a list of two
    // offsets.
    MonoArray* curves = mono_array_new(mono_domain_get(), curveClass, 2);
    MonoObject* curve = New(curveClass);
    NativeOf<AnimationCurve>(curve)->AddKey(AnimationCurve::Keyframe(1.0f, 4.0f));
    // Only index 0 is filled. A new Mono array starts zeroed, so index 1 stays null and tests how
    // a missing element is written.
    mono_array_setref(curves, 0, curve);
    SetReference(object, "curves", curves);
    MonoArray* gradients = mono_array_new(mono_domain_get(), gradientClass, 3);
    for (int i = 0; i < 3; ++i)
    {
        MonoObject* gradient = New(gradientClass);
        // The first member of the middle key is 0, 0.25 and 0.5 for the three gradients. Elements
        // that came back in the wrong order would therefore differ in GetKey(1).a below.
        const GradientAlphaKey alphas[3] = {{0.0f, 0.0f}, {float(i) / 4.0f, 0.5f}, {1.0f, 1.0f}};
        NativeOf<GradientNEW>(gradient)->SetAlphaKeys(alphas, 3);
        mono_array_setref(gradients, i, gradient);
    }
    SetReference(object, "gradients", gradients);
    // The list's class is a closed generic type, so it is taken from the declared type of the
    // field instead of being looked up by name.
    MonoObject* list = New(mono_class_from_mono_type(mono_field_get_type(FieldOf(object, "offsets"))));
    MonoMethod* add = mono_class_get_method_from_name(mono_object_get_class(list), "Add", 1);
    ASSERT_NE(nullptr, add);
    for (int i = 0; i < 2; ++i)
    {
        // Each offset differs by its index: element 1 is 1, 11, 21, 31, and the check of bottom as
        // 30 + i below relies on that.
        MonoObject* offset = New(offsetClass);
        *NativeOf<Offsets>(offset) = Offsets{i, 10 + i, 20 + i, 30 + i};
        // For a reference parameter mono_runtime_invoke takes the object pointer itself in the
        // argument array, not the address of a variable holding it.
        void* arguments[1] = {offset};
        mono_runtime_invoke(add, list, arguments, nullptr);
    }
    SetReference(object, "offsets", list);
    Set(object, "after", 99);

    TypeTree root;
    Describe(object, root);
    struct Shape
    {
        const char* path;
        const char* typeName;
    };
    // A container is a vector node whose child Array holds a data node describing one element.
    // Paths therefore pass through "Array.data" before they reach an element's own fields.
    const Shape shapes[] = {{"curves", "vector"},          {"curves.Array.data", "AnimationCurve"},
                            {"gradients", "vector"},       {"gradients.Array.data", "GradientNEW"},
                            {"offsets", "vector"},         {"offsets.Array.data", "RectOffset"},
                            {"offsets.Array.data.m_Top", "int"}, {"after", "int"}};
    for (const Shape& shape : shapes)
    {
        const TypeTree* node = TypeTree::FindByPath(root, shape.path);
        ASSERT_NE(nullptr, node) << shape.path;
        EXPECT_EQ(shape.typeName, std::string(node->m_TypeName.c_str())) << shape.path;
    }

    const Bytes data = Write(object);
    MonoObject* copy = New(Fixture("NativeValueArrays"));
    EXPECT_EQ(data.size(), Read(copy, data));
    EXPECT_EQ(99, Get<int>(copy, "after"));
    MonoArray* readCurves = Get<MonoArray*>(copy, "curves");
    ASSERT_NE(nullptr, readCurves);
    ASSERT_EQ(2u, mono_array_length(readCurves));
    EXPECT_FLOAT_EQ(4.0f, NativeOf<AnimationCurve>(mono_array_get(readCurves, MonoObject*, 0))->GetKey(0).value);
    EXPECT_EQ(0, NativeOf<AnimationCurve>(mono_array_get(readCurves, MonoObject*, 1))->GetKeyCount())
        << "the null element was written as a default curve";
    MonoArray* readGradients = Get<MonoArray*>(copy, "gradients");
    ASSERT_NE(nullptr, readGradients);
    ASSERT_EQ(3u, mono_array_length(readGradients));
    for (int i = 0; i < 3; ++i)
    {
        const GradientNEW* original = NativeOf<GradientNEW>(mono_array_get(gradients, MonoObject*, i));
        const GradientNEW* read = NativeOf<GradientNEW>(mono_array_get(readGradients, MonoObject*, i));
        ASSERT_EQ(3, read->GetNumAlphaKeys()) << i;
        EXPECT_EQ(original->GetKey(1).a, read->GetKey(1).a) << i;
    }
    MonoObject* readList = Get<MonoObject*>(copy, "offsets");
    ASSERT_NE(nullptr, readList);
    // These are the list's internal fields. The _items array may have more slots than the list has
    // elements, so the count is taken from _size and the loop stops at two instead of at the
    // array's length.
    EXPECT_EQ(2, Get<int>(readList, "_size"));
    MonoArray* items = Get<MonoArray*>(readList, "_items");
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(30 + i, NativeOf<Offsets>(mono_array_get(items, MonoObject*, i))->bottom) << i;

    // A count the data cannot hold is refused and the fields keep what they
    // had.
    Bytes damaged = data;
    // The first four bytes are the element count of the first array. Read as a little-endian int,
    // FF FF FF 0F is 0x0FFFFFFF, or 268435455 elements, far more than the remaining bytes could
    // hold.
    damaged[0] = 0xFF;
    damaged[1] = 0xFF;
    damaged[2] = 0xFF;
    damaged[3] = 0x0F;
    MonoObject* kept = New(Fixture("NativeValueArrays"));
    SetReference(kept, "curves", curves);
    Read(kept, damaged);
    // The pointer is compared, not the contents: the field must still refer to the very array put
    // there before the read.
    EXPECT_EQ(curves, Get<MonoArray*>(kept, "curves"));
}

// A GUIStyle is checked through its native record, while settings and content are checked by the
// nodes of their fields. The test fills only the single style and the trailing int.
TEST(ScriptFields, StylesTravelWithTheirRecordsAndSettingsAndContentsFieldByField)
{
    MonoClass* styleClass = ManagedTestHost::FindClass("ArdynEngine", "GUIStyle");
    ASSERT_NE(nullptr, styleClass);
    MonoObject* object = New(Fixture("StyleFields"));
    MonoObject* style = New(styleClass);
    SetReference(object, "style", style);
    Set(object, "after", 0x600d);
    GUIStyle* native = NativeOf<GUIStyle>(style);
    ASSERT_NE(nullptr, native) << "the constructor makes the native record";
    native->m_Name = "fancy";
    native->m_FontSize = 17;
    native->m_Padding.m_Left = 5;
    native->m_Normal.m_TextColor = ColorRGBAf(0.25f, 0.5f, 1, 1);
    native->m_StretchHeight = true;
    native->m_ContentOffset = Vector2f(3, -4);

    TypeTree root;
    Describe(object, root);
    EXPECT_EQ((std::vector<std::string>{"style", "styles", "settings", "content", "after"}), ChildNames(root));
    struct Shape
    {
        const char* path;
        const char* typeName;
    };
    // These paths describe types, not values: styles needs no elements from this test for its
    // element node to be present. References inside the native style are named plainly, as in
    // PPtr<Font>, while the image in content is expected with a dollar sign in its type name.
    const Shape shapes[] = {
        {"style", "GUIStyle"},
        {"style.m_Font", "PPtr<Font>"},
        {"style.m_Normal.m_Background", "PPtr<Texture2D>"},
        {"style.m_Padding", "RectOffset"},
        {"styles.Array.data", "GUIStyle"},
        {"settings.m_CursorFlashSpeed", "float"},
        {"content.m_Image", "PPtr<$Texture>"},
    };
    for (const Shape& shape : shapes)
    {
        const TypeTree* node = TypeTree::FindByPath(root, shape.path);
        ASSERT_NE(nullptr, node) << shape.path;
        EXPECT_EQ(shape.typeName, std::string(node->m_TypeName.c_str())) << shape.path;
    }

    const Bytes data = Write(object);
    MonoObject* copy = New(Fixture("StyleFields"));
    EXPECT_EQ(data.size(), Read(copy, data));
    EXPECT_EQ(0x600d, Get<int>(copy, "after"));
    const GUIStyle* read = NativeOf<GUIStyle>(Get<MonoObject*>(copy, "style"));
    ASSERT_NE(nullptr, read);
    EXPECT_EQ("fancy", read->m_Name);
    EXPECT_EQ(17, read->m_FontSize);
    EXPECT_EQ(5, read->m_Padding.m_Left);
    EXPECT_EQ(ColorRGBAf(0.25f, 0.5f, 1, 1), read->m_Normal.m_TextColor);
    EXPECT_TRUE(read->m_StretchHeight);
    EXPECT_EQ(Vector2f(3, -4), read->m_ContentOffset);
    // The value checks above would also pass if both managed objects pointed at one native record,
    // so the addresses are compared as well.
    EXPECT_NE(native, read) << "the copy's style has a record of its own";
}

namespace
{
// Sees every reference a remap pass hands over, with its meta flags, and
// answers the ID plus 1000.
struct RecordingFunctor : GenerateIDFunctor
{
    // An ID of 0 is recorded and answered like others, giving 1000. That is how the references of
    // a newly made style become visible in the write-back case.
    int GenerateInstanceID(int instanceID, TransferMetaFlags metaFlags) override
    {
        seen.push_back({instanceID, metaFlags});
        return instanceID + 1000;
    }
    std::vector<std::pair<int, TransferMetaFlags>> seen;
};

// A style whose eight backgrounds are first, first + 2, ... and whose font
// comes after them (instance IDs are even).
MonoObject* StyleReferring(MonoClass* styleClass, int first)
{
    MonoObject* style = New(styleClass);
    GUIStyle* native = NativeOf<GUIStyle>(style);
    for (int i = 0; i < 8; ++i)
        native->GetStyleStateByIndex(i)->m_Background.SetInstanceID(first + 2 * i);
    // With first = 100 the backgrounds get 100, 102, up to 114 and the font gets 116, which are
    // the nine numbers NineFrom(100) returns.
    native->m_Font.SetInstanceID(first + 16);
    return style;
}

// Reads the IDs in the order in which StyleReferring sets them, backgrounds before font. A null
// style or one without a native record gives an empty vector, so a comparison with nine IDs fails
// without a null pointer being followed.
std::vector<int> ReferencesOf(MonoObject* style)
{
    std::vector<int> ids;
    GUIStyle* native = NativeOf<GUIStyle>(style);
    for (int i = 0; native != nullptr && i < 8; ++i)
        ids.push_back(native->GetStyleStateByIndex(i)->m_Background.GetInstanceID());
    if (native != nullptr)
        ids.push_back(native->m_Font.GetInstanceID());
    return ids;
}

// A step of 0 repeats one number nine times: NineFrom(1000, 0) describes a style whose references
// were all answered from 0.
std::vector<int> NineFrom(int first, int step = 2)
{
    std::vector<int> ids;
    for (int i = 0; i < 9; ++i)
        ids.push_back(first + i * step);
    return ids;
}
} // namespace

// The remap kind hands over a style's nine references (the eight
// backgrounds, then the font) under the field's meta flags, for a single
// field, an array and a list; null styles and elements get new styles; the
// answers are kept only with write-back. Offsets, curves and gradients hold
// no references and stay out.
TEST(ScriptFields, StylesHandTheirTexturesAndFontToTheRemapKind)
{
    MonoClass* styleClass = ManagedTestHost::FindClass("ArdynEngine", "GUIStyle");
    MonoClass* listClass = nullptr;
    ASSERT_NE(nullptr, styleClass);
    struct Case
    {
        bool writeBack;
        int added; // what the answers add to the references
    };
    const Case cases[] = {{false, 0}, {true, 1000}};
    // The objects are built anew for each case, because the write-back pass changes the IDs stored
    // in the styles.
    for (const Case& test : cases)
    {
        MonoObject* object = New(Fixture("StyleReferences"));
        SetReference(object, "style", StyleReferring(styleClass, 100));
        MonoArray* styles = mono_array_new(mono_domain_get(), styleClass, 2);
        mono_array_setref(styles, 0, StyleReferring(styleClass, 200));
        SetReference(object, "styles", styles);
        MonoObject* list = New(mono_class_from_mono_type(mono_field_get_type(FieldOf(object, "styleList"))));
        listClass = mono_object_get_class(list);
        void* arguments[1] = {StyleReferring(styleClass, 300)};
        mono_runtime_invoke(mono_class_get_method_from_name(listClass, "Add", 1), list, arguments, nullptr);
        SetReference(object, "styleList", list);

        RecordingFunctor functor;
        ReferenceRemapTransfer transfer(0, test.writeBack);
        transfer.SetGenerateIDFunctor(&functor);
        TransferScriptFields(transfer, object, mono_object_get_class(object), nullptr);

        // The expected order is style, then styles, then styleList: 100 to 116, 200 to 216, nine
        // zeros and 300 to 316, which makes 36 references.
        std::vector<int> expected = NineFrom(100);
        for (int id : NineFrom(200))
            expected.push_back(id);
        // The null second element of styles is replaced by a new style before its references are
        // handed over, so it adds nine references of 0 instead of being skipped.
        for (int i = 0; i < 9; ++i)
            expected.push_back(0);
        for (int id : NineFrom(300))
            expected.push_back(id);
        std::vector<int> seen;
        for (const auto& entry : functor.seen)
        {
            seen.push_back(entry.first);
            EXPECT_EQ(0x800u, entry.second) << "write-back " << test.writeBack;
        }
        EXPECT_EQ(expected, seen) << "write-back " << test.writeBack;

        // Without write-back the IDs stay 100 to 116 even though the functor answered otherwise;
        // with it they become 1100 to 1116.
        EXPECT_EQ(NineFrom(100 + test.added), ReferencesOf(Get<MonoObject*>(object, "style")));
        MonoArray* after = Get<MonoArray*>(object, "styles");
        ASSERT_NE(nullptr, after);
        EXPECT_EQ(NineFrom(200 + test.added), ReferencesOf(mono_array_get(after, MonoObject*, 0)));
        EXPECT_NE(nullptr, mono_array_get(after, MonoObject*, 1)) << "the null element gets a style";
        // The new style started with references of 0, so it holds nine zeros without write-back
        // and nine times 1000 with it.
        EXPECT_EQ(NineFrom(test.added, 0), ReferencesOf(mono_array_get(after, MonoObject*, 1)));
        EXPECT_EQ(nullptr, Get<MonoObject*>(object, "offset")) << "offsets are not in the remap list";

        // A null style field gets a new style of its own.
        MonoObject* empty = New(Fixture("StyleReferences"));
        // This reuses the same transfer and functor, so more entries are added to functor.seen. It
        // has to come after the comparison with the expected list.
        TransferScriptFields(transfer, empty, mono_object_get_class(empty), nullptr);
        EXPECT_NE(nullptr, Get<MonoObject*>(empty, "style")) << "write-back " << test.writeBack;
    }
}
