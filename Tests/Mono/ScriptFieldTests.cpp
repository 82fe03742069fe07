// Script fields through the four transfer kinds, on managed instances of the
// fixture classes of Scripts/FieldFixtures.cs.

#include <gtest/gtest.h>

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/StringUtilities.h"
#include "Runtime/Mono/MonoScriptCache.h"
#include "Runtime/Mono/ScriptFieldCommands.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectUtility.h"
#include "Runtime/Objects/ScriptingUtility.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Tests/ManagedHost/ManagedTestHost.h"
#include "Tests/Support/CapturedLog.h"

namespace
{
typedef dynamic_array<unsigned char> Bytes;

// Uses EXPECT rather than ASSERT because a gtest ASSERT returns without a value and so cannot be
// used in a function that returns one. A missing class is recorded as a failure and null goes back
// to the caller.
MonoClass* FieldFixture(const char* name)
{
    MonoClass* klass = ManagedTestHost::FindClass("MonoTestScripts", name);
    EXPECT_NE(nullptr, klass) << name;
    return klass;
}

// mono_object_new only allocates zeroed memory and runs no constructor, so the default constructor
// is called separately; without it the C# field initializers would not have run.
MonoObject* New(MonoClass* klass)
{
    MonoObject* object = mono_object_new(mono_domain_get(), klass);
    CallScriptingDefaultConstructor(object);
    return object;
}

// Starts at the object's own class and climbs through its parents, so inherited fields are found
// too and the nearest declaration wins. An unknown name records a test failure and returns null.
MonoClassField* FieldOf(MonoObject* object, const char* name)
{
    MonoClass* klass = mono_object_get_class(object);
    for (MonoClass* current = klass; current != nullptr; current = mono_class_get_parent(current))
    {
        if (MonoClassField* field = mono_class_get_field_from_name(current, name))
            return field;
    }
    ADD_FAILURE() << "no field " << name;
    return nullptr;
}

// Mono copies the field's raw bytes to the given address, so T must have the size of the managed
// field. For a reference field T is a pointer type such as MonoString*, and the reference itself
// is what gets copied.
template <class T>
T Get(MonoObject* object, const char* name)
{
    T value{};
    mono_field_get_value(object, FieldOf(object, name), &value);
    return value;
}

// For value-type fields Mono expects the address of the value, hence the address of the by-value
// parameter. The type of the argument has to match the field's width: a long field needs
// int64_t(15), not a plain 15.
template <class T>
void Set(MonoObject* object, const char* name, T value)
{
    mono_field_set_value(object, FieldOf(object, name), &value);
}

// For reference fields mono_field_set_value takes the object pointer itself, not the address of a
// variable holding it, so this cannot be merged with Set. Passing null clears the field.
void SetReference(MonoObject* object, const char* name, void* value)
{
    mono_field_set_value(object, FieldOf(object, name), value);
}

// A struct field from its raw bytes.
void SetRaw(MonoObject* object, const char* name, const void* bytes)
{
    mono_field_set_value(object, FieldOf(object, name), const_cast<void*>(bytes));
}

// Runs the binary write over the fields of the object's runtime class and returns the raw stream.
// Writing can change the object: the nested-value test relies on null nested fields being filled
// in by this call.
Bytes Write(MonoObject* object, MonoScriptCache* cache = nullptr)
{
    Bytes data(kMemTempAllocId);
    MemoryCacheWriter cacher(data);
    BinaryWriteTransfer transfer(0);
    transfer.SetOutput(&cacher);
    TransferScriptFields(transfer, object, mono_object_get_class(object), cache);
    transfer.CompleteWriting();
    return data;
}

// Returns the value End reports, which tests compare with the stream size to show that reading
// consumed exactly what was written, neither stopping early nor running past the last field.
size_t Read(MonoObject* object, const Bytes& data, uint32_t flags = 0)
{
    MemoryCacheReader cacher(data);
    BinaryReadTransfer transfer(flags);
    transfer.SetInput(&cacher, 0, data.size());
    TransferScriptFields(transfer, object, mono_object_get_class(object), nullptr);
    return transfer.End();
}

// Answers m_To for one chosen ID and hands any other ID back unchanged, while recording each
// question in order. MapFunctor(0, 0) is therefore an identity mapping that merely records.
class MapFunctor : public GenerateIDFunctor
{
public:
    MapFunctor(int from, int to) : m_From(from), m_To(to) {}
    int GenerateInstanceID(int instanceID, TransferMetaFlags metaFlags) override
    {
        seen.push_back(instanceID);
        flags.push_back(metaFlags);
        return instanceID == m_From ? m_To : instanceID;
    }
    std::vector<int> seen;
    std::vector<TransferMetaFlags> flags;

private:
    int m_From, m_To;
};

// Visits just the object's references. With writeBack false the functor is still asked about them,
// but its answers are not stored in the fields.
void Remap(MonoObject* object, GenerateIDFunctor& functor, bool writeBack)
{
    ReferenceRemapTransfer transfer(0, writeBack);
    transfer.SetGenerateIDFunctor(&functor);
    TransferScriptFields(transfer, object, mono_object_get_class(object), nullptr);
}

// The script fields become children of one Base node, so BeginTransfer and EndTransfer have to
// enclose the field transfer. Paths given to FindByPath start below that node, as in inner.target.
void Describe(MonoObject* object, TypeTree& root)
{
    TypeTreeTransfer transfer(root, 0);
    transfer.BeginTransfer("Base", "MonoBehaviour", nullptr, 0);
    TransferScriptFields(transfer, object, object != nullptr ? mono_object_get_class(object) : nullptr, nullptr);
    transfer.EndTransfer();
}

// Two lowercase digits for each byte, in stream order. The values are little-endian, so 1.5f,
// whose bits are 0x3fc00000, appears as 0000c03f.
std::string Hex(const Bytes& data)
{
    std::string text;
    for (unsigned char byte : data)
        text += FormatString("%02x", byte);
    return text;
}

// Flattens the tree depth first, parent before children, so a whole layout can be compared as a
// list of strings. A node gives its field name, type name, byte size, meta flags and version,
// indented by two spaces per level; the width argument of the first format item produces that
// indent.
void TreeLines(const TypeTree& node, int depth, std::vector<std::string>& lines)
{
    lines.push_back(FormatString("%*s%s %s %d 0x%x v%d", depth * 2, "", node.m_FieldName.c_str(),
                                 node.m_TypeName.c_str(), node.m_ByteSize, node.m_MetaFlags, node.m_Version));
    for (const TypeTree& child : node.m_Children)
        TreeLines(child, depth + 1, lines);
}

std::vector<std::string> TreeLines(const TypeTree& root)
{
    std::vector<std::string> lines;
    TreeLines(root, 0, lines);
    return lines;
}

// Lists direct children only, in tree order, so comparing the result checks both which fields are
// stored and their order.
std::vector<std::string> ChildNames(const TypeTree& node)
{
    std::vector<std::string> names;
    for (const TypeTree& child : node.m_Children)
        names.push_back(child.m_FieldName.c_str());
    return names;
}

// Keeps the class's cache retained for the scope, so that command lists fetched from it can be
// inspected while the cache is still held.
struct HeldFieldCache
{
    explicit HeldFieldCache(MonoClass* klass) : cache(BuildScriptCache(klass, false, nullptr)) { RetainScriptCache(cache); }
    ~HeldFieldCache() { ReleaseScriptCache(cache); }
    MonoScriptCache* cache;
};

TEST(ScriptFields, AFloatAStringAndABoolHaveTheirBytesAndTypeTree)
{
    MonoObject* object = New(FieldFixture("SmallFields"));
    Set(object, "speed", 1.5f);
    SetReference(object, "label", CreateScriptingString("abc"));
    Set(object, "flag", true);

    // The float takes 4 bytes, the string a 4-byte length and 3 characters, then one zero byte
    // brings the position from 11 to 12. The bool follows with 3 bytes of padding, which makes 16
    // bytes in all.
    EXPECT_EQ("0000c03f"
              "03000000616263"
              "00"
              "01000000",
              Hex(Write(object)));

    TypeTree root;
    Describe(object, root);
    // A byte size of -1 marks nodes whose length depends on the data: the string, its Array and
    // the Base node that contains them. Fixed-size leaves state their size without padding, so the
    // bool shows 1 although it takes 4 bytes in the stream.
    const std::vector<std::string> expected = {
        "Base MonoBehaviour -1 0x8000 v1",
        "  speed float 4 0x800 v1",
        "  label string -1 0x8800 v1",
        "    Array Array -1 0x4801 v1",
        "      size int 4 0x801 v1",
        "      data char 1 0x801 v1",
        "  flag UInt8 1 0x4900 v1",
    };
    EXPECT_EQ(expected, TreeLines(root));

    MonoObject* copy = New(FieldFixture("SmallFields"));
    const Bytes data = Write(object);
    EXPECT_EQ(data.size(), Read(copy, data));
    EXPECT_EQ(1.5f, Get<float>(copy, "speed"));
    EXPECT_EQ("abc", ScriptingStringToStdString(Get<MonoString*>(copy, "label")));
    EXPECT_TRUE(Get<bool>(copy, "flag"));
}

TEST(ScriptFields, FieldsTheRulesExcludeAreSkippedInEveryKind)
{
    MonoObject* object = New(FieldFixture("SkippedFields"));
    // The source gets nonzero values in excluded fields as well, so that one slipping into the
    // stream would show up in the bytes or in the copy, whose own excluded fields must stay 0.
    Set(object, "kept", 7);
    Set(object, "shown", 9);
    Set(object, "hidden", 11);
    Set(object, "transient", 13);
    Set(object, "big", int64_t(15));
    Set(object, "unsigned", 17u);

    // Only the public field and the [SerializeField] private one.
    EXPECT_EQ("07000000"
              "09000000",
              Hex(Write(object)));
    TypeTree root;
    Describe(object, root);
    EXPECT_EQ((std::vector<std::string>{"kept", "shown"}), ChildNames(root));

    const char* skipped[] = {"hidden",     "shared",   "fixedValue", "transient", "big",
                             "unsigned",   "hugeUnsigned", "shortValue", "signedByte", "letter",
                             "callback",   "anything", "jagged",     "nestedLists", "table", "plain"};
    for (const char* name : skipped)
        EXPECT_EQ(nullptr, TypeTree::FindByPath(root, name)) << name;

    MonoObject* copy = New(FieldFixture("SkippedFields"));
    Bytes data = Write(object);
    // Two stored ints of 4 bytes each; nothing is read for the excluded fields.
    EXPECT_EQ(8u, Read(copy, data));
    EXPECT_EQ(7, Get<int>(copy, "kept"));
    EXPECT_EQ(9, Get<int>(copy, "shown"));
    EXPECT_EQ(0, Get<int>(copy, "hidden"));
    EXPECT_EQ(0, Get<int>(copy, "transient"));
    EXPECT_EQ(0, Get<int64_t>(copy, "big"));

    HeldFieldCache held(FieldFixture("SkippedFields"));
    const ScriptFieldCommandList* remap = GetScriptClassCommands(held.cache, {kScriptFieldRemap, 1});
    // A class without references still yields a list, just an empty one, so null has to be told
    // apart from having no commands.
    ASSERT_NE(nullptr, remap);
    EXPECT_EQ(0u, remap->commands.size());
    MapFunctor functor(0, 0);
    Remap(object, functor, true);
    EXPECT_TRUE(functor.seen.empty());
}

TEST(ScriptFields, PrivateVariablesClassesAndOwnTypes)
{
    // The class attribute stores private fields.
    MonoObject* secret = New(FieldFixture("PrivateFieldsStored"));
    // The field is private and the expected stream is exactly its 4 bytes, so the attribute on the
    // class has to be what lets it through.
    Set(secret, "secret", 5);
    EXPECT_EQ("05000000", Hex(Write(secret)));

    // A reference to its own kind of engine object is stored as a reference.
    TypeTree selfRoot;
    Describe(New(FieldFixture("SelfReferencing")), selfRoot);
    const TypeTree* other = TypeTree::FindByPath(selfRoot, "other");
    ASSERT_NE(nullptr, other);
    // The $ form of the type name shows that the field is described as a reference to the script
    // class and not expanded into that class's own fields, which would recurse.
    EXPECT_STREQ("PPtr<$SelfReferencing>", other->m_TypeName.c_str());

    // A nested class never holds a copy of itself.
    TypeTree nestedRoot;
    Describe(New(FieldFixture("SelfNestedFields")), nestedRoot);
    EXPECT_NE(nullptr, TypeTree::FindByPath(nestedRoot, "node.value"));
    EXPECT_EQ(nullptr, TypeTree::FindByPath(nestedRoot, "node.again"));

    // Base class fields first; the engine base classes add none.
    TypeTree derivedRoot;
    Describe(New(FieldFixture("DerivedScript")), derivedRoot);
    EXPECT_EQ((std::vector<std::string>{"baseValue", "derivedValue"}), ChildNames(derivedRoot));
}

TEST(ScriptFields, NestingStopsAtTheDepthLimit)
{
    MonoObject* object = New(FieldFixture("DeepFields"));
    TypeTree root;
    Describe(object, root);
    std::string path = "next";
    // The depth equals the number of next segments in the path: the first pass checks next and the
    // seventh checks seven of them. The last append leaves a path with eight, which the checks
    // after the loop use.
    for (int depth = 1; depth < 8; ++depth)
    {
        EXPECT_NE(nullptr, TypeTree::FindByPath(root, (path + ".value").c_str())) << path;
        EXPECT_NE(nullptr, TypeTree::FindByPath(root, (path + ".values").c_str())) << path;
        path += ".next";
    }
    // The class examined at depth 8 keeps its plain values only.
    EXPECT_NE(nullptr, TypeTree::FindByPath(root, (path + ".value").c_str()));
    EXPECT_NE(nullptr, TypeTree::FindByPath(root, (path + ".point").c_str()));
    EXPECT_EQ(nullptr, TypeTree::FindByPath(root, (path + ".next").c_str()));
    EXPECT_EQ(nullptr, TypeTree::FindByPath(root, (path + ".values").c_str()));

    HeldFieldCache held(FieldFixture("DeepFields"));
    const ScriptFieldCommandList* read = GetScriptClassCommands(held.cache, {kScriptFieldRead, 0});
    ASSERT_NE(nullptr, read);
    // The list records that fields were cut off by the limit, so a caller can tell a truncated
    // layout from one that simply ends.
    EXPECT_TRUE(read->depthLimitReached);

    // Reading builds the chain of nested objects down to the limit.
    MonoObject* copy = New(FieldFixture("DeepFields"));
    Read(copy, Write(object));
    MonoObject* current = copy;
    // Eight steps along next must find an object, matching the eight segments of the tree path
    // above. The ninth is null because that field is not part of the layout.
    for (int depth = 0; depth < 8; ++depth)
    {
        current = Get<MonoObject*>(current, "next");
        ASSERT_NE(nullptr, current) << depth;
    }
    EXPECT_EQ(nullptr, Get<MonoObject*>(current, "next"));
}

TEST(ScriptFields, EnumsStoreTheirBaseTypeAndOthersAreReported)
{
    // Opened before the first pass over the class, since the unsupported enums are reported while
    // its fields are examined.
    CapturedLog log;
    MonoObject* object = New(FieldFixture("EnumFields"));
    Set(object, "intEnum", 3);
    Set(object, "byteEnum", uint8_t(2));
    TypeTree root;
    Describe(object, root);
    EXPECT_EQ(1, log.Count("Unsupported enum type 'MonoTestScripts.ShortEnum' used for field 'shortEnum' in class "
                           "'EnumFields'"));
    EXPECT_EQ(1, log.Count("Unsupported enum type 'MonoTestScripts.ShortEnum[]' used for field 'shortEnums' in class "
                           "'EnumFields'"));
    // The root size is 4 + 1 = 5, the sum of the fields without padding, although the written
    // stream is 8 bytes long. The two fields of the unsupported enum type leave no node behind.
    const std::vector<std::string> expected = {
        "Base MonoBehaviour 5 0x8000 v1",
        "  intEnum int 4 0x800 v1",
        "  byteEnum UInt8 1 0x4800 v1",
    };
    EXPECT_EQ(expected, TreeLines(root));
    EXPECT_EQ("03000000"
              "02000000",
              Hex(Write(object)));
}

TEST(ScriptFields, MathValuesRoundTripAndDescribeThemselves)
{
    MonoObject* object = New(FieldFixture("MathFields"));
    // Each element holds its own storage index, so the order in which the elements are written can
    // be read straight from the output.
    float matrix[16];
    for (int i = 0; i < 16; ++i)
        matrix[i] = float(i);
    SetRaw(object, "matrix", matrix);
    const float v3[3] = {1, 2, 3};
    SetRaw(object, "v3", v3);
    const uint8_t color32[4] = {1, 2, 3, 4};
    SetRaw(object, "color32", color32);
    Set(object, "mask", 0x55);
    Set(object, "precise", 2.5);
    Set(object, "small", uint8_t(9));
    const float bounds[6] = {1, 2, 3, 4, 5, 6};
    SetRaw(object, "bounds", bounds);

    const Bytes data = Write(object);
    // v2 (8), v3 (12), v4 (16), rect (16), rotation (16), then the matrix row
    // by row from its column-major storage.
    const size_t matrixAt = 8 + 12 + 16 + 16 + 16;
    float written[16];
    std::memcpy(written, data.data() + matrixAt, sizeof(written));
    EXPECT_EQ(0.0f, written[0]);
    // Column-major storage keeps row r, column c at index c * 4 + r. The second value written is
    // row 0, column 1, stored at index 4; the fifth is row 1, column 0, stored at index 1, which
    // is why written[4] is 1.
    EXPECT_EQ(4.0f, written[1]);
    EXPECT_EQ(8.0f, written[2]);
    EXPECT_EQ(1.0f, written[4]);
    // double then a byte with its alignment ends the data.
    EXPECT_EQ(matrixAt + 64 + 24 + 16 + 4 + 4 + 8 + 4, data.size());

    MonoObject* copy = New(FieldFixture("MathFields"));
    EXPECT_EQ(data.size(), Read(copy, data));
    // Comparing a second write of the copy covers all the stored fields at once, including those
    // this test never sets by hand.
    EXPECT_EQ(Hex(data), Hex(Write(copy)));
    EXPECT_EQ(2.5, Get<double>(copy, "precise"));
    EXPECT_EQ(0x55, Get<int>(copy, "mask"));

    TypeTree root;
    Describe(object, root);
    const TypeTree* color = TypeTree::FindByPath(root, "color");
    const TypeTree* packed = TypeTree::FindByPath(root, "color32");
    ASSERT_NE(nullptr, color);
    ASSERT_NE(nullptr, packed);
    // Both color kinds carry the same type name, so a reader has to tell them apart by version and
    // children: four named channels for one, a single rgba for the other at version 2.
    EXPECT_STREQ("ColorRGBA", color->m_TypeName.c_str());
    EXPECT_STREQ("ColorRGBA", packed->m_TypeName.c_str());
    EXPECT_EQ((std::vector<std::string>{"r", "g", "b", "a"}), ChildNames(*color));
    EXPECT_EQ((std::vector<std::string>{"rgba"}), ChildNames(*packed));
    EXPECT_EQ(2, packed->m_Version);
    // Pins type name, complete meta flags and version together. Dotted paths reach into the
    // children, so the inner names such as m_Bits, e01 and m_Extent are fixed by this table too.
    const struct
    {
        const char* path;
        const char* type;
        uint32_t meta;
        int version;
    } shapes[] = {
        {"v3", "Vector3f", 0x200800, 1},     {"rect", "Rectf", 0x800, 2},         {"rotation", "Quaternionf", 0x200800, 1},
        {"matrix", "Matrix4x4f", 0x800, 1},  {"bounds", "AABB", 0x800, 1},        {"mask", "BitField", 0x800, 2},
        {"mask.m_Bits", "unsigned int", 0x400801, 1}, {"precise", "double", 0x800, 1}, {"matrix.e01", "float", 0x800, 1},
        {"bounds.m_Extent.z", "float", 0x800, 1},
    };
    for (const auto& shape : shapes)
    {
        const TypeTree* node = TypeTree::FindByPath(root, shape.path);
        ASSERT_NE(nullptr, node) << shape.path;
        EXPECT_STREQ(shape.type, node->m_TypeName.c_str()) << shape.path;
        EXPECT_EQ(shape.meta, node->m_MetaFlags) << shape.path;
        EXPECT_EQ(shape.version, node->m_Version) << shape.path;
    }
}

// Mono zeroes a new array, so elements that a test does not set read as false, 0 or null.
MonoArray* NewArray(MonoClass* element, int count)
{
    return mono_array_new(mono_domain_get(), element, count);
}

TEST(ScriptFields, ABoolArrayIsPaddedOnceAfterItsBytes)
{
    MonoObject* object = New(FieldFixture("ArrayFields"));
    MonoArray* flags = NewArray(mono_get_boolean_class(), 5);
    const bool values[5] = {true, false, true, true, false};
    for (int i = 0; i < 5; ++i)
        mono_array_set(flags, bool, i, values[i]);
    SetReference(object, "flags", flags);
    const std::string hex = Hex(Write(object));
    // The count 5 takes 4 bytes, the bools 5, and 3 bytes of padding bring the position to 12. The
    // next 4 zero bytes are the following field's empty count. That is 16 bytes, or 32 hex digits.
    EXPECT_EQ("05000000"
              "0100010100"
              "000000"
              "00000000",
              hex.substr(0, 2 * 16));

    TypeTree root;
    Describe(object, root);
    const TypeTree* array = TypeTree::FindByPath(root, "flags.Array");
    ASSERT_NE(nullptr, array);
    // The 0x4000 alignment bit sits on the array and is absent from its element (0x900). If the
    // element had it, a reader would expect padding after each bool instead of once after the
    // last.
    EXPECT_EQ(0x4900u, array->m_MetaFlags);
    EXPECT_STREQ("UInt8", TypeTree::FindByPath(root, "flags.Array.data")->m_TypeName.c_str());
    EXPECT_EQ(0x900u, TypeTree::FindByPath(root, "flags.Array.data")->m_MetaFlags);
    // Every string element is aligned, the array of them is not.
    EXPECT_EQ(0u, TypeTree::FindByPath(root, "names.Array")->m_MetaFlags & 0x4000u);
    EXPECT_NE(0u, TypeTree::FindByPath(root, "names.Array.data.Array")->m_MetaFlags & 0x4000u);

    MonoObject* copy = New(FieldFixture("ArrayFields"));
    Read(copy, Write(object));
    MonoArray* read = Get<MonoArray*>(copy, "flags");
    ASSERT_NE(nullptr, read);
    ASSERT_EQ(5u, mono_array_length(read));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(values[i], mono_array_get(read, bool, i)) << i;
}

// Reaches into the private storage of a managed List. The length of this array is the list's
// capacity and can be larger than _size, which holds the number of elements in use.
MonoArray* ListItems(MonoObject* list)
{
    return Get<MonoArray*>(list, "_items");
}

// Builds by hand a stream that matches the field order of ArrayFields, so a new or moved field in
// that class has to be mirrored here. A zero int serves as the count of an empty array, and the
// last two ints form the null reference. Two values give 4 + 4 + 4 + 8 + 20 + 8 = 48 bytes.
Bytes FloatListStream(const std::vector<float>& values)
{
    Bytes data(kMemTempAllocId);
    MemoryCacheWriter cacher(data);
    BinaryWriteTransfer transfer(0);
    transfer.SetOutput(&cacher);
    // flags, numbers, then the list of floats; the later fields are empty.
    int32_t zero = 0;
    transfer.Transfer(zero, "flags");
    transfer.Transfer(zero, "numbers");
    int32_t count = int32_t(values.size());
    transfer.Transfer(count, "values");
    for (float value : values)
        transfer.Transfer(value, "data");
    for (int i = 0; i < 5; ++i)
        transfer.Transfer(zero, "empty");
    transfer.Transfer(zero, "m_FileID");
    transfer.Transfer(zero, "m_PathID");
    transfer.CompleteWriting();
    return data;
}

TEST(ScriptFields, AListReadWithItsCountKeepsItsBackingArray)
{
    MonoObject* object = New(FieldFixture("ArrayFields"));
    // The list class comes from the field's declared type, which works whether or not the field
    // currently holds a list.
    MonoClass* listClass = mono_class_from_mono_type(mono_field_get_type(FieldOf(object, "values")));
    MonoObject* list = New(listClass);
    // A capacity of 8 with _size 2 separates the two notions, so the test can show that the
    // element count, not the capacity, decides whether the array is reused.
    MonoArray* backing = NewArray(mono_get_single_class(), 8);
    SetReference(list, "_items", backing);
    Set(list, "_size", 2);
    SetReference(object, "values", list);

    const Bytes two = FloatListStream({3.0f, 4.0f});
    EXPECT_EQ(two.size(), Read(object, two));
    EXPECT_EQ(list, Get<MonoObject*>(object, "values"));
    // The stream has as many elements as _size, so both the list object and its backing array
    // stay, and the values are written in place.
    EXPECT_EQ(backing, ListItems(list));
    EXPECT_EQ(2, Get<int>(list, "_size"));
    EXPECT_EQ(3.0f, mono_array_get(backing, float, 0));
    EXPECT_EQ(4.0f, mono_array_get(backing, float, 1));

    // Three elements would fit in the capacity of 8, yet the count differs from _size 2, so the
    // list gets a new array of exactly three. The list object itself remains, as its _items field
    // is where the new array is found.
    Read(object, FloatListStream({5.0f, 6.0f, 7.0f}));
    MonoArray* grown = ListItems(list);
    EXPECT_NE(backing, grown);
    EXPECT_EQ(3u, mono_array_length(grown));
    EXPECT_EQ(3, Get<int>(list, "_size"));
    EXPECT_EQ(7.0f, mono_array_get(grown, float, 2));

    // A null list becomes a new list with exactly the stream's elements; a
    // null array read from an empty one becomes an empty array.
    MonoObject* fresh = New(FieldFixture("ArrayFields"));
    SetReference(fresh, "values", nullptr);
    SetReference(fresh, "numbers", nullptr);
    Read(fresh, FloatListStream({1.0f, 2.0f, 3.0f}));
    MonoObject* made = Get<MonoObject*>(fresh, "values");
    ASSERT_NE(nullptr, made);
    EXPECT_EQ(3, Get<int>(made, "_size"));
    EXPECT_EQ(3u, mono_array_length(ListItems(made)));
    MonoArray* numbers = Get<MonoArray*>(fresh, "numbers");
    ASSERT_NE(nullptr, numbers);
    EXPECT_EQ(0u, mono_array_length(numbers));
}

TEST(ScriptFields, TruncatedOrInflatedDataIsRefusedWithAMessage)
{
    const char* corrupted = "is corrupted";
    MonoObject* object = New(FieldFixture("SmallFields"));
    SetReference(object, "label", CreateScriptingString("a longer label"));
    Bytes data = Write(object);
    // The float fills bytes 0 to 3 and the string length bytes 4 to 7, so cutting at 7 leaves the
    // length one byte short.
    data.resize(7);
    {
        CapturedLog log;
        MonoObject* copy = New(FieldFixture("SmallFields"));
        // Gives the field a recognizable value beforehand, so the check below can tell a field
        // left alone from one that was emptied.
        SetReference(copy, "label", CreateScriptingString("kept"));
        Read(copy, data);
        // One message for the whole read, although the bool after the string has no data either.
        EXPECT_EQ(1, log.Count(corrupted));
        EXPECT_EQ("kept", ScriptingStringToStdString(Get<MonoString*>(copy, "label")));
    }

    // Array counts far beyond the remaining bytes: nothing of the claimed
    // size is made and the fields keep their arrays.
    const uint32_t counts[] = {0x7fffffffu, 0xffffffffu, 1000000u};
    // Covers the largest signed count, a count that is -1 when taken as signed, and a plausible
    // one that is merely far too big for the data.
    for (uint32_t claimed : counts)
    {
        Bytes inflated(kMemTempAllocId);
        // Spells the count out in little-endian order: 1000000 is 0x0f4240 and becomes 40 42 0f
        // 00. After this prefix the stream has 36 bytes left.
        const unsigned char prefix[4] = {uint8_t(claimed), uint8_t(claimed >> 8), uint8_t(claimed >> 16),
                                         uint8_t(claimed >> 24)};
        inflated.insert(inflated.end(), prefix, prefix + 4);
        inflated.resize(40, 0);
        CapturedLog log;
        MonoObject* copy = New(FieldFixture("ArrayFields"));
        // The two-element array stands in the field before reading; comparing pointers afterwards
        // shows that it was not replaced, not even by an array of equal content.
        MonoArray* before = NewArray(mono_get_boolean_class(), 2);
        SetReference(copy, "flags", before);
        Read(copy, inflated);
        EXPECT_EQ(1, log.Count(corrupted)) << claimed;
        EXPECT_EQ(before, Get<MonoArray*>(copy, "flags")) << claimed;
    }
}

TEST(ScriptFields, ReferencesTravelAsInstanceIDsAndRemap)
{
    Ardyn::GameObject* first = CreateGameObject("First", "Transform", nullptr);
    Ardyn::GameObject* second = CreateGameObject("Second", "Transform", nullptr);
    MonoObject* firstWrapper = ObjectToScriptingObject(first);
    MonoObject* secondWrapper = ObjectToScriptingObject(second);
    MonoClass* gameObjectClass = mono_object_get_class(firstWrapper);

    MonoObject* object = New(FieldFixture("ArrayFields"));
    SetReference(object, "target", firstWrapper);
    MonoArray* targets = NewArray(gameObjectClass, 2);
    // Element 1 is deliberately left null, to check that a null entry keeps its place in the
    // array.
    SetScriptingArrayElement(targets, 0, firstWrapper);
    SetReference(object, "targets", targets);

    MonoObject* copy = New(FieldFixture("ArrayFields"));
    Read(copy, Write(object));
    // Pointer equality holds because the ID read from the stream leads back to the wrapper of the
    // same living object; the referenced object is not duplicated.
    EXPECT_EQ(firstWrapper, Get<MonoObject*>(copy, "target"));
    MonoArray* readTargets = Get<MonoArray*>(copy, "targets");
    ASSERT_EQ(2u, mono_array_length(readTargets));
    EXPECT_EQ(firstWrapper, GetScriptingArrayElement(readTargets, 0));
    EXPECT_EQ(nullptr, GetScriptingArrayElement(readTargets, 1));

    {
        MapFunctor functor(first->GetInstanceID(), second->GetInstanceID());
        Remap(copy, functor, false);
        // Without write-back the field keeps the first object even though the functor answered
        // with the second.
        EXPECT_EQ(firstWrapper, Get<MonoObject*>(copy, "target"));
        // The elements of targets are asked about first, the object and then 0 for the null entry,
        // followed by target. A null reference thus still reaches the functor, as ID 0.
        EXPECT_EQ((std::vector<int>{first->GetInstanceID(), 0, first->GetInstanceID()}), functor.seen);
        for (TransferMetaFlags flags : functor.flags)
            EXPECT_EQ(0x800u, flags);
    }
    {
        MapFunctor functor(first->GetInstanceID(), second->GetInstanceID());
        Remap(copy, functor, true);
        EXPECT_EQ(secondWrapper, Get<MonoObject*>(copy, "target"));
        EXPECT_EQ(secondWrapper, GetScriptingArrayElement(Get<MonoArray*>(copy, "targets"), 0));
        // A null list field becomes an empty one after a pass with write-back.
        MonoObject* list = Get<MonoObject*>(copy, "targetList");
        ASSERT_NE(nullptr, list);
        EXPECT_EQ(0, Get<int>(list, "_size"));
    }
    // A destroyed object's reference becomes null, even without write-back.
    DestroyObjectImmediate(second);
    // An identity mapping, so the null expected below can come only from the destroyed object and
    // not from the functor's answer.
    MapFunctor identity(0, 0);
    Remap(copy, identity, false);
    EXPECT_EQ(nullptr, Get<MonoObject*>(copy, "target"));
    DestroyObjectImmediate(first);
}

// Damaged data can name an object of any class in a reference field; scripts
// trust the field's type, so a mismatched reference reads as null with a
// warning naming the field, and an object of a derived class is kept.
TEST(ScriptFields, AReferenceToAnObjectOfAnotherClassReadsAsNull)
{
    Ardyn::GameObject* holder = CreateGameObject("Holder", "Transform", nullptr);
    MonoObject* gameObject = ObjectToScriptingObject(holder);
    MonoObject* transform = ObjectToScriptingObject(holder->QueryComponent<Transform>());
    ASSERT_NE(nullptr, transform);

    // The written and read classes both have fields named one and many, so bytes written by one
    // can be read by the other with just the reference type differing. A null fieldType means the
    // reference is acceptable and no warning is expected.
    struct Case
    {
        const char* written;
        MonoObject* value;
        const char* read;
        MonoObject* expected;
        const char* fieldType;
    };
    const Case cases[] = {
        {"GameObjectReferences", gameObject, "TransformReferences", nullptr, "Transform"},
        {"TransformReferences", transform, "GameObjectReferences", nullptr, "GameObject"},
        {"TransformReferences", transform, "ComponentReferences", transform, nullptr},
        {"GameObjectReferences", gameObject, "ComponentReferences", nullptr, "Component"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(std::string(test.written) + " read as " + test.read);
        MonoObject* source = New(FieldFixture(test.written));
        SetReference(source, "one", test.value);
        MonoArray* many = NewArray(mono_object_get_class(test.value), 1);
        SetScriptingArrayElement(many, 0, test.value);
        SetReference(source, "many", many);
        const Bytes bytes = Write(source);

        // Started after the write so that it holds only what the read reports.
        CapturedLog log;
        MonoObject* read = New(FieldFixture(test.read));
        Read(read, bytes);
        EXPECT_EQ(test.expected, Get<MonoObject*>(read, "one"));
        MonoArray* readMany = Get<MonoArray*>(read, "many");
        ASSERT_NE(nullptr, readMany);
        // A refused element becomes null in place; the array keeps the length given by the stream.
        ASSERT_EQ(1u, mono_array_length(readMany));
        EXPECT_EQ(test.expected, GetScriptingArrayElement(readMany, 0));
        if (test.fieldType == nullptr)
        {
            EXPECT_EQ(0, log.Count("reads as null"));
            continue;
        }
        // The object is named Holder in the warning for its transform as well, while the ID
        // printed is that of the referenced object itself.
        const std::string warning = FormatString("of type %s names object %d 'Holder'", test.fieldType,
                                                 GetInstanceIDFromScriptingObject(test.value));
        EXPECT_EQ(1, log.Count("The reference field 'one' " + warning));
        EXPECT_EQ(1, log.Count("The reference field 'many' " + warning));
    }

    // The remap pass checks what it is handed too.
    MonoObject* typed = New(FieldFixture("TransformReferences"));
    SetReference(typed, "one", transform);
    MonoArray* many = NewArray(mono_object_get_class(transform), 1);
    SetScriptingArrayElement(many, 0, transform);
    SetReference(typed, "many", many);
    CapturedLog log;
    // Maps the transform's ID to that of its game object, so the functor's answer is a living
    // object of the wrong class for a Transform field.
    MapFunctor functor(GetInstanceIDFromScriptingObject(transform), holder->GetInstanceID());
    Remap(typed, functor, true);
    EXPECT_EQ(nullptr, Get<MonoObject*>(typed, "one"));
    EXPECT_EQ(nullptr, GetScriptingArrayElement(Get<MonoArray*>(typed, "many"), 0));
    // One warning comes from the single field and one from the array element.
    EXPECT_EQ(2, log.Count("a GameObject: it reads as null"));
    DestroyObjectImmediate(holder);
}

TEST(ScriptFields, NestedValuesAndTheirRemapList)
{
    MonoObject* object = New(FieldFixture("NestedFields"));
    SetReference(object, "inner", nullptr);
    MonoArray* inners = NewArray(FieldFixture("Inner"), 1);
    SetReference(object, "inners", inners);
    // The returned bytes are not needed; the call is made for its effect on the object, which the
    // next checks look at.
    Write(object);
    // A header gives a null nested field, and a null element, a constructed
    // value in every kind.
    EXPECT_NE(nullptr, Get<MonoObject*>(object, "inner"));
    EXPECT_NE(nullptr, GetScriptingArrayElement(inners, 0));

    TypeTree root;
    Describe(object, root);
    EXPECT_STREQ("Inner", TypeTree::FindByPath(root, "inner")->m_TypeName.c_str());
    EXPECT_STREQ("PPtr<$GameObject>", TypeTree::FindByPath(root, "inner.target")->m_TypeName.c_str());
    EXPECT_STREQ("InnerStruct", TypeTree::FindByPath(root, "innerStruct")->m_TypeName.c_str());
    // The field node carries the element's class name, while the element node below it is called
    // Generic Mono.
    EXPECT_STREQ("Inner", TypeTree::FindByPath(root, "inners")->m_TypeName.c_str());
    EXPECT_STREQ("Generic Mono", TypeTree::FindByPath(root, "inners.Array.data")->m_TypeName.c_str());
    EXPECT_NE(nullptr, TypeTree::FindByPath(root, "inners.Array.data.number"));
    EXPECT_NE(nullptr, TypeTree::FindByPath(root, "structs.Array.data.name"));

    // Only what can reach a reference is in the remap list: the inner class
    // (header + its reference) and the array of it (array + its reference).
    HeldFieldCache held(FieldFixture("NestedFields"));
    const ScriptFieldCommandList* remap = GetScriptClassCommands(held.cache, {kScriptFieldRemap, 1});
    ASSERT_NE(nullptr, remap);
    // The commands lie in one flat list, a header directly followed by what belongs to it, and
    // commandCount says how many that is. Here the order is inner with 1, its target, inners with
    // 1, its target; the struct fields are absent because they hold no reference.
    ASSERT_EQ(4u, remap->commands.size());
    EXPECT_STREQ("inner", remap->commands[0].name);
    EXPECT_EQ(1, remap->commands[0].commandCount);
    EXPECT_STREQ("target", remap->commands[1].name);
    EXPECT_STREQ("inners", remap->commands[2].name);
    EXPECT_EQ(1, remap->commands[2].commandCount);
    EXPECT_STREQ("target", remap->commands[3].name);
    // The lists are built once and kept.
    EXPECT_EQ(remap, GetScriptClassCommands(held.cache, {kScriptFieldRemap, 1}));

    // A nested struct and class round trip.
    Set(Get<MonoObject*>(object, "inner"), "number", 42);
    MonoObject* copy = New(FieldFixture("NestedFields"));
    Read(copy, Write(object));
    EXPECT_EQ(42, Get<int>(Get<MonoObject*>(copy, "inner"), "number"));
}

// The before callback runs where the fields are about to be read from the object, the after
// callback where they have been stored into it. A remap with write-back does both, and describing
// the type tree runs neither. The nested object is expected to get the same calls as the outer
// one.
TEST(ScriptFields, SerializationCallbacksRunAroundEachKind)
{
    struct Case
    {
        const char* kind;
        int before;
        int after;
    } cases[] = {{"write", 1, 0}, {"read", 0, 1}, {"remap", 1, 0}, {"remap with write-back", 1, 1}, {"type tree", 0, 0}};
    for (const Case& c : cases)
    {
        MonoObject* object = New(FieldFixture("CallbackFields"));
        // Written from a separate instance, because writing raises the before counter and would
        // spoil the counts of the object under test.
        const Bytes data = Write(New(FieldFixture("CallbackFields")));
        MonoObject* inner = Get<MonoObject*>(object, "inner");
        // The nested object must exist before the pass, as its counters are read afterwards even
        // for kinds that would not create it.
        if (inner == nullptr)
        {
            inner = New(FieldFixture("CallbackInner"));
            SetReference(object, "inner", inner);
        }
        const std::string kind = c.kind;
        MapFunctor functor(0, 0);
        TypeTree root;
        if (kind == "write")
            Write(object);
        else if (kind == "read")
            Read(object, data);
        else if (kind == "remap")
            Remap(object, functor, false);
        else if (kind == "remap with write-back")
            Remap(object, functor, true);
        else
            Describe(object, root);
        // Fetched again because the pass may have put another object into the field.
        inner = Get<MonoObject*>(object, "inner");
        EXPECT_EQ(c.before, Get<int>(object, "before")) << c.kind;
        EXPECT_EQ(c.after, Get<int>(object, "after")) << c.kind;
        EXPECT_EQ(c.before, Get<int>(inner, "before")) << c.kind;
        EXPECT_EQ(c.after, Get<int>(inner, "after")) << c.kind;
    }

    // A struct receiver gets no callback commands.
    HeldFieldCache held(FieldFixture("StructCallbackFields"));
    const ScriptFieldCommandList* write = GetScriptClassCommands(held.cache, {kScriptFieldWrite, 0});
    ASSERT_NE(nullptr, write);
    for (const ScriptFieldCommand& command : write->commands)
        EXPECT_EQ(nullptr, command.callbackMethod);
    // Two commands remain, which would be more if callbacks had been added around the struct.
    EXPECT_EQ(2u, write->commands.size());
}
} // namespace
