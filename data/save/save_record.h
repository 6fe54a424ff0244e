// The three layers of a save file together: a record's JSON text, scrambled, in the envelope.
// Reading never trusts the file: every failure comes back with a message, never a half-read record.
// Writing is the game's one file step, used by the save controller, its tests and the benchmarks.
#pragma once
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/save/save_file.h"
#include "data/save/saved_keys.h"
#include "engine/json_record.h"

namespace isle::data {

struct RecordRead {
    // Which layer failed, so each caller can word its own message without reading the file again.
    enum class Failure { None, Envelope, EmptyText, EmptyUnscrambled };
    bool ok = false;
    std::string json;   // the unscrambled text when ok
    std::string error;  // why not, when !ok
    Failure failure = Failure::None;
};

enum class RecordWrite {
    Written,
    NoText,        // empty (or not UTF-8) JSON text, or an empty scrambled text: nothing written
    BackupFailed,  // the copy over the backup failed: the file itself is untouched
    WriteFailed,   // the file could not be replaced: it still holds its old content
};

namespace save_check {
// Where a value sits, spelled only when a repair is reported: most records hold none.
struct Place {
    const Place* parent = nullptr;
    const char* key = nullptr;  // none: the entry `index` of a list
    size_t index = 0;
    std::string Spell() const;
    std::string Where() const;  // quoted, or "the record" at the root
};

template <class T>
struct Element {
    using type = T;
};
template <class U>
struct Element<std::shared_ptr<U>> {
    using type = U;
};
template <class U>
struct Element<std::optional<U>> {
    using type = U;
};
template <class T>
struct ListOf : std::false_type {};
template <class U, class A>
struct ListOf<std::vector<U, A>> : std::true_type {
    using type = typename Element<U>::type;
};
template <class T>
concept Walked = engine::json_record::HasFields<T> || ListOf<T>::value;

// The first list entry at or below `read` that lacks a key its type always writes, or whose naming
// key is empty; `proto` is a record of the type `read` was read as. Values of the wrong kind are left
// to the repair check.
template <class T>
std::string LostKey(const nlohmann::ordered_json& read, const T& proto, bool inEntry, const Place& at) {
    if constexpr (ListOf<T>::value) {
        using E = typename ListOf<T>::type;
        if constexpr (Walked<E>) {
            if (!read.is_array()) return {};
            const E entry{};
            for (size_t i = 0; i < read.size(); ++i)
                if (auto why = LostKey(read[i], entry, true, Place{&at, nullptr, i}); !why.empty()) return why;
        }
        return {};
    } else {
        if (!read.is_object()) return {};
        std::string why;
        engine::json_record::KeyCursor cursor;
        VisitJsonFields(proto, [&](const char* key, const auto& field) {
            if (!why.empty()) return;
            const nlohmann::ordered_json* it = engine::json_record::FindKey(read, key, cursor);
            if (!it) {
                if (inEntry && !SavedKeys<T>::AddedLater(key))
                    why = at.Where() + " lacks the key \"" + key + "\"";
                return;
            }
            using F = std::remove_cvref_t<decltype(field)>;
            using H = typename Element<F>::type;
            const Place here{&at, key};
            if constexpr (std::is_same_v<F, std::string>) {
                if (inEntry && key == SavedKeys<T>::name && it->is_string() &&
                    it->template get_ref<const std::string&>().empty())
                    why = here.Where() + " is empty";
            } else if constexpr (Walked<H>) {
                if constexpr (std::is_same_v<F, H>) {
                    why = LostKey(*it, field, inEntry, here);
                } else {
                    const H held{};
                    why = LostKey(*it, held, inEntry, here);
                }
            }
        });
        return why;
    }
}
}  // namespace save_check

class SaveRecord {
public:
    // Deeper than any record nests; a damaged file may nest far deeper, and copying or reading such
    // a tree recurses once per level.
    static constexpr int MAX_JSON_DEPTH = 64;
    static bool NestsTooDeeply(std::string_view json);

    // Scrambles `json` and writes it; when `backup` is given, an existing file is first copied over it.
    static RecordWrite WriteText(const std::filesystem::path& file, const std::optional<std::filesystem::path>& backup,
                                 std::string_view json, std::string* error = nullptr);
    // Far above the largest real save (a few MB): a larger file is damaged and is not read.
    static constexpr std::uintmax_t MAX_FILE_BYTES = std::uintmax_t{32} << 20;
    // Reads and unscrambles; the null record, an empty text and an empty result are failures, and so
    // are a file over `maxBytes` (refused unread) and anything but a file under that name.
    static RecordRead ReadText(const std::filesystem::path& file, std::uintmax_t maxBytes = MAX_FILE_BYTES);
    // Nothing at all under that name: no file, folder or link.
    static bool Absent(const std::filesystem::path& file);
    static RecordRead DecodeText(std::string_view envelopeBytes);

