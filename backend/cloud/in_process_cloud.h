// isle-cloud started in the game's process on 127.0.0.1 (a free port), on the data folder's database,
// with the default friend seeded; the game connects to it unless told of one started apart.
#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "backend/cloud/cloud_server.h"

namespace isle::backend::cloud {

// The running server, or none when it could not start (logged).
std::unique_ptr<CloudServer> StartInProcessCloud(const std::filesystem::path& databaseFile,
                                                 const std::filesystem::path& seedFolder, const std::string& friendId);

}  // namespace isle::backend::cloud
