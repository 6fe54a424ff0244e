// The card collection in the started game on a returning player's home island (level 6, the shipped
// card event running): the shipped tap script opens a gem pack's card pack, the HUD's card button counts
// down and lights its badge on a moved clock, card tiles and the card detail popup draw the shipped cards,
// and the reward popup opens both kinds of packs on the real draws.
#include <gtest/gtest.h>

#include "app/returning_island_fixture.h"
#include "app/shipped_script.h"
#include "app/started_island.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_item.h"
#include "data/wrappers/follow_controller_hook.h"
#include "engine/camera.h"
#include "events/card_collection_card_element.h"
#include "events/card_collection_icon.h"
#include "events/card_detail_popup.h"
#include "events/config_wrapper_card.h"
#include "events/data_wrapper_card.h"
#include "frame/popup/popup_gift.h"
#include "frame/time_manager.h"
#include "ui/hud/ui_play.h"

namespace isle::app {
namespace {
using events::CardCollectionIcon;
using events::ConfigWrapperCard;
using events::DataWrapperCard;

// Drives the started game through its own objects and reads the results back from the widgets and
// the shared card state. Each test calls Start() first, inside ASSERT_NO_FATAL_FAILURE, because a
// fatal failure in a helper ends only the helper. The fixture's helpers then write the
// DataWrapperCard collection or shift the TimeManager clock, and the test steps the runtime so
// that the game reacts. That collection and that clock are shared by the icon, the popups and the
// tiles, so the order of writes, steps and checks matters.
struct CardGame : ReturningIslandTest {
    CardGame() : ReturningIslandTest("isle-cards") {}

