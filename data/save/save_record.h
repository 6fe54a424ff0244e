// The three layers of a save file together: a record's JSON text, scrambled, in the envelope.
// Reading never trusts the file: every failure comes back with a message, never a half-read record.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "data/save/save_file.h"

namespace isle::data {

struct RecordRead {
    bool ok = false;
    std::string json;   // the unscrambled text when ok
    std::string error;  // why not, when !ok
};

class SaveRecord {
public:
    // Scrambles `json` and writes it; when `backup` is given, an existing file is first copied over it.
    // An empty text, or an empty scrambled text, abandons the write.
    static bool WriteText(const std::filesystem::path& file, const std::optional<std::filesystem::path>& backup,
                          std::string_view json, std::string* error = nullptr);
    // Reads and unscrambles; the null record, an empty text and an empty result are failures.
    static RecordRead ReadText(const std::filesystem::path& file);
    static RecordRead DecodeText(std::string_view envelopeBytes);

    // Parses unscrambled text into `record`. Text that is not a JSON object fails and leaves `record`
    // untouched; inside an object, unreadable values keep their defaults (logged by the reader).
    template <class T>
    static bool Parse(std::string_view json, T& record, std::string* error = nullptr) {
        auto j = nlohmann::ordered_json::parse(json.begin(), json.end(), nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            if (error) *error = j.is_discarded() ? "malformed JSON text" : "JSON text is not an object";
            return false;
        }
        try {
            T tmp{};
            j.get_to(tmp);
            record = std::move(tmp);
            return true;
        } catch (const std::exception& e) {
            if (error) *error = std::string("unreadable JSON: ") + e.what();
            return false;
        }
    }

    // The record's JSON text (text that is not valid UTF-8 is written with U+FFFD in its place), then
    // WriteText.
    template <class T>
    static bool Write(const std::filesystem::path& file, const std::optional<std::filesystem::path>& backup,
                      const T& record, std::string* error = nullptr) {
        std::string json;
        try {
            nlohmann::ordered_json j = record;
            json = j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        } catch (const std::exception& e) {
            if (error) *error = std::string("cannot make the JSON text: ") + e.what();
            return false;
        }
        return WriteText(file, backup, json, error);
    }

    template <class T>
    static bool Read(const std::filesystem::path& file, T& record, std::string* error = nullptr) {
        RecordRead r = ReadText(file);
        if (!r.ok) {
            if (error) *error = r.error;
            return false;
        }
        return Parse(r.json, record, error);
    }
};

}  // namespace isle::data
