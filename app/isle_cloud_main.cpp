// isle-cloud: the game's document database and sign-in service as a process of its own, for games
// started apart (`isle --cloud URL`).
#include <csignal>
#include <cstdio>
#include <ctime>
#include <string>
#include <type_traits>

#include "app/cli.h"
#include "app/listener_options.h"
#include "backend/cloud/cloud_server.h"
#include "isle/source_dir.h"

namespace {
// Runs the cloud server until SIGINT or SIGTERM sets the flag that the main thread polls. Options
// are read first, and whatever the command line leaves out keeps a default. The server lives
// inside the try block, so an exception from its making, start or stop is printed and ends with
// status 1, as a refused start does without a message here.
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }
}  // namespace

int main(int argc, char** argv) {
    const isle::app::CliProgram program = isle::app::IsleCloudProgram();
    isle::app::CliArgs args;
    if (auto exit = isle::app::ParseCli(program, argc, argv, args)) return *exit;
    isle::backend::cloud::CloudOptions options;
    if (auto exit = isle::app::ReadListenerOptions(program, args, options.host, options.port, options.connections)) return *exit;
    options.databasePath = args.Text("--db", options.databasePath);
    options.seedFolder = args.Text("--seed-folder", std::string(ISLE_SOURCE_DIR) + "/content/cloud");
    options.friendId = args.Text("--friend-id", ISLE_DEFAULT_FRIEND_ID);
    try {
        isle::backend::cloud::CloudServer server(options);
        if (!server.Start()) return 1;
        std::signal(SIGINT, OnSignal);
        std::signal(SIGTERM, OnSignal);
        std::printf("isle-cloud: listening on %s\n", server.Root().c_str());
        std::fflush(stdout);
        while (!g_stop) {
            // The flag is looked at about every 0.1 s (100,000,000 ns), which bounds the wait if
            // the signal does not cut this sleep short.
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
