// Which picture the window draws for a sprite, tile or icon key: a glyph of the colour emoji font with
// a tint and a size, read from content/pictures.json. Every kind has a fallback, so a key the table
// lacks still draws as its kind (and is logged once).
#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "window/placeholder_art.h"

namespace isle::window {

// How the picture stands on what it belongs to.
enum class PictureStyle {
    Block,  // a building: a block on its footprint, the glyph above it
    Stand,  // a thing standing on its cell: a shadow under the glyph
    Icon,   // a UI picture: the glyph on a round plate of the tint
    Flat,   // the glyph alone
};

struct Picture {
    std::string glyph;  // UTF-8, one emoji
    Rgba tint{200, 200, 200, 255};
    float scale = 1;  // share of the item's box the glyph fills
    PictureStyle style = PictureStyle::Flat;
    std::string kind;
    bool listed = false;  // false: the kind's fallback stood in
};

class PictureTable {
public:
    PictureTable() = default;
    // An unreadable or malformed file gives a log line and an empty table (placeholders everywhere).
    static PictureTable Load(const std::filesystem::path& file);
    // `source` names the text in log lines. Bad entries are logged and skipped; the rest stays usable.
    static PictureTable Parse(std::string_view json, std::string_view source);

    bool empty() const { return kinds_.empty(); }
    // The key's picture: its own entry (also for a level or stage suffix "b_0_2x1", a path or an atlas
    // cell "Sprites/Items/m_01.png", "theme_0[m_01]"), else its kind's fallback by prefix, else the
    // table's general fallback. The first miss of each key is logged.
    const Picture* Find(std::string_view key);
    // The picture shown beside a character while its animator plays `state`; null for a state without
    // one (standing idle shows the character alone).
    const Picture* Pose(std::string_view state) const;
    // The ground colour of a tile key; nullopt when the table has none for it.
    std::optional<Rgba> Ground(std::string_view tileKey) const;
    // The colour of the island's outermost cells, where the water begins.
    Rgba shore() const { return shore_; }
    // The colour of the ring of cells inside the shore.
    Rgba beach() const { return beach_; }
    // Whether the island's rim of this tile key is drawn as shore.
    bool ShoreOf(std::string_view tileKey) const { return shoreOf_.count(tileKey) != 0; }
    // The entry's own key for `key`, as Find resolves it (empty when only a fallback fits).
    std::string ListedKey(std::string_view key) const;
    // Every glyph the table names, so a test can ask the font for each.
    std::vector<std::string> Glyphs() const;

private:
    struct Kind {
        std::string name;
        std::vector<std::string> prefixes;
        Picture fallback;
    };
    const Picture* Fallback(std::string_view name) const;

    std::map<std::string, Picture, std::less<>> pictures_;
    std::map<std::string, Picture, std::less<>> poses_;
    std::vector<Kind> kinds_;
    std::map<std::string, Rgba, std::less<>> ground_;
    Rgba shore_{201, 178, 122, 255};
    Rgba beach_{237, 220, 160, 255};
    std::set<std::string, std::less<>> shoreOf_;
    std::set<std::string, std::less<>> reported_;
};

// The name a key carries in its own words, without path, atlas sheet, extension or level suffix.
std::string PictureKeyName(std::string_view key);

}  // namespace isle::window
