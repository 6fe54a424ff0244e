/*
 * Checks the string table against file contents held in memory, then against the shipped content
 * folder and a runtime's own assets. The fixture fills a map of paths to texts and hands the table
 * a reader over it, which also records each path asked for, so tests can check when files are read
 * as well as what lookups answer. Tests that use the reader must call Load themselves, whereas the
 * runtime's table loads on creation. Faulty content is checked in two ways: by the fallback
 * answers and by the captured log messages.
 */
#include "engine/string_table.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/log.h"
#include "engine/runtime.h"
#include "isle/source_dir.h"

using namespace isle::engine;

namespace {

// Content held in memory, by path under content/.
struct FakeContent {
    std::map<std::string, std::string> files;
    std::vector<std::string> reads;
    StringTable::TextReader Reader() {
        // Holds a pointer to this object, so the content must outlive the tables reading from it.
        // Files are looked up at each read, so changes to the map reach any table that has not
        // been read yet.
        return [this](const std::string& path) -> std::optional<std::string> {
            // Recorded before the lookup, so requests for absent paths are listed too.
            reads.push_back(path);
            auto it = files.find(path);
            if (it == files.end()) return std::nullopt;
            return it->second;
        };
    }
};

class StringTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A process-wide switch, so TearDown turns it back on for the tests that follow.
        Log::SetConsoleEnabled(false);
        // The default is the second entry, so a table that simply took the first locale would
        // fail. "ja" is listed without a table file on purpose.
        content.files["strings/locales.json"] = R"({"default": "vi", "locales": [
            {"code": "en", "name": "English"}, {"code": "vi", "name": "Tiếng Việt"}, {"code": "ja", "name": "日本語"}]})";
        // The timer text carries number formats, and name_quest_collect needs two arguments; the
        // tests below use both.
        content.files["strings/string_table_collection.en.json"] =
            R"({"name_ss_001": "Gem", "name_quest_collect": "Collect {0} {1}", "timer": "{0:0}h {1:00}m"})";
        content.files["strings/string_table_collection.vi.json"] = R"({"name_ss_001": "Kim cương"})";
    }
    void TearDown() override { Log::SetConsoleEnabled(true); }
    FakeContent content;
};

}  // namespace

TEST_F(StringTableTest, LocaleListNamesAndSelection) {
    StringTable table(content.Reader());
    ASSERT_TRUE(table.Load());
    std::vector<std::string> names;
    for (auto& l : table.AvailableLocales()) names.push_back(l.name);
    // The order is that of the JSON list, not sorted, and each display name has its code appended.
    EXPECT_EQ(names, (std::vector<std::string>{"English (en)", "Tiếng Việt (vi)", "日本語 (ja)"}));
    EXPECT_EQ(table.DefaultLocale()->code, "vi");
    // Load selects the default by itself, without a SelectLocaleByName call.
    EXPECT_EQ(table.SelectedLocale()->code, "vi");
    EXPECT_EQ(table.GetLocalizedString("name_ss_001"), "Kim cương");

    EXPECT_TRUE(table.SelectLocaleByName("English (en)"));
    EXPECT_EQ(table.SelectedLocale()->name, "English (en)");
    EXPECT_EQ(table.GetLocalizedString("name_ss_001"), "Gem");

    // Only the exact display name selects; the selection stays otherwise.
    EXPECT_FALSE(table.SelectLocaleByName("English"));
    // A code is not a display name, so it selects nothing.
    EXPECT_FALSE(table.SelectLocaleByName("en"));
    EXPECT_EQ(table.SelectedLocale()->code, "en");
    // Selecting another locale leaves the default where Load put it.
    EXPECT_EQ(table.DefaultLocale()->code, "vi");
}

