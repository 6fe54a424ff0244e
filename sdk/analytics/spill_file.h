// Shared steps of the spill files: the folder, then the game's atomic writer under a name that never
// replaces an existing file (its temporary names are not "*.jsonl", so the replay skips them).
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace isle::sdk::spill {

inline constexpr const char* EXTENSION = ".jsonl";

// Writes `text` to a temporary file in `folder` and renames it to the name `nameFor(attempt)` gives
// (attempt 0, 1, ...) until a free name turns up; `nameFor` returning none ends the search. Gives the
// final path, or none with `error` set. With `keepExisting` an existing target is success (nothing
// written) and `existed` is set.
std::optional<std::filesystem::path> WriteNew(const std::filesystem::path& folder, const std::string& text,
                                              const std::function<std::optional<std::string>(int)>& nameFor,
                                              std::string& error, bool keepExisting = false,
                                              bool* existed = nullptr);

// What a crash left of writes: each temporary file is renamed to the name it was meant for when
// `isComplete` accepts its text and that name is free, and removed otherwise. Gives the count renamed.
// Only while nothing else of this runtime writes to the folder (at start).
int RecoverTemporaryFiles(const std::filesystem::path& folder,
                          const std::function<bool(const std::string& text)>& isComplete);
// The name a temporary file of WriteNew was meant for, or none.
std::optional<std::string> IntendedName(const std::filesystem::path& temp);

// The files of a folder named "*.jsonl", by name.
std::vector<std::filesystem::path> List(const std::filesystem::path& folder);

}  // namespace isle::sdk::spill
