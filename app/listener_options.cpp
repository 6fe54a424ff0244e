/*
 * Lays the command line over the host, port and limits the caller passes in, each current value
 * serving as the fallback for its option. Checks run in the order written and stop at the first
 * bad value, so fields read before it stay changed.
 */
#include "app/listener_options.h"

#include <type_traits>

namespace isle::app {

std::optional<int> ReadListenerOptions(const CliProgram& program, const CliArgs& args, std::string& host, int& port,
                                       backend::ListenerLimits& limits) {
    host = args.Text("--host", host);
    const long p = args.Integer("--port", port);
    // Checked as a long before the narrowing to int; 0 passes and 65536 is refused.
    if (p < 0 || p > 65535) return CliRefuse(program, "bad port '" + args.Text("--port") + "'");
    port = static_cast<int>(p);
    const auto limit = [&](const char* name, auto& field) {
        const long long v = args.Integer(name, static_cast<long>(field));
        // The fallback is checked too, so a default below 1 would be refused even without the
        // option.
        if (v < 1 || v > 1'000'000'000) {
            CliRefuse(program, std::string("bad ") + name + " '" + args.Text(name) + "'");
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
    return std::nullopt;
}

}  // namespace isle::app
