#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/java/InProcessJava.h"
#include "engine/java/JavaBackend.h"

namespace eng {

// The door to the application's Java part: static methods found by class, name and JNI
// signature, called with string arguments, returning nothing or a string; and the native
// callbacks that the Java part calls, run on the main thread at the next frame.
//
// Two backends: an in-process table of C++ handlers (the default, for tests and the headless
// host) and an embedded JVM reached through JNI (useJvm, the desktop host). A missing class or
// method is reported as missing (an invalid JavaMethodInfo, false, ""), never a failure of the
// process. Every call made is recorded in the journal: kind "java", fields class, method,
// signature, arg0, arg1, ... and result (string methods). Callbacks are recorded as kind
// "java-callback" with class and method when they run.
class JavaBridge {
public:
    // A native callback that the Java part calls: a static native void method without arguments.
    struct Callback {
        const char* className;  // without the package
        const char* methodName;
    };

    static JavaBridge& getInstance();

    // --- class names ---
    // The package of the Java part's classes, with dots ("org.lunavelle.game" unless the build
    // says otherwise).
    static std::string defaultJavaPackage();
    void setJavaPackage(const std::string& package);
    const std::string& getJavaPackage() const { return _package; }
    // The full name, with slashes, of a class of the Java part: javaClass("ADView").
    std::string javaClass(const std::string& simpleName) const;
    // "a.b.C" -> "a/b/C".
    static std::string normalizeClassName(const std::string& name);

    // --- backends ---
    // The in-process table (used whenever no JVM was started).
    InProcessJava& inProcess() { return *_inProcess; }
    // Starts the JVM (once per process; later calls reuse it) with the given class path and
    // extra JVM options, registers the native callbacks of the Java part's package and makes
    // it the backend. False, with a message on standard error, when it cannot.
    bool useJvm(const std::string& classPath, const std::vector<std::string>& options = {});
    bool isUsingJvm() const { return _usingJvm; }

    // --- methods ---
    // False (and `info` invalid) when the class or the method with that signature is missing.
    bool getStaticMethodInfo(JavaMethodInfo& info, const std::string& className, const std::string& methodName,
                             const std::string& signature);
    // Calls a found method; false when nothing was called (missing, or a signature that does
    // not take exactly these string arguments and return void).
    bool callStaticVoidMethod(const JavaMethodInfo& info, const std::vector<std::string>& args = {});
    // The result, "" when nothing was called; `called` tells the two apart.
    std::string callStaticStringMethod(const JavaMethodInfo& info, const std::vector<std::string>& args = {},
                                       bool* called = nullptr);
    // Lookup and call in one.
    bool callStaticVoid(const std::string& className, const std::string& methodName, const std::string& signature,
                        const std::vector<std::string>& args = {});
    std::string callStaticString(const std::string& className, const std::string& methodName,
                                 const std::string& signature, const std::vector<std::string>& args = {},
                                 bool* called = nullptr);

    // --- native callbacks ---
    // The five callbacks of the Java part.
    static const std::vector<Callback>& nativeCallbacks();
    // Installs the C++ handler of a callback, by method name ("onBannerSuccess"); an empty
    // handler removes it. False for a name that is not a callback of the Java part.
    bool setCallbackHandler(const std::string& methodName, std::function<void()> handler);
    // Queues the callback to run on the main thread at the next frame. Safe from any thread;
    // this is the way the JVM's callbacks come in too. False for an unknown name.
    static bool triggerCallback(const std::string& methodName);

    // Back to the in-process backend with an empty table, no callback handlers and the default
    // package (a started JVM stays, ready for the next useJvm). For tests.
    void reset();

private:
    JavaBridge();
    void runCallback(size_t index);
    bool prepareCall(const JavaMethodInfo& info, size_t argCount, bool returnsString, JavaMethodInfo& current);
    void record(const JavaMethodInfo& info, const std::vector<std::string>& args, const std::string* result);

    std::string _package;
    std::unique_ptr<InProcessJava> _inProcess;
    std::unique_ptr<JavaBackend> _jvm;
    JavaBackend* _backend = nullptr;
    bool _usingJvm = false;
    uint64_t _serial = 1;
    std::map<std::string, std::function<void()>> _handlers;
    std::set<std::string> _warned;
};

}  // namespace eng
