#pragma once

#include <string>
#include <utility>
#include <vector>

#include "host/common/HostOptions.h"

namespace host {

// Starts the Java bridge backend a host asked for:
// - Jvm: the desktop Java part (the jar built next to the host, build/java/lunavelle.jar) in an
//   embedded JVM. When it cannot be started the host says so once and goes on with the
//   in-process part.
// - Builtin: the in-process Java part, a stand-in for ADView in the bridge's table: every
//   method the game calls exists and is journaled; void methods do nothing (native callbacks
//   come only when a host fires them) and the getters give fixed answers: getBannerHeight
//   "100", getLanguage "en", getCountry "US", getSDPictures "" (no picture folder).
//   `answers` (getter, text) replace those.
// Returns the mode in use.
JavaMode startJava(JavaMode wanted, const std::vector<std::pair<std::string, std::string>>& answers);
// Back to a fresh in-process bridge; a started JVM stays for the life of the process.
void stopJava();

// The five native callbacks, by method name ("onBannerSuccess").
bool isNativeCallback(const std::string& name);
// The getters of the in-process part that `answers` and setJavaAnswer take.
bool isJavaGetter(const std::string& name);
// "a, b, c" of either, for messages.
std::string nativeCallbackNames();
std::string javaGetterNames();

// Calls a native callback as the Java part does: it runs on the main thread at the next frame.
// Returns "" or a message naming the callbacks there are.
std::string fireJavaCallback(const std::string& name);
// Sets what the in-process part returns for a getter from now on. Returns "" or a message
// (an unknown getter; the JVM is in use).
std::string setJavaAnswer(const std::string& method, const std::string& text);

}  // namespace host
