/*
 * Turns a JSON document into lookups that give sprite keys a glyph, tint, scale and style, and
 * ground keys a colour. Parse reads the kinds first, because each picture starts as a copy of its
 * kind's values and overrides only what its own entry names. A bad kind, picture, pose or colour
 * is logged and skipped, while an unreadable document or a missing "other" kind leaves a table
 * whose Find answers null. Find tries the listed pictures under ever shorter forms of the key,
 * then the kinds' prefixes, then "other". The pointers handed out lead into the table's own
 * containers, so they must not outlive it.
 */
#include "window/picture_table.h"

#include <cctype>
#include <fstream>
#include <sstream>

#include "engine/bounded_json.h"
#include "engine/log.h"

namespace isle::window {

namespace {
constexpr const char* LOG = "PictureTable";

std::optional<Rgba> ParseColor(const nlohmann::json& v) {
    if (!v.is_string()) return std::nullopt;
    const std::string s = v.get<std::string>();
    if (s.size() != 7 || s[0] != '#') return std::nullopt;
    // Checking every digit here is what keeps std::stoi below from throwing or stopping early at a
    // stray character.
    for (size_t i = 1; i < s.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(s[i]))) return std::nullopt;
    // Each channel is two hex digits: "#1e90ff" gives 30, 144, 255, and alpha is fixed at 255.
    auto channel = [&](size_t at) { return static_cast<uint8_t>(std::stoi(s.substr(at, 2), nullptr, 16)); };
    return Rgba{channel(1), channel(3), channel(5), 255};
}

std::optional<PictureStyle> ParseStyle(const std::string& s) {
    if (s == "block") return PictureStyle::Block;
    if (s == "stand") return PictureStyle::Stand;
    if (s == "icon") return PictureStyle::Icon;
    if (s == "flat") return PictureStyle::Flat;
    return std::nullopt;
}

// Fills `out` from an entry over the values it already has (the kind's); false with `why` when bad.
bool ReadPicture(const nlohmann::json& v, Picture& out, std::string& why) {
    // The comma sets the reason and then yields false. Fields read before the bad one stay changed
    // in `out`, so a caller must drop the picture on failure.
    if (!v.is_object()) return why = "not an object", false;
    if (auto g = v.find("glyph"); g != v.end()) {
        // The limit counts bytes, not characters, and an emoji joined from several code points can
        // take well over ten.
        if (!g->is_string() || g->get<std::string>().empty() || g->get<std::string>().size() > 32)
            return why = "glyph is not a short text", false;
        out.glyph = g->get<std::string>();
    }
    if (auto t = v.find("tint"); t != v.end()) {
        auto c = ParseColor(*t);
        if (!c) return why = "tint is not #rrggbb", false;
        out.tint = *c;
    }
    if (auto s = v.find("scale"); s != v.end()) {
        if (!s->is_number() || s->get<double>() <= 0 || s->get<double>() > 4) return why = "scale outside 0..4", false;
        out.scale = s->get<float>();
    }
    if (auto s = v.find("style"); s != v.end()) {
        auto style = s->is_string() ? ParseStyle(s->get<std::string>()) : std::nullopt;
        if (!style) return why = "style is not block, stand, icon or flat", false;
        out.style = *style;
    }
    // Checked last, so that an entry without a glyph of its own passes when it inherited one from
    // its kind.
    if (out.glyph.empty()) return why = "no glyph", false;
    return true;
}

// substr clamps to the length of `s`, so a text shorter than the prefix compares unequal and does
// not throw.
bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}
}  // namespace

// Reduces a key to its bare name: "a/b[br_0_1.png]" is cut after the last '/' or '[', loses the
// ']', then the extension, leaving "br_0_1". The bracket must go before the extension is sought,
// or a name without a dot would keep it. A dot in first place is not taken for an extension.
std::string PictureKeyName(std::string_view key) {
    size_t start = key.find_last_of("/[");
    std::string_view name = start == std::string_view::npos ? key : key.substr(start + 1);
    if (!name.empty() && name.back() == ']') name.remove_suffix(1);
    if (size_t dot = name.find_last_of('.'); dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
    return std::string(name);
}

PictureTable PictureTable::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        engine::Log::Warn(LOG, "no picture table at " + file.string() + ": drawing placeholders");
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.filename().string());
}

