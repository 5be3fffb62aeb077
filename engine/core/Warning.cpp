/*
 * Hands each warning to the newest living catcher, or prints it to standard error when there is
 * none. Catchers form a chain through `_outer` with `innermost()` at its head; one mutex guards
 * the chain, the caught lists and the printing.
 */
#include "engine/core/Warning.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace eng {

namespace {

std::mutex& lock() {
    // Made on first use, so a warning given while other static objects are still being constructed
    // finds it ready.
    static std::mutex m;
    return m;
}

WarningCatcher*& innermost() {
    static WarningCatcher* catcher = nullptr;
    return catcher;
}

}  // namespace

std::string Warning::line() const { return "warning [" + module + "]: " + message; }

void warn(const char* module, const std::string& message) {
    Warning warning{module != nullptr ? module : "", message};
    std::lock_guard<std::mutex> hold(lock());
    if (WarningCatcher* catcher = innermost()) {
        // Stored with the lock still held: the catcher's destructor takes the same lock, so the
        // catcher cannot go in between.
        catcher->_caught.push_back(std::move(warning));
        return;
    }
    std::fprintf(stderr, "%s\n", warning.line().c_str());
}

void warnf(const char* module, const char* format, ...) {
    va_list args;
    va_start(args, format);
    // The measuring pass uses up `args`, so the writing pass needs its own copy. "x=%d" with 12
    // measures 4; the second pass writes those 4 characters and the terminating null. A negative
    // size, a formatting error, gives an empty message that is still reported.
    va_list again;
    va_copy(again, args);
    const int size = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string message(size > 0 ? static_cast<size_t>(size) : 0, '\0');
    if (size > 0) std::vsnprintf(message.data(), message.size() + 1, format, again);
    va_end(again);
    warn(module, message);
}

WarningCatcher::WarningCatcher() {
    std::lock_guard<std::mutex> hold(lock());
    _outer = innermost();
    innermost() = this;
}

WarningCatcher::~WarningCatcher() {
    std::lock_guard<std::mutex> hold(lock());
    // Catchers go in the reverse order of their making; one that outlives a newer one is taken
    // out of the chain wherever it is.
    for (WarningCatcher** at = &innermost(); *at != nullptr; at = &(*at)->_outer) {
        if (*at == this) {
            *at = _outer;
            break;
        }
    }
}

std::vector<Warning> WarningCatcher::warnings() const {
    std::lock_guard<std::mutex> hold(lock());
    return _caught;
}

size_t WarningCatcher::count(const std::string& text) const {
    size_t n = 0;
    // Counts warnings, not occurrences: a line holding `text` twice adds one. `warnings()` returns
    // a copy, so the search runs without the lock.
    for (const Warning& w : warnings()) n += w.line().find(text) != std::string::npos;
    return n;
}

std::string WarningCatcher::text() const {
    std::string all;
    for (const Warning& w : warnings()) all += w.line() + "\n";
    return all;
}

}  // namespace eng
