#include "app/Services.h"

namespace {

// Used before the desktop installs its own and by programs without a screen
// (the fixture generator, the benchmarks): it shows nothing.
class SilentServices final : public Services {
public:
    void beep() override {}
    void message(const QString&, const QString&, Icon) override {}
};

SilentServices gSilent;
Services* gCurrent = &gSilent;

} // namespace

Services& Services::get() {
    return *gCurrent;
}

Services* Services::install(Services* services) {
    Services* previous = gCurrent == &gSilent ? nullptr : gCurrent;
    gCurrent = services ? services : &gSilent;
    return previous;
}
