#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/MemoryManager.h"

// The engine's growable array. Its storage comes from the memory manager under
// the array's label; it may also wrap memory owned by someone else, which it
// copies into storage of its own the first time it has to grow.
//
// Elements that can be copied bytewise are moved with a reallocation; other
// elements are move-constructed into new storage, since their objects may
// point into themselves.
template <class T>
class dynamic_array
{
public:
    typedef T value_type;
    typedef T* iterator;
    typedef const T* const_iterator;
    typedef T& reference;
    typedef const T& const_reference;
    typedef size_t size_type;

    dynamic_array() : m_Data(nullptr), m_Label(kMemDynamicArrayId), m_Size(0), m_Capacity(0) {}
    explicit dynamic_array(MemoryLabel label) : m_Data(nullptr), m_Label(label), m_Size(0), m_Capacity(0) {}
    // The identifiers would otherwise convert to a count or an element value.
    explicit dynamic_array(MemoryLabelIdentifier label) : dynamic_array(MemoryLabel(label)) {}
    dynamic_array(size_t count, MemoryLabelIdentifier label) : dynamic_array(MemoryLabel(label)) { resize(count); }
    explicit dynamic_array(size_t count, MemoryLabel label = kMemDynamicArrayId) : dynamic_array(label)
    {
        resize(count);
    }
    dynamic_array(size_t count, const T& value, MemoryLabel label = kMemDynamicArrayId) : dynamic_array(label)
    {
        resize(count, value);
    }
    dynamic_array(std::initializer_list<T> values, MemoryLabel label = kMemDynamicArrayId) : dynamic_array(label)
    {
        assign(values.begin(), values.end());
    }
    dynamic_array(const dynamic_array& other) : dynamic_array(other.m_Label)
    {
        Reserve(other.m_Size);
        std::uninitialized_copy(other.begin(), other.end(), m_Data);
        m_Size = other.m_Size;
    }
    dynamic_array(dynamic_array&& other) noexcept
        : m_Data(other.m_Data), m_Label(other.m_Label), m_Size(other.m_Size), m_Capacity(other.m_Capacity)
    {
        other.m_Data = nullptr;
        other.m_Size = 0;
        other.m_Capacity = 0;
    }
    ~dynamic_array() { ReleaseStorage(); }

    dynamic_array& operator=(const dynamic_array& other)
    {
        if (this != &other)
            assign(other.begin(), other.end());
        return *this;
    }
    dynamic_array& operator=(dynamic_array&& other) noexcept
    {
        if (this != &other)
        {
            ReleaseStorage();
            m_Data = other.m_Data;
            m_Label = other.m_Label;
            m_Size = other.m_Size;
            m_Capacity = other.m_Capacity;
            other.m_Data = nullptr;
            other.m_Size = 0;
            other.m_Capacity = 0;
        }
        return *this;
    }

    // Element access.
    T& operator[](size_t i)
    {
        ARDYN_ASSERT(i < m_Size);
        return m_Data[i];
    }
    const T& operator[](size_t i) const
    {
        ARDYN_ASSERT(i < m_Size);
        return m_Data[i];
    }
    T& front()
    {
        ARDYN_ASSERT(m_Size != 0);
        return m_Data[0];
    }
    const T& front() const
    {
        ARDYN_ASSERT(m_Size != 0);
        return m_Data[0];
    }
    T& back()
    {
        ARDYN_ASSERT(m_Size != 0);
        return m_Data[m_Size - 1];
    }
    const T& back() const
    {
        ARDYN_ASSERT(m_Size != 0);
        return m_Data[m_Size - 1];
    }
    T* data() { return m_Data; }
    const T* data() const { return m_Data; }

    iterator begin() { return m_Data; }
    iterator end() { return m_Data + m_Size; }
    const_iterator begin() const { return m_Data; }
    const_iterator end() const { return m_Data + m_Size; }

    size_t size() const { return m_Size; }
    bool empty() const { return m_Size == 0; }
    size_t capacity() const { return m_Capacity & ~kNotOwnedBit; }
    bool owns_data() const { return (m_Capacity & kNotOwnedBit) == 0; }
    MemoryLabel get_label() const { return m_Label; }

