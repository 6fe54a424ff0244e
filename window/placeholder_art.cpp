/*
 * Turns a picture key, or a text with tags, into what can be drawn or looked up in place of a
 * picture: four functions that share no state, each working from its arguments alone.
 */
#include "window/placeholder_art.h"

#include <cctype>

namespace isle::window {

Rgba PlaceholderColor(std::string_view key) {
    uint32_t h = 2166136261u;  // FNV-1a: stable across runs and builds
    for (unsigned char c : key) h = (h ^ c) * 16777619u;
    // Scales a hash byte from 0..255 to 60..210, so a byte of 128 gives 60 + 75 = 135.
    auto channel = [&](int shift) { return static_cast<uint8_t>(60 + ((h >> shift) & 0xff) * 150 / 255); };
    return {channel(0), channel(8), channel(16), 255};
}

std::string PlaceholderLabel(std::string_view key, size_t maxChars) {
    size_t start = key.find_last_of("/[");
    std::string_view name = start == std::string_view::npos ? key : key.substr(start + 1);
    if (!name.empty() && name.back() == ']') name.remove_suffix(1);
    // The dot must not come first, or a name such as ".png" would end up empty.
    if (size_t dot = name.find_last_of('.'); dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
    return std::string(name.substr(0, maxChars));
}

std::string StripRichText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            size_t close = text.find('>', i);
            // Only a tag-like run counts: "a < b" stays as written.
            if (close != std::string_view::npos && close > i + 1 &&
                (std::isalpha(static_cast<unsigned char>(text[i + 1])) || text[i + 1] == '/')) {
                // Jumps to the '>', and the loop's own step then moves past it.
                i = close;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::string ArtFileFor(std::string_view key) {
    if (key.empty() || key.front() == '/' || key.find("..") != std::string_view::npos) return {};
    std::string file;
    for (char c : key) {
        unsigned char u = static_cast<unsigned char>(c);
        // An atlas cell becomes a file in a folder named after its sheet: "theme_0[cloud_3]" gives
        // "theme_0/cloud_3.png".
        if (c == '[') file += '/';
        else if (c == ']') continue;
        else if (std::isalnum(u) || c == '_' || c == '-' || c == '.' || c == '/' || c == ' ') file += c;
        else return {};
    }
    return file + ".png";
}

}  // namespace isle::window
