// Layer 2 is XOROperator of Utils over UTF-16 units; its key stays below 0x80, so the scrambled
// text is valid UTF-8 whenever the JSON text is.
#include "engine/bounded_json.h"
#include "data/save/save_record.h"

#include <array>
#include <limits>

#include "data/save/count_object.h"
#include "engine/files.h"
#include "frame/utils.h"

namespace isle::data {
namespace {
RecordRead Failed(RecordRead::Failure failure, std::string error) { return {false, {}, std::move(error), failure}; }
}  // namespace

RecordWrite SaveRecord::WriteText(const std::filesystem::path& file, const std::optional<std::filesystem::path>& backup,
                                  std::string_view json, std::string* error) {
    std::string buffer;
    buffer.reserve(SaveFile::ENVELOPE_HEAD_ROOM + json.size() + 1);
    buffer.assign(SaveFile::ENVELOPE_HEAD_ROOM, '\0');
    buffer.append(json);
    return WriteEnveloped(file, backup, buffer, error);
}

RecordWrite SaveRecord::WriteEnveloped(const std::filesystem::path& file,
                                       const std::optional<std::filesystem::path>& backup, std::string& buffer,
                                       std::string* error) {
    const size_t size = buffer.size() - SaveFile::ENVELOPE_HEAD_ROOM;
    if (size == 0) {
        if (error) *error = "nothing to write: the JSON text is empty";
        return RecordWrite::NoText;
    }
    // Scrambled where it lies, with the UTF-8 check on the way; the envelope then goes around it.
    if (!frame::Utils::XOROperatorInPlace(buffer.data() + SaveFile::ENVELOPE_HEAD_ROOM, size)) {
        if (error) *error = "the JSON text is not valid UTF-8";
        return RecordWrite::NoText;
    }
    const size_t start = SaveFile::EnvelopeInPlace(buffer);
    const std::string_view envelope(buffer.data() + start, buffer.size() - start);
    // The backup is a second name of the file about to be replaced; the write's folder flush covers it
    // when both sit in one folder.
    const bool sameFolder = backup && backup->parent_path() == file.parent_path();
    if (backup && engine::FileExists(file) && !engine::SnapshotFileAtomic(file, *backup, error, !sameFolder))
        return RecordWrite::BackupFailed;
    if (!engine::WriteFileAtomic(file, envelope, error)) return RecordWrite::WriteFailed;
    return RecordWrite::Written;
}

bool SaveRecord::ParseObject(std::string_view json, nlohmann::ordered_json& j, std::string* error) {
    if (NestsTooDeeply(json)) {
        if (error) *error = "JSON text nests deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels";
        return false;
    }
    j = engine::ParseJsonText<nlohmann::ordered_json>(json, false);
    if (j.is_discarded() || !j.is_object()) {
        if (error) *error = j.is_discarded() ? "malformed JSON text" : "JSON text is not an object";
        return false;
    }
    return true;
}

namespace {
using J = nlohmann::ordered_json;

bool SameInteger(const J& a, const J& b) {
    const auto big = [](const J& v) {
        return v.is_number_unsigned() && v.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<std::int64_t>::max());
    };
    if (big(a) || big(b)) return a.is_number_unsigned() && b.is_number_unsigned() && a.get<std::uint64_t>() == b.get<std::uint64_t>();
    return a.get<std::int64_t>() == b.get<std::int64_t>();
}

bool SameNumber(const J& read, const J& kept) {
    if (read.is_number_integer() && kept.is_number_integer()) return SameInteger(read, kept);
    // A float field keeps a float's precision of what was written; an integer field a whole number.
    if (kept.is_number_float()) return static_cast<float>(read.get<double>()) == static_cast<float>(kept.get<double>());
    return read.get<double>() == kept.get<double>();
}

// Texts come back as read, except a count an older save stored scrambled, which comes back plain.
bool SameText(const std::string& read, const std::string& kept) {
    if (read == kept) return true;
    const auto amount = TryReadStoredCount(read);
    return amount && std::to_string(*amount) == kept;
}

using save_check::Place;

std::string Repair(const J& read, const J& kept, const Place& place) {
    const auto where = [&] { return place.Where(); };
    if (read.is_number() && kept.is_number())
        return SameNumber(read, kept) ? std::string() : where() + " holds a number out of its range";
    if (read.type() != kept.type())
        return where() + " holds " + read.type_name() + " where " + kept.type_name() + " belongs";
    if (read.is_string())
        return SameText(read.get_ref<const std::string&>(), kept.get_ref<const std::string&>())
                   ? std::string()
                   : where() + " holds an unreadable text";
    if (read.is_boolean()) return read == kept ? std::string() : where() + " holds an unreadable value";
    if (read.is_array()) {
        if (read.size() != kept.size()) return where() + " holds an unreadable list";
        for (size_t i = 0; i < read.size(); ++i)
            if (auto why = Repair(read[i], kept[i], Place{&place, nullptr, i}); !why.empty()) return why;
    } else if (read.is_object()) {
        for (const auto& [key, value] : kept.items())
            if (auto it = read.find(key); it != read.end())
                if (auto why = Repair(*it, value, Place{&place, key.c_str()}); !why.empty()) return why;
    }
    return {};
}
}  // namespace