    // Makes room for n elements; never shrinks. Wrapped memory is copied into
    // storage of the array's own.
    void Reserve(size_t n)
    {
        if (capacity() >= n)
            return;
        size_t bytes = ByteSize(n);
        if (!owns_data())
        {
            // Only plain data is ever wrapped (assign_external): the owner's
            // elements are copied, never moved from.
            T* data = static_cast<T*>(MallocWithLabel(bytes, alignof(T), m_Label, kAllocateOptionNone, "", 316));
            if constexpr (std::is_trivially_destructible_v<T> && std::is_copy_constructible_v<T>)
                std::uninitialized_copy(m_Data, m_Data + m_Size, data);
            m_Data = data;
        }
        else if constexpr (std::is_trivially_copyable_v<T>)
        {
            m_Data = static_cast<T*>(
                ReallocWithLabel(m_Data, bytes, alignof(T), m_Label, kAllocateOptionNone, "", 334));
        }
        else
        {
            T* data = static_cast<T*>(MallocWithLabel(bytes, alignof(T), m_Label, kAllocateOptionNone, "", 316));
            for (size_t i = 0; i < m_Size; ++i)
            {
                new (data + i) T(std::move(m_Data[i]));
                m_Data[i].~T();
            }
            FreeWithLabel(m_Data, m_Label);
            m_Data = data;
        }
        m_Capacity = n;
    }
    void reserve(size_t n) { Reserve(n); }

    // Adds one element at the end and returns its address, uninitialised.
    T* AppendSlot()
    {
        Grow(m_Size + 1);
        return m_Data + m_Size++;
    }

    // Destroys the elements and frees owned storage; the array is then empty
    // and owns nothing.
    void ClearAndFree()
    {
        ReleaseStorage();
        m_Data = nullptr;
        m_Size = 0;
        m_Capacity = 0;
    }

    // Destroys the elements and keeps the storage.
    void clear()
    {
        DestroyRange(m_Data, m_Data + m_Size);
        m_Size = 0;
    }

    void push_back(const T& value)
    {
        // The value may live in this array: copy it before growing.
        if (m_Size + 1 > capacity() && &value >= m_Data && &value < m_Data + m_Size)
        {
            T copy(value);
            emplace_back(std::move(copy));
            return;
        }
        Grow(m_Size + 1);
        new (m_Data + m_Size) T(value);
        ++m_Size;
    }
    void push_back(T&& value)
    {
        if (m_Size + 1 > capacity() && &value >= m_Data && &value < m_Data + m_Size)
        {
            T moved(std::move(value));
            emplace_back(std::move(moved));
            return;
        }
        Grow(m_Size + 1);
        new (m_Data + m_Size) T(std::move(value));
        ++m_Size;
    }
    template <class... Args>
    T& emplace_back(Args&&... args)
    {
        Grow(m_Size + 1);
        T* slot = new (m_Data + m_Size) T(std::forward<Args>(args)...);
        ++m_Size;
        return *slot;
    }
    void pop_back()
    {
        ARDYN_ASSERT(m_Size != 0);
        --m_Size;
        m_Data[m_Size].~T();
    }

