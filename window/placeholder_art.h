// No art ships with the game: each picture key is drawn as a placeholder made from the key itself,
// a steady colour and a short label, so the same key looks the same on every run.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace isle::window {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Rgba&) const = default;
};

// A colour from the key's hash, kept away from black and white so labels stay readable.
Rgba PlaceholderColor(std::string_view key);
// Up to `maxChars` characters naming the picture: the part after the last '/' or '[', without its
// extension or its closing ']'.
std::string PlaceholderLabel(std::string_view key, size_t maxChars = 8);
// The text without rich-text tags ("<color=red>5</color>" shows "5").
std::string StripRichText(std::string_view text);
// The relative file "<key>.png" a PNG for the key would have, or empty when the key cannot name a file
// inside the art folder (an absolute path, "..", or characters outside names and separators).
std::string ArtFileFor(std::string_view key);

}  // namespace isle::window
