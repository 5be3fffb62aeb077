// Form bodies of the promotion server's requests: any bytes split into pairs without a crash,
// decoding never lengthens a text, and a pair encoded as the game encodes it comes back as it
// was, whatever "&", "=", "%" or "+" it holds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/net/HttpClient.h"
#include "server/src/FormBody.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const server::FormBody form(text);
    for (const auto& [name, value] : form.pairs())
        if (name.size() + value.size() > text.size() || !form.has(name)) __builtin_trap();
    if (server::FormBody::decode(text).size() > text.size()) __builtin_trap();

    const size_t half = size / 2;
    const std::string name = text.substr(0, half), value = text.substr(half);
    const server::FormBody encoded(eng::HttpClient::formBody({{name, value}}));
    if (encoded.pairs().size() != 1 || encoded.pairs()[0].first != name || encoded.pairs()[0].second != value)
        __builtin_trap();
    return 0;
}
