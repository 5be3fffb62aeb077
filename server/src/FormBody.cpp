#include "server/src/FormBody.h"

namespace server {

FormBody::FormBody(const std::string& body) {
    size_t start = 0;
    while (start <= body.size()) {
        size_t amp = body.find('&', start);
        if (amp == std::string::npos) amp = body.size();
        std::string pair = body.substr(start, amp - start);
        // A trailing line break (a body typed by hand) is not part of the last value.
        if (amp == body.size())
            while (!pair.empty() && (pair.back() == '\n' || pair.back() == '\r')) pair.pop_back();
        if (!pair.empty()) {
            size_t eq = pair.find('=');
            if (eq == std::string::npos)
                pairs_.emplace_back(pair, "");
            else
                pairs_.emplace_back(pair.substr(0, eq), pair.substr(eq + 1));
        }
        start = amp + 1;
    }
}

std::string FormBody::get(const std::string& name) const {
    for (const auto& p : pairs_)
        if (p.first == name) return p.second;
    return "";
}

bool FormBody::has(const std::string& name) const {
    for (const auto& p : pairs_)
        if (p.first == name) return true;
    return false;
}

}  // namespace server
