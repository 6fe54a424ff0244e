// Layer 2 is XOROperator of Utils over UTF-16 units; its key stays below 0x80, so the scrambled
// text is valid UTF-8 whenever the JSON text is.
#include "data/save/save_record.h"

#include <system_error>

#include "frame/utils.h"

namespace isle::data {

bool SaveRecord::WriteText(const std::filesystem::path& file, const std::optional<std::filesystem::path>& backup,
                           std::string_view json, std::string* error) {
    if (json.empty()) {
        if (error) *error = "nothing to write: the JSON text is empty";
        return false;
    }
    if (!SaveFile::IsValidUtf8(json)) {
        if (error) *error = "the JSON text is not valid UTF-8";
        return false;
    }
    const std::string scrambled = frame::Utils::XOROperator(json);
    if (scrambled.empty()) {
        if (error) *error = "nothing to write: the scrambled text is empty";
        return false;
    }
    std::error_code ec;
    if (backup && std::filesystem::exists(file, ec)) {
        if (!SaveFile::CopyOver(file, *backup, error)) return false;
    }
    return SaveFile::Write(file, scrambled, error);
}

RecordRead SaveRecord::DecodeText(std::string_view envelopeBytes) {
    EnvelopeRead env = SaveFile::DecodeEnvelope(envelopeBytes);
    if (!env.ok) return {false, {}, env.error};
    if (!env.text || env.text->empty()) return {false, {}, "the file holds no text"};
    std::string json = frame::Utils::XOROperator(*env.text);
    if (json.empty()) return {false, {}, "the unscrambled text is empty"};
    return {true, std::move(json), {}};
}

RecordRead SaveRecord::ReadText(const std::filesystem::path& file) {
    EnvelopeRead env = SaveFile::Read(file);
    if (!env.ok) return {false, {}, env.error};
    if (!env.text || env.text->empty()) return {false, {}, file.filename().string() + ": the file holds no text"};
    std::string json = frame::Utils::XOROperator(*env.text);
    if (json.empty()) return {false, {}, file.filename().string() + ": the unscrambled text is empty"};
    return {true, std::move(json), {}};
}

}  // namespace isle::data
