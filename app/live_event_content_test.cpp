// The shipped live-event tables as a player meets them: every card of every set can be had (a card pack
// that some reward pays, or an exchange offer bought with shards), every set fits the book's two pages,
// and every item the events pay or fly has an icon in the catalogue.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "engine/bounded_json.h"
#include "engine/files.h"
#include "events/card_set_detail_popup.h"
#include "events/event_pass_ui.h"
#include "isle/source_dir.h"

namespace isle::app {
namespace {
namespace fs = std::filesystem;

const fs::path CONTENT = fs::path(ISLE_SOURCE_DIR) / "content";

nlohmann::json Read(const fs::path& file) {
    auto doc = engine::ParseJsonText(engine::ReadFile(file).value_or(""), false);
    EXPECT_FALSE(doc.is_discarded() || doc.is_null()) << file;
    return doc;
}

// The rarities a card pack of a rule can hold: its sure card's, and every rolled rarity with a chance.
std::set<int> RaritiesOfRule(const nlohmann::json& rule) {
    std::set<int> out{rule.value("rarity", -1)};
    if (rule.value("randomCardCount", 0) > 0)
        for (const auto& rate : rule.value("randomRates", nlohmann::json::array()))
            if (rate.value("rate", 0) > 0) out.insert(rate.value("rarity", -1));
    return out;
}

bool IsCardRule(const nlohmann::json& rule) { return rule.value("randomRewards", nlohmann::json::array()).empty(); }

// Every "card_pack_<n>" that a shipped table pays, by the file that pays it.
std::map<int, std::string> PaidPacks() {
    std::map<int, std::string> paid;
    const std::regex pack("\"card_pack_([0-9]+)\"");
    for (const auto& entry : fs::recursive_directory_iterator(CONTENT)) {
        const fs::path& p = entry.path();
        if (p.extension() != ".json" || p.filename() == "pictures.json" || p.filename() == "icon_catalog.json" ||
            p.parent_path().filename() == "strings")
            continue;
        const std::string text = engine::ReadFile(p).value_or("");
        for (std::sregex_iterator m(text.begin(), text.end(), pack), end; m != end; ++m)
            paid.emplace(std::stoi((*m)[1]), fs::relative(p, CONTENT).string());
    }
    return paid;
}

TEST(LiveEventContent, EveryCardOfEverySetHasARoadAndEverySetFitsTheBook) {
    const auto sets = Read(CONTENT / "Config/ConfigCardSets.json");
    const auto rules = Read(CONTENT / "Config/ConfigCardExchangeRules.json");
    ASSERT_TRUE(sets.is_array() && !sets.empty());
    ASSERT_TRUE(rules.is_array());
    const auto paid = PaidPacks();
    bool shardsCanBeEarned = false;
    for (const auto& rule : rules) shardsCanBeEarned |= rule.value("duplicateToShard", 0) > 0;

    // Rarity -> how a player gets a card of it.
    std::map<int, std::vector<std::string>> roads;
    for (const auto& rule : rules) {
        if (!IsCardRule(rule)) continue;
        const int rarity = rule.value("rarity", -1);
        for (int held : RaritiesOfRule(rule)) {
            if (auto it = paid.find(rarity); it != paid.end())
                roads[held].push_back("card_pack_" + std::to_string(rarity) + " from " + it->second);
            if (rule.value("cost", 0) > 0 && shardsCanBeEarned)
                roads[held].push_back("the exchange offer of rarity " + std::to_string(rarity));
        }
    }
    const int pageCards = 2 * events::CardSetDetailPopup::CARDS_PER_PAGE;
    int cards = 0;
    for (const auto& set : sets) {
        const std::string id = set.value("id", "");
        const auto& list = set.at("cards");
        EXPECT_LE(static_cast<int>(list.size()), pageCards) << id << " holds more cards than its two pages show";
        for (const auto& card : list) {
            ++cards;
            EXPECT_FALSE(roads[card.value("rarity", -1)].empty())
                << card.value("id", "") << " of " << id << " (rarity " << card.value("rarity", -1)
                << ") comes from no pack a reward pays and no exchange offer";
        }
    }
    // The last milestone asks for the whole album, not more.
    const auto milestones = Read(CONTENT / "Config/ConfigCardCollectionMilestones.json");
    ASSERT_TRUE(milestones.is_array() && !milestones.empty());
    for (const auto& m : milestones) EXPECT_LE(m.value("cardCountRequired", 0), cards);
    EXPECT_EQ(milestones.back().value("cardCountRequired", 0), cards);
    EXPECT_FALSE(roads[3].empty()) << "a legendary card can be had";
}

// Every item id under "id" keys of a document (a set's card list aside: card art is not an icon).
void CollectIds(const nlohmann::json& doc, std::set<std::string>& out) {
    if (doc.is_object()) {
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            if (it.key() == "cards") continue;
            if (it.key() == "id" && it->is_string() && !it->get<std::string>().empty()) out.insert(it->get<std::string>());
            else CollectIds(*it, out);
        }
    } else if (doc.is_array()) {
        for (const auto& v : doc) CollectIds(v, out);
    }
}

TEST(LiveEventContent, EveryIconTheEventsShowIsInTheCatalogue) {
    std::set<std::string> catalogue;
    for (const auto& key : Read(CONTENT / "icon_catalog.json")) catalogue.insert(key.get<std::string>());
    std::set<std::string> used{events::EventPassUI::FLY_ID, "ss_008"};
    const char* tables[] = {"Config/ConfigEventPassSpring.json", "Config/ConfigEventPassSummer.json",
                            "Config/ConfigCardExchangeRules.json",
                            "Config/ConfigCardCollectionMilestones.json", "Config/leader_board_milestone.json",
                            "PirateWheelData.json"};
    for (const char* table : tables) CollectIds(Read(CONTENT / table), used);
    for (const auto& set : Read(CONTENT / "Config/ConfigCardSets.json")) CollectIds(set.value("completionReward", nlohmann::json()), used);
    for (const auto& rule : Read(CONTENT / "Config/ConfigCardExchangeRules.json"))
        used.insert("card_pack_" + std::to_string(rule.value("rarity", -1)));
    for (const auto& [rarity, file] : PaidPacks()) used.insert("card_pack_" + std::to_string(rarity));
    // The back-end's first content: rankings pay "id,count" texts joined by "|", a gift mail a pack.
    const auto seed = Read(CONTENT / "backend/live_events.json");
    for (const auto& event : seed.value("seasonEvents", nlohmann::json::array()))
        for (const auto& range : event.value("rewards", nlohmann::json::array())) {
            std::stringstream rewards(range.value("reward", ""));
            for (std::string reward; std::getline(rewards, reward, '|');) used.insert(reward.substr(0, reward.find(',')));
        }
    for (const auto& mail : seed.value("mails", nlohmann::json::array())) {
        const auto pack = engine::ParseJsonText(mail.value("reward", ""), false);
        if (pack.is_object())
            for (const auto& item : pack.value("items", nlohmann::json::array())) used.insert(item.get<std::string>());
    }
    for (const auto& id : used) EXPECT_TRUE(catalogue.count(id)) << id << " has no icon";
}

}  // namespace
}  // namespace isle::app
