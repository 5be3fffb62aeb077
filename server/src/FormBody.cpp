/*
 * Splits a form body into decoded pairs once, in the constructor, and answers lookups by scanning
 * them in order. Repeated names are all kept, and the first one wins in get().
 */
#include "server/src/FormBody.h"

namespace server {

FormBody::FormBody(const std::string& body) {
    size_t start = 0;
    // For "a=1&b=2" the pieces end at 3 and at 7, the size; start then becomes 8 and the loop
    // stops. Empty pieces, as in "a=1&&b=2", are dropped below.
    while (start <= body.size()) {
        size_t amp = body.find('&', start);
        if (amp == std::string::npos) amp = body.size();
        std::string pair = body.substr(start, amp - start);
        // A trailing line break (a body typed by hand) is not part of the last value.
        if (amp == body.size())
            while (!pair.empty() && (pair.back() == '\n' || pair.back() == '\r')) pair.pop_back();
        if (!pair.empty()) {
            size_t eq = pair.find('=');
            // A name without "=" is kept with an empty value, so has() tells it from a missing
            // name where get() cannot.
            if (eq == std::string::npos)
                pairs_.emplace_back(decode(pair), "");
            else
                pairs_.emplace_back(decode(pair.substr(0, eq)), decode(pair.substr(eq + 1)));
        }
        start = amp + 1;
    }
}

namespace {

// Returns -1 for a character that is no hex digit, which decode() tests before using the value.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string FormBody::decode(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 && hexDigit(text[i + 2]) >= 0) {
            // "%2F" gives 2 * 16 + 15 = 47, which is "/". The two digits are then skipped.
            out += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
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
