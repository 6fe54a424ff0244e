// The listening options isle-backend and isle-cloud share: --host, --port and the connection limits,
// each limit a whole number from 1 up.
#pragma once
#include <optional>
#include <string>

#include "app/cli.h"
#include "backend/http_listener.h"

namespace isle::app {

// Reads them into `host`, `port` and `limits`; a bad value is refused (one line) and gives the exit status.
std::optional<int> ReadListenerOptions(const CliProgram& program, const CliArgs& args, std::string& host, int& port,
                                       backend::ListenerLimits& limits);

}  // namespace isle::app
