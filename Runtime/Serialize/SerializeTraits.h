#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Runtime/Core/dynamic_array.h"

// How a stored type passes through the transfers. A class or struct takes part
// by giving itself
//     static const char* GetTypeString();      // its type-tree type name
//     template <class TransferFunction> void Transfer(TransferFunction& transfer);
// whose body calls transfer.Transfer(field, "m_Field") per field (with meta
// flags as a third argument where needed), transfer.Align() after values
// shorter than 4 bytes and after byte arrays, and may call
// transfer.SetVersion(n) and transfer.AddMetaFlag(bits) for its own node.
// Basic values, strings, containers and pairs are handled here.
template <class T>
struct SerializeTraits
{
    static const char* GetTypeString() { return T::GetTypeString(); }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMayContainReferences = true;
    // Every stored element takes at least this many bytes; bounds the element
    // counts a reader accepts. A record may state its own as
    // kMinimumStoredSize.
    static constexpr size_t kMinimumByteSize = [] {
        if constexpr (requires { T::kMinimumStoredSize; })
            return size_t(T::kMinimumStoredSize);
        else
            return size_t(1);
    }();

    template <class TransferFunction>
    static void Transfer(T& data, TransferFunction& transfer)
    {
        data.Transfer(transfer);
    }
};

// Values stored as their own bytes, little-endian, without padding.
#define ARDYN_BASIC_SERIALIZE_TRAITS(Type, TypeName)                     \
    template <>                                                          \
    struct SerializeTraits<Type>                                         \
    {                                                                    \
        static const char* GetTypeString() { return TypeName; }          \
        static constexpr bool kIsBasicType = true;                       \
        static constexpr bool kMayContainReferences = false;             \
        static constexpr size_t kMinimumByteSize = sizeof(Type);         \
    };

ARDYN_BASIC_SERIALIZE_TRAITS(char, "char")
ARDYN_BASIC_SERIALIZE_TRAITS(signed char, "SInt8")
ARDYN_BASIC_SERIALIZE_TRAITS(unsigned char, "UInt8")
ARDYN_BASIC_SERIALIZE_TRAITS(bool, "bool")
ARDYN_BASIC_SERIALIZE_TRAITS(short, "SInt16")
ARDYN_BASIC_SERIALIZE_TRAITS(unsigned short, "UInt16")
ARDYN_BASIC_SERIALIZE_TRAITS(int, "int")
ARDYN_BASIC_SERIALIZE_TRAITS(unsigned int, "unsigned int")
ARDYN_BASIC_SERIALIZE_TRAITS(long, "SInt64")
ARDYN_BASIC_SERIALIZE_TRAITS(unsigned long, "UInt64")
ARDYN_BASIC_SERIALIZE_TRAITS(long long, "SInt64")
ARDYN_BASIC_SERIALIZE_TRAITS(unsigned long long, "UInt64")
ARDYN_BASIC_SERIALIZE_TRAITS(float, "float")
ARDYN_BASIC_SERIALIZE_TRAITS(double, "double")

#undef ARDYN_BASIC_SERIALIZE_TRAITS

// What the transfers need to know of a container: the element type a reader
// fills, whether elements can be resized in place (sequences) or must be
// inserted (sets, maps), and whether they lie contiguously.
template <class Container>
struct SerializeContainer
{
    typedef typename Container::value_type Element;
    static constexpr bool kResizable = true;
    static constexpr bool kContiguous = false;
    static void Resize(Container& container, size_t count) { container.resize(count); }
};

template <class T, class Alloc>
struct SerializeContainer<std::vector<T, Alloc>>
{
    static_assert(!std::is_same_v<T, bool>, "store flags as a vector of UInt8");
    typedef T Element;
    static constexpr bool kResizable = true;
    static constexpr bool kContiguous = true;
    static void Resize(std::vector<T, Alloc>& container, size_t count) { container.resize(count); }
};

template <class T>
struct SerializeContainer<dynamic_array<T>>
{
    typedef T Element;
    static constexpr bool kResizable = true;
    static constexpr bool kContiguous = true;
    static void Resize(dynamic_array<T>& container, size_t count) { container.resize(count); }
};

template <class Traits, class Alloc>
struct SerializeContainer<std::basic_string<char, Traits, Alloc>>
{
    typedef char Element;
    static constexpr bool kResizable = true;
    static constexpr bool kContiguous = true;
    static void Resize(std::basic_string<char, Traits, Alloc>& container, size_t count) { container.resize(count); }
};

