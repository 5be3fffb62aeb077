/*
 * Turns the command line into an Options value and decides whether its host may be listened on.
 * parseOptions() walks the arguments once, checking values as they come, and tests the host
 * against the loopback rule after the last one. Failures are returned as false with a message.
 * Fields are written as they are parsed, so after a failure `out` may be partly changed.
 */
#include "server/src/Options.h"

#include <arpa/inet.h>

#include <cstdlib>

namespace server {

namespace {

// "HOST:PORT" or "[V6HOST]:PORT".
bool splitListen(const std::string& text, std::string& host, int& port) {
    // The last colon is the separator, since an IPv6 host has colons of its own: "[::1]:8480"
    // splits at index 5, and the brackets come off to leave "::1".
    size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= text.size()) return false;
    host = text.substr(0, colon);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    if (host.empty()) return false;
    const std::string digits = text.substr(colon + 1);
    // Five digits at most keep atoi within int, so 99999 gets through here and is refused by the
    // range check below.
    if (digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
    port = std::atoi(digits.c_str());
    return port <= 65535;
}

bool isHttpUrl(const std::string& url) {
    for (const char* scheme : {"http://", "https://"})
        if (url.rfind(scheme, 0) == 0 && url.size() > std::string(scheme).size()) return true;
    return false;
}

}  // namespace

bool isLoopbackHost(const std::string& host) {
    if (host == "localhost") return true;
    in_addr v4{};
    if (::inet_pton(AF_INET, host.c_str(), &v4) == 1) return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (::inet_pton(AF_INET6, host.c_str(), &v6) == 1) return IN6_IS_ADDR_LOOPBACK(&v6);
    // Names are not resolved, so a host name other than "localhost" counts as remote even if it
    // points to this machine.
    return false;
}

bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the value and moves `i` past it, so the loop does not read it
        // as an option. A missing or empty value is an error.
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = a + " needs a value";
                return false;
            }
            into = args[++i];
            return true;
        };
        if (a == "--help" || a == "-h") {
            // Parsing goes on after help, so a later bad argument still fails.
            out.help = true;
        } else if (a == "--allow-remote") {
            out.allowRemote = true;
        } else if (a == "--listen") {
            std::string text;
            if (!value(text)) return false;
            if (!splitListen(text, out.host, out.port)) {
                error = "--listen wants HOST:PORT, got \"" + text + "\"";
                return false;
            }
        } else if (a == "--db") {
            if (!value(out.db)) return false;
        } else if (a == "--sample") {
            if (!value(out.sampleDir)) return false;
        } else if (a == "--public-url") {
            if (!value(out.publicUrl)) return false;
            if (!isHttpUrl(out.publicUrl)) {
                error = "--public-url wants an http:// or https:// URL, got \"" + out.publicUrl + "\"";
                return false;
            }
            while (!out.publicUrl.empty() && out.publicUrl.back() == '/') out.publicUrl.pop_back();
        } else {
            error = "unknown option \"" + a + "\"";
            return false;
        }
    }
    // Tested after the loop so that --allow-remote works before or after --listen.
    if (!out.allowRemote && !isLoopbackHost(out.host)) {
        error = "refusing to listen on " + out.host + ", which is not a loopback address (give --allow-remote to allow it)";
        return false;
    }
    return true;
}

std::string usage() {
    // The defaults in this text repeat the initial values in Options and must be changed together
    // with them.
    return "usage: lunavelle-server [options]\n"
           "  --listen HOST:PORT   address to listen on (default 127.0.0.1:8480; port 0 picks a free one)\n"
           "  --allow-remote       allow a HOST that is not a loopback address\n"
           "  --db FILE            SQLite database (default lunavelle-server.sqlite); created and\n"
           "                       seeded from the sample data when empty\n"
           "  --sample DIR         sample data folder (sample.json and pictures/)\n"
           "  --public-url URL     http or https base URL written into replies (default http://HOST:PORT)\n";
}

}  // namespace server
