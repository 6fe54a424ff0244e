// The save files: their names and the one-string envelope every save file holds. The envelope carries
// the scrambled record text; scrambling is XOROperator of Utils, writing is engine::WriteFileAtomic.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace isle::data {

// Outcome of reading an envelope. `ok` with no text is the null-object record; callers treat it
// like an empty text.
struct EnvelopeRead {
    bool ok = false;
    std::optional<std::string> text;
    std::string error;  // set when !ok
};

class SaveFile {
public:
    static constexpr std::string_view DATA_FILE = "data.dat";
    static constexpr std::string_view DATA_BACKUP_FILE = "data_backup.dat";
    static constexpr std::string_view FRIEND_DATA_FILE = "friend_data.dat";
    static std::string MapFileName(int id);        // "MAP_<id>.dat"
    static std::string MapBackupFileName(int id);  // "MAP_<id>_backup.dat"
    static std::string FriendMapFileName(int id);  // "FRIEND_MAP_<id>.dat"

    // Layer 3 in memory. Encode takes UTF-8 text; Decode ignores anything after the end byte.
    static std::string EncodeEnvelope(std::string_view utf8);
    static EnvelopeRead DecodeEnvelope(std::string_view bytes);
    // The most the envelope takes in front of its text.
    static constexpr size_t ENVELOPE_HEAD_ROOM = 27;
    // `buffer` is ENVELOPE_HEAD_ROOM spare bytes and then the text: the envelope is made around the text
    // where it lies, without copying it. Returns where the envelope starts in `buffer`.
    static size_t EnvelopeInPlace(std::string& buffer);

    // Reads a whole file and decodes its envelope; a missing or unreadable file is a failure.
    static EnvelopeRead Read(const std::filesystem::path& path);

    static bool IsValidUtf8(std::string_view bytes);
};

}  // namespace isle::data
