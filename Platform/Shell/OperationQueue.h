#pragma once

// A serial queue of operations run in order on its own thread.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class ShellOperationQueue
{
public:
    ShellOperationQueue();
    // Runs what is queued, then ends the thread.
    ~ShellOperationQueue();
    ShellOperationQueue(const ShellOperationQueue&) = delete;
    ShellOperationQueue& operator=(const ShellOperationQueue&) = delete;

    void AddOperation(std::function<void()> operation);
    // Returns once every operation added before the call has run.
    void WaitUntilAllOperationsAreFinished();
    bool IsQueueThread() const { return std::this_thread::get_id() == m_Thread.get_id(); }

private:
    void Run();

    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::condition_variable m_Idle;
    std::deque<std::function<void()>> m_Operations;
    bool m_Running = false;
    bool m_Stopping = false;
    std::thread m_Thread;
};
