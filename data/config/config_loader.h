// Reading design tables from text: bare JSON arrays of rows (the {"Items": …} wrapper of the game's array
// reader) and object-shaped tables. Bad text is logged with the table's name and reads as empty.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/config/config_source.h"
#include "engine/bounded_json.h"
#include "engine/log.h"

namespace isle::data {

inline constexpr const char* CONFIG_LOG = "ConfigController";

// Tables are only read, never written back: a sorted tree finds each field without a scan of the row.

// Parses `text` as a JSON array of rows. A row that is not an object is skipped; text that is not a JSON
// array logs an error and gives no rows (`ok` false).
template <class T>
std::vector<T> ReadTableArray(std::string_view text, std::string_view what, bool* ok = nullptr) {
    if (ok) *ok = false;
    std::vector<T> rows;
    auto j = engine::ParseJsonText(text, false);
    if (j.is_discarded() || !j.is_array()) {
        engine::Log::Error(CONFIG_LOG, std::string(what) + " is not a JSON array of rows; read as empty");
        return rows;
    }
    rows.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        if (std::is_class_v<T> && !std::is_same_v<T, std::string> && !j[i].is_object()) {
            engine::Log::Warn(CONFIG_LOG, std::string(what) + ": row " + std::to_string(i) + " is not an object; skipped");
            continue;
        }
        try {
            rows.push_back(j[i].template get<T>());
        } catch (const nlohmann::detail::exception& e) {
            engine::Log::Warn(CONFIG_LOG, std::string(what) + ": row " + std::to_string(i) + " unreadable (" + e.what() + "); skipped");
        }
    }
    if (ok) *ok = true;
    return rows;
}

// Parses `text` as one JSON object into `out`; false (logged, `out` untouched) when it is not one.
template <class T>
bool ReadTableObject(std::string_view text, T& out, std::string_view what) {
    auto j = engine::ParseJsonText(text, false);
    if (j.is_discarded() || !j.is_object()) {
        engine::Log::Error(CONFIG_LOG, std::string(what) + " is not a JSON object; ignored");
        return false;
    }
    try {
        out = j.template get<T>();
        return true;
    } catch (const nlohmann::detail::exception& e) {
        engine::Log::Error(CONFIG_LOG, std::string(what) + " unreadable (" + e.what() + "); ignored");
        return false;
    }
}

// The shipped table "Config/" + key; nothing (and an error line) when the game ships no such table.
template <class T>
std::optional<std::vector<T>> GetConfigData(const ConfigSource& source, const std::string& key) {
    auto text = source.GetConfigDataText(key);
    if (!text) {
        engine::Log::Error(CONFIG_LOG, "table \"Config/" + key + "\" is missing");
        return std::nullopt;
    }
    return ReadTableArray<T>(*text, "table \"Config/" + key + "\"");
}

// The same, empty when missing: the wrappers load an empty table rather than stop the start-up.
template <class T>
std::vector<T> LoadTable(const ConfigSource& source, const std::string& key) {
    auto rows = GetConfigData<T>(source, key);
    return rows ? std::move(*rows) : std::vector<T>{};
}

}  // namespace isle::data

namespace isle::data {

// A remote value with a shipped fallback: the remote text when it is active and well formed; a malformed
// remote value is logged with its key and the shipped asset is read instead. False when neither gave a record.
template <class T>
bool ReadObjectWithFallback(const ConfigSource& source, const std::string& remoteKey, const std::string& assetKey,
                            T& out, bool assetRequired = true) {
    std::string remote = source.ActiveRemote(remoteKey);
    if (!remote.empty()) {
        if (ReadTableObject(remote, out, "remote value \"" + remoteKey + "\"")) return true;
        engine::Log::Error(CONFIG_LOG, "remote value \"" + remoteKey + "\" skipped; the shipped table stays");
    }
    auto text = source.LoadTextAsset(assetKey);
    if (!text || text->empty()) {
        if (assetRequired) engine::Log::Error(CONFIG_LOG, "table \"" + assetKey + "\" is missing");
        return false;
    }
    return ReadTableObject(*text, out, "table \"" + assetKey + "\"");
}

template <class T>
std::vector<T> ReadArrayWithFallback(const ConfigSource& source, const std::string& remoteKey,
                                     const std::string& assetKey) {
    std::string remote = source.ActiveRemote(remoteKey);
    if (!remote.empty()) {
        bool ok = false;
        auto rows = ReadTableArray<T>(remote, "remote value \"" + remoteKey + "\"", &ok);
        if (ok) return rows;
        engine::Log::Error(CONFIG_LOG, "remote value \"" + remoteKey + "\" skipped; the shipped table stays");
    }
    auto text = source.LoadTextAsset(assetKey);
    if (!text) {
        engine::Log::Error(CONFIG_LOG, "table \"" + assetKey + "\" is missing");
        return {};
    }
    return ReadTableArray<T>(*text, "table \"" + assetKey + "\"");
}

// ---- row queries the wrappers share -------------------------------------------------------------

// The row key of tables keyed by id.
inline constexpr auto byId = [](const auto& row) { return row.id; };

// Ids of the rows that unlock at exactly that level, in table order.
template <class Rows>
std::vector<std::string> UnlockedAt(const Rows& rows, int level) {
    std::vector<std::string> ids;
    for (const auto& row : rows)
        if (row.unlockLevel == level) ids.push_back(row.id);
    return ids;
}

}  // namespace isle::data
