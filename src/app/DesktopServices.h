#pragma once

#include "app/Services.h"

// The services of the desktop: real message boxes and the system beep.
class DesktopServices final : public Services {
public:
    void beep() override;
    void message(const QString& text, const QString& explanation, Icon icon) override;
};
