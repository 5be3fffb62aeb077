#pragma once

#include <string>
#include <vector>

namespace server {

// The command line of lunavelle-server.
struct Options {
    std::string host = "127.0.0.1";
    int port = 8480;           // 0: any free port
    bool allowRemote = false;  // a host other than loopback needs it
    std::string db = "lunavelle-server.sqlite";
    std::string sampleDir;     // where the seed data and pictures are read from
    std::string publicUrl;     // base URL written into replies; "" means from the bound address
    bool help = false;
};

// Parses the arguments (without the program name). Returns false with a message in `error`
// on an unknown option, a missing or bad value, or a non-loopback host without --allow-remote.
bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error);

// True for 127.0.0.0/8, ::1 and "localhost".
bool isLoopbackHost(const std::string& host);

std::string usage();

}  // namespace server
