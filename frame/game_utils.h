// Player-visible texts by translation key, from the string table "string_table_collection".
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/string_table.h"

namespace isle::frame {

// The runtime's string table, loaded from content/ on first use.
struct Localization {
    std::unique_ptr<engine::StringTable> table;
    engine::StringTable& Table();
    static Localization& Get();
};

class GameUtils {
public:
    // The text of `key` in the current language; `key` itself when the table has none.
    static std::string GetTranslateText(const std::string& key);
    static std::string GetTranslateText(const std::string& key, const std::vector<std::string>& aug);
    // The table's own answer, no fallback.
    static engine::StringLookup GetTranslateTextAsync(const std::string& key);
    static engine::StringLookup GetTranslateTextAsync(const std::string& key, const std::vector<std::string>& aug);
    static bool ContainTranslateText(const std::string& key);
    static bool ContainTranslateText(const std::string& key, const std::vector<std::string>& aug);

    // Reports a gain / spend of an item or currency to every analytics channel (game_utils_analytics.cpp).
    static void LogCurrencyEarn(const std::string& currencyId, const std::string& source, int amount,
                                const std::string& sourceSub);
    static void LogCurrencySpend(const std::string& currencyId, const std::string& source, int amount,
                                 const std::string& group);

    // The display sentence of a quest goal; questType takes the quest tables' kind numbers
    // (game_utils_quest.cpp). "" for a kind without a sentence or a requirement under two letters.
    static std::string GetQuestName(int questType, const std::string& requirement, int quantity = 0);
};

}  // namespace isle::frame
