// Fixed ids and durations that several features name directly. The ids are also keys of the design
// tables and of the save, so their texts never change.
#pragma once
#include <string>

namespace isle::frame {

// A namespace-like holder with no instance data. The constexpr arrays are implicitly inline, so
// they need no definition elsewhere; the plain const char* members get theirs in constants.cpp and
// so have to be linked. These are C strings: == between two of them compares addresses, so put one
// side in a std::string to compare the text.
struct Constants {
    // The texts must match the data character for character. A name need not resemble its text,
    // and neighbours need not be consecutive: ORDER_RANKING_ID is "ss_005" and ENERGY_RANKING_ID
    // is "ss_007", so never build an id by counting up from another one.
    struct ID {
        static constexpr char ENERGY_ID[] = "ss_000";
        static constexpr char GEM_ID[] = "ss_001";
        static constexpr char AD_ID[] = "ss_002";  // as a cost: paid by watching an ad
        static constexpr char COIN_ID[] = "ss_003";
        static constexpr char GIFT_ID[] = "ss_004";  // also the id of the empty count record
        static constexpr char ORDER_RANKING_ID[] = "ss_005";
        static constexpr char ENERGY_RANKING_ID[] = "ss_007";
        static constexpr char ESSENCE_ID[] = "ss_008";
        // Far outside the run of the other "ss_" ids, so code that walks a numeric range of them
        // would not reach it.
        static constexpr char EXP_ID[] = "ss_999";
        static constexpr char FARM_ID[] = "b_0_1";
        static constexpr char MAIN_HOUSE_ID[] = "b_0_2";
        static constexpr char EXTRA_HOUSE_ID[] = "b_15";
        static constexpr char SALVAGE_ID[] = "b_17";
        static constexpr char MILL_ID[] = "b_0_8";
        static constexpr char POOL_ID[] = "b_0_17";
        static constexpr char TEMPLE_ID[] = "b_2";
        static constexpr char GEM_ADS_MINERAL[] = "r_006";
        static constexpr char LOOT_RESOURCE[] = "r_010";
        static constexpr char LOOT_CROP[] = "r_011";
        static constexpr char QUEST_RANDOM_ID[] = "q_0_00";
        static constexpr char SUPPLY_MANUAL[] = "r_012";
        static constexpr char HIDDEN_QUEST_ID[] = "hidden_quest";
        static constexpr char TICKET_EVENTPASS_ID_0[] = "ep_000";
        static constexpr char CLOCK_ITEM_ID[] = "t_56";
        static constexpr char FERTILIZER_ITEM_ID[] = "t_54";
        static constexpr char ANIMAL_PROTEIN_ID[] = "t_55";
        static constexpr char PLANT_1_ID[] = "p_01";
    };

    // Ad placement names; also the keys of the ad quotas.
    struct AdsName {
        // Changing a text here also changes the quota key, so what was counted under the old text
        // would no longer be found. Some texts differ clearly from their constant, such as
        // "ad_interstitial" for ADFULL.
        static constexpr char PEARL_GEM[] = "pearl_gem";
        static constexpr char ENERGY[] = "energy";
        static constexpr char REDUCE_TIME[] = "reduce_time";
        static constexpr char RELAX[] = "relax";
        static constexpr char ADFULL[] = "ad_interstitial";
        static constexpr char FREE_BUY_ENERGY[] = "free_buy_energy";
        static constexpr char COOKING_TIME[] = "cooking_time";
        static constexpr char REMOVE_AD[] = "remove_adsfull";
        static constexpr char PIRATE_WHEEL[] = "pirate_wheel";
        static constexpr char REFRESH_ORDER[] = "refresh_order";
        static constexpr char WISHING_TREE[] = "wishing_tree";
        static constexpr char GOLDEN_ORDER[] = "golden_order";
        static constexpr char X2_REWARD_ORDER[] = "x2_reward_order";
        static constexpr char CHAIN_PACK[] = "chain_pack";
    };

    struct SceneName {
        // Case matters: this text is all capitals while SPLASH is "Splash", and neither follows
        // the "MAP_" pattern of GetMapName.
        static constexpr char LOADING[] = "LOADING";
        static constexpr char SPLASH[] = "Splash";
        // Joins the prefix and the plain decimal number without padding, so 3 gives "MAP_3" and 12
        // gives "MAP_12". The id is not range checked: -1 would give "MAP_-1".
        static std::string GetMapName(int mapId) { return "MAP_" + std::to_string(mapId); }
    };

    // Durations in seconds.
    struct Value {
        static constexpr int WHALE_VISIT_COUNT = 5;
        // One and a half minutes.
        static constexpr int ENERGY_REFILL_TIME = 90;
        // Half an hour, three times the golden order's 600 seconds (ten minutes).
        static constexpr int ORDER_RESET_TIME = 1800;
        static constexpr int GOLDEN_ORDER_RESET_TIME = 600;
        // Six hours: 6 * 3600 = 21600. The values are plain int seconds, so multiply by 1000
        // before adding one to a DateTime millisecond count.
        static constexpr int ENERGY_BUILDING_COOLDOWN = 21600;
        // Equal to GOLDEN_ORDER_RESET_TIME by value only; the two are separate settings and can be
        // changed independently.
        static constexpr int HARVEST_BUILDING_COOLDOWN = 600;
    };

