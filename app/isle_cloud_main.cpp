// isle-cloud: the game's document database and sign-in service as a process of its own, for games
// started apart (`isle --cloud URL`).
#include <csignal>
#include <cstdio>
#include <ctime>
#include <string>
#include <type_traits>

#include "app/cli.h"
#include "backend/cloud/cloud_server.h"
#include "isle/source_dir.h"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }
}  // namespace

int main(int argc, char** argv) {
    const isle::app::CliProgram program = isle::app::IsleCloudProgram();
    isle::app::CliArgs args;
    if (auto exit = isle::app::ParseCli(program, argc, argv, args)) return *exit;
    isle::backend::cloud::CloudOptions options;
    options.host = args.Text("--host", options.host);
    const long port = args.Integer("--port", options.port);
    if (port < 0 || port > 65535) return isle::app::CliRefuse(program, "bad port '" + args.Text("--port") + "'");
    options.port = static_cast<int>(port);
    options.databasePath = args.Text("--db", options.databasePath);
    options.seedFolder = args.Text("--seed-folder", std::string(ISLE_SOURCE_DIR) + "/content/cloud");
    options.friendId = args.Text("--friend-id", ISLE_DEFAULT_FRIEND_ID);
    auto& limits = options.connections;
    const auto limit = [&](const char* name, auto& field) {
        const long long v = args.Integer(name, static_cast<long>(field));
        if (v < 1 || v > 1'000'000'000) {
            isle::app::CliRefuse(program, std::string("bad ") + name + " '" + args.Text(name) + "'");
            return false;
        }
        field = static_cast<std::remove_reference_t<decltype(field)>>(v);
        return true;
    };
    if (!limit("--head-timeout-ms", limits.headTimeoutMs) || !limit("--idle-timeout-ms", limits.idleTimeoutMs) ||
        !limit("--body-min-rate", limits.bodyMinBytesPerSecond) || !limit("--write-timeout-ms", limits.writeTimeoutMs) ||
        !limit("--max-body-bytes", limits.maxBodyBytes) || !limit("--max-connections", limits.maxConnections) ||
        !limit("--max-requests-per-connection", limits.maxRequestsPerConnection) || !limit("--workers", limits.workers))
        return 2;
    try {
        isle::backend::cloud::CloudServer server(options);
        if (!server.Start()) return 1;
        std::signal(SIGINT, OnSignal);
        std::signal(SIGTERM, OnSignal);
        std::printf("isle-cloud: listening on %s\n", server.Root().c_str());
        std::fflush(stdout);
        while (!g_stop) {
            struct timespec ts{0, 100'000'000};
            nanosleep(&ts, nullptr);
        }
        server.Stop();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "isle-cloud: %s\n", e.what());
        return 1;
    }
    return 0;
}
