/*
 * Turns an object's serialized bytes into JSON and back by walking its type tree, and merges
 * content overrides into the JSON in between. ApplyFields drives the whole path: write the object
 * to memory, decode, check that encoding gives the same bytes, merge, encode again and let the
 * object read the result. Decode, Encode, MergeFields and DefaultValue sort nodes into the same
 * kinds (array, string, wrapped array, leaf, struct), so a new kind has to be added to all four.
 * The first failure ends the walk and its reason travels up in the error text.
 */
#include "Tools/ContentBuilder/TypeTreeJson.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Serialize/ObjectMemoryTransfer.h"
#include "Runtime/Serialize/RenameTables.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TypeTree.h"

using nlohmann::json;

namespace
{
bool IsAligned(const TypeTree& node)
{
    return (node.m_MetaFlags & kMetaAligned) != 0;
}

// A reference is laid out as a struct of two fields, so Decode and Encode treat it as one; only
// MergeFields needs to tell it apart, to accept an id in its place.
bool IsReference(const TypeTree& node)
{
    return node.m_TypeName.compare(0, 5, "PPtr<") == 0 && node.m_Children.size() == 2;
}

// A node that only wraps an array: "vector", "map", "string" and the like.
const TypeTree* WrappedArray(const TypeTree& node)
{
    if (node.m_IsArray == 0 && node.m_Children.size() == 1 && node.m_Children.front().m_IsArray != 0)
        return &node.m_Children.front();
    return nullptr;
}

// A value of its own bytes; a class or struct without fields has none.
bool IsLeaf(const TypeTree& node)
{
    return node.m_Children.empty() && node.m_ByteSize > 0;
}

// The element's description is the array node's last child. The node must have children; the
// element count is read and written by Decode and Encode themselves, as four bytes.
const TypeTree& ArrayElement(const TypeTree& array)
{
    return array.m_Children.back();
}

bool IsString(const TypeTree& node)
{
    const TypeTree* array = WrappedArray(node);
    return array != nullptr && node.m_TypeName == "string" && ArrayElement(*array).m_TypeName == "char";
}

// Climbs the parents and joins the field names with dots, as in "outer.inner.x". The root has no
// parent and its name is left out, so the root itself gives "Base".
std::string PathOf(const TypeTree& node)
{
    std::string path;
    for (const TypeTree* at = &node; at != nullptr && at->m_Parent != nullptr; at = at->m_Parent)
        path = path.empty() ? std::string(at->m_FieldName.c_str()) : std::string(at->m_FieldName.c_str()) + "." + path;
    return path.empty() ? std::string("Base") : path;
}

// A cursor over bytes it does not own; they must outlive it. The position can pass the end, but
// only through Align.
class Reader
{
public:
    Reader(const ByteArray& bytes) : m_Bytes(bytes), m_Position(0) {}

