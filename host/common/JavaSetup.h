#pragma once

#include <string>
#include <utility>
#include <vector>

#include "host/common/HostOptions.h"

namespace host {

// Starts the Java bridge backend a host asked for. The JVM falls back, with one note on
// standard error, to the in-process Java part when it cannot be started. Getter answers are
// given to the in-process part. Returns the mode in use.
JavaMode startJava(JavaMode wanted, const std::vector<std::pair<std::string, std::string>>& answers);
// Back to a fresh in-process bridge; the JVM, once started, stays for the life of the process.
void stopJava();

// Calls a native callback as the Java part does (it runs on the main thread at the next frame).
// Returns "" or a message when there is no native callback of that name.
std::string fireJavaCallback(const std::string& name);
// Sets what the in-process Java part returns for a getter. Returns "" or a message when the
// JVM is in use.
std::string setJavaAnswer(const std::string& method, const std::string& text);

}  // namespace host
