// Locale list and per-locale texts of the string table (see string_table.h for the file layout).
#include "engine/bounded_json.h"
#include "engine/string_table.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/runtime.h"

namespace isle::engine {
namespace {

constexpr const char* CLS = "StringTable";

// Codes become file names, so they stay plain.
bool IsPlainCode(const std::string& code) {
    // The code is placed in the middle of the table's path, so a '/' or '.' would change which
    // file is named.
    if (code.empty() || code.size() > 16) return false;
    // The cast matters for bytes of non-ASCII text: a negative char passed to isalnum is undefined
    // behaviour.
    for (char c : code)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')) return false;
    return true;
}

}  // namespace

void StringLookup::OnCompleted(std::function<void(const std::string&)> action) {
    if (!action) return;
    // A finished lookup runs the action inside this call; otherwise it waits in the shared state
    // for Complete. Copies of a lookup share that state.
    if (state_->done) {
        action(state_->text);
        return;
    }
    state_->actions.push_back(std::move(action));
}

void StringLookup::Complete(std::string text) {
    state_->text = std::move(text);
    // Set before the actions run, so an action that attaches another one has it run at once
    // instead of queued.
    state_->done = true;
    auto actions = std::move(state_->actions);
    for (auto& a : actions) a(state_->text);
}

StringTable::TextReader StringTable::DirectoryReader(std::filesystem::path contentRoot) {
    // The root is kept by value, so the reader can outlive the caller's path. Each call opens the
    // file afresh; caching is left to TextsOf.
    return [root = std::move(contentRoot)](const std::string& path) -> std::optional<std::string> {
        // Binary mode hands over the bytes as stored, without newline translation.
        std::ifstream in(root / path, std::ios::binary);
        if (!in) return std::nullopt;
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    };
}

// Only stores the reader. Until Load is called no locale is selected and lookups answer with their
// keys.
StringTable::StringTable(TextReader reader) : reader_(std::move(reader)) {}

StringTable::StringTable() {
    // The reader keeps this pointer, and tables are also read after construction, when a locale is
    // first selected, so the assets must outlive such use.
    TextAssets* assets = &Runtime::Current().assets();
    reader_ = [assets](const std::string& path) { return assets->Get(path); };
    // The result is not passed on: after a failed load the object exists with no locales, and
    // SelectedLocale gives null.
    Load();
}

bool StringTable::Load() {
    // Everything is reset before reading, so a failed reload leaves no locale or text of the
    // earlier one. Clearing locales_ and tables_ also invalidates the Locale pointers handed out
    // before.
    locales_.clear();
    tables_.clear();
    selected_.reset();
    defaultIndex_ = 0;
    auto text = reader_ ? reader_(LOCALES_PATH) : std::nullopt;
    if (!text) {
        Log::Error(CLS, std::string("no locale list at ") + LOCALES_PATH);
        return false;
    }
    auto doc = engine::ParseJsonText(*text, false);
    // The order counts: each test makes the next one valid, down to indexing "locales" only once
    // it is known to exist.
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("locales") || !doc["locales"].is_array()) {
        Log::Error(CLS, std::string(LOCALES_PATH) + " is not an object with a \"locales\" array");
        return false;
    }
    for (const auto& entry : doc["locales"]) {
        if (!entry.is_object() || !entry.contains("code") || !entry["code"].is_string()) {
            Log::Warn(CLS, "skipping a locale without a text \"code\": " + entry.dump());
            continue;
        }
        std::string code = entry["code"].get<std::string>();
        if (!IsPlainCode(code)) {
            Log::Warn(CLS, "skipping locale code \"" + code + "\": letters, digits, '-' and '_' only");
            continue;
        }
        bool duplicate = false;
        // The first entry with a code wins. Codes must be unique because tables_ is keyed by them.
        for (auto& l : locales_) duplicate |= l.code == code;
        if (duplicate) {
            Log::Warn(CLS, "skipping second locale with code \"" + code + "\"");
            continue;
        }
        // The code stands in for a missing, empty or non-text name, so {"code": "en"} is offered
        // as "en (en)".
        std::string name = code;
        if (entry.contains("name") && entry["name"].is_string() && !entry["name"].get<std::string>().empty())
            name = entry["name"].get<std::string>();
        else
            Log::Warn(CLS, "locale \"" + code + "\" has no name; using its code");
        locales_.push_back({code, name + " (" + code + ")"});
    }
    if (locales_.empty()) {
        Log::Error(CLS, std::string(LOCALES_PATH) + " lists no usable locale");
        return false;
    }
    std::string wanted = doc.contains("default") && doc["default"].is_string() ? doc["default"].get<std::string>() : "";
    bool found = false;
    // Without a match defaultIndex_ keeps the 0 set above, which is the first usable locale.
    for (size_t i = 0; i < locales_.size() && !found; ++i)
        if (locales_[i].code == wanted) {
            defaultIndex_ = i;
            found = true;
        }
    if (!found) Log::Warn(CLS, "default locale \"" + wanted + "\" is not listed; using " + locales_[0].name);
    selected_ = defaultIndex_;
    // Read now for its effect on tables_, so a missing default table is logged during Load. It
    // does not change the result: Load returns true with an empty table.
    TextsOf(locales_[defaultIndex_]);
    return true;
}

