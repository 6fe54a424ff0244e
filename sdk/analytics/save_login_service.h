// Login spill: the record of a failed login, at most one file per UTC day, "LoginData/<yyyy-MM-dd>.jsonl",
// posted by later background passes so the server learns of offline days. Today's file goes unsent.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "sdk/core/login_info.h"

namespace isle::sdk {

class SaveLoginService {
public:
    static constexpr const char* NAME_PATTERN = "yyyy-MM-dd";
    static std::string FileName(int64_t utcMs);
    // True when the day's file exists or was written; false for an invalid record or a failed write.
    static bool WriteFileSync(const std::string& applicationFolder, const LoginInfo& loginInfo, int64_t utcNowMs,
                              bool webPlatform = false);
    static bool WriteFileAsync(const std::string& applicationFolder, const LoginInfo& loginInfo, int64_t utcNowMs,
                               bool webPlatform = false) {
        return WriteFileSync(applicationFolder, loginInfo, utcNowMs, webPlatform);
    }
    // At start: a whole record a crash left under its temporary name gets its day's name.
    static int RecoverTemporaryFiles(const std::string& applicationFolder);
};

// How a posted record fared.
enum class LoginDelivery {
    Delivered,      // a success status, or the server's own 500
    Refused,        // any other status, or no answer: the file stays
    DeviceFailure,  // the post failed on the device before any answer
};

class ReadLoginService {
public:
    // Device failures of one file before it is set aside as "<name>.failed".
    static constexpr int DEVICE_FAILURE_LIMIT = 5;
    static constexpr const char* SET_ASIDE_SUFFIX = ".failed";

    using Sender = std::function<LoginDelivery(const LoginInfo&)>;
    // `deviceFailures` counts per file across passes; the caller keeps it for the process.
    static bool ReadFile(const std::string& applicationFolder, const Sender& sender, int64_t utcNowMs,
                         std::map<std::string, int>& deviceFailures, bool webPlatform = false);
};

}  // namespace isle::sdk
