// Quest goal sentences: the translation key and argument order by quest kind.
#include <string_view>

#include "frame/game_utils.h"

namespace isle::frame {
namespace {

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Decoration variants ("d_01_2") share the name of their base decoration ("d_01").
std::string NameId(const std::string& requirement) {
    if (!StartsWith(requirement, "d_")) return requirement;
    const auto first = requirement.find('_');
    const auto second = requirement.find('_', first + 1);
    return second == std::string::npos ? requirement : requirement.substr(0, second);
}

}  // namespace

std::string GameUtils::GetQuestName(int questType, const std::string& requirement, int quantity) {
    if (requirement.size() < 2) return "";
    const std::string nameId = NameId(requirement);
    const std::string name = GetTranslateText("name_" + nameId);
    // A count of more than one before the name takes its plural form, where the language has one.
    const std::string plural = "name_" + nameId + "_plural";
    const std::string counted = quantity > 1 && ContainTranslateText(plural) ? GetTranslateText(plural) : name;
    const std::string count = std::to_string(quantity);
    auto countThenName = [&](const char* key) { return GetTranslateText(key, {count, counted}); };
    auto nameThenCount = [&](const char* key) { return GetTranslateText(key, {name, count}); };

    switch (questType) {
        case 0:  // MiningResource
            return StartsWith(requirement, "b_") ? nameThenCount("name_quest_harvest_energy")
                                                 : countThenName("name_quest_harvest");
        case 1:  // ReceiveItem
            return countThenName("name_quest_collect");
        case 2:  // BuildHouse
            return StartsWith(requirement, "a_") ? GetTranslateText("name_quest_build_animal", {name})
                                                 : nameThenCount("name_quest_build");
        case 3:  // StartCrafting
            if (StartsWith(requirement, "a_")) return nameThenCount("name_quest_feed_animal");
            if (StartsWith(requirement, "p_")) return countThenName("name_quest_plant");
            if (StartsWith(requirement, "os_")) return countThenName("name_quest_order");
            return countThenName("name_quest_create");
        case 4:  // ConsumeItem
        case 9:  // WatchAds
            return countThenName("name_quest_use");
        case 10:  // Cooking
            return countThenName(nameId == "b_0_11" ? "name_quest_cooking" : "name_quest_fire");
        case 11:  // Fishing
            return countThenName("name_quest_fishing");
        case 13:  // order board
            return countThenName("name_quest_order_board");
        case 14:  // trade boat
            return countThenName("name_quest_trade_boat");
        case 15:  // BuildDecoration
            return quantity == 1 ? GetTranslateText("name_quest_decor", {name}) : countThenName("name_quest_decor_multiple");
        case 16:  // OnPlantTree
            return countThenName("name_quest_plant_tree");
        case 17:  // OnSaveWhale
            return GetTranslateText("name_quest_save_whale");
        case 18:  // OnUseWhale
            return GetTranslateText("name_quest_use_whale");
        default:
            return "";
    }
}

}  // namespace isle::frame
