#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/java/JavaBackend.h"

namespace eng {

// The Java part in an embedded JVM, reached through JNI. The JVM is loaded from the JDK found
// at build time (dlopen, so programs that never start it do not load it) and lives until the
// process ends: a JVM cannot be started twice in one process, so every backend after the first
// shares it. Calls are made on the thread that makes them (the main thread); the native
// callbacks are registered with the callback classes of the Java part's package and queue
// their work for the main thread.
class JniJava : public JavaBackend {
public:
    // `package` with slashes. Null, with `error` set, when the JVM cannot be started.
    static std::unique_ptr<JniJava> start(const std::string& classPath, const std::vector<std::string>& options,
                                          const std::string& package, std::string& error);
    ~JniJava() override;
    JniJava(const JniJava&) = delete;
    JniJava& operator=(const JniJava&) = delete;

    bool findStaticMethod(JavaMethodInfo& info) override;
    void callStaticVoid(const JavaMethodInfo& info, const std::vector<std::string>& args) override;
    std::string callStaticString(const JavaMethodInfo& info, const std::vector<std::string>& args) override;

private:
    JniJava() = default;
    void* findClass(const std::string& name);
    void registerCallbacks(const std::string& package);

    std::map<std::string, void*> _classes;  // global references
};

}  // namespace eng
