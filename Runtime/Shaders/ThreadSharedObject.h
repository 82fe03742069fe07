#pragma once

#include <atomic>

// A reference-counted object whose count may change on any thread; the
// holder that creates it owns the first reference. The destructor runs on the
// thread whose release reaches 0.
class ThreadSharedObject
{
public:
    ThreadSharedObject() = default;
    ThreadSharedObject(const ThreadSharedObject&) = delete;
    ThreadSharedObject& operator=(const ThreadSharedObject&) = delete;
    virtual ~ThreadSharedObject() {}

    void AddRef() { m_RefCount.fetch_add(1, std::memory_order_seq_cst); }
    void Release()
    {
        if (m_RefCount.fetch_sub(1, std::memory_order_seq_cst) == 1)
            DeleteThis();
    }
    int GetRefCount() const { return m_RefCount.load(std::memory_order_seq_cst); }

protected:
    // Frees the object under the label it was made with.
    virtual void DeleteThis() = 0;

private:
    std::atomic<int> m_RefCount{1};
};