    bool Take(void* out, size_t size)
    {
        // The second test covers a position that Align moved past the end. With 5 bytes and
        // position 8 the subtraction wraps to a huge number, so the first test alone would let the
        // copy through.
        if (size > m_Bytes.size() - m_Position || m_Position > m_Bytes.size())
            return false;
        std::memcpy(out, m_Bytes.data() + m_Position, size);
        m_Position += size;
        return true;
    }
    // Rounds up to a multiple of 4 counted from the start of the bytes: 9 becomes 12, and 12
    // stays.
    void Align() { m_Position = (m_Position + 3) & ~size_t(3); }
    size_t Position() const { return m_Position; }
    size_t Remaining() const { return m_Position < m_Bytes.size() ? m_Bytes.size() - m_Position : 0; }

private:
    const ByteArray& m_Bytes;
    size_t m_Position;
};

// Whether a leaf's type is the named one; asked for every value of an
// array, so the name is compared in place.
bool IsType(const char* type, const char* name)
{
    return std::strcmp(type, name) == 0;
}

// The node's byte size decides how much is read, its type name how the bits are understood. A name
// that is not listed reads as unsigned: the byte 0xFF is -1 as SInt8 and 255 otherwise. Encoding
// depends on this reading being reversible.
bool DecodeLeaf(const TypeTree& node, Reader& reader, json& value)
{
    const char* type = node.m_TypeName.c_str();
    switch (node.m_ByteSize)
    {
        case 1:
        {
            uint8_t byte = 0;
            if (!reader.Take(&byte, 1))
                return false;
            if (IsType(type, "bool"))
                value = byte != 0;
            else if (IsType(type, "SInt8"))
                value = int(int8_t(byte));
            else
                value = int(byte);
            return true;
        }
        case 2:
        {
            uint16_t word = 0;
            if (!reader.Take(&word, 2))
                return false;
            value = IsType(type, "SInt16") ? json(int(int16_t(word))) : json(int(word));
            return true;
        }
        case 4:
        {
            uint32_t word = 0;
            if (!reader.Take(&word, 4))
                return false;
            if (IsType(type, "float"))
            {
                // The bits are copied, not converted. JSON then holds the number as a double,
                // which represents every float exactly, so encoding can give back the same four
                // bytes.
                float number;
                std::memcpy(&number, &word, 4);
                value = number;
            }
            else if (IsType(type, "int") || IsType(type, "SInt32"))
                value = int32_t(word);
            else
                value = word;
            return true;
        }
        case 8:
        {
            uint64_t word = 0;
            if (!reader.Take(&word, 8))
                return false;
            if (IsType(type, "double"))
            {
                double number;
                std::memcpy(&number, &word, 8);
                value = number;
            }
            else if (IsType(type, "SInt64"))
                value = int64_t(word);
            else
                value = word;
            return true;
        }
        default:
            return false;
    }
}

// Reads one node and, by recursion, what lies below it, moving the reader forward by exactly the
// bytes the node takes. The order of the tests matters: a string is also a wrapped array, and
// tested later it would come out as a list of numbers. When it returns false, value may be half
// filled and has to be dropped.
bool Decode(const TypeTree& node, Reader& reader, json& value, std::string& error)
{
    bool ok = true;
    if (node.m_IsArray != 0)
    {
        int32_t count = 0;
        if (!reader.Take(&count, 4) || count < 0)
        {
            error = "the data ends inside " + PathOf(node);
            return false;
        }
        const TypeTree& element = ArrayElement(node);
        value = json::array();
        // Reserved as far as the data can hold elements: a damaged count
        // asks for no more than that.
        value.get_ref<json::array_t&>().reserve(std::min(size_t(count), reader.Remaining()));
        for (int32_t i = 0; i < count && ok; ++i)
        {
            json item;
            ok = Decode(element, reader, item, error);
            value.push_back(std::move(item));
        }
    }
    else if (IsString(node))
    {
        const TypeTree& array = *WrappedArray(node);
        int32_t count = 0;
        std::string text;
        if (!reader.Take(&count, 4) || count < 0)
            ok = false;
        else
        {
            text.resize(size_t(count));
            ok = count == 0 || reader.Take(&text[0], size_t(count));
        }
        if (!ok)
            error = "the data ends inside " + PathOf(node);
        value = text;
        // A string's padding may be marked on the inner array, which is not visited by recursion
        // here, so its flag is checked by hand. "hello" takes 4 + 5 = 9 bytes and is padded to 12.
        // If the string node is marked too, the second Align below changes nothing.
        if (IsAligned(array))
            reader.Align();
    }
    else if (const TypeTree* array = WrappedArray(node))
    {
        // The wrapper adds no bytes and no JSON level of its own: the value is the plain array.
        ok = Decode(*array, reader, value, error);
    }
    else if (IsLeaf(node))
    {
        ok = DecodeLeaf(node, reader, value);
        if (!ok)
            error = "can not read " + PathOf(node) + " of type " + std::string(node.m_TypeName.c_str());
    }
    else
    {
        value = json::object();
        for (const TypeTree& child : node.m_Children)
        {
            json item;
            ok = Decode(child, reader, item, error);
            value[std::string(child.m_FieldName.c_str())] = std::move(item);
            if (!ok)
                break;
        }
    }
    if (ok && IsAligned(node))
        reader.Align();
    return ok;
}

// Appends to bytes it does not own. Align pads by the total size of the buffer, so the buffer has
// to be empty when writing starts, or the padding would not match what Reader skips.
class Writer
{
public:
    explicit Writer(ByteArray& bytes) : m_Bytes(bytes) {}
    void Put(const void* data, size_t size)
    {
        const size_t at = m_Bytes.size();
        // A file's bytes arrive one element at a time: grow by doubling, or
        // encoding them would copy the whole array for every byte.
        if (at + size > m_Bytes.capacity())
            m_Bytes.reserve(std::max(at + size, m_Bytes.capacity() * 2));
        // The new bytes are left unset because the copy below fills them all.
        m_Bytes.resize_uninitialized(at + size);
        if (size != 0)
            std::memcpy(m_Bytes.data() + at, data, size);
    }
    void Align()
    {
        while (m_Bytes.size() % 4 != 0)
            m_Bytes.push_back(0);
    }

private:
    ByteArray& m_Bytes;
};

bool EncodeLeaf(const TypeTree& node, const json& value, Writer& writer)
{
    if (!value.is_number() && !value.is_boolean())
        return false;
    const char* type = node.m_TypeName.c_str();
    // A fraction, or a number beyond every integer, has no integer to store.
    if (value.is_number_float() && !IsType(type, "float") && !IsType(type, "double"))
        return false;
    // An integer must fit the field's bytes, read signed or unsigned.
    if (value.is_number_integer() && node.m_ByteSize > 0 && node.m_ByteSize < 8)
    {
        // For one byte the range is -128 to 255, so -1 and 255 are both stored as 0xFF while 256
        // is refused. Eight-byte fields skip this test, as a JSON integer has no more than 64
        // bits.
        const int bits = 8 * node.m_ByteSize;
        const int64_t lowest = -(int64_t(1) << (bits - 1));
        const int64_t highest = (int64_t(1) << bits) - 1;
        // Unsigned numbers are compared as unsigned: one above the largest int64_t would turn
        // negative if read as signed and could slip under the upper limit.
        if (value.is_number_unsigned() ? value.get<uint64_t>() > uint64_t(highest)
                                       : value.get<int64_t>() < lowest || value.get<int64_t>() > highest)
            return false;
    }
    switch (node.m_ByteSize)
    {
        case 1:
        {
            const uint8_t byte = value.is_boolean() ? uint8_t(value.get<bool>()) : uint8_t(value.get<int64_t>());
            writer.Put(&byte, 1);
            return true;
        }
        case 2:
        {
            const uint16_t word = uint16_t(value.get<int64_t>());
            writer.Put(&word, 2);
            return true;
        }
        case 4:
        {
            if (IsType(type, "float"))
            {
                const float number = value.get<float>();
                writer.Put(&number, 4);
            }
            else
            {
                const uint32_t word = value.is_boolean() ? uint32_t(value.get<bool>()) : uint32_t(value.get<int64_t>());
                writer.Put(&word, 4);
            }
            return true;
        }
        case 8:
        {
            if (IsType(type, "double"))
            {
                const double number = value.get<double>();
                writer.Put(&number, 8);
            }
            else
            {
                // Taking unsigned numbers as they are keeps values above the largest int64_t;
                // negative ones go through int64_t and keep their two's complement bits.
                const uint64_t word = value.is_number_unsigned() ? value.get<uint64_t>() : uint64_t(value.get<int64_t>());
                writer.Put(&word, 8);
            }
            return true;
        }
        default:
            return false;
    }
}

// The mirror of Decode: the same tests in the same order and the same alignment, so that decoded
// data encodes to the bytes it came from. Any change to the layout handling belongs in both. On
// failure the writer keeps what was written so far.
bool Encode(const TypeTree& node, const json& value, Writer& writer, std::string& error)
{
    bool ok = true;
    if (node.m_IsArray != 0)
    {
        if (!value.is_array())
        {
            error = PathOf(node) + " needs an array";
            return false;
        }
        const int32_t count = int32_t(value.size());
        writer.Put(&count, 4);
        const TypeTree& element = ArrayElement(node);
        for (const json& item : value)
        {
            if (!(ok = Encode(element, item, writer, error)))
                break;
        }
    }
    else if (IsString(node))
    {
        if (!value.is_string())
        {
            error = PathOf(node) + " needs a text";
            return false;
        }
        const std::string& text = value.get_ref<const std::string&>();
        const int32_t count = int32_t(text.size());
        writer.Put(&count, 4);
        writer.Put(text.data(), text.size());
        if (IsAligned(*WrappedArray(node)))
            writer.Align();
    }
    else if (const TypeTree* array = WrappedArray(node))
    {
        ok = Encode(*array, value, writer, error);
    }
    else if (IsLeaf(node))
    {
        ok = EncodeLeaf(node, value, writer);
        if (!ok)
            error = PathOf(node) + " needs a number of type " + std::string(node.m_TypeName.c_str());
    }
    else
    {
        if (!value.is_object())
        {
            error = PathOf(node) + " needs an object";
            return false;
        }
        // The tree's order decides the order of the bytes; the JSON object sorts its keys by name
        // and can not. Every field of the tree must be present, while keys the tree lacks are
        // passed over here, so unknown names have to be caught in MergeFields.
        for (const TypeTree& child : node.m_Children)
        {
            auto it = value.find(std::string(child.m_FieldName.c_str()));
            if (it == value.end())
            {
                error = PathOf(child) + " is missing";
                return false;
            }
            if (!(ok = Encode(child, *it, writer, error)))
                break;
        }
    }
    if (ok && IsAligned(node))
        writer.Align();
    return ok;
}

// What a new element of an array holds before content sets it.
json DefaultValue(const TypeTree& node)
{
    if (node.m_IsArray != 0)
        return json::array();
    if (IsString(node))
        return "";
    if (WrappedArray(node) != nullptr)
        return json::array();
    // The integer 0 serves for float fields too, since EncodeLeaf converts it.
    if (IsLeaf(node))
        return node.m_TypeName == "bool" ? json(false) : json(0);
    // A reference also ends up here and gets the defaults of its two fields.
    json value = json::object();
    for (const TypeTree& child : node.m_Children)
        value[std::string(child.m_FieldName.c_str())] = DefaultValue(child);
    return value;
}
} // namespace