TEST_F(StringTableTest, LookupFormattingAndMissingKeys) {
    StringTable table(content.Reader());
    ASSERT_TRUE(table.Load());
    ASSERT_TRUE(table.SelectLocaleByName("English (en)"));
    const std::vector<FormatArg> args = {"5", "Gem"};
    EXPECT_EQ(table.GetLocalizedString("name_quest_collect", args), "Collect 5 Gem");
    // No arguments means no formatting, so the placeholders stay and nothing counts as an error.
    EXPECT_EQ(table.GetLocalizedString("name_quest_collect"), "Collect {0} {1}");
    // The format "00" pads 7 to "07", while "0" leaves 3 as it is.
    EXPECT_EQ(table.GetLocalizedString("timer", std::vector<FormatArg>{3, 7}), "3h 07m");
    EXPECT_TRUE(table.Contains("name_ss_001"));

    EXPECT_EQ(table.GetLocalizedString("name_missing"), "name_missing");
    // The key is returned before any formatting, so arguments make no difference here.
    EXPECT_EQ(table.GetLocalizedString("name_missing", args), "name_missing");
    EXPECT_FALSE(table.Contains("name_missing"));

    // Too few arguments for the text: logged, shown unformatted.
    LogCapture cap;
    // One argument fills {0} but not {1}. The whole text comes back unformatted, not half filled.
    EXPECT_EQ(table.GetLocalizedString("name_quest_collect", std::vector<FormatArg>{"5"}), "Collect {0} {1}");
    EXPECT_TRUE(cap.Contains("StringTable: text of \"name_quest_collect\": placeholder {1} has no argument"));
}

TEST_F(StringTableTest, AsynchronousLookupPassesOnTheTablesAnswer) {
    StringTable table(content.Reader());
    ASSERT_TRUE(table.Load());
    ASSERT_TRUE(table.SelectLocaleByName("English (en)"));

    std::vector<std::string> got;
    auto found = table.GetLocalizedStringAsync("name_quest_collect", {2, "Gem"});
    // The lookup is complete already, so the action runs within this call and `got` is filled
    // without any frame step.
    found.OnCompleted([&](const std::string& text) { got.push_back(text); });
    auto missing = table.GetLocalizedStringAsync("name_missing");
    missing.OnCompleted([&](const std::string& text) { got.push_back(text); });
    EXPECT_TRUE(found.IsDone());
    EXPECT_EQ(got, (std::vector<std::string>{"Collect 2 Gem",
                                             "No translation found for 'name_missing' in string_table_collection"}));
    // Searching backwards from position 0 can only match at the start, so this tests for a prefix.
    EXPECT_EQ(missing.Result().rfind(StringTable::NO_TRANSLATION, 0), 0u);
}

TEST_F(StringTableTest, TablesAreReadOnceWhenFirstSelected) {
    StringTable table(content.Reader());
    // Reads the locale list and then the table of the default, "vi": the first two expected paths.
    ASSERT_TRUE(table.Load());
    table.SelectLocaleByName("English (en)");
    // Already cached by Load, so going back to it adds no read; the same holds for the second
    // selection of English.
    table.SelectLocaleByName("Tiếng Việt (vi)");
    table.SelectLocaleByName("English (en)");
    EXPECT_EQ(content.reads, (std::vector<std::string>{"strings/locales.json",
                                                       "strings/string_table_collection.vi.json",
                                                       "strings/string_table_collection.en.json"}));
}

