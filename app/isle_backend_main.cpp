// isle-backend: the back-end substitute as a process of its own, for a game started apart.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <type_traits>

#include "app/cli.h"
#include "app/listener_options.h"
#include "backend/backend_server.h"

namespace {
// Serves until SIGINT or SIGTERM, with a seed and a maintenance text put in place before the
// server starts. The signal handler and the main thread share one flag, which the main thread
// looks at between short sleeps, so the shutdown runs outside the handler. An unreadable seed file
// ends with status 2, a failed start or an exception with 1, a signalled stop with 0.
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }
}  // namespace

int main(int argc, char** argv) {
    const isle::app::CliProgram program = isle::app::IsleBackendProgram();
    isle::app::CliArgs args;
    if (auto exit = isle::app::ParseCli(program, argc, argv, args)) return *exit;
    isle::backend::BackendOptions options;
    if (auto exit = isle::app::ReadListenerOptions(program, args, options.host, options.port, options.connections)) return *exit;
    options.databasePath = args.Text("--db", options.databasePath);
    options.mediaFolder = args.Text("--media", options.mediaFolder);
    const std::string seedFile = args.Text("--seed");
    // Presence is kept apart from the text, so --maintenance with an empty text still reaches
    // SetMaintenance.
    const bool inMaintenance = args.Has("--maintenance");
    const std::string maintenance = args.Text("--maintenance");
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
        // Installed once the server runs; a signal during the start still has its default effect.
        std::signal(SIGINT, OnSignal);
        std::signal(SIGTERM, OnSignal);
        std::printf("isle-backend: listening on %s\n", server.Root().c_str());
        // Into a pipe or file stdout is block-buffered, so without the flush a parent waiting for
        // this line would not see it.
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
