// The game's own back-end: started on 127.0.0.1 (a free port) unless the SDK settings name roots of a
// back-end started apart; the SDK is pointed at it.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "backend/backend_server.h"

namespace isle::backend {

// Reads the SDK settings of the current runtime. Gives the running server, or none when the settings
// point elsewhere or the server could not start (logged). `clockUnixMs` is the server's clock (the
// system's when empty); `mediaFolder` holds the creatives it serves under /media/.
std::unique_ptr<BackendServer> StartInProcessBackend(const std::filesystem::path& databaseFile,
                                                     std::function<int64_t()> clockUnixMs = {},
                                                     const std::filesystem::path& mediaFolder = {});

}  // namespace isle::backend