const Locale* StringTable::DefaultLocale() const {
    return locales_.empty() ? nullptr : &locales_[defaultIndex_];
}

const Locale* StringTable::SelectedLocale() const {
    // The index is set only by Load and SelectLocaleByName, from positions in locales_, and is
    // reset whenever that list is cleared.
    return selected_ ? &locales_[*selected_] : nullptr;
}

bool StringTable::SelectLocaleByName(std::string_view name) {
    for (size_t i = 0; i < locales_.size(); ++i) {
        if (locales_[i].name != name) continue;
        selected_ = i;
        // Reads the table on the first selection. A table that cannot be read still leaves the
        // locale selected, and the call returns true.
        TextsOf(locales_[i]);
        return true;
    }
    return false;
}

// Caches through the mutable tables_, which lets const lookups fill it. Map entries do not move
// when others are added, so the returned reference holds until Load clears the map.
const StringTable::Texts& StringTable::TextsOf(const Locale& locale) const {
    if (auto it = tables_.find(locale.code); it != tables_.end()) return it->second;
    // The empty entry is made before reading, so a missing or broken file is tried and logged once
    // per load, and later lookups find the empty table.
    Texts& texts = tables_[locale.code];
    // For "en" this is "strings/string_table_collection.en.json".
    std::string path = std::string("strings/") + TABLE_NAME + "." + locale.code + ".json";
    auto text = reader_ ? reader_(path) : std::nullopt;
    if (!text) {
        Log::Error(CLS, "no table " + path + " for " + locale.name);
        return texts;
    }
    auto doc = engine::ParseJsonText(*text, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Error(CLS, path + " is not a JSON object of texts");
        return texts;
    }
    for (const auto& [key, value] : doc.items()) {
        // Covers null as well as numbers, arrays and objects. Only the entry is dropped; the rest
        // of the table is kept.
        if (!value.is_string()) {
            Log::Warn(CLS, path + ": entry \"" + key + "\" is not a text; skipped");
            continue;
        }
        texts.emplace(key, value.get<std::string>());
    }
    return texts;
}

const StringTable::Texts* StringTable::SelectedTexts() const {
    return selected_ ? &TextsOf(locales_[*selected_]) : nullptr;
}

std::string StringTable::GetLocalizedString(std::string_view key) const {
    return GetLocalizedString(key, {});
}

std::string StringTable::GetLocalizedString(std::string_view key, std::span<const FormatArg> args) const {
    const Texts* texts = SelectedTexts();
    if (!texts) return std::string(key);
    auto it = texts->find(key);
    if (it == texts->end()) return std::string(key);
    // Without arguments the formatter is not run, so "Collect {0} {1}" comes back with its
    // placeholders.
    if (args.empty()) return it->second;
    FormatResult r = TextFormat::TryFormat(it->second, args);
    if (r.ok()) return r.text;
    Log::Error(CLS, "text of \"" + std::string(key) + "\": " + r.error);
    return it->second;
}

bool StringTable::Contains(std::string_view key) const {
    const Texts* texts = SelectedTexts();
    return texts && texts->find(key) != texts->end();
}

StringLookup StringTable::GetLocalizedStringAsync(std::string_view key, std::vector<FormatArg> args) const {
    // Contains is asked first because GetLocalizedString answers a missing key with the key
    // itself, which could not be told from a real text.
    StringLookup lookup;
    // Tables are read whole when a locale is selected, so the answer is ready at once.
    if (Contains(key))
        lookup.Complete(GetLocalizedString(key, args));
    else
        lookup.Complete(std::string(NO_TRANSLATION) + " for '" + std::string(key) + "' in " + TABLE_NAME);
    // Already complete when returned, so an action attached by the caller runs inside OnCompleted.
    return lookup;
}

}  // namespace isle::engine
