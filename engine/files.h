// The persistent data folder and whole-file helpers. Every file the game writes goes through
// WriteFileAtomic, so a crash leaves the old or the new content and never a mix.
#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace isle::engine {

namespace fs = std::filesystem;

enum class Placement {
    Replace,       // rename over an existing target
    KeepExisting,  // never replace: an existing target is left alone and reported
};
enum class WriteResult { Written, Exists, Failed };

// Writes `data` whole to a fresh temporary file beside `path` ("<name>.tmp<pid>_<n>", created
// exclusively and never through a link), flushes it, renames it to `path` and flushes the folder.
// On failure nothing at `path` has changed; `error` (when given) says why, and it is logged.
WriteResult WriteFileAtomic(const fs::path& path, std::string_view data, Placement placement,
                            std::string* error = nullptr);
bool WriteFileAtomic(const fs::path& path, std::string_view data, std::string* error = nullptr);
// The temporary files a killed writer left in `dir` and below: those of processes that are gone.
// Gives how many were removed.
int RemoveStaleTempFiles(const fs::path& dir);
bool IsTempFileName(std::string_view name);
// The name a temporary file of WriteFileAtomic was meant for, or none for another name.
std::optional<std::string> TempFileTarget(std::string_view name);
// Renames without replacing: 0, or the errno (EEXIST when the target is there).
int RenameNoReplace(const fs::path& from, const fs::path& to);

std::optional<std::string> ReadFile(const fs::path& path);
// Copies src over dst atomically (dst is replaced only once the copy is complete and flushed).
bool CopyFileAtomic(const fs::path& src, const fs::path& dst, std::string* error = nullptr);
// Gives dst the present content of src in one atomic step, as a second name of the same file where
// the file system allows (nothing copied or flushed but the folder), else as CopyFileAtomic. Only for
// files that are replaced whole and never changed in place, as every file WriteFileAtomic writes.
// `flushFolder` false leaves the folder's flush to a WriteFileAtomic that follows in the same folder
// (a backup taken just before its file is replaced): one flush then covers both names.
bool SnapshotFileAtomic(const fs::path& src, const fs::path& dst, std::string* error = nullptr,
                        bool flushFolder = true);
bool MoveFile(const fs::path& src, const fs::path& dst);
bool RemoveFile(const fs::path& path);
bool FileExists(const fs::path& path);
std::vector<fs::path> ListFiles(const fs::path& dir);  // regular files, sorted by name

class DataFolder {
public:
    explicit DataFolder(fs::path root);
    const fs::path& root() const { return root_; }
    void SetRoot(fs::path root);
    // A path under the root. Names that would leave the folder ("..", absolute paths) are refused
    // with an empty path and a log line.
    fs::path Path(const std::string& relative) const;

private:
    fs::path root_;
};

// Read-only text assets shipped in content/: Get("Config/item") reads content/Config/item,
// content/Config/item.json or content/Config/item.txt. A missing asset is none.
class TextAssets {
public:
    explicit TextAssets(fs::path root);
    const fs::path& root() const { return root_; }
    void SetRoot(fs::path root);
    std::optional<std::string> Get(const std::string& key) const;
    bool Has(const std::string& key) const { return Get(key).has_value(); }
    // Overrides for tests and generated assets; takes precedence over files.
    void Set(const std::string& key, std::string text);
    void Remove(const std::string& key);

private:
    fs::path root_;
    std::map<std::string, std::string> overrides_;
};

}  // namespace isle::engine