PictureTable PictureTable::Parse(std::string_view json, std::string_view source) {
    PictureTable table;
    std::string why;
    nlohmann::json doc = engine::TryParseBoundedJson(json, &why);
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::Warn(LOG, std::string(source) + " is not a picture table (" + (why.empty() ? "malformed" : why) +
                                   "): drawing placeholders");
        return table;
    }
    auto bad = [&](const std::string& where, const std::string& reason) {
        engine::Log::Warn(LOG, std::string(source) + ": " + where + " skipped: " + reason);
    };
    if (auto kinds = doc.find("kinds"); kinds != doc.end() && kinds->is_object()) {
        for (auto& [name, k] : kinds->items()) {
            Kind kind{name, {}, {}};
            // Pictures copied from this fallback carry the kind's name along.
            kind.fallback.kind = name;
            if (!ReadPicture(k, kind.fallback, why)) {
                bad("kind " + name, why);
                continue;
            }
            // Prefixes that are empty or not strings are dropped without a log line; the kind
            // itself stays.
            if (auto p = k.find("prefixes"); p != k.end() && p->is_array())
                for (const auto& prefix : *p)
                    if (prefix.is_string() && !prefix.get<std::string>().empty())
                        kind.prefixes.push_back(prefix.get<std::string>());
            table.kinds_.push_back(std::move(kind));
        }
    }
    // "other" is the last resort in Find, so a table without it is emptied, and Find then returns
    // null for every key.
    if (!table.Fallback("other")) {
        engine::Log::Warn(LOG, std::string(source) + " has no kind \"other\": drawing placeholders");
        table.kinds_.clear();
        return table;
    }
    if (auto pictures = doc.find("pictures"); pictures != doc.end() && pictures->is_object()) {
        for (auto& [key, v] : pictures->items()) {
            const std::string kindName = v.is_object() && v.contains("kind") && v["kind"].is_string()
                                             ? v["kind"].get<std::string>()
                                             : std::string();
            // Safe to hold during this pass, since kinds_ no longer grows once pictures are read.
            const Picture* base = kindName.empty() ? nullptr : table.Fallback(kindName);
            if (!base) {
                bad("picture " + key, "kind \"" + kindName + "\" is not listed");
                continue;
            }
            Picture p = *base;
            if (!ReadPicture(v, p, why)) {
                bad("picture " + key, why);
                continue;
            }
            p.listed = true;
            // Lookups use bare names, so an entry whose key contains '/' or '[' is never matched.
            table.pictures_[key] = std::move(p);
        }
    }
    if (auto ground = doc.find("ground"); ground != doc.end() && ground->is_object()) {
        for (auto& [key, v] : ground->items()) {
            auto c = ParseColor(v);
            if (!c) {
                bad("ground " + key, "not #rrggbb");
                continue;
            }
            // "shore" and "beach" are reserved names: they set their own fields and cannot be
            // found through Ground.
            if (key == "shore") table.shore_ = *c;
            else if (key == "beach") table.beach_ = *c;
            else table.ground_[key] = *c;
        }
    }
    // A pose is a picture the window adds beside a character's own while its animator plays that state.
    if (auto poses = doc.find("poses"); poses != doc.end() && poses->is_object()) {
        for (auto& [state, v] : poses->items()) {
            // A pose has no kind to inherit from, so its entry must bring its own glyph.
            Picture p;
            p.style = PictureStyle::Icon;
            p.kind = "pose";
            if (!ReadPicture(v, p, why) || p.glyph.empty()) {
                bad("pose " + state, p.glyph.empty() && why.empty() ? "no glyph" : why);
                continue;
            }
            p.listed = true;
            table.poses_[state] = std::move(p);
        }
    }
    if (auto shore = doc.find("shoreOf"); shore != doc.end() && shore->is_array())
        for (const auto& k : *shore)
            if (k.is_string()) table.shoreOf_.insert(k.get<std::string>());
    return table;
}

const Picture* PictureTable::Fallback(std::string_view name) const {
    for (const Kind& k : kinds_)
        if (k.name == name) return &k.fallback;
    return nullptr;
}

// Returns the key of the entry that covers `key`, or an empty string. The full name goes first, so
// a level or state with its own entry beats the general one.
std::string PictureTable::ListedKey(std::string_view key) const {
    std::string name = PictureKeyName(key);
    if (pictures_.count(name)) return name;
    // A level ("b_0_2x1") or a state ("br_0_1_open") after the entry's own key.
    if (size_t x = name.find_last_of('x'); x != std::string::npos && x + 1 < name.size() &&
                                           name.find_first_not_of("0123456789", x + 1) == std::string::npos &&
                                           pictures_.count(name.substr(0, x)))
        return name.substr(0, x);
    // Cuts one '_' part at a time from the end, so the longest listed name wins: "br_0_1_open"
    // tries "br_0_1", then "br_0", then "br". Stopping at cut 0 avoids an empty name and keeps cut
    // - 1 from wrapping.
    for (size_t cut = name.find_last_of('_'); cut != std::string::npos && cut > 0; cut = name.find_last_of('_', cut - 1))
        if (pictures_.count(name.substr(0, cut))) return name.substr(0, cut);
    return {};
}

// Not const, because it remembers which keys it has reported.
const Picture* PictureTable::Find(std::string_view key) {
    if (kinds_.empty()) return nullptr;
    if (std::string listed = ListedKey(key); !listed.empty()) return &pictures_.find(listed)->second;
    const std::string name = PictureKeyName(key);
    const Kind* best = nullptr;
    size_t bestLength = 0;
    for (const Kind& k : kinds_)
        for (const std::string& prefix : k.prefixes)
            if (prefix.size() > bestLength && (StartsWith(key, prefix) || StartsWith(name, prefix))) best = &k, bestLength = prefix.size();
    // insert succeeds once per key, so a sprite looked up again and again logs a single line.
    if (reported_.insert(std::string(key)).second)
        engine::Log::Info(LOG, "no picture for \"" + std::string(key) + "\": drawn as " +
                                   (best ? best->name : std::string("other")));
    return best ? &best->fallback : Fallback("other");
}

const Picture* PictureTable::Pose(std::string_view state) const {
    auto it = poses_.find(state);
    return it == poses_.end() ? nullptr : &it->second;
}

std::optional<Rgba> PictureTable::Ground(std::string_view tileKey) const {
    auto it = ground_.find(tileKey);
    if (it == ground_.end()) return std::nullopt;
    return it->second;
}

std::vector<std::string> PictureTable::Glyphs() const {
    // The set drops glyphs shared by several entries and returns the rest in sorted order.
    std::set<std::string> all;
    for (const Kind& k : kinds_) all.insert(k.fallback.glyph);
    for (const auto& [_, p] : pictures_) all.insert(p.glyph);
    for (const auto& [_, p] : poses_) all.insert(p.glyph);
    return {all.begin(), all.end()};
}

}  // namespace isle::window
