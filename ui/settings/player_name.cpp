#include "ui/settings/player_name.h"

#include "frame/utils.h"

namespace isle::ui {

std::string PlayerName::Clean(const std::string& raw) {
    std::string kept;
    for (unsigned char c : raw) {
        if (c == '|' || c == '<' || c == '>' || c < 0x20 || c == 0x7F) continue;
        kept += static_cast<char>(c);
    }
    std::string trimmed(frame::Utils::Trim(kept));
    // Cut after MAX_LENGTH characters, never inside one (UTF-8 continuation bytes are 10xxxxxx).
    size_t characters = 0;
    for (size_t i = 0; i < trimmed.size(); ++i) {
        if ((static_cast<unsigned char>(trimmed[i]) & 0xC0) == 0x80) continue;
        if (characters++ == MAX_LENGTH) return std::string(frame::Utils::Trim(trimmed.substr(0, i)));
    }
    return trimmed;
}

}  // namespace isle::ui
