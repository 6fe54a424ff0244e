// Starting isle-cloud in the game's process.
#include "backend/cloud/in_process_cloud.h"

#include "engine/log.h"

namespace isle::backend::cloud {

std::unique_ptr<CloudServer> StartInProcessCloud(const std::filesystem::path& databaseFile,
                                                 const std::filesystem::path& seedFolder, const std::string& friendId) {
    CloudOptions options;
    options.databasePath = databaseFile.string();
    options.seedFolder = seedFolder.string();
    options.friendId = friendId;
    // Only this game's requests: a few workers are plenty.
    options.connections.workers = 4;
    std::unique_ptr<CloudServer> server;
    try {
        server = std::make_unique<CloudServer>(options);
    } catch (const std::exception& e) {
        engine::Log::Error("CloudServer", e.what());
        return nullptr;
    }
    if (!server->Start()) return nullptr;
    return server;
}

}  // namespace isle::backend::cloud
