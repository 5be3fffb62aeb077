/*
 * Wraps the C number parsers so that partial, padded or out-of-range text gives no value.
 */
#include "host/common/TextValues.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace host {

std::optional<long long> parseInteger(const std::string& text, long long min, long long max) {
    // strtoll would skip leading spaces, so " 5" has to be refused here.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    long long value = std::strtoll(text.c_str(), &end, 10);
    // The end pointer must reach the end of the text, which refuses "12x".
    if (errno != 0 || end != text.c_str() + text.size() || value < min || value > max) return std::nullopt;
    return value;
}

std::optional<double> parseNumber(const std::string& text) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    // strtod also reads "inf" and "nan", which the last test refuses.
    if (errno == ERANGE || end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<eng::Size> parseWindowSize(const std::string& text, int maxSide) {
    size_t x = text.find('x');
    // "540x960" splits into 540 and 960. In "540x960x2" the second part is "960x2", which
    // parseInteger refuses.
    if (x == std::string::npos) return std::nullopt;
    auto w = parseInteger(text.substr(0, x), 1, maxSide);
    auto h = parseInteger(text.substr(x + 1), 1, maxSide);
    if (!w || !h) return std::nullopt;
    return eng::Size(static_cast<float>(*w), static_cast<float>(*h));
}

}  // namespace host
