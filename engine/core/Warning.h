#pragma once

#include <string>
#include <vector>

namespace eng {

// Everything the engine and the game have to say about trouble goes through warn(): one line on
// standard error, "warning [module]: message", where the module names the part of the system
// that spoke ("render", "layout", "audio", "promo", ...). Warnings never stop anything: the
// caller goes on with its safe fallback. Safe to call from any thread.
void warn(const char* module, const std::string& message);
// The same with a printf-style message.
void warnf(const char* module, const char* format, ...) __attribute__((format(printf, 2, 3)));

// One warning as it was given.
struct Warning {
    std::string module;
    std::string message;
    std::string line() const;  // as printed: "warning [module]: message"
};

// While a catcher lives, the process's warnings go to it, in order, instead of standard error:
// a test holds one to see what a run said. Catchers nest; the newest one takes the warnings
// and the one before takes them again once it goes.
//
//     eng::WarningCatcher caught;
//     loader.load("broken.csb");
//     EXPECT_EQ(caught.count("broken.csb"), 1u);
class WarningCatcher {
public:
    WarningCatcher();
    ~WarningCatcher();
    WarningCatcher(const WarningCatcher&) = delete;
    WarningCatcher& operator=(const WarningCatcher&) = delete;

    std::vector<Warning> warnings() const;
    // How many of the caught warnings have `text` in their printed line.
    size_t count(const std::string& text) const;
    // The caught warnings as printed, one line each.
    std::string text() const;

private:
    friend void warn(const char*, const std::string&);
    std::vector<Warning> _caught;
    WarningCatcher* _outer = nullptr;
};

}  // namespace eng
