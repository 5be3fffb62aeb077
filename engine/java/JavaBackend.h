#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// A static Java method found by class, name and JNI signature. Not valid when the lookup
// failed; calls through an invalid one do nothing.
struct JavaMethodInfo {
    std::string className;  // with slashes: "org/lunavelle/game/ADView"
    std::string methodName;
    std::string signature;  // "(Ljava/lang/String;)V"
    bool valid = false;
    // The backend's own handles (class and method ids), and which backend set them.
    void* classHandle = nullptr;
    void* methodHandle = nullptr;
    uint64_t backendSerial = 0;

    explicit operator bool() const { return valid; }
};

// Where static Java methods are found and run. The bridge checks that the signature takes
// exactly the given string arguments and returns void or a string before it calls a backend.
class JavaBackend {
public:
    virtual ~JavaBackend() = default;
    // Fills the handles of `info`; false when the class or the method is missing.
    virtual bool findStaticMethod(JavaMethodInfo& info) = 0;
    virtual void callStaticVoid(const JavaMethodInfo& info, const std::vector<std::string>& args) = 0;
    // "" for a null result.
    virtual std::string callStaticString(const JavaMethodInfo& info, const std::vector<std::string>& args) = 0;
};

}  // namespace eng
