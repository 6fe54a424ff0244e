// isle-backend: the back-end substitute as a process of its own, for a game started apart.
// Usage: isle-backend [--host 127.0.0.1] [--port 0] [--db backend.db] [--seed content.json] [--media DIR]
//        [--maintenance "message"] and the connection limits --help lists
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>

#include "backend/backend_server.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }
}  // namespace

int main(int argc, char** argv) {
    isle::backend::BackendOptions options;
    // The connection limits: option, what it sets, its meaning.
    struct Limit {
        const char* option;
        std::function<void(long long)> set;
        long long value;
        const char* meaning;
    };
    const Limit limits[] = {
        {"--head-timeout-ms", [&](long long v) { options.connections.headTimeoutMs = static_cast<int>(v); }, options.connections.headTimeoutMs,
         "time for a whole request head from its first byte"},
        {"--idle-timeout-ms", [&](long long v) { options.connections.idleTimeoutMs = static_cast<int>(v); }, options.connections.idleTimeoutMs,
         "an open connection with no request closes after this"},
        {"--body-min-rate", [&](long long v) { options.connections.bodyMinBytesPerSecond = static_cast<size_t>(v); },
         static_cast<long long>(options.connections.bodyMinBytesPerSecond), "bytes a second a body must keep up"},
        {"--write-timeout-ms", [&](long long v) { options.connections.writeTimeoutMs = static_cast<int>(v); }, options.connections.writeTimeoutMs,
         "time for a client to take an answer"},
        {"--max-body-bytes", [&](long long v) { options.connections.maxBodyBytes = static_cast<size_t>(v); },
         static_cast<long long>(options.connections.maxBodyBytes), "a larger body, chunked or not, is answered 413"},
        {"--max-connections", [&](long long v) { options.connections.maxConnections = static_cast<size_t>(v); },
         static_cast<long long>(options.connections.maxConnections), "open connections; the longest idle makes room"},
        {"--max-requests-per-connection", [&](long long v) { options.connections.maxRequestsPerConnection = static_cast<size_t>(v); },
         static_cast<long long>(options.connections.maxRequestsPerConnection), "then the connection closes"},
        {"--workers", [&](long long v) { options.connections.workers = static_cast<size_t>(v); },
         static_cast<long long>(options.connections.workers), "threads that handle whole requests"},
    };
    std::string maintenance;
    bool inMaintenance = false;
    std::string seedFile;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "isle-backend: %s needs a value\n", arg.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--host") {
            options.host = value();
        } else if (arg == "--port") {
            std::string v = value();
            char* end = nullptr;
            long port = std::strtol(v.c_str(), &end, 10);
            if (v.empty() || *end != '\0' || port < 0 || port > 65535) {
                std::fprintf(stderr, "isle-backend: bad port '%s'\n", v.c_str());
                return 2;
            }
            options.port = static_cast<int>(port);
        } else if (arg == "--db") {
            options.databasePath = value();
        } else if (arg == "--media") {
            options.mediaFolder = value();
        } else if (arg == "--seed") {
            seedFile = value();
        } else if (arg == "--maintenance") {
            maintenance = value();
            inMaintenance = true;
        } else if (auto limit = std::find_if(std::begin(limits), std::end(limits),
                                             [&](const Limit& l) { return arg == l.option; });
                   limit != std::end(limits)) {
            std::string v = value();
            char* end = nullptr;
            long long n = std::strtoll(v.c_str(), &end, 10);
            if (v.empty() || *end != '\0' || n < 1 || n > 1'000'000'000) {
                std::fprintf(stderr, "isle-backend: bad %s '%s'\n", arg.c_str(), v.c_str());
                return 2;
            }
            limit->set(n);
        } else {
            std::fprintf(stderr,
                         "usage: isle-backend [--host H] [--port P] [--db FILE] [--seed FILE] [--media DIR] [--maintenance MESSAGE]\n");
            for (const Limit& l : limits) std::fprintf(stderr, "  %-31s %s (default %lld)\n", l.option, l.meaning, l.value);
            return arg == "--help" ? 0 : 2;
        }
    }
    try {
        isle::backend::BackendServer server(options);
        if (!seedFile.empty()) {
            std::ifstream in(seedFile, std::ios::binary);
            if (!in) {
                std::fprintf(stderr, "isle-backend: cannot read seed file '%s'\n", seedFile.c_str());
                return 2;
            }
            std::ostringstream text;
            text << in.rdbuf();
            server.Seed(text.str());
        }
        if (inMaintenance) server.SetMaintenance(maintenance);
        if (!server.Start()) return 1;
        std::signal(SIGINT, OnSignal);
        std::signal(SIGTERM, OnSignal);
        std::printf("isle-backend: listening on %s\n", server.Root().c_str());
        std::fflush(stdout);
        while (!g_stop) {
            struct timespec ts{0, 100'000'000};
            nanosleep(&ts, nullptr);
        }
        server.Stop();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "isle-backend: %s\n", e.what());
        return 1;
    }
    return 0;
}
