#pragma once

#include <string>
#include <utility>
#include <vector>

namespace server {

// A POST body of name=value pairs joined by "&". The game writes its values raw (no URL
// encoding), so a value is taken as it stands: split at "&", then at the first "=", and no
// percent sign or "+" is decoded. A plain urlencoded body of simple values reads the same way.
class FormBody {
public:
    explicit FormBody(const std::string& body);

    // The value of the first pair of that name, or "" when there is none.
    std::string get(const std::string& name) const;
    bool has(const std::string& name) const;
    const std::vector<std::pair<std::string, std::string>>& pairs() const { return pairs_; }

private:
    std::vector<std::pair<std::string, std::string>> pairs_;
};

}  // namespace server