    // Null when the HUD, its icon or the component is missing, so a test asserts the result before
    // using it.
    CardCollectionIcon* Icon() {
        auto* hud = ui::UIPlay::Instance();
        engine::GameObject* icon = hud ? hud->cardCollectionIcon.get() : nullptr;
        return icon ? icon->GetComponent<CardCollectionIcon>() : nullptr;
    }
    // The clock moved so that `remaining` seconds of the event are left.
    void LeaveOfTheEvent(int remaining) {
        auto& clock = frame::TimeManager::State();
        // The shift is taken from the clock's present reading, so repeated calls land right from
        // wherever the last one left it. With the end at 1000, the clock at 400 and 59 wanted, 541
        // is added and the clock reads 941.
        clock.alterTime += DataWrapperCard::GetEventEndTimestamp() - remaining - frame::TimeManager::UnixTimeNow();
    }
    int Now() { return static_cast<int>(frame::TimeManager::UnixTimeNow()); }
    void Own(const std::string& id, int copies, int unlockedAt) {
        data::CardState card(id);
        card.quantity = copies;
        card.unlockTimestamp = unlockedAt;
        // The state is built afresh, so a second call for the same id restates its count and time
        // instead of adding to them; the badge test ages set_0_0 this way.
        DataWrapperCard::GetCardCollectionState()->cards.Set(id, card);
    }
    // Counts copies, not cards: two of one card and one of another give 3 here and 2 in
    // GetTotalUniqueCards.
    int CopiesHeld() {
        int n = 0;
        for (const auto& [id, card] : DataWrapperCard::GetCardCollectionState()->cards) n += card.quantity;
        return n;
    }
    void TapCentre() { Tap({engine::Screen::Current().width / 2.0f, engine::Screen::Current().height / 2.0f}); }
};

TEST_F(CardGame, TheShippedScriptOpensTheCardPackOfAGemPackIntoTheCollectionOnce) {
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NE(Icon(), nullptr);
    EXPECT_TRUE(Icon()->gameObject().activeInHierarchy()) << "level 6 while the shipped event runs";
    const int gems = data::DataWrapperItem::Gem();
    auto script = ShippedScript("open_card_pack_in_gem_3.tap");
    ASSERT_TRUE(script);
    const std::string out = RunScriptToEnd(*rt, *script, 90);
    EXPECT_EQ(data::DataWrapperItem::Gem(), gems + 1000) << out;
    // A rare pack: its sure rare card and two rolled ones, each added once.
    EXPECT_EQ(CopiesHeld(), 3) << out;
    // A lower bound only: it leaves room for one repeated card among the three copies, while the
    // sum above is exact.
    EXPECT_GE(DataWrapperCard::GetTotalUniqueCards(), 2);
    EXPECT_FALSE(frame::PopupGift::Instance()->IsOpen());
    EXPECT_TRUE(Icon()->noti->activeSelf()) << "new cards light the badge";
    EXPECT_FALSE(Icon()->textCountDown->text.empty());
}

TEST_F(CardGame, TheCardButtonCountsDownToTheEventsEndAndHidesThere) {
    ASSERT_NO_FATAL_FAILURE(Start());
    CardCollectionIcon* icon = Icon();
    ASSERT_NE(icon, nullptr);
    // Units below the two shown are cut off, not rounded: 90'061 is 1 day, 1 hour, 1 minute and 1
    // second. The odd second in 3'661 covers the one that passes in the step, since 3'660 is still
    // 61 whole minutes.
    const std::pair<int, const char*> cases[] = {{90'061, "1d 01h"}, {3'661, "01h 01m"}, {59, "00h 00m"}};
    for (auto [remaining, label] : cases) {
        LeaveOfTheEvent(remaining);
        // Just over a second, so that the button's own countdown has run once since the clock
        // moved.
        rt->StepFor(1.05f);
        EXPECT_EQ(icon->textCountDown->text, label) << remaining;
    }
    LeaveOfTheEvent(0);
    rt->StepFor(1.05f);
    EXPECT_EQ(icon->textCountDown->text, "0d00h");
    // activeSelf, not activeInHierarchy: the button itself must be off, not merely a parent of it.
    EXPECT_FALSE(icon->gameObject().activeSelf());
}

TEST_F(CardGame, TheBadgeShowsACardOfTheLastDayOrAReachedMilestone) {
    ASSERT_NO_FATAL_FAILURE(Start());
    CardCollectionIcon* icon = Icon();
    ASSERT_NE(icon, nullptr);
    // The day is 86'400 seconds and its end is exclusive, so a card of exactly that age is no
    // longer new. No step runs between Own and UpdateNoti, which keeps the ages exact.
    const std::pair<int, bool> ages[] = {{86'399, true}, {86'400, false}};
    for (auto [age, lit] : ages) {
        Own("set_0_0", 1, Now() - age);
        icon->UpdateNoti();
        EXPECT_EQ(icon->noti->activeSelf(), lit) << age;
    }
    // set_0_0 is a full day old by now, so this card alone lights the badge.
    Own("set_0_1", 1, Now() - 10);
    icon->UpdateNoti();
    EXPECT_TRUE(icon->noti->activeSelf());
    icon->ClearNewCardNoti();  // the set pages opened
    EXPECT_FALSE(icon->noti->activeSelf());
    EXPECT_EQ(rt->prefs().GetInt(CardCollectionIcon::LAST_VIEW_KEY), Now());
    // Five distinct cards reach the first milestone, which lights the badge until it is claimed.
    for (const char* id : {"set_0_2", "set_0_3", "set_0_4"}) Own(id, 1, Now() - 20);
    // These cards were unlocked 20 seconds ago, before the view just recorded, so they do not
    // count as new. With set_0_0 and set_0_1 they make five, and only the milestone can light the
    // badge.
    icon->UpdateNoti();
    EXPECT_TRUE(icon->noti->activeSelf());
    DataWrapperCard::MarkGlobalMilestoneAsClaimed(0);
    // No UpdateNoti call here: marking the milestone as claimed must refresh the badge by itself.
    EXPECT_FALSE(icon->noti->activeSelf());
}

TEST_F(CardGame, TheCardButtonWaitsForTheUnlockLevelAndHidesDuringAVisit) {
    ASSERT_NO_FATAL_FAILURE(Start());
    CardCollectionIcon* icon = Icon();
    ASSERT_NE(icon, nullptr);
    engine::GameObject& button = icon->gameObject();
    data::DataWrapperInfo::SetLevel(ConfigWrapperCard::GetCardCollectionLevelUnlock() - 1);
    // Off and on again makes the button repeat the check it does when enabled; below the level it
    // switches itself off during SetActive(true).
    button.SetActive(false);
    button.SetActive(true);
    EXPECT_FALSE(button.activeSelf()) << "below the unlock level";
    data::DataWrapperInfo::AddExp(100'000);  // the level-up into the running event
    rt->StepFor(0.5f);
    EXPECT_TRUE(button.activeSelf());
    EXPECT_FALSE(icon->textCountDown->text.empty());

    // The social layer is not in the game yet: its visitor flag stands in for a visit.
    data::FollowControllerHook::SetIsVisitorMode([] { return true; });
    button.SetActive(false);
    button.SetActive(true);
    EXPECT_FALSE(button.activeSelf());
    // The hook is static and would carry the visit into tests that run later in the same process.
    // The check above is an EXPECT, so its failure cannot skip this line.
    data::FollowControllerHook::SetIsVisitorMode(nullptr);
}

TEST_F(CardGame, TilesDrawTheirRarityAndTheRewardPopupsTileHasNoDuplicateBadge) {
    ASSERT_NO_FATAL_FAILURE(Start());
    auto& services = frame::CardCollectionServices::Get();
    ASSERT_TRUE(services.InitCardElement);
    struct Case {
        const char* id;
        int copies;
        // Passed as the last argument of InitCardElement. The last two rows differ only here in
        // what matters: both show x3 for three copies, but only true lights the duplicate badge.
        bool quantity;
        size_t stars;
        const char* border;
        const char* shown;
        bool badge;
    };
    const Case cases[] = {
        {"set_0_7", 1, true, 4, "UI/Cards/cardBorder_1", "", false},  // Legendary
        {"set_0_0", 1, true, 1, "UI/Cards/cardBorder_0", "", false},  // Common
        {"set_0_1", 3, false, 1, "UI/Cards/cardBorder_0", "x3", false},  // in the reward popup
        {"set_0_2", 3, true, 1, "UI/Cards/cardBorder_0", "x3", true},
    };
    for (const Case& c : cases) {
        Own(c.id, c.copies, Now());
        // A new tile for each row, so nothing drawn for one card can pass for the next.
        auto* tile = engine::GameObject::Create("Tile", frame::UIHolder::Get().root.get());
        services.InitCardElement(*tile, c.id, nullptr, c.quantity);
        auto* e = tile->GetComponent<events::CardCollectionCardElement>();
        ASSERT_NE(e, nullptr);
        size_t stars = 0;
        for (auto& star : e->starObjects) stars += star->activeSelf() ? 1 : 0;
        EXPECT_EQ(stars, c.stars) << c.id;
        EXPECT_EQ(e->imgRarityBorder->spriteKey(), c.border) << c.id;
        EXPECT_EQ(e->txtQuantity->text, c.shown) << c.id;
        EXPECT_EQ(e->duplicateBadge->activeSelf(), c.badge) << c.id;
        EXPECT_TRUE(e->imgBgName->gameObject().activeSelf()) << c.id;
        // The art is checked only after a step, unlike the parts above, which must be right as
        // soon as InitCardElement returns.
        rt->StepFor(0.1f);
        EXPECT_EQ(e->imgCardIcon->spriteKey(), std::string("Cards/") + c.id + ".png") << "the shipped art";
    }
}

TEST_F(CardGame, TheDetailPopupConvertsAllButOneCopyAndCloses) {
    ASSERT_NO_FATAL_FAILURE(Start());
    const std::pair<int, bool> cases[] = {{1, false}, {5, true}};
    for (auto [copies, convert] : cases) {
        Own("set_1_0", copies, Now());
        // Starts each round from zero, so the total checked below is the gain of this conversion
        // alone: 5 copies keep 1 and pay for 4.
        DataWrapperCard::SetTotalShard(0);
        auto* popup = events::CardDetailPopup::Instance();
        ASSERT_NE(popup, nullptr);
        popup->Show("set_1_0");
        rt->StepFor(0.4f);
        EXPECT_TRUE(popup->IsOpen());
        // Fatal, because the rest of the round presses this button or relies on its absence.
        ASSERT_EQ(popup->btnConvertDuplicate->gameObject().activeSelf(), convert) << copies;
        if (!convert) {
            popup->OnClickClose();
            rt->StepFor(0.4f);
            continue;
        }
        popup->btnConvertDuplicate->Press();
        EXPECT_EQ(DataWrapperCard::GetCardQuantity("set_1_0"), 1);
        EXPECT_EQ(DataWrapperCard::GetTotalShard(), 4 * ConfigWrapperCard::GetShardFromDuplicate(0));
        // Checked before the next step, while the popup is still up: the tile is redrawn at once,
        // and a single copy shows no count. The popup then closes without a click.
        EXPECT_EQ(popup->cardElement->txtQuantity->text, "");
        rt->StepFor(0.4f);
        EXPECT_FALSE(popup->IsOpen());
    }
    engine::LogCapture log;
    auto* popup = events::CardDetailPopup::Instance();
    // The popup is closed at this point, so finding it closed afterwards proves that Show refused
    // the id.
    popup->Show("no_such_card");
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_TRUE(log.Contains("CardDetailPopup: Card data not found for no_such_card"));
}

TEST_F(CardGame, TheRewardPopupOpensACardPackAndARewardPackEachOnce) {
    ASSERT_NO_FATAL_FAILURE(Start());
    auto* popup = frame::PopupGift::Instance();
    ASSERT_NE(popup, nullptr);
    auto claimAll = [&] {
        rt->StepFor(frame::PopupGift::CLAIM_DELAY + 0.5f);
        // At most six taps, so a popup that never closes fails the check below instead of hanging
        // the test.
        for (int i = 0; i < 6 && popup->IsOpen(); ++i) {
            TapCentre();
            rt->StepFor(frame::PopupGift::CLAIM_DELAY + 0.5f);
        }
        EXPECT_FALSE(popup->IsOpen());
    };
    popup->Show({{"card_pack_1", 1}}, 0, "test", "", nullptr, false);
    claimAll();
    // Exact because the returning player starts with no cards; the reward pack further down must
    // leave this sum unchanged.
    EXPECT_EQ(CopiesHeld(), 3);
    EXPECT_EQ(DataWrapperCard::GetTotalUniqueCards(), 3) << "distinct while the rares and rolled cards last";

    // The Mythic rule of the shipped table is a reward pack: gems and energy, added by the opening alone.
    const events::CardExchangeRuleData* rule = ConfigWrapperCard::GetExchangeRule(4);
    // Fatal, and null is tested first, because the bounds below are read through this pointer.
    ASSERT_TRUE(rule && rule->IsRewardRule());
    const int gems = data::DataWrapperItem::Gem(), energy = data::DataWrapperItem::Energy();
    popup->Show({{"card_pack_4", 1}}, 0, "test", "", nullptr, false);
    claimAll();
    const int gained = data::DataWrapperItem::Gem() - gems;
    // The amounts are rolled, so they are held to the rule's own bounds: entry 0 is the gems,
    // entry 1 the energy.
    EXPECT_GE(gained, rule->randomRewards[0].minCount);
    EXPECT_LE(gained, rule->randomRewards[0].maxCount);
    EXPECT_GE(data::DataWrapperItem::Energy() - energy, rule->randomRewards[1].minCount);
    EXPECT_EQ(CopiesHeld(), 3);
}

}  // namespace
}  // namespace isle::app
