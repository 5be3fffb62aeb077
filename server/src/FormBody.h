#pragma once

#include <string>
#include <utility>
#include <vector>

namespace server {

// A POST body of name=value pairs joined by "&", URL-encoded as a browser or the game sends a
// form: split at "&", then at the first "=", and only then are "%XX" and "+" (a space) decoded
// in the name and the value, so an encoded "&" or "=" stays inside its value. A "%" that is not
// followed by two hex digits stays as it is.
class FormBody {
public:
    explicit FormBody(const std::string& body);

    // The value of the first pair of that name, or "" when there is none.
    std::string get(const std::string& name) const;
    bool has(const std::string& name) const;
    const std::vector<std::pair<std::string, std::string>>& pairs() const { return pairs_; }

    // "%XX" and "+" decoded.
    static std::string decode(const std::string& text);

private:
    std::vector<std::pair<std::string, std::string>> pairs_;
};

}  // namespace server
