// The game's one string table, "string_table_collection", per locale: lookup by key, formatting with
// the composite placeholders of text_format.h, and the locale list the language panel offers.
//
// Layout under content/:
//   strings/locales.json
//       {"default": "en", "locales": [{"code": "en", "name": "English"}, {"code": "vi", "name": "Tiếng Việt"}]}
//       Listed order is the offered order; a locale's display name is "Name (code)" ("English (en)").
//   strings/string_table_collection.<code>.json
//       {"key": "text", ...}: one flat object of texts, read when its locale is first selected.
// A missing or broken file, or a non-text entry, is logged and leaves the table (or the entry) empty.
#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text_format.h"

namespace isle::engine {

struct Locale {
    std::string code;  // "en"
    std::string name;  // "English (en)"
};

// A lookup that completes with its text; a completion action attached later runs at once.
class StringLookup {
public:
    bool IsDone() const { return state_->done; }
    const std::string& Result() const { return state_->text; }
    void OnCompleted(std::function<void(const std::string&)> action);

private:
    friend class StringTable;
    struct State {
        bool done = false;
        std::string text;
        std::vector<std::function<void(const std::string&)>> actions;
    };
    void Complete(std::string text);
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

class StringTable {
public:
    static constexpr const char* TABLE_NAME = "string_table_collection";
    static constexpr const char* LOCALES_PATH = "strings/locales.json";
    // Start of the table's answer for a key it lacks, as the asynchronous lookup passes it on.
    static constexpr const char* NO_TRANSLATION = "No translation found";

    // Reads a text asset by its path under content/ ("strings/locales.json"); nullopt when absent.
    using TextReader = std::function<std::optional<std::string>(const std::string& path)>;
    static TextReader DirectoryReader(std::filesystem::path contentRoot);

    explicit StringTable(TextReader reader);
    // The per-runtime table (Runtime::Get<StringTable>()): reads the current runtime's text assets and
    // loads at once.
    StringTable();

    // Reads the locale list and selects the default locale. False (and logged) when the list is
    // missing or unusable; lookups then answer with their keys.
    bool Load();

    const std::vector<Locale>& AvailableLocales() const { return locales_; }
    const Locale* DefaultLocale() const;
    const Locale* SelectedLocale() const;
    // Selects the first locale whose display name equals `name` exactly; false when there is none.
    bool SelectLocaleByName(std::string_view name);

    // Text of `key` in the selected locale, formatted with `args` when given; the key itself when the
    // table lacks it. A text whose placeholders do not fit `args` is logged and returned unformatted.
    std::string GetLocalizedString(std::string_view key) const;
    std::string GetLocalizedString(std::string_view key, std::span<const FormatArg> args) const;
    bool Contains(std::string_view key) const;
    // The table's own answer, without the key fallback: for a missing key,
    // "No translation found for '<key>' in string_table_collection".
    StringLookup GetLocalizedStringAsync(std::string_view key, std::vector<FormatArg> args = {}) const;

private:
    using Texts = std::map<std::string, std::string, std::less<>>;
    const Texts* SelectedTexts() const;
    const Texts& TextsOf(const Locale& locale) const;

    TextReader reader_;
    std::vector<Locale> locales_;
    size_t defaultIndex_ = 0;
    std::optional<size_t> selected_;
    mutable std::map<std::string, Texts, std::less<>> tables_;  // by locale code, read on first use
};

}  // namespace isle::engine