std::string save_check::Place::Spell() const {
    if (!parent) return {};
    std::string at = parent->Spell();
    if (!key) return at + "[" + std::to_string(index) + "]";
    return at.empty() ? std::string(key) : at + "." + key;
}

std::string save_check::Place::Where() const {
    const std::string at = Spell();
    return at.empty() ? std::string("the record") : "\"" + at + "\"";
}

std::string SaveRecord::FirstRepair(const nlohmann::ordered_json& read, const nlohmann::ordered_json& kept) {
    return Repair(read, kept, Place{});
}

std::string SaveRecord::MissingKey(const nlohmann::ordered_json& j, std::initializer_list<const char*> keys) {
    for (const char* key : keys)
        if (!j.contains(key)) return std::string("the key \"") + key + "\" is missing";
    return {};
}

bool SaveRecord::NestsTooDeeply(std::string_view json) {
    // Only quotes, escapes and brackets move the count; one table read passes over everything else.
    static constexpr auto marks = [] {
        std::array<bool, 256> m{};
        for (unsigned char c : {'"', '\\', '{', '[', '}', ']'}) m[c] = true;
        return m;
    }();
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (!marks[static_cast<unsigned char>(c)]) continue;
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > MAX_JSON_DEPTH) return true;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return false;
}

RecordRead SaveRecord::DecodeText(std::string_view envelopeBytes) {
    EnvelopeRead env = SaveFile::DecodeEnvelope(envelopeBytes);
    if (!env.ok) return Failed(RecordRead::Failure::Envelope, env.error);
    if (!env.text || env.text->empty()) return Failed(RecordRead::Failure::EmptyText, "the file holds no text");
    // Unscrambled where it lies: the envelope holds valid UTF-8, so the in-place pass fails only for a
    // key that changes lengths, and then leaves the text as it was.
    std::string json = std::move(*env.text);
    if (!frame::Utils::XOROperatorInPlace(json.data(), json.size())) json = frame::Utils::XOROperator(json);
    if (json.empty()) return Failed(RecordRead::Failure::EmptyUnscrambled, "the unscrambled text is empty");
    return {true, std::move(json), {}, RecordRead::Failure::None};
}

bool SaveRecord::Absent(const std::filesystem::path& file) {
    std::error_code ec;
    return std::filesystem::symlink_status(file, ec).type() == std::filesystem::file_type::not_found;
}

RecordRead SaveRecord::ReadText(const std::filesystem::path& file, std::uintmax_t maxBytes) {
    const std::string name = file.filename().string();
    std::error_code ec;
    // A folder, a link that leads nowhere or a pipe is never opened: a pipe would block the start.
    if (!std::filesystem::is_regular_file(file, ec))
        return Failed(RecordRead::Failure::Envelope, name + ": not a file" + (ec ? " (" + ec.message() + ")" : ""));
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) return Failed(RecordRead::Failure::Envelope, "cannot read " + file.string() + ": " + ec.message());
    if (size > maxBytes)
        return Failed(RecordRead::Failure::Envelope, name + ": " + std::to_string(size) + " bytes, over the limit of " +
                                                         std::to_string(maxBytes));
    auto bytes = engine::ReadFile(file);
    if (!bytes) return Failed(RecordRead::Failure::Envelope, "cannot read " + file.string());
    RecordRead r = DecodeText(*bytes);
    if (!r.ok) r.error = file.filename().string() + ": " + r.error;
    return r;
}

}  // namespace isle::data
