#pragma once

#include <chrono>
#include <functional>

namespace test {

class Harness;

// Waiting in real time for what a test checks (a process, a server, a thread of the Java
// part): `done` is polled until it holds. The deadline is only a bound for a run that would
// otherwise hang; on a busy machine a wait simply lasts longer. True when `done` held.
constexpr double kGenerousSeconds = 120;
bool waitUntil(const std::function<bool()>& done, double seconds = kGenerousSeconds,
               std::chrono::milliseconds poll = std::chrono::milliseconds(20));

// The same, stepping one frame of `h` before each poll: for what frames deliver (HTTP replies,
// the Java part's callbacks).
bool stepUntil(Harness& h, const std::function<bool()>& done, double seconds = kGenerousSeconds);

}  // namespace test
