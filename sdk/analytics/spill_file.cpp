// Crash-safe creation of spill files.
#include "sdk/analytics/spill_file.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/files.h"

namespace isle::sdk::spill {

// Creates spill files without replacing existing ones and clears up what interrupted writes left.
// WriteNew hands the text to the atomic writer under one candidate name after another; a taken
// name leads to the next or, with `keepExisting`, ends the search as success. Recovery works back
// from a temporary name to the intended one, then renames or deletes. List picks by extension,
// which leaves temporary and set-aside names out.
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
            // A failed write ends the search at once; only a taken name leads to another attempt.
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

std::optional<std::string> IntendedName(const std::filesystem::path& temp) {
    auto name = engine::TempFileTarget(temp.filename().string());
    // `day.tmp4242_3` leads to `day`, which lacks the extension, so the answer is none. The size
    // test refuses a bare `.jsonl`, which std::filesystem treats as a name without an extension,
    // so List would pass it over.
    if (!name || !name->ends_with(EXTENSION) || name->size() == std::string(EXTENSION).size()) return std::nullopt;
    return name;
}

int RecoverTemporaryFiles(const std::filesystem::path& folder,
                          const std::function<bool(const std::string& text)>& isComplete) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return 0;
    int recovered = 0;
    // Paths are gathered first, because renaming or deleting during the walk leaves it open
    // whether the iterator still meets an entry.
    std::vector<std::filesystem::path> temps;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (engine::IsTempFileName(entry.path().filename().string())) temps.push_back(entry.path());
    }
    for (const auto& temp : temps) {
        const auto intended = IntendedName(temp);
        std::string text;
        if (intended && isComplete) {
            std::ifstream in(temp, std::ios::binary);
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        // The rename comes last in the chain, so a text must be accepted before it gets the name.
        // When the name is taken, the text is refused or `isComplete` is empty, control falls
        // through to the removal.
        if (intended && isComplete && isComplete(text) && engine::RenameNoReplace(temp, folder / *intended) == 0) {
            ++recovered;
            continue;
        }
        std::filesystem::remove(temp, ec);
    }
    return recovered;
}

std::vector<std::filesystem::path> List(const std::filesystem::path& folder) {
    // An entry that cannot be classified (a link loop) is logged and skipped, never thrown.
    std::vector<std::filesystem::path> out = engine::ListFiles(folder);
    std::erase_if(out, [](const std::filesystem::path& p) { return p.extension() != EXTENSION; });
    // By name, which is by time for the names we write: older pages go first (the listing is sorted).
    return out;
}

}  // namespace isle::sdk::spill
