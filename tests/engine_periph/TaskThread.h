// A thread that runs the functions given to it one at a time, each call waiting
// until its function has run: lets a test act as a second, lasting thread.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class TaskThread {
public:
    TaskThread() : m_thread([this] { Loop(); }) {}
    ~TaskThread()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_cv.notify_all();
        m_thread.join();
    }
    // Runs f on the thread and waits for it.
    void Run(std::function<void()> f)
    {
        std::unique_lock lock(m_mutex);
        m_task = std::move(f);
        m_done = false;
        m_cv.notify_all();
        m_cv.wait(lock, [&] { return m_done; });
    }

private:
    void Loop()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_cv.wait(lock, [&] { return m_stop || m_task; });
            if (m_task) {
                auto task = std::move(m_task);
                m_task = nullptr;
                lock.unlock();
                task();
                lock.lock();
                m_done = true;
                m_cv.notify_all();
            } else if (m_stop) {
                return;
            }
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::function<void()> m_task;
    bool m_done = false;
    bool m_stop = false;
    std::thread m_thread;
};