template <class T, class Alloc>
struct SerializeContainer<std::list<T, Alloc>>
{
    typedef T Element;
    static constexpr bool kResizable = true;
    static constexpr bool kContiguous = false;
    static void Resize(std::list<T, Alloc>& container, size_t count) { container.resize(count); }
};

template <class T, class Less, class Alloc>
struct SerializeContainer<std::set<T, Less, Alloc>>
{
    typedef T Element;
    static constexpr bool kResizable = false;
    static constexpr bool kContiguous = false;
};

template <class K, class V, class Less, class Alloc>
struct SerializeContainer<std::map<K, V, Less, Alloc>>
{
    typedef std::pair<K, V> Element;
    static constexpr bool kResizable = false;
    static constexpr bool kContiguous = false;
};

template <class K, class V, class Less, class Alloc>
struct SerializeContainer<std::multimap<K, V, Less, Alloc>>
{
    typedef std::pair<K, V> Element;
    static constexpr bool kResizable = false;
    static constexpr bool kContiguous = false;
};

// Arrays: a count, then the elements.
template <class Container>
struct ContainerSerializeTraits
{
    typedef typename SerializeContainer<Container>::Element Element;
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMayContainReferences = SerializeTraits<Element>::kMayContainReferences;
    static constexpr size_t kMinimumByteSize = 4;

    template <class TransferFunction>
    static void Transfer(Container& data, TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(data);
    }
};

template <class T, class Alloc>
struct SerializeTraits<std::vector<T, Alloc>> : ContainerSerializeTraits<std::vector<T, Alloc>>
{
    static const char* GetTypeString() { return "vector"; }
};

template <class T>
struct SerializeTraits<dynamic_array<T>> : ContainerSerializeTraits<dynamic_array<T>>
{
    static const char* GetTypeString() { return "vector"; }
};

template <class T, class Alloc>
struct SerializeTraits<std::list<T, Alloc>> : ContainerSerializeTraits<std::list<T, Alloc>>
{
    static const char* GetTypeString() { return "vector"; }
};

template <class T, class Less, class Alloc>
struct SerializeTraits<std::set<T, Less, Alloc>> : ContainerSerializeTraits<std::set<T, Less, Alloc>>
{
    static const char* GetTypeString() { return "set"; }
};

template <class K, class V, class Less, class Alloc>
struct SerializeTraits<std::map<K, V, Less, Alloc>> : ContainerSerializeTraits<std::map<K, V, Less, Alloc>>
{
    static const char* GetTypeString() { return "map"; }
};

// Stored like a map: several elements may share a key.
template <class K, class V, class Less, class Alloc>
struct SerializeTraits<std::multimap<K, V, Less, Alloc>> : ContainerSerializeTraits<std::multimap<K, V, Less, Alloc>>
{
    static const char* GetTypeString() { return "map"; }
};

// Strings: the characters as an array, then alignment to 4.
template <class Traits, class Alloc>
struct SerializeTraits<std::basic_string<char, Traits, Alloc>>
    : ContainerSerializeTraits<std::basic_string<char, Traits, Alloc>>
{
    static const char* GetTypeString() { return "string"; }

    template <class TransferFunction>
    static void Transfer(std::basic_string<char, Traits, Alloc>& data, TransferFunction& transfer)
    {
        transfer.TransferSTLStyleArray(data);
        transfer.Align();
    }
};

// Map elements; the key of a stored map element is const, the transfers only
// write through it when they build a new element.
template <class First, class Second>
struct SerializeTraits<std::pair<First, Second>>
{
    typedef std::remove_const_t<First> Key;
    static const char* GetTypeString() { return "pair"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMayContainReferences =
        SerializeTraits<Key>::kMayContainReferences || SerializeTraits<Second>::kMayContainReferences;
    static constexpr size_t kMinimumByteSize =
        SerializeTraits<Key>::kMinimumByteSize + SerializeTraits<Second>::kMinimumByteSize;

    template <class TransferFunction>
    static void Transfer(std::pair<First, Second>& data, TransferFunction& transfer)
    {
        transfer.Transfer(const_cast<Key&>(data.first), "first");
        transfer.Transfer(data.second, "second");
    }
};
