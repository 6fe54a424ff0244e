// isle-backend: the back-end substitute as a process of its own, for a game started apart.
// Usage: isle-backend [--host 127.0.0.1] [--port 0] [--db backend.db] [--seed content.json] [--media DIR]
//        [--maintenance "message"]
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "backend/backend_server.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }
}  // namespace

int main(int argc, char** argv) {
    isle::backend::BackendOptions options;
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
        } else {
            std::fprintf(stderr,
                         "usage: isle-backend [--host H] [--port P] [--db FILE] [--seed FILE] [--media DIR] [--maintenance MESSAGE]\n");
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
