/*
 * Polls a condition until a steady-clock deadline; stepUntil reuses waitUntil by stepping a frame
 * inside the polled condition.
 */
#include "tests/support/Wait.h"

#include <thread>

#include "tests/support/Harness.h"

namespace test {

bool waitUntil(const std::function<bool()>& done, double seconds, std::chrono::milliseconds poll) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        // Tested only after a failed poll, so `done` runs at least once, even for zero seconds.
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(poll);
    }
    return true;
}

bool stepUntil(Harness& h, const std::function<bool()>& done, double seconds) {
    return waitUntil(
        [&] {
            h.step();
            return done();
        },
        seconds, std::chrono::milliseconds(1));
}

}  // namespace test
