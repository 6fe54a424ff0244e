// Layer 2 is XOROperator of Utils over UTF-16 units; its key stays below 0x80, so the scrambled
// text is valid UTF-8 whenever the JSON text is.
#include "data/save/save_record.h"

#include "engine/files.h"
#include "frame/utils.h"

namespace isle::data {
namespace {
RecordRead Failed(RecordRead::Failure failure, std::string error) { return {false, {}, std::move(error), failure}; }
}  // namespace

RecordWrite SaveRecord::WriteText(const std::filesystem::path& file, const std::optional<std::filesystem::path>& backup,
                                  std::string_view json, std::string* error) {
    if (json.empty()) {
        if (error) *error = "nothing to write: the JSON text is empty";
        return RecordWrite::NoText;
    }
    // Scrambled where it lies in the envelope: one copy of the text, and the UTF-8 check on the way.
    std::string envelope = SaveFile::EncodeEnvelope(json);
    if (!frame::Utils::XOROperatorInPlace(envelope.data() + envelope.size() - 1 - json.size(), json.size())) {
        if (error) *error = "the JSON text is not valid UTF-8";
        return RecordWrite::NoText;
    }
    // The backup is a second name of the file about to be replaced; the write's folder flush covers it
    // when both sit in one folder.
    const bool sameFolder = backup && backup->parent_path() == file.parent_path();
    if (backup && engine::FileExists(file) && !engine::SnapshotFileAtomic(file, *backup, error, !sameFolder))
        return RecordWrite::BackupFailed;
    if (!engine::WriteFileAtomic(file, envelope, error)) return RecordWrite::WriteFailed;
    return RecordWrite::Written;
}

bool SaveRecord::NestsTooDeeply(std::string_view json) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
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
    std::string json = frame::Utils::XOROperator(*env.text);
    if (json.empty()) return Failed(RecordRead::Failure::EmptyUnscrambled, "the unscrambled text is empty");
    return {true, std::move(json), {}, RecordRead::Failure::None};
}

RecordRead SaveRecord::ReadText(const std::filesystem::path& file) {
    auto bytes = engine::ReadFile(file);
    if (!bytes) return Failed(RecordRead::Failure::Envelope, "cannot read " + file.string());
    RecordRead r = DecodeText(*bytes);
    if (!r.ok) r.error = file.filename().string() + ": " + r.error;
    return r;
}

}  // namespace isle::data
