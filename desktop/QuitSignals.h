#pragma once

// Ctrl-C (SIGINT) and SIGTERM ask the host to leave as closing the window does: the game saves its
// departure and schedules its notifications, and the program exits 0. The handler only notes the
// signal, which the host's loop reads between frames. Each signal is caught once: a second one ends
// a host that no longer answers at once, as the default does. A signal the host was started with
// ignored stays ignored.
void catchQuitSignals();
// The quit signal caught ("SIGINT" or "SIGTERM"); null while none was.
const char* quitSignal();
