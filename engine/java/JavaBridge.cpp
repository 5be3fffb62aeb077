/*
 * Finds static Java methods and calls them with string arguments through whichever backend is
 * active, and brings native callbacks back to C++ on the main thread. A lookup stamps a
 * JavaMethodInfo with the serial of the current backend; a call checks the signature, looks the
 * method up again if that serial is old, runs it and journals it. Switching the backend raises the
 * serial, so handles of an earlier backend are not used with a new one. Callbacks go the other
 * way: a name becomes an index into a fixed list, the Engine queues it, and the handler is looked
 * up when the queued work runs.
 */
#include "engine/java/JavaBridge.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Journal.h"
#include "engine/core/Warning.h"
#include "engine/java/jni/JniJava.h"

#ifndef LUNAVELLE_JAVA_PACKAGE_DEFAULT
#define LUNAVELLE_JAVA_PACKAGE_DEFAULT "org.lunavelle.game"
#endif

namespace eng {

namespace {

constexpr const char* kJavaString = "Ljava/lang/String;";

// The number of parameters of a signature made only of strings, and whether it returns a
// string (else void); false for any other signature.
bool parseStringSignature(const std::string& sig, size_t& params, bool& returnsString) {
    const std::string str = kJavaString;
    if (sig.empty() || sig[0] != '(') return false;
    size_t i = 1;
    params = 0;
    // Each round takes one whole string type of 18 characters. For
    // "(Ljava/lang/String;Ljava/lang/String;)V" i goes 1, 19, 37 and stops at ')' with params 2;
    // "(I)V" fails in the first round.
    while (i < sig.size() && sig[i] != ')') {
        if (sig.compare(i, str.size(), str) != 0) return false;
        i += str.size();
        ++params;
    }
    // The text ended before a ')', so there is no return type to read.
    if (i >= sig.size()) return false;
    std::string ret = sig.substr(i + 1);
    if (ret == "V") {
        returnsString = false;
        return true;
    }
    if (ret == str) {
        returnsString = true;
        return true;
    }
    return false;
}

}  // namespace

JavaBridge& JavaBridge::getInstance() {
    static JavaBridge bridge;
    return bridge;
}

JavaBridge::JavaBridge() : _package(defaultJavaPackage()), _inProcess(std::make_unique<InProcessJava>()) {
    _backend = _inProcess.get();
}

std::string JavaBridge::defaultJavaPackage() { return LUNAVELLE_JAVA_PACKAGE_DEFAULT; }

// Accepts dots or slashes and stores dots. useJvm reads the package when it connects the
// callbacks, so a package set later does not move them to other classes.
void JavaBridge::setJavaPackage(const std::string& package) {
    _package = package;
    for (char& c : _package)
        if (c == '/') c = '.';
}

std::string JavaBridge::javaClass(const std::string& simpleName) const {
    // Without a package, joining would put a slash in front of the name and no class would match.
    if (_package.empty()) return simpleName;
    return normalizeClassName(_package + "." + simpleName);
}

std::string JavaBridge::normalizeClassName(const std::string& name) {
    std::string out = name;
    for (char& c : out)
        if (c == '.') c = '/';
    return out;
}

// On failure the backend, the flag and the serial stay as they were, so calls go on through the
// earlier backend.
bool JavaBridge::useJvm(const std::string& classPath, const std::vector<std::string>& options) {
    std::string error;
    std::unique_ptr<JniJava> jvm = JniJava::start(classPath, options, normalizeClassName(_package), error);
    if (!jvm) {
        warnf("java", "the JVM did not start: %s", error.c_str());
        return false;
    }
    _jvm = std::move(jvm);
    _backend = _jvm.get();
    _usingJvm = true;
    // A new backend has its own handles, even on the same JVM. The new serial makes prepareCall
    // look up again what was found before.
    ++_serial;
    return true;
}

bool JavaBridge::getStaticMethodInfo(JavaMethodInfo& info, const std::string& className,
                                     const std::string& methodName, const std::string& signature) {
    // Clears the output before the names are read, so the string arguments must not refer to
    // fields of the same info. prepareCall meets this by filling a separate object.
    info = JavaMethodInfo{};
    info.className = normalizeClassName(className);
    info.methodName = methodName;
    info.signature = signature;
    if (info.className.empty() || methodName.empty() || signature.empty()) return false;
    info.valid = _backend->findStaticMethod(info);
    // The names and the serial are kept even when the lookup fails; only the handles are cleared
    // below.
    info.backendSerial = _serial;
    if (!info.valid) {
        info.classHandle = nullptr;
        info.methodHandle = nullptr;
    }
    return info.valid;
}

// Gate for both kinds of call: on true, `current` holds handles of the active backend. The
// caller's info is const and is not refreshed, so an old one costs a lookup on each call.
bool JavaBridge::prepareCall(const JavaMethodInfo& info, size_t argCount, bool returnsString,
                             JavaMethodInfo& current) {
    if (!info.valid) return false;
    size_t params = 0;
    bool givesString = false;
    // The arguments reach the backend without types, so the count and the return kind must match
    // the signature here. "(Ljava/lang/String;)V" with two arguments, or called as a string
    // method, is refused.
    if (!parseStringSignature(info.signature, params, givesString) || params != argCount ||
        givesString != returnsString) {
        std::string what = info.className + "." + info.methodName + info.signature;
        // The key is class, method and signature, so a method called in a loop warns once, even if
        // a later call is wrong in another way. reset() lets it warn again.
        if (_warned.insert(what).second)
            warnf("java", "Java method %s cannot be called as a %s method with %zu string argument(s)", what.c_str(),
                  returnsString ? "string" : "void", argCount);
        return false;
    }
    if (info.backendSerial == _serial) {
        current = info;
        return true;
    }
    // Found through an earlier backend: look it up again in this one.
    return getStaticMethodInfo(current, info.className, info.methodName, info.signature);
}

void JavaBridge::record(const JavaMethodInfo& info, const std::vector<std::string>& args,
                        const std::string* result) {
    std::vector<std::pair<std::string, std::string>> fields{
        {"class", info.className}, {"method", info.methodName}, {"signature", info.signature}};
    for (size_t i = 0; i < args.size(); ++i) fields.emplace_back("arg" + std::to_string(i), args[i]);
    if (result != nullptr) fields.emplace_back("result", *result);
    Journal::getInstance().record("java", std::move(fields));
}

bool JavaBridge::callStaticVoidMethod(const JavaMethodInfo& info, const std::vector<std::string>& args) {
    JavaMethodInfo current;
    if (!prepareCall(info, args.size(), false, current)) return false;
    // Recorded before the call, so whatever the Java code causes to be journaled during the call
    // comes after its own entry. The string variant has to wait for its result.
    record(current, args, nullptr);
    _backend->callStaticVoid(current, args);
    return true;
}

std::string JavaBridge::callStaticStringMethod(const JavaMethodInfo& info, const std::vector<std::string>& args,
                                               bool* called) {
    if (called != nullptr) *called = false;
    JavaMethodInfo current;
    if (!prepareCall(info, args.size(), true, current)) return "";
    std::string result = _backend->callStaticString(current, args);
    record(current, args, &result);
    // Set once the backend was asked, so "" with `called` true is what the backend returned, for
    // instance for a null result.
    if (called != nullptr) *called = true;
    return result;
}

bool JavaBridge::callStaticVoid(const std::string& className, const std::string& methodName,
                                const std::string& signature, const std::vector<std::string>& args) {
    JavaMethodInfo info;
    if (!getStaticMethodInfo(info, className, methodName, signature)) return false;
    return callStaticVoidMethod(info, args);
}

std::string JavaBridge::callStaticString(const std::string& className, const std::string& methodName,
                                         const std::string& signature, const std::vector<std::string>& args,
                                         bool* called) {
    // Cleared here as well, because a failed lookup returns before callStaticStringMethod could do
    // it.
    if (called != nullptr) *called = false;
    JavaMethodInfo info;
    if (!getStaticMethodInfo(info, className, methodName, signature)) return "";
    return callStaticStringMethod(info, args, called);
}

const std::vector<JavaBridge::Callback>& JavaBridge::nativeCallbacks() {
    // Never destroyed: a Java thread may still call back while the process exits.
    static const auto* callbacks = new std::vector<Callback>{
        {"ADRewardVideoView", "onRewardVideoClose"},
        {"ADRewardVideoView", "onRewardVideoCloseComplete"},
        {"ADRewardVideoView", "onRewardVideoSuccess"},
        {"ADBannerView", "onBannerSuccess"},
        {"ADInterstialView", "onInterstialSuccess"},
    };
    return *callbacks;
}

bool JavaBridge::setCallbackHandler(const std::string& methodName, std::function<void()> handler) {
    for (const Callback& c : nativeCallbacks())
        if (methodName == c.methodName) {
            if (handler)
                _handlers[methodName] = std::move(handler);
            else
                _handlers.erase(methodName);
            return true;
        }
    return false;
}

bool JavaBridge::triggerCallback(const std::string& methodName) {
    const std::vector<Callback>& all = nativeCallbacks();
    for (size_t i = 0; i < all.size(); ++i)
        if (methodName == all[i].methodName) {
            // Only the index travels to the main thread. The handler is looked up there, so one
            // installed or removed before the queued work runs still counts.
            Engine::getInstance().performInMainThread([i] { getInstance().runCallback(i); });
            return true;
        }
    return false;
}

void JavaBridge::runCallback(size_t index) {
    const Callback& c = nativeCallbacks()[index];
    // Journaled before the handler lookup, so a callback without a handler leaves an entry too.
    Journal::getInstance().record("java-callback", {{"class", javaClass(c.className)}, {"method", c.methodName}});
    auto it = _handlers.find(c.methodName);
    if (it == _handlers.end()) return;
    std::function<void()> handler = it->second;  // the handler may replace itself
    handler();
}

void JavaBridge::reset() {
    _inProcess->clear();
    // The backend pointer moves to the in-process table before _jvm is destroyed, so it does not
    // point at a dead object.
    _backend = _inProcess.get();
    _usingJvm = false;
    _jvm.reset();
    // Methods found before the reset are looked up again, and in the emptied table they are
    // missing until they are added anew.
    ++_serial;
    _handlers.clear();
    _warned.clear();
    _package = defaultJavaPackage();
}

}  // namespace eng
