/*
 * Hands operations to one worker thread through a deque under m_Mutex; m_Wake signals new work or
 * stopping, m_Idle an empty queue.
 */
#include "Platform/Shell/OperationQueue.h"

// m_Thread is declared last, so the other members exist before Run() starts.
ShellOperationQueue::ShellOperationQueue() : m_Thread([this] { Run(); }) {}

ShellOperationQueue::~ShellOperationQueue()
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Stopping = true;
    }
    m_Wake.notify_all();
    m_Thread.join();
}

void ShellOperationQueue::AddOperation(std::function<void()> operation)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Operations.push_back(std::move(operation));
    }
    m_Wake.notify_one();
}

void ShellOperationQueue::WaitUntilAllOperationsAreFinished()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    // Called from an operation this would never return, as m_Running stays true.
    m_Idle.wait(lock, [this] { return m_Operations.empty() && !m_Running; });
}

void ShellOperationQueue::Run()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    for (;;)
    {
        m_Wake.wait(lock, [this] { return m_Stopping || !m_Operations.empty(); });
        // Checked instead of m_Stopping, so queued operations still run during destruction.
        if (m_Operations.empty())
            return;
        std::function<void()> operation = std::move(m_Operations.front());
        m_Operations.pop_front();
        m_Running = true;
        lock.unlock();
        operation();
        lock.lock();
        m_Running = false;
        if (m_Operations.empty())
            m_Idle.notify_all();
    }
}