    // New elements are value-initialised (zero for plain data).
    void resize(size_t n)
    {
        if (n > m_Size)
        {
            Reserve(n);
            // Numbers and pointers are zero bits here: one fill instead of a
            // store per element (a loaded clip's bytes, a mesh's floats).
            if constexpr (std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_pointer_v<T>)
                std::memset(static_cast<void*>(m_Data + m_Size), 0, (n - m_Size) * sizeof(T));
            else
                for (size_t i = m_Size; i < n; ++i)
                    new (m_Data + i) T();
        }
        else
            DestroyRange(m_Data + n, m_Data + m_Size);
        m_Size = n;
    }
    void resize(size_t n, const T& value)
    {
        if (n > m_Size)
        {
            T copy(value);
            Reserve(n);
            for (size_t i = m_Size; i < n; ++i)
                new (m_Data + i) T(copy);
        }
        else
            DestroyRange(m_Data + n, m_Data + m_Size);
        m_Size = n;
    }
    // New elements keep whatever the storage held; for plain data only.
    void resize_uninitialized(size_t n)
    {
        static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                      "uninitialised elements need plain data");
        Reserve(n);
        m_Size = n;
    }

    iterator insert(const_iterator position, const T& value) { return insert(position, size_t(1), value); }
    iterator insert(const_iterator position, size_t count, const T& value)
    {
        size_t index = position - m_Data;
        if (count == 0)
            return m_Data + index;
        T copy(value);
        OpenGap(index, count);
        for (size_t i = 0; i < count; ++i)
            new (m_Data + index + i) T(copy);
        return m_Data + index;
    }
    template <class InputIt, class = std::enable_if_t<!std::is_integral_v<InputIt>>>
    iterator insert(const_iterator position, InputIt first, InputIt last)
    {
        size_t index = position - m_Data;
        // Copy first: the range may come from this array.
        dynamic_array<T> values(m_Label);
        for (; first != last; ++first)
            values.push_back(*first);
        if (values.empty())
            return m_Data + index;
        OpenGap(index, values.size());
        for (size_t i = 0; i < values.size(); ++i)
            new (m_Data + index + i) T(std::move(values[i]));
        return m_Data + index;
    }

    iterator erase(const_iterator position) { return erase(position, position + 1); }
    iterator erase(const_iterator first, const_iterator last)
    {
        T* begin = m_Data + (first - m_Data);
        T* end = m_Data + (last - m_Data);
        T* newEnd = std::move(end, m_Data + m_Size, begin);
        DestroyRange(newEnd, m_Data + m_Size);
        m_Size = newEnd - m_Data;
        return begin;
    }

    template <class InputIt, class = std::enable_if_t<!std::is_integral_v<InputIt>>>
    void assign(InputIt first, InputIt last)
    {
        // Only a pointer range can lie inside this array.
        if constexpr (std::is_pointer_v<InputIt>)
        {
            if (first != last && &*first >= m_Data && &*first < m_Data + m_Size)
            {
                dynamic_array<T> values(m_Label);
                values.assign(first, last);
                swap(values);
                return;
            }
        }
        clear();
        if constexpr (std::is_base_of_v<std::forward_iterator_tag,
                                        typename std::iterator_traits<InputIt>::iterator_category>)
            Reserve(size_t(std::distance(first, last)));
        for (; first != last; ++first)
            emplace_back(*first);
    }

    // Wraps [begin, end) of memory that someone else owns and keeps alive.
    // The array never frees it; its first growth copies the elements into
    // storage of its own.
    void assign_external(T* begin, T* end)
    {
        static_assert(std::is_trivially_destructible_v<T>, "wrapped memory holds plain data");
        ReleaseStorage();
        m_Data = begin;
        m_Size = end - begin;
        m_Capacity = m_Size | kNotOwnedBit;
    }

    void swap(dynamic_array& other) noexcept
    {
        std::swap(m_Data, other.m_Data);
        std::swap(m_Label, other.m_Label);
        std::swap(m_Size, other.m_Size);
        std::swap(m_Capacity, other.m_Capacity);
    }

private:
    // The top bit of the capacity: the data belongs to someone else.
    static constexpr size_t kNotOwnedBit = size_t(1) << (sizeof(size_t) * 8 - 1);

    static size_t ByteSize(size_t count)
    {
        // A size that would wrap is sent on as the largest request, which the
        // memory manager reports and stops on like any failed allocation.
        return count > size_t(-1) / sizeof(T) ? size_t(-1) : count * sizeof(T);
    }

    void Grow(size_t needed)
    {
        if (needed > capacity())
        {
            size_t doubled = capacity() == 0 ? 1 : capacity() * 2;
            Reserve(doubled > needed ? doubled : needed);
        }
    }

    // Moves the elements from index on count places up; the gap is raw storage.
    void OpenGap(size_t index, size_t count)
    {
        Grow(m_Size + count);
        if constexpr (std::is_trivially_copyable_v<T>)
            memmove(static_cast<void*>(m_Data + index + count), m_Data + index, (m_Size - index) * sizeof(T));
        else
        {
            for (size_t i = m_Size; i > index; --i)
            {
                new (m_Data + i - 1 + count) T(std::move(m_Data[i - 1]));
                m_Data[i - 1].~T();
            }
        }
        m_Size += count;
    }

    static void DestroyRange(T* first, T* last)
    {
        if constexpr (!std::is_trivially_destructible_v<T>)
            for (; first != last; ++first)
                first->~T();
    }

    void ReleaseStorage()
    {
        if (!owns_data())
            return;
        DestroyRange(m_Data, m_Data + m_Size);
        FreeWithLabel(m_Data, m_Label);
    }

    T* m_Data;
    MemoryLabel m_Label;
    size_t m_Size;
    size_t m_Capacity;
};
