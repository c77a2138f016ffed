#pragma once

namespace program {

// Asks Windows to let the launcher draw itself at the density of whichever
// screen its window is on: per-monitor v2 where Windows has it (10, version
// 1703 on), per-monitor where it does not (8.1; Wine), the system's density
// before that. Done first thing at start: the request only counts before
// any window exists.
void AskForPerMonitorDensity();

} // namespace program
