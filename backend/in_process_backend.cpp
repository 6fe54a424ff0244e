// Starting the in-process back-end for the SDK.
#include "backend/in_process_backend.h"

#include "engine/log.h"
#include "sdk/core/tovi_core.h"

namespace isle::backend {

// Fills the options, builds and starts the server, and points the SDK at its root last, so a
// caller that gets null has had no UseBackend call made for it. Settings with build roots end it
// before any server is built.
std::unique_ptr<BackendServer> StartInProcessBackend(const std::filesystem::path& databaseFile,
                                                     std::function<int64_t()> clockUnixMs,
                                                     const std::filesystem::path& mediaFolder) {
    const auto& settings = sdk::ToviInitialization::ToviSettings();
    if (settings && settings->HasBuildRoots()) return nullptr;
    BackendOptions options;
    options.databasePath = databaseFile.string();
    options.clockUnixMs = std::move(clockUnixMs);
    options.mediaFolder = mediaFolder.string();
    std::unique_ptr<BackendServer> server;
    try {
        server = std::make_unique<BackendServer>(options);
    } catch (const std::exception& e) {
        engine::Log::Error("BackendServer", e.what());
        return nullptr;
    }
    if (!server->Start()) return nullptr;
    // Needs the started server: its root names the port it was given.
    sdk::ToviInitialization::UseBackend(server->Root());
    return server;
}

}  // namespace isle::backend
