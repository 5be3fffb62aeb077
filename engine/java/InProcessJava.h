#pragma once

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/java/JavaBackend.h"

namespace eng {

// Java methods played by C++ handlers, for tests and the headless host. A method exists only
// when a handler was added for exactly its class, name and signature.
class InProcessJava : public JavaBackend {
public:
    // Gets the string arguments; the result is the string method's result (ignored for void).
    using Handler = std::function<std::string(const std::vector<std::string>& args)>;

    // Class names with dots or slashes.
    void addMethod(const std::string& className, const std::string& methodName, const std::string& signature,
                   Handler handler);
    void removeMethod(const std::string& className, const std::string& methodName, const std::string& signature);
    void clear() { _methods.clear(); }

    bool findStaticMethod(JavaMethodInfo& info) override;
    void callStaticVoid(const JavaMethodInfo& info, const std::vector<std::string>& args) override;
    std::string callStaticString(const JavaMethodInfo& info, const std::vector<std::string>& args) override;

private:
    using Key = std::tuple<std::string, std::string, std::string>;
    std::string call(const JavaMethodInfo& info, const std::vector<std::string>& args);

    std::map<Key, Handler> _methods;
};

}  // namespace eng
