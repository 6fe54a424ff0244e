// The one atomic writer, the data folder and the shipped text assets.
#include "engine/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <signal.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/log.h"

namespace isle::engine {
namespace {
constexpr const char* CLS = "Files";

// write may take fewer bytes than asked, so the loop advances by what was taken until nothing is
// left. On false, errno still holds the reason for the caller.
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

// A rename changes the folder, not the file, so the folder needs its own fsync for the new name to
// survive a power loss. A bare file name has an empty parent path, which stands for the current
// folder.
void SyncDir(const fs::path& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

constexpr std::string_view TEMP_MARK = ".tmp";
// A planted or stale name only costs another number; the bound stops a folder full of them.
constexpr int MAX_TEMP_TRIES = 64;

// Takes the error number as an argument because a clean-up call such as unlink may have
// overwritten errno by the time the message is built.
std::string Describe(const std::string& what, const fs::path& path, int err) {
    return what + " " + path.string() + ": " + std::strerror(err);
}

// The result is false on every call, so a caller can log, fill `error` and return in one
// statement.
bool Fail(std::string* error, const std::string& message) {
    Log::Error(CLS, message);
    if (error) *error = message;
    return false;
}

// The pid in "<name>.tmp<pid>_<n>", or none when the name is not one of ours.
std::optional<long> TempFilePid(std::string_view name) {
    // The last mark counts, since the target's own name may contain ".tmp". A mark at the very
    // start is refused because it would leave no target name.
    const size_t mark = name.rfind(TEMP_MARK);
    if (mark == std::string_view::npos || mark == 0) return std::nullopt;
    std::string_view rest = name.substr(mark + TEMP_MARK.size());
    const size_t sep = rest.find('_');
    if (sep == 0 || sep == std::string_view::npos || sep + 1 == rest.size()) return std::nullopt;
    const auto digits = [](std::string_view s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // At most nine digits are accepted for the pid, so stol below cannot overflow even a 32-bit
    // long. For "data.dat.tmp123_4" the rest is "123_4", `sep` is 3 and the pid is 123.
    if (!digits(rest.substr(0, sep)) || !digits(rest.substr(sep + 1)) || sep > 9) return std::nullopt;
    return std::stol(std::string(rest.substr(0, sep)));
}
}  // namespace

bool IsTempFileName(std::string_view name) { return TempFilePid(name).has_value(); }

std::optional<std::string> TempFileTarget(std::string_view name) {
    if (!TempFilePid(name)) return std::nullopt;
    return std::string(name.substr(0, name.rfind(TEMP_MARK)));
}

// Renames without replacing; EEXIST when the target is there.
int RenameNoReplace(const fs::path& from, const fs::path& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // These two errors mean that the file system or the kernel does not support the call, so the
    // link below is tried. Any other error, EEXIST included, is the answer.
    if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
    // Without renameat2: a hard link fails on an existing name too.
    if (::link(from.c_str(), to.c_str()) != 0) return errno;
    ::unlink(from.c_str());
    return 0;
}


// The steps must keep their order: the data is flushed before the rename, so the final name never
// points at content that is not yet on disk, and the folder is flushed after it. Each failure path
// removes the temporary file.
WriteResult WriteFileAtomic(const fs::path& path, std::string_view data, Placement placement, std::string* error) {
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    // The temporary file sits in the target's own folder because rename cannot cross file systems.
    // For "data.dat" and pid 412 the first name is "data.dat.tmp412_0", the form TempFilePid
    // parses.
    const std::string stem = path.filename().string() + std::string(TEMP_MARK) + std::to_string(::getpid()) + "_";
    fs::path tmp;
    int fd = -1;
    for (int n = 0; n < MAX_TEMP_TRIES && fd < 0; ++n) {
        tmp = path.parent_path() / (stem + std::to_string(n));
        // O_EXCL makes open fail on a name that exists, even a dangling link, and the loop goes on
        // to the next number. Any other error would repeat for each number, so it ends the loop.
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        Fail(error, Describe("cannot create a temporary file for", path, errno));
        return WriteResult::Failed;
    }
    const bool written = WriteAll(fd, data.data(), data.size());
    // Saved at once, since fsync and close may change errno. Later steps overwrite `err` only when
    // all before them succeeded, so the message gives the first cause.
    int err = errno;
    const bool flushed = written && ::fsync(fd) == 0;
    if (written && !flushed) err = errno;
    // Closed even after a failed write, so the descriptor does not leak. The result counts too:
    // some file systems report a write error only at close.
    const bool closed = ::close(fd) == 0;
    if (flushed && !closed) err = errno;
    if (!(written && flushed && closed)) {
        ::unlink(tmp.c_str());
        Fail(error, Describe(written ? "cannot flush" : "cannot write", path, err));
        return WriteResult::Failed;
    }
    if (placement == Placement::Replace) {
        if (::rename(tmp.c_str(), path.c_str()) != 0) {
            err = errno;
            ::unlink(tmp.c_str());
            Fail(error, Describe("cannot replace", path, err));
            return WriteResult::Failed;
        }
    } else if (int e = RenameNoReplace(tmp, path); e != 0) {
        ::unlink(tmp.c_str());
        // An expected outcome and not a failure: nothing is logged and `error` stays as it was.
        if (e == EEXIST) return WriteResult::Exists;
        Fail(error, Describe("cannot place", path, e));
        return WriteResult::Failed;
    }
    SyncDir(path.parent_path());
    return WriteResult::Written;
}

bool WriteFileAtomic(const fs::path& path, std::string_view data, std::string* error) {
    return WriteFileAtomic(path, data, Placement::Replace, error) == WriteResult::Written;
}

// An error while stepping through the tree ends the walk early, and the count covers what was
// removed until then.
int RemoveStaleTempFiles(const fs::path& dir) {
    int removed = 0;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code kind;
        // is_regular_file follows links, so the second test is what lets a dangling link or a link
        // to a folder through. fs::remove deletes the link itself and not its target.
        if (!it->is_regular_file(kind) && !it->is_symlink(kind)) continue;
        // Signal 0 delivers nothing and only asks whether the pid exists. ESRCH alone proves that
        // it is gone; EPERM, for example, means a live process of another user, whose file must
        // stay.
        const auto pid = TempFilePid(it->path().filename().string());
        if (!pid) continue;
        // A live process (this one included) may still be writing it.
        if (*pid == ::getpid() || *pid <= 0 || ::kill(static_cast<pid_t>(*pid), 0) == 0 || errno != ESRCH) continue;
        std::error_code rm;
        if (fs::remove(it->path(), rm)) {
            ++removed;
        } else {
            Log::Error(CLS, "cannot remove the stale temporary file " + it->path().string());
        }
    }
    if (removed) Log::Warn(CLS, "removed " + std::to_string(removed) + " stale temporary files in " + dir.string());
    return removed;
}

namespace {
// One sized read where the size is known; a file that grows meanwhile is read to its end. With
// `regularOnly` a pipe or device is refused before it could block.
std::optional<std::string> ReadWhole(const fs::path& path, bool regularOnly) {
    // Without O_NONBLOCK, opening a pipe that has no writer would wait here, before fstat could
    // tell that it is a pipe.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (regularOnly ? O_NONBLOCK : 0));
    if (fd < 0) return std::nullopt;
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (regularOnly && !regular) {
        ::close(fd);
        return std::nullopt;
    }
    std::string out;
    // A size of 0 is not taken as empty: the loop still reads, which covers pipes and special
    // files that report no size.
    if (regular && st.st_size > 0) out.resize(size_t(st.st_size));
    size_t used = 0;
    char more[4096];
    for (;;) {
        // Once the known size is in, the end is checked in a small buffer, not a doubled string.
        const bool full = used == out.size();
        // For a 10-byte file the first read fills `out`, and the second goes to `more` and returns
        // 0, which ends the loop. Had 3 bytes been added meanwhile, they would be appended, making
        // both `used` and the size 13, and the end would be checked again.
        const ssize_t n = full ? ::read(fd, more, sizeof more) : ::read(fd, out.data() + used, out.size() - used);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        if (full) out.append(more, size_t(n));
        used += size_t(n);
    }
    ::close(fd);
    // Drops the unfilled tail when the file became shorter after fstat.
    out.resize(used);
    return out;
}
}  // namespace

// Accepts pipes and devices as well, so unlike TextAssets::Get it can block on them.
std::optional<std::string> ReadFile(const fs::path& path) { return ReadWhole(path, false); }

// The source is read completely into memory first, so an unreadable one fails before dst is
// touched.
bool CopyFileAtomic(const fs::path& src, const fs::path& dst, std::string* error) {
    auto data = ReadFile(src);
    if (!data) return Fail(error, "cannot read " + src.string());
    return WriteFileAtomic(dst, *data, error);
}

bool SnapshotFileAtomic(const fs::path& src, const fs::path& dst, std::string* error, bool flushFolder) {
    struct stat st {};
    // A link is copied through, as before: the snapshot is always a plain file of its own name.
    if (::lstat(src.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return CopyFileAtomic(src, dst, error);
    // Already a second name of src (a kill between the two steps of a save leaves that): renaming a
    // link over its own file does nothing and would leave the temporary name behind.
    if (struct stat old {}; ::lstat(dst.c_str(), &old) == 0 && old.st_dev == st.st_dev && old.st_ino == st.st_ino)
        return true;
    // The same name pattern as in WriteFileAtomic, so RemoveStaleTempFiles also finds links left
    // by a killed process.
    const std::string stem = dst.filename().string() + std::string(TEMP_MARK) + std::to_string(::getpid()) + "_";
    for (int n = 0; n < MAX_TEMP_TRIES; ++n) {
        const fs::path tmp = dst.parent_path() / (stem + std::to_string(n));
        if (::link(src.c_str(), tmp.c_str()) != 0) {
            if (errno == EEXIST) continue;
            break;  // another file system, or one without links: copy
        }
        // link cannot replace an existing name, so the new link is made under a temporary name and
        // renamed over dst; dst is never absent in between.
        if (::rename(tmp.c_str(), dst.c_str()) != 0) {
            const int err = errno;
            ::unlink(tmp.c_str());
            return Fail(error, Describe("cannot replace", dst, err));
        }
        // Should dst have become a name of src meanwhile, the rename left tmp in place.
        if (struct stat left {}; ::lstat(tmp.c_str(), &left) == 0 && left.st_ino == st.st_ino) ::unlink(tmp.c_str());
        if (flushFolder) SyncDir(dst.parent_path());
        return true;
    }
    // Also reached when all the temporary names were taken.
    return CopyFileAtomic(src, dst, error);
}

// An existing file at dst is replaced. A move to another file system fails, since rename does not
// copy.
bool MoveFile(const fs::path& src, const fs::path& dst) {
    std::error_code ec;
    if (dst.has_parent_path()) fs::create_directories(dst.parent_path(), ec);
    fs::rename(src, dst, ec);
    if (ec) return false;
    SyncDir(dst.parent_path());
    return true;
}

// False covers both a file that was not there and one that could not be removed.
bool RemoveFile(const fs::path& path) {
    std::error_code ec;
    return fs::remove(path, ec);
}

bool FileExists(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// Directory order is unspecified, hence the sort. A folder that is missing or cannot be opened
// gives an empty list.
std::vector<fs::path> ListFiles(const fs::path& dir) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::error_code kind;
        if (it->is_regular_file(kind)) out.push_back(it->path());
        else if (kind) Log::Warn(CLS, "skipped " + it->path().string() + ": " + kind.message());
    }
    std::sort(out.begin(), out.end());
    return out;
}

DataFolder::DataFolder(fs::path root) { SetRoot(std::move(root)); }

void DataFolder::SetRoot(fs::path root) {
    root_ = std::move(root);
    std::error_code ec;
    fs::create_directories(root_, ec);
}

// Any ".." part is refused, even in "a/../b", which would stay inside. Callers must check for the
// empty path.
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

// Overrides are looked up before the key is checked, so they may use keys that would be refused as
// file paths.
std::optional<std::string> TextAssets::Get(const std::string& key) const {
    if (auto it = overrides_.find(key); it != overrides_.end()) return it->second;
    fs::path rel(key);
    if (key.empty() || rel.is_absolute()) return std::nullopt;
    for (auto& part : rel)
        if (part == "..") return std::nullopt;
    // The first name that can be read wins, so "item" hides "item.json". The ending is appended to
    // the key and replaces nothing: "item.v2" becomes "item.v2.json".
    for (const char* ext : {"", ".json", ".txt"}) {
        fs::path p = root_ / (key + ext);
        if (auto text = ReadWhole(p, true)) return text;
    }
    return std::nullopt;
}

void TextAssets::Set(const std::string& key, std::string text) { overrides_[key] = std::move(text); }

void TextAssets::Remove(const std::string& key) { overrides_.erase(key); }

}  // namespace isle::engine
