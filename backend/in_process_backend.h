// The game's own back-end: started on 127.0.0.1 (a free port) unless the SDK settings name roots of a
// back-end started apart; the SDK is pointed at it.
#pragma once
#include <filesystem>
#include <memory>

#include "backend/backend_server.h"

namespace isle::backend {

// Reads the SDK settings of the current runtime. Gives the running server, or none when the settings
// point elsewhere or the server could not start (logged).
std::unique_ptr<BackendServer> StartInProcessBackend(const std::filesystem::path& databaseFile);

}  // namespace isle::backend