bool DecodeFields(const TypeTree& root, const ByteArray& bytes, json& value, std::string& error)
{
    Reader reader(bytes);
    if (!Decode(root, reader, value, error))
        return false;
    // Bytes left over mean the tree lacks fields the object wrote; a position past the end means
    // the last alignment expects padding that is not there. Either way the tree and the data
    // disagree.
    if (reader.Position() != bytes.size())
    {
        error = "the type tree describes " + std::to_string(reader.Position()) + " of " +
                std::to_string(bytes.size()) + " bytes";
        return false;
    }
    return true;
}

bool EncodeFields(const TypeTree& root, const json& value, ByteArray& bytes, std::string& error)
{
    // Must come before writing, because the padding is counted from the start of the buffer.
    bytes.clear();
    Writer writer(bytes);
    return Encode(root, value, writer, error);
}

// Checks the shape of the overrides against the tree but not whether numbers fit their fields;
// EncodeLeaf does that afterwards. The value must already be in decoded form. Struct fields are
// changed in place, so after a failure the value may be partly merged and should not be used.
bool MergeFields(const TypeTree& node, json& value, const json& overrides, const ReferenceResolver& resolve,
                 std::string& error, const UnresolvedReason& why)
{
    // Has to come before the struct handling below, which would ask for an object or an array and
    // refuse an id.
    if (IsReference(node))
    {
        int instanceID = 0;
        if (overrides.is_string())
        {
            if (!resolve(overrides.get<std::string>(), instanceID))
            {
                const std::string id = overrides.get<std::string>();
                // The callback is optional, and calling an empty std::function throws, so it is
                // tested first. An empty reason falls back to the general wording.
                const std::string reason = why ? why(id) : std::string();
                error = PathOf(node) + " names '" + id + "', " + (reason.empty() ? "which the content lacks" : reason);
                return false;
            }
        }
        else if (!overrides.is_null())
        {
            error = PathOf(node) + " needs the id of an object, or null";
            return false;
        }
        value = json{{"m_FileID", instanceID}, {"m_PathID", 0}};
        return true;
    }
    // Tested before the arrays, as a string is a wrapped array too and would otherwise ask for a
    // list.
    if (IsString(node))
    {
        if (overrides.is_binary())
        {
            // A file's bytes as the text.
            value = std::string(overrides.get_binary().begin(), overrides.get_binary().end());
            return true;
        }
        if (!overrides.is_string())
        {
            error = PathOf(node) + " needs a text";
            return false;
        }
        value = overrides;
        return true;
    }
    const TypeTree* array = node.m_IsArray != 0 ? &node : WrappedArray(node);
    if (array != nullptr)
    {
        const TypeTree& element = ArrayElement(*array);
        if (overrides.is_binary())
        {
            // A file's bytes fill an array of single bytes.
            if (!IsLeaf(element) || element.m_ByteSize != 1)
            {
                error = PathOf(node) + " is not an array of bytes, so it can not hold a file";
                return false;
            }
            json bytes = json::array();
            bytes.get_ref<json::array_t&>().reserve(overrides.get_binary().size());
            for (uint8_t byte : overrides.get_binary())
                bytes.push_back(byte);
            value = std::move(bytes);
            return true;
        }
        if (!overrides.is_array())
        {
            error = PathOf(node) + " needs an array";
            return false;
        }
        // The result has as many elements as the override. Element i starts from the present
        // element i if there is one, otherwise from the defaults: over three elements, an override
        // of two drops the third, and one of four builds the fourth from defaults. The old array
        // stays in place until all elements are merged, since they are read from it.
        json merged = json::array();
        merged.get_ref<json::array_t&>().reserve(overrides.size());
        for (size_t i = 0; i < overrides.size(); ++i)
        {
            json item = value.is_array() && i < value.size() ? value[i] : DefaultValue(element);
            if (!MergeFields(element, item, overrides[i], resolve, error, why))
                return false;
            merged.push_back(std::move(item));
        }
        value = std::move(merged);
        return true;
    }
    if (IsLeaf(node))
    {
        if (!overrides.is_number() && !overrides.is_boolean())
        {
            error = PathOf(node) + " needs a number";
            return false;
        }
        value = overrides;
        return true;
    }
    // Each entry goes through MergeFields for its own field, so entries may themselves be objects,
    // arrays or ids. The count must match exactly; a shorter list is not filled up.
    if (overrides.is_array())
    {
        // A struct of values in field order: [x, y, z].
        if (overrides.size() != node.m_Children.size())
        {
            error = PathOf(node) + " needs " + std::to_string(node.m_Children.size()) + " values";
            return false;
        }
        size_t i = 0;
        for (const TypeTree& child : node.m_Children)
        {
            if (!MergeFields(child, value[std::string(child.m_FieldName.c_str())], overrides[i++], resolve, error, why))
                return false;
        }
        return true;
    }
    if (!overrides.is_object())
    {
        error = PathOf(node) + " needs an object";
        return false;
    }
    // Only the fields named in the overrides are visited; the others keep their decoded values.
    for (auto it = overrides.begin(); it != overrides.end(); ++it)
    {
        // Content written before a field was renamed still sets it.
        const char* renamed = FindRenamedField(node.m_TypeName.c_str(), it.key().c_str());
        const TypeTree* child = nullptr;
        for (const TypeTree& candidate : node.m_Children)
        {
            // The present name and the renamed one lead to the same child. If content gives both,
            // both are merged, and for a plain value the one visited later stays.
            if (it.key() == candidate.m_FieldName.c_str() ||
                (renamed != nullptr && std::strcmp(renamed, candidate.m_FieldName.c_str()) == 0))
            {
                child = &candidate;
                break;
            }
        }
        if (child == nullptr)
        {
            // At the root PathOf would only say "Base", so the class's type name is given instead.
            error = (node.m_Parent == nullptr ? std::string(node.m_TypeName.c_str()) : PathOf(node)) +
                    " has no field '" + it.key() + "'";
            return false;
        }
        if (!MergeFields(*child, value[std::string(child->m_FieldName.c_str())], it.value(), resolve, error, why))
            return false;
    }
    return true;
}

