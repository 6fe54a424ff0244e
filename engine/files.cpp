// Whole-file writes through a temporary name, the data folder and the shipped text assets.
#include "engine/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/log.h"

namespace isle::engine {
namespace {
constexpr const char* CLS = "Files";

bool WriteAll(int fd, const char* p, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

void SyncDir(const fs::path& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

fs::path TempNameFor(const fs::path& path) {
    static std::atomic<uint64_t> counter{0};
    return path.parent_path() /
           (path.filename().string() + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
}
}  // namespace

bool WriteFileAtomic(const fs::path& path, std::string_view data) {
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    fs::path tmp = TempNameFor(path);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error(CLS, "cannot create " + tmp.string());
        return false;
    }
    bool ok = WriteAll(fd, data.data(), data.size()) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
        Log::Error(CLS, "cannot write " + path.string());
        ::unlink(tmp.c_str());
        return false;
    }
    SyncDir(path.parent_path());
    return true;
}

std::optional<std::string> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return ss.str();
}

bool CopyFileAtomic(const fs::path& src, const fs::path& dst) {
    auto data = ReadFile(src);
    if (!data) return false;
    return WriteFileAtomic(dst, *data);
}

bool MoveFile(const fs::path& src, const fs::path& dst) {
    std::error_code ec;
    if (dst.has_parent_path()) fs::create_directories(dst.parent_path(), ec);
    fs::rename(src, dst, ec);
    if (ec) return false;
    SyncDir(dst.parent_path());
    return true;
}

bool RemoveFile(const fs::path& path) {
    std::error_code ec;
    return fs::remove(path, ec);
}

bool FileExists(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::vector<fs::path> ListFiles(const fs::path& dir) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        if (it->is_regular_file()) out.push_back(it->path());
    std::sort(out.begin(), out.end());
    return out;
}

DataFolder::DataFolder(fs::path root) { SetRoot(std::move(root)); }

void DataFolder::SetRoot(fs::path root) {
    root_ = std::move(root);
    std::error_code ec;
    fs::create_directories(root_, ec);
}

fs::path DataFolder::Path(const std::string& relative) const {
    fs::path rel(relative);
    if (rel.is_absolute()) {
        Log::Error("DataFolder", "refused an absolute path: " + relative);
        return {};
    }
    for (auto& part : rel)
        if (part == "..") {
            Log::Error("DataFolder", "refused a path that leaves the data folder: " + relative);
            return {};
        }
    return root_ / rel;
}

TextAssets::TextAssets(fs::path root) : root_(std::move(root)) {}

void TextAssets::SetRoot(fs::path root) { root_ = std::move(root); }

std::optional<std::string> TextAssets::Get(const std::string& key) const {
    if (auto it = overrides_.find(key); it != overrides_.end()) return it->second;
    fs::path rel(key);
    if (key.empty() || rel.is_absolute()) return std::nullopt;
    for (auto& part : rel)
        if (part == "..") return std::nullopt;
    for (const char* ext : {"", ".json", ".txt"}) {
        fs::path p = root_ / (key + ext);
        if (FileExists(p))
            if (auto text = ReadFile(p)) return text;
    }
    return std::nullopt;
}

void TextAssets::Set(const std::string& key, std::string text) { overrides_[key] = std::move(text); }

void TextAssets::Remove(const std::string& key) { overrides_.erase(key); }

}  // namespace isle::engine
