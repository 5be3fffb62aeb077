#pragma once

#include <string>

namespace host {

// A fresh private folder under $TMPDIR (or /tmp), removed with everything in it when the
// object goes.
class TempFolder {
public:
    explicit TempFolder(const std::string& prefix);
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // "" when the folder could not be made.
    const std::string& path() const { return _path; }

private:
    std::string _path;
};

}  // namespace host