// The object is not changed until the final read, so a failure at any earlier step leaves it as it
// was.
bool ApplyFields(Object& object, const json& overrides, const ReferenceResolver& resolve, std::string& error,
                 const UnresolvedReason& why)
{
    TypeTree tree;
    // The tree, the write and the read at the end use the same transfer flags, because the tree
    // has to describe exactly the layout that is written and read.
    GenerateTypeTree(object, tree, kTransferNoFlags);
    ByteArray bytes(kMemTempAllocId);
    WriteObjectToMemory(object, bytes, kTransferNoFlags);

    json value;
    if (!DecodeFields(tree, bytes, value, error))
    {
        error = std::string("the type tree of ") + ClassIDToName(object.GetClassID()) +
                " does not describe its data: " + error;
        return false;
    }
    // The description must give back exactly the bytes it was read from, or
    // changed fields would land in the wrong place.
    ByteArray again(kMemTempAllocId);
    if (!EncodeFields(tree, value, again, error) || again.size() != bytes.size() ||
        (bytes.size() != 0 && std::memcmp(again.data(), bytes.data(), bytes.size()) != 0))
    {
        error = std::string("the type tree of ") + ClassIDToName(object.GetClassID()) +
                " does not give back its data";
        return false;
    }
    // Even without overrides the object reads its data back, so that what is
    // written later is what a reader of it ends up with.
    if (!overrides.is_null() && !MergeFields(tree, value, overrides, resolve, error, why))
        return false;
    ByteArray changed(kMemTempAllocId);
    // Numbers too large for their field, or fractions meant for an integer field, are found here,
    // after the merge has accepted them.
    if (!EncodeFields(tree, value, changed, error))
        return false;
    ReadObjectFromMemory(object, changed, kTransferNoFlags);
    return true;
}