TEST_F(StringTableTest, BadContentIsLoggedAndLeavesKeys) {
    // One capture spans all the blocks below, so its messages add up; each check looks for wording
    // that belongs to its own case.
    LogCapture cap;
    {
        // A listed locale without its table: selectable, answers with keys.
        StringTable table(content.Reader());
        ASSERT_TRUE(table.Load());
        // Selection succeeds although the file is absent: TextsOf logs it and keeps an empty
        // table.
        EXPECT_TRUE(table.SelectLocaleByName("日本語 (ja)"));
        EXPECT_EQ(table.GetLocalizedString("name_ss_001"), "name_ss_001");
        EXPECT_TRUE(cap.Contains("StringTable: no table strings/string_table_collection.ja.json for 日本語 (ja)"));
    }
    {
        content.files["strings/string_table_collection.vi.json"] = R"({"a": "A", "b": 5, "c": null})";
        // A new table for each case, because one that has read its texts would answer from its
        // cache and not see the changed file.
        StringTable table(content.Reader());
        ASSERT_TRUE(table.Load());
        EXPECT_EQ(table.GetLocalizedString("a"), "A");
        // The number is skipped on loading, so "b" counts as a missing key and is answered with
        // itself.
        EXPECT_EQ(table.GetLocalizedString("b"), "b");
        EXPECT_TRUE(cap.Contains("entry \"b\" is not a text; skipped"));
    }
    {
        content.files["strings/string_table_collection.vi.json"] = "[not json";
        StringTable table(content.Reader());
        // Only the locale list decides the result of Load; the broken table of the default locale
        // just stays empty.
        ASSERT_TRUE(table.Load());
        EXPECT_EQ(table.GetLocalizedString("a"), "a");
        EXPECT_TRUE(cap.Contains("string_table_collection.vi.json is not a JSON object of texts"));
    }
    {
        // Codes name files: anything but a plain code is refused.
        content.files["strings/locales.json"] = R"({"default": "xx", "locales": [
            {"code": "../secret", "name": "Bad"}, {"name": "No code"}, {"code": "en"}, {"code": "en", "name": "Again"}]})";
        StringTable table(content.Reader());
        ASSERT_TRUE(table.Load());
        // Of the four entries only the third survives: the first has a refused code, the second
        // has none and the last repeats "en".
        ASSERT_EQ(table.AvailableLocales().size(), 1u);
        EXPECT_EQ(table.AvailableLocales()[0].name, "en (en)");
        // "xx" is not among the usable locales, so index 0 is selected.
        EXPECT_EQ(table.SelectedLocale()->code, "en");
        EXPECT_TRUE(cap.Contains("skipping locale code \"../secret\""));
        EXPECT_TRUE(cap.Contains("skipping a locale without a text \"code\""));
        EXPECT_TRUE(cap.Contains("skipping second locale with code \"en\""));
        EXPECT_TRUE(cap.Contains("default locale \"xx\" is not listed; using en (en)"));
    }
    // An empty array passes the shape check and fails only after the loop has gathered no locale;
    // an object without "locales" and a text in its place fail earlier.
    for (const char* list : {"", "{}", R"({"locales": []})", R"({"locales": "en"})"}) {
        content.files["strings/locales.json"] = list;
        StringTable table(content.Reader());
        EXPECT_FALSE(table.Load()) << list;
        // Load resets the selection before reading, and a failed load returns before setting it.
        EXPECT_EQ(table.SelectedLocale(), nullptr);
        EXPECT_EQ(table.GetLocalizedString("name_ss_001"), "name_ss_001");
        EXPECT_FALSE(table.Contains("name_ss_001"));
    }
    // An absent file takes a different path from a malformed one and has its own message.
    content.files.erase("strings/locales.json");
    StringTable none(content.Reader());
    EXPECT_FALSE(none.Load());
    EXPECT_TRUE(cap.Contains("StringTable: no locale list at strings/locales.json"));
}

TEST(StringTableContent, ShippedTableLoadsFromContentFolder) {
    // Reads real files, so it depends on the source tree being present at ISLE_SOURCE_DIR when the
    // test runs.
    StringTable table(StringTable::DirectoryReader(std::filesystem::path(ISLE_SOURCE_DIR) / "content"));
    ASSERT_TRUE(table.Load());
    ASSERT_TRUE(table.SelectLocaleByName("English (en)"));
    EXPECT_TRUE(table.Contains("name_ss_001"));
}

TEST(StringTableContent, RuntimeServiceReadsTheRuntimesAssets) {
    // This test has no fixture, so it switches the console off and on by itself.
    Log::SetConsoleEnabled(false);
    Runtime rt;
    // Both assets must be set before the first Get, because the table's default constructor loads
    // at once.
    rt.assets().Set("strings/locales.json", R"({"default": "en", "locales": [{"code": "en", "name": "English"}]})");
    rt.assets().Set("strings/string_table_collection.en.json", R"({"hello": "Hello {0}"})");
    auto& table = rt.Get<StringTable>();
    EXPECT_EQ(table.SelectedLocale()->name, "English (en)");
    EXPECT_EQ(table.GetLocalizedString("hello", std::vector<FormatArg>{"Mai"}), "Hello Mai");
    // The runtime hands back the same instance, so the selected locale and the cached texts are
    // shared by its users.
    EXPECT_EQ(&rt.Get<StringTable>(), &table);
    Log::SetConsoleEnabled(true);
}
