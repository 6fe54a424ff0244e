// The save files: their names, the one-string envelope every save file holds, and whole-file writes.
// The envelope carries the scrambled record text; scrambling itself is XOROperator of Utils.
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

    // Writes the envelope of `utf8` whole to a temporary name, flushes and renames it over `path`,
    // so no tail of a longer earlier file survives. False (with `error`) when any step fails; the
    // old file is then untouched.
    static bool Write(const std::filesystem::path& path, std::string_view utf8, std::string* error = nullptr);
    static EnvelopeRead Read(const std::filesystem::path& path);

    // Copies `from` over `to` the same whole-file way (the backup before each write).
    static bool CopyOver(const std::filesystem::path& from, const std::filesystem::path& to,
                         std::string* error = nullptr);

    // Any bytes to a file through a temporary name; shared by the writers above.
    static bool WriteWhole(const std::filesystem::path& path, std::string_view bytes, std::string* error = nullptr);

    static bool IsValidUtf8(std::string_view bytes);
};

}  // namespace isle::data
