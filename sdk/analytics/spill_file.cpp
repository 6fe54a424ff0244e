// Crash-safe creation of spill files.
#include "sdk/analytics/spill_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace isle::sdk::spill {
namespace {

constexpr int MAX_TEMP_ATTEMPTS = 1000;

// Renames without replacing; EEXIST when the target is there.
int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
    // Without renameat2: a hard link fails on an existing name too.
    if (::link(from.c_str(), to.c_str()) != 0) return errno;
    ::unlink(from.c_str());
    return 0;
}

}  // namespace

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
    const auto first = nameFor(0);
    if (!first) {
        error = "no file name in " + folder.string();
        return std::nullopt;
    }
    // The temporary name carries the intended one, so a start after a crash knows what it was.
    std::filesystem::path temp;
    int fd = -1;
    for (int k = 0; k < MAX_TEMP_ATTEMPTS && fd < 0; ++k) {
        temp = folder / ("." + *first + "." + std::to_string(::getpid()) + "." + std::to_string(k) + TEMP_SUFFIX);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        error = "cannot create " + temp.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    size_t done = 0;
    bool ok = true;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            error = "cannot write " + temp.string() + ": " + std::strerror(errno);
            break;
        }
        done += static_cast<size_t>(n);
    }
    if (ok && ::fdatasync(fd) != 0) {
        ok = false;
        error = "cannot flush " + temp.string() + ": " + std::strerror(errno);
    }
    ::close(fd);
    if (!ok) {
        ::unlink(temp.c_str());
        return std::nullopt;
    }
    for (int attempt = 0;; ++attempt) {
        auto name = nameFor(attempt);
        if (!name) break;
        const auto target = folder / *name;
        int err = RenameNoReplace(temp, target);
        if (err == 0) return target;
        if (err != EEXIST) {
            error = "cannot rename to " + target.string() + ": " + std::strerror(err);
            ::unlink(temp.c_str());
            return std::nullopt;
        }
        if (keepExisting) {
            ::unlink(temp.c_str());
            if (existed) *existed = true;
            return target;
        }
    }
    ::unlink(temp.c_str());
    error = "no free file name in " + folder.string();
    return std::nullopt;
}

std::optional<std::string> IntendedName(const std::filesystem::path& temp) {
    std::string name = temp.filename().string();
    const std::string suffix = TEMP_SUFFIX;
    if (name.size() < 2 || name[0] != '.' || !name.ends_with(suffix)) return std::nullopt;
    name = name.substr(1, name.size() - 1 - suffix.size());  // "<intended>.<pid>.<k>"
    for (int part = 0; part < 2; ++part) {
        auto dot = name.rfind('.');
        if (dot == std::string::npos) return std::nullopt;
        name.resize(dot);
    }
    if (!name.ends_with(EXTENSION) || name.find('/') != std::string::npos) return std::nullopt;
    return name;
}

int RecoverTemporaryFiles(const std::filesystem::path& folder,
                          const std::function<bool(const std::string& text)>& isComplete) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return 0;
    int recovered = 0;
    std::vector<std::filesystem::path> temps;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() == TEMP_SUFFIX) temps.push_back(entry.path());
    }
    for (const auto& temp : temps) {
        const auto intended = IntendedName(temp);
        std::string text;
        if (intended && isComplete) {
            std::ifstream in(temp, std::ios::binary);
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        if (intended && isComplete && isComplete(text) && RenameNoReplace(temp, folder / *intended) == 0) {
            ++recovered;
            continue;
        }
        std::filesystem::remove(temp, ec);
    }
    return recovered;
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
