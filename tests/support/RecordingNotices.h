// Records every user notice instead of showing it, and answers with a set reply.
#pragma once

#include <string>
#include <vector>

#include "platform/Notice.h"

// Takes over as the platform's notice sink while it lives and keeps the notices in order of
// arrival. Its end leaves no sink installed, so two must not overlap.
class RecordingNotices : public platform::INoticeSink {
public:
    struct Notice {
        std::string text, caption;
        UINT style;
    };

    RecordingNotices() { platform::SetNoticeSink(this); }
    ~RecordingNotices() override { platform::SetNoticeSink(nullptr); }
    RecordingNotices(const RecordingNotices&) = delete;
    RecordingNotices& operator=(const RecordingNotices&) = delete;

    int Show(const char* text, const char* caption, UINT style) override
    {
        notices.push_back({text ? text : "", caption ? caption : "", style});
        // Zero means no set reply, so the style's default answer stands.
        return answer ? answer : platform::DefaultAnswer(style);
    }

    std::vector<Notice> notices;
    int answer = 0;
};