    // The JSON text a record is saved as (text that is not valid UTF-8 is written with U+FFFD in its
    // place); empty, with `error`, when it cannot be made. Written straight from the record: the same
    // bytes as the dump of its JSON document, without building the document.
    template <class T>
    static std::string JsonText(const T& record, std::string* error = nullptr) {
        std::string out;
        if (!AppendRecordText(out, record, error)) return {};
        return out;
    }

    // Parses unscrambled text into `record`. Text that is not a JSON object fails and leaves `record`
    // untouched; inside an object, unreadable values keep their defaults (logged by the reader).
    // `check` sees the parsed object first and refuses it by returning a reason.
    template <class T, class Check>
    static bool Parse(std::string_view json, T& record, std::string* error, Check&& check) {
        return ParseInto(json, record, error, std::forward<Check>(check), false);
    }
    template <class T>
    static bool Parse(std::string_view json, T& record, std::string* error = nullptr) {
        return Parse(json, record, error, [](const nlohmann::ordered_json&) { return std::string(); });
    }
    // As Parse, but a record the reader had to repair fails too: a value of the wrong kind or out of
    // range, an unreadable list or list entry, a list entry that lost a key or its name, each of which
    // would come back as a default. A save file is only the live record when it reads cleanly.
    template <class T, class Check>
    static bool ParseClean(std::string_view json, T& record, std::string* error, Check&& check) {
        return ParseInto(json, record, error, std::forward<Check>(check), true);
    }

    // The first repair that turned `read` into `kept` (the record read from it, written again), or
    // empty. Keys only one side has are no repair here: unknown keys are ignored, missing ones keep
    // defaults (inside a list entry LostKey tells which of them the file lost).
    static std::string FirstRepair(const nlohmann::ordered_json& read, const nlohmann::ordered_json& kept);
    // A reason when `j` lacks one of `keys`, else empty.
    static std::string MissingKey(const nlohmann::ordered_json& j, std::initializer_list<const char*> keys);

    template <class T>
    static RecordWrite Write(const std::filesystem::path& file, const std::optional<std::filesystem::path>& backup,
                             const T& record, std::string* error = nullptr) {
        // The text goes behind the envelope's room, so the envelope is made around it in place.
        std::string buffer(SaveFile::ENVELOPE_HEAD_ROOM, '\0');
        if (!AppendRecordText(buffer, record, error)) return RecordWrite::NoText;
        return WriteEnveloped(file, backup, buffer, error);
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

private:
    template <class T>
    static bool AppendRecordText(std::string& out, const T& record, std::string* error) {
        try {
            engine::json_record::AppendValue(out, record);
            return true;
        } catch (const std::exception& e) {
            if (error) *error = std::string("cannot make the JSON text: ") + e.what();
            return false;
        }
    }
    // `buffer`: the envelope's room, then the JSON text.
    static RecordWrite WriteEnveloped(const std::filesystem::path& file,
                                      const std::optional<std::filesystem::path>& backup, std::string& buffer,
                                      std::string* error);
    static bool ParseObject(std::string_view json, nlohmann::ordered_json& j, std::string* error);
    template <class T>
    static bool WritesBackTo(std::string_view json, const T& record) {
        std::string again;
        again.reserve(json.size());
        return AppendRecordText(again, record, nullptr) && again == json;
    }
    template <class T, class Check>
    static bool ParseInto(std::string_view json, T& record, std::string* error, Check&& check, bool clean) {
        nlohmann::ordered_json j;
        if (!ParseObject(json, j, error)) return false;
        if (std::string why = check(j); !why.empty()) {
            if (error) *error = std::move(why);
            return false;
        }
        try {
            T tmp{};
            j.get_to(tmp);
            // A record that writes back to the very text it was read from lost nothing in the reading, so
            // the two trees need no comparing; an entry that came with an empty name is still damage.
            if (clean) {
                std::string why;
                if (!WritesBackTo(json, tmp)) why = FirstRepair(j, nlohmann::ordered_json(tmp));
                if (why.empty()) why = save_check::LostKey(j, tmp, false, save_check::Place{});
                if (!why.empty()) {
                    if (error) *error = std::move(why);
                    return false;
                }
            }
            record = std::move(tmp);
            return true;
        } catch (const std::exception& e) {
            if (error) *error = std::string("unreadable JSON: ") + e.what();
            return false;
        }
    }
};

}  // namespace isle::data
