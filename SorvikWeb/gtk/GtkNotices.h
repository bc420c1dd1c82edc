// Message boxes of the panel as GTK dialogs; texts arrive in the Korean code page.
#pragma once

#include "platform/Notice.h"

namespace sorvikweb {

class GtkNotices : public platform::INoticeSink {
public:
    int Show(const char* text, const char* caption, UINT style) override;
};

} // namespace sorvikweb
