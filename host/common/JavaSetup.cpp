#include "host/common/JavaSetup.h"

namespace host {

// Interim: no Java bridge in the engine yet.
JavaMode startJava(JavaMode, const std::vector<std::pair<std::string, std::string>>&) { return JavaMode::Builtin; }
void stopJava() {}
std::string fireJavaCallback(const std::string& name) { return "no native callback \"" + name + "\""; }
std::string setJavaAnswer(const std::string&, const std::string&) { return ""; }

}  // namespace host
