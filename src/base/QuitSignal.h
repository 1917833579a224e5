#pragma once

// A quit signal (SIGTERM, SIGINT, SIGHUP) ends the run. Its handler notes the
// arrival here at once, before the event loop hears of it: work that lets no
// events in meanwhile (a row loop whose progress window has not shown yet)
// sees it and stops, and nothing asks a person from then on.

namespace QuitSignal {

// Safe inside a signal handler.
void note() noexcept;
bool arrived() noexcept;

} // namespace QuitSignal
