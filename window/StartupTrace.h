#pragma once

#include <string_view>

namespace window {

// Timestamps through the start-up, for the breakdown that tools/bench
// prints. Only its traced build of the launcher records them; in Launcher.exe
// these calls do nothing.
#ifdef LAUNCHER_TRACE_STARTUP
void TraceStartup(std::wstring_view step, std::wstring_view control = {});
// Called before each wait for a message: the first time none is waiting,
// the start-up is over and the trace is written to startup-trace.txt.
void TraceIdle();
#else
inline void TraceStartup(std::wstring_view /*step*/, std::wstring_view /*control*/ = {}) {}
inline void TraceIdle() {}
#endif

} // namespace window
