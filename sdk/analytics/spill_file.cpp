// Crash-safe creation of spill files.
#include "sdk/analytics/spill_file.h"

#include <algorithm>

#include "engine/files.h"

namespace isle::sdk::spill {

std::optional<std::filesystem::path> WriteNew(const std::filesystem::path& folder, const std::string& text,
                                              const std::function<std::optional<std::string>(int)>& nameFor,
                                              std::string& error, bool keepExisting, bool* existed) {
    if (existed) *existed = false;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "cannot create " + folder.string() + ": " + ec.message();
        return std::nullopt;
    }
    for (int attempt = 0;; ++attempt) {
        auto name = nameFor(attempt);
        if (!name) break;
        const auto target = folder / *name;
        switch (engine::WriteFileAtomic(target, text, engine::Placement::KeepExisting, &error)) {
            case engine::WriteResult::Written: return target;
            case engine::WriteResult::Failed: return std::nullopt;
            case engine::WriteResult::Exists:
                if (keepExisting) {
                    if (existed) *existed = true;
                    return target;
                }
                break;
        }
    }
    error = "no free file name in " + folder.string();
    return std::nullopt;
}

std::vector<std::filesystem::path> List(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> out;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        if (entry.path().extension() == EXTENSION) out.push_back(entry.path());
    }
    // By name, which is by time for the names we write: older pages go first.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace isle::sdk::spill
