// Writing and replaying the login spill.
#include "engine/bounded_json.h"
#include "sdk/analytics/save_login_service.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/text_format.h"
#include "sdk/analytics/spill_file.h"
#include "sdk/core/constants.h"
#include "sdk/core/utils.h"

namespace isle::sdk {
// Keeps the record of a failed login on disk under the name of its UTC day and posts it on a later
// day. That name ties both halves together: the writer uses it to see that a day is already
// recorded, and the replay uses it to tell today's file, which it deletes unsent, from older ones.
// For an older record the sender's answer decides whether the file is deleted, kept or renamed out
// of the way. Recovery passes crash leftovers to the spill code with a test for a whole record.
std::string SaveLoginService::FileName(int64_t utcMs) {
    return engine::TextFormat::FormatUtc(utcMs, NAME_PATTERN) + spill::EXTENSION;
}

bool SaveLoginService::WriteFileSync(const std::string& applicationFolder, const LoginInfo& loginInfo,
                                     int64_t utcNowMs, bool webPlatform) {
    if (webPlatform || !loginInfo.IsValid()) return false;
    const std::filesystem::path folder = std::filesystem::path(applicationFolder) / Constants::LOGIN_FOLDER;
    const std::string name = FileName(utcNowMs);
    std::error_code ec;
    // Asked first so that a day already recorded costs no serialising. With `ec` an error reads as
    // absent, and the write below then decides.
    if (std::filesystem::exists(folder / name, ec)) return true;
    try {
        nlohmann::ordered_json j = loginInfo;
        // `replace` turns invalid UTF-8 into the replacement character; the default handler would
        // throw and the record would be lost. Indent -1 keeps the text on one line.
        const std::string text = j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        std::string error;
        // The first failure of the day wins; a racing second writer finds the name taken.
        auto written = spill::WriteNew(folder, text, [&](int attempt) -> std::optional<std::string> {
            // One name is offered and no second: with `keepExisting` passed as true below, a taken
            // name already counts as success.
            if (attempt > 0) return std::nullopt;
            return name;
        }, error, true);
        if (!written) {
            engine::Log::Error("SaveLoginService", "Write file Login error: " + error);
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        engine::Log::Error("SaveLoginService", std::string("Write file Login error: ") + e.what());
        return false;
    }
}

int SaveLoginService::RecoverTemporaryFiles(const std::string& applicationFolder) {
    // A record is not kept anywhere else: a whole one gets the day's name it was meant for.
    return spill::RecoverTemporaryFiles(std::filesystem::path(applicationFolder) / Constants::LOGIN_FOLDER,
                                        [](const std::string& text) {
                                            try {
                                                // A cut-off record that does not parse throws, and
                                                // the catch turns that into false, so the leftover
                                                // is removed instead of renamed.
                                                return engine::ParseJsonText(text).get<LoginInfo>().IsValid();
                                            } catch (const std::exception&) {
                                                return false;
                                            }
                                        });
}

bool ReadLoginService::ReadFile(const std::string& applicationFolder, const Sender& sender, int64_t utcNowMs,
                                std::map<std::string, int>& deviceFailures, bool webPlatform) {
    if (webPlatform) return false;
    const std::filesystem::path folder = std::filesystem::path(applicationFolder) / Constants::LOGIN_FOLDER;
    try {
        if (!std::filesystem::is_directory(folder)) return false;
        const auto today = folder / SaveLoginService::FileName(utcNowMs);
        // The loop walks a finished vector, so removing and renaming files inside it cannot
        // disturb the walk.
        for (const auto& file : spill::List(folder)) {
            if (file == today) {
                std::filesystem::remove(file);
                continue;
            }
            auto text = engine::ReadFile(file);
            // Leaves the loop for the outer catch: this file and those after it wait for another
            // pass, unlike a damaged record, which is skipped alone.
            if (!text) throw std::runtime_error("cannot read " + file.string());
            if (Utils::IsBlank(*text)) continue;
            LoginInfo record;
            try {
                record = engine::ParseJsonText(*text).get<LoginInfo>();
            } catch (const std::exception& e) {
                engine::Log::Warn("ReadLoginService",
                                  "Deserialize line failed in file " + file.string() + ": " + e.what());
                continue;
            }
            const LoginDelivery delivery = sender(record);
            const std::string key = file.filename().string();
            if (delivery == LoginDelivery::Delivered) {
                deviceFailures.erase(key);
                std::filesystem::remove(file);
            } else if (delivery == LoginDelivery::DeviceFailure && ++deviceFailures[key] >= DEVICE_FAILURE_LIMIT) {
                // Reached at the fifth device failure of one file: 2024-03-05.jsonl becomes
                // 2024-03-05.jsonl.failed, whose extension List does not accept, so it stays on
                // disk unsent. A refusal does not raise the count.
                auto aside = file;
                aside += SET_ASIDE_SUFFIX;
                std::filesystem::rename(file, aside);
                deviceFailures.erase(key);
                engine::Log::Error("ReadLoginService", "set aside " + aside.string() + " after " +
                                                           std::to_string(DEVICE_FAILURE_LIMIT) +
                                                           " failed posts on the device");
            }
        }
        return true;
    } catch (const std::exception& e) {
        engine::Log::Error("ReadLoginService", std::string("Read file error: ") + e.what());
        return false;
    }
}

}  // namespace isle::sdk
