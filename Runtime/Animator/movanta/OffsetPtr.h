#pragma once

// The building blocks of blobs: plain structures that mean the same at any
// address, because they refer to their parts by offsets from the referring
// field itself. A blob can be read into allocator memory, copied byte for
// byte elsewhere, or written into one relocatable block.

#include <cstddef>
#include <cstdint>

namespace movanta
{
// A self-relative pointer: the byte offset from this field to the target (0
// for none), and the target's address as the last transfer that resolved it
// saw it, kept for inspection only. On this 64-bit target both words are
// pointer-sized: blob parts may come from blocks of the heap that lie more
// than 2 GB apart.
template <class T>
class OffsetPtr
{
public:
    typedef T value_type;

    OffsetPtr() = default;
    // A copy would change what the offset means: blobs are copied whole.
    OffsetPtr(const OffsetPtr&) = delete;
    OffsetPtr& operator=(const OffsetPtr&) = delete;

    bool IsNull() const { return m_Offset == 0; }
    T* Get() const
    {
        if (m_Offset == 0)
            return nullptr;
        return reinterpret_cast<T*>(const_cast<char*>(reinterpret_cast<const char*>(this)) + m_Offset);
    }
    void Set(T* target)
    {
        m_Offset = target != nullptr ? reinterpret_cast<char*>(target) - reinterpret_cast<char*>(this) : 0;
        m_Resolved = reinterpret_cast<uintptr_t>(target);
    }
    // Records the resolved address, as every transfer that follows the pointer does.
    T* Resolve()
    {
        T* target = Get();
        m_Resolved = reinterpret_cast<uintptr_t>(target);
        return target;
    }

    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    T& operator[](size_t index) const { return Get()[index]; }

    intptr_t GetOffset() const { return m_Offset; }

private:
    intptr_t m_Offset = 0;
    uintptr_t m_Resolved = 0;
};

// Four floats x, y, z, w at 16-byte alignment.
struct alignas(16) float4
{
    float x = 0, y = 0, z = 0, w = 0;

    float4() = default;
    constexpr float4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    float& operator[](int i) { return (&x)[i]; }
    float operator[](int i) const { return (&x)[i]; }

    static const char* GetTypeString() { return "float4"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(w, "w");
    }
};

// Translation, rotation (w last) and scale.
struct alignas(16) xform
{
    float4 t{0, 0, 0, 0};
    float4 q{0, 0, 0, 1};
    float4 s{1, 1, 1, 1};

    static const char* GetTypeString() { return "xform"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(t, "t");
        transfer.Transfer(q, "q");
        transfer.Transfer(s, "s");
    }
};

// A fixed number of 32-bit elements stored inline; the stream holds a count
// (the capacity when written) before the values.
template <class T, size_t N>
struct StaticArray
{
    static_assert(sizeof(T) == 4, "fixed arrays hold 32-bit elements");
    static constexpr size_t kCapacity = N;
    T m_Data[N] = {};

    T& operator[](size_t index) { return m_Data[index]; }
    const T& operator[](size_t index) const { return m_Data[index]; }
};
} // namespace movanta
