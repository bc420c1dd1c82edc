// User notices as GTK message boxes. A notice raised on another thread is shown
// by the GTK main loop while that thread waits for the answer.
#pragma once

#include <thread>

#include "platform/Notice.h"

class CGtkNoticeSink : public platform::INoticeSink {
public:
    // Made on the thread that runs the GTK main loop.
    CGtkNoticeSink() : m_owner(std::this_thread::get_id()) {}
    int Show(const char* text, const char* caption, UINT style) override;

private:
    std::thread::id m_owner;
};