    struct ObjectName {
        static constexpr char ITEM_PROP[] = "ItemProp";  // object name of reward fly-outs
    };

    struct SortingLayerName {
        static constexpr char FOREGROUND[] = "Foreground";
        static constexpr char BACKGROUND[] = "Background";
        static constexpr char MIDGROUND[] = "Midground";
        static constexpr char UI[] = "UI";
    };

    // Ids that code singles out by name. The prefixes are not a reliable sign of the kind: most
    // tutorials here start with "tt", but TUTORIAL_FARM_PLANT is "count_plant". Use the constant,
    // not a test on the prefix.
    struct SpecialID {
        // A pointer set in constants.cpp, not a constexpr array, so it cannot be used in a
        // constant expression or as an array whose size gives the length.
        static const char* const FRIEND_ID;  // build setting ISLE_DEFAULT_FRIEND_ID
        // The default friend's id before FRIEND_ID, still named by older records; ISLE_FORMER_FRIEND_ID.
        static const char* const FORMER_FRIEND_ID;
        static constexpr char TUTORIAL_NEW_GAME[] = "tt0_1";
        static constexpr char TUTORIAL_MEET_REZE[] = "tt0_1_6";
        static constexpr char QUEST_TEMPLE[] = "q_2_12";
        static constexpr char QUEST_START_ISLAND_10[] = "q_10_01";
        static constexpr char QUEST_ANIMAL[] = "q_0_19";
        static constexpr char QUEST_AFTER_USE_BOOM[] = "q_2_02";
        static constexpr char QUEST_COOKING[] = "q_0_41";
        static constexpr char QUEST_FARM[] = "q_0_15";
        static constexpr char TUTORIAL_ENERGY[] = "tt_energy";
        static constexpr char TUTORIAL_FARM[] = "tt0_1_11";
        static constexpr char TUTORIAL_ORDER_BOARD[] = "tt0_1_12";
        static constexpr char TUTORIAL_TRADE_BOAT[] = "tt_tradeboat1";
        static constexpr char TUTORIAL_FISHING[] = "tt0_1_17";
        static constexpr char DIALOG_FISHING[] = "d_0_71";
        static constexpr char DIAGLOG_ENERGY[] = "d_energy";
        // Shares its ending with TUTORIAL_EVENT_PASS, "tt_battlepass"; only the prefix separates
        // the two, so a search by ending would find both.
        static constexpr char DIAGLOG_EVENT_PASS[] = "d_battlepass";
        static constexpr char TUTORIAL_EVENT_PASS[] = "tt_battlepass";
        static constexpr char DIAGLOG_ACTIVE_UPGRADE[] = "d_active";
        static constexpr char QUEST_SUPPLY[] = "qs_09";
        static constexpr char QUEST_GRAYSON[] = "qs_nhanvatma";
        static constexpr char DIALOG_FRANKLIN[] = "ds_nhanvatma";
        static constexpr char TUTORIAL_FARM_PLANT[] = "count_plant";
        static constexpr char TUTORIAL_FARM_CROP[] = "count_crop";
        static constexpr char TUTORIAL_FEED_ANIMAL[] = "tt0_1_15";
        static constexpr char QUEST_DECORATION[] = "q_0_95";
        static constexpr char ORDER_BOARD_SCORE[] = "orderScore";  // score types of OnEarnScoreRanking
        static constexpr char ENERGY_SCORE[] = "energyScore";
        // Two values in one text, to be split at the comma: "ss_000" is the same text as ENERGY_ID
        // and 5 is the amount. It is written out here, so a change to ENERGY_ID has to be repeated
        // in it.
        static constexpr char REWARD_LEADERBOARD_SCORE[] = "ss_000,5";  // item id and amount
        static constexpr char QUEST_SAVE_WHALE[] = "q_0_whalesave";
        // The spelling is part of the id and has to stay equal to the one in the data.
        static constexpr char QUEST_USE_WHALE[] = "q_0_whalevist";
        static constexpr char TUTORIAL_USE_WHALE[] = "tt_use_whale";
    };

    // Outcomes of the rating prompt.
    struct Rate {
        static constexpr char RATE_US[] = "rate_us";
        static constexpr char RATE_LOW[] = "rate_low";
        static constexpr char FEEDBACK[] = "feedback";
    };

    // Build settings ISLE_PRIVACY_POLICY_URL, ISLE_TERMS_OF_SERVICE_URL, ISLE_SUPPORT_EMAIL, ISLE_STORE_URL.
    struct Link {
        static const char* const PRIVACY_POLICY;
        static const char* const TERM_SERVICE;
        static const char* const SUPPORT_EMAIL;
        static const char* const STORE_PAGE;
    };
};

}  // namespace isle::frame
