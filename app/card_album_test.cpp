// The card album in the started game on a card collector's home island (level 6, five cards of the first
// set, the shipped card event running and its start not yet seen): the shipped tap script plays the start
// preview, the guide and the album's main road; the album's rows, boxes and labels, the start-up
// appearances, the set book and the exchange shop on the shipped tables, or on tables of a test's own
// where a case needs them.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/returning_island_fixture.h"
#include "app/shipped_script.h"
#include "app/started_island.h"
#include "data/save/data_controller.h"
#include "data/wrappers/data_wrapper_item.h"
#include "engine/instance_pool.h"
#include "engine/log.h"
#include "events/card_collection_card_element.h"
#include "events/card_collection_guide.h"
#include "events/card_collection_milestone_gift_box.h"
#include "events/card_collection_popup.h"
#include "events/card_exchange_popup.h"
#include "events/card_set_detail_popup.h"
#include "events/config_wrapper_card.h"
#include "events/data_wrapper_card.h"
#include "frame/cloud_seams.h"
#include "frame/manager_container.h"
#include "frame/message_manager.h"
#include "frame/popup/popup_gift.h"
#include "frame/time_manager.h"
#include "frame/utils.h"
#include "ui/popup/notify.h"

namespace isle::app {
namespace {
using events::CardCollectionPopup;
using events::CardExchangePopup;
using events::CardSetDetailPopup;
using events::ConfigWrapperCard;
using events::DataWrapperCard;
namespace fs = std::filesystem;

// Counts the messages of one type from its construction until it goes out of scope. A test builds
// it just before the step it measures, so that earlier closings are not in the count.
struct Heard : frame::IMessageHandle {
    frame::QenMessageType type;
    int count = 0;
    explicit Heard(frame::QenMessageType t) : type(t) { Bus()->AddSubscriber(type, this); }
    ~Heard() override {
        // The bus is looked up again here and may be null, because a Heard can live on while
        // StartWith replaces the runtime it was made under.
        if (auto* bus = Bus()) bus->RemoveSubscriber(type, this);
    }
    // The message itself is ignored. The count tells how many messages of the type came, not which
    // popup sent them.
    void Handle(const frame::Message&) override { ++count; }
    static frame::MessageManager* Bus() { return frame::ManagerContainer::GetManager<frame::MessageManager>(); }
};

// Tables of a test's own, in place of the shipped ones.
using Tables = std::vector<std::pair<std::string, std::string>>;

// The save option is set in the constructor because it has to be in place before Start or
// StartWith brings the island up from the save.
struct CardAlbum : ReturningIslandTest {
    CardAlbum() : ReturningIslandTest("isle-album") { saveOptions.cardCollector = true; }

    // Restarts on the same data directory with the given texts set over the assets of the same
    // key. The old runtime is let go first, so two never run on one directory. The lambda holds
    // its own copy of the tables. An empty text is allowed: the appearances test uses one to get
    // an island with no event record.
    void StartWith(const Tables& tables) {
        rt.reset();
        rt = StartToIsland(data, [tables](engine::Runtime& r) {
            for (const auto& [key, text] : tables) r.assets().Set(key, text);
        });
        // A fatal assertion leaves this helper but not the test that called it, which is why
        // callers wrap StartWith and Start in ASSERT_NO_FATAL_FAILURE.
        ASSERT_FALSE(IslandLoadedLine().empty());
    }
    CardCollectionPopup* Album() { return CardCollectionPopup::Instance(); }
    // The start-up queue's start preview, put away as a player would who has seen it.
    void PastTheStartPreview() {
        // Two seconds give the start-up queue time to bring the preview up. When nothing appeared,
        // the close is skipped, and the last half second lets a closing finish.
        rt->StepFor(2.0f);
        if (Album()->IsOpen()) Album()->OnClickClose();
        rt->StepFor(0.5f);
    }
    // The start preview uses the same popup object as the album, so it has to be out of the way
    // before Show. The wait afterwards lets the opening finish before a test reads or taps
    // anything.
    void OpenAlbum() {
        PastTheStartPreview();
        Album()->Show();
        rt->StepFor(0.6f);
    }
    // Parses a few script lines and plays them to their end, so that a test presses buttons by
    // object name as the shipped scripts do. A line that does not parse fails with the parser's
    // own message. The script's output is dropped; a test that needs it calls RunScriptToEnd
    // itself.
    void Run(const std::string& text) {
        std::string error;
        auto script = TapScript::Parse(text, error);
        ASSERT_TRUE(script) << error;
        RunScriptToEnd(*rt, *script, 60);
    }
    // Shifts the game clock by a relative amount, and the shifts add up. Tests reach an absolute
    // moment T by passing T - Now(): with the event's end + 10 - Now(), the clock stands ten
    // seconds past the end, whatever earlier calls did.
    void MoveClock(int64_t seconds) { frame::TimeManager::State().alterTime += seconds; }
    int64_t Now() { return frame::TimeManager::UnixTimeNow(); }
    // Taps on the reward popup until it closes.
    void ClaimRewardPopup() {
        auto* gift = frame::PopupGift::Instance();
        // The popup takes a claim only after its delay, so the wait comes before the first tap and
        // again after each further one. The loop stops at six taps, so a popup that stays open
        // fails the assertion below instead of hanging the test.
        rt->StepFor(frame::PopupGift::CLAIM_DELAY + 0.5f);
        for (int i = 0; i < 6 && gift->IsOpen(); ++i) {
            Tap({engine::Screen::Current().width / 2.0f, engine::Screen::Current().height / 2.0f});
            rt->StepFor(frame::PopupGift::CLAIM_DELAY + 0.5f);
        }
        ASSERT_FALSE(gift->IsOpen());
    }
    // Completes a set by adding one copy of just those cards that are not held yet. Cards already
    // owned keep their quantity, so the call creates no duplicates.
    void OwnSet(const std::string& setId) {
        for (const auto& card : ConfigWrapperCard::GetCardsInSet(setId))
            if (DataWrapperCard::GetCardQuantity(card.id) == 0) DataWrapperCard::AddCard(card.id, 1);
    }
    // Finds a set's row among those the album shows now. The result is null when the current tab
    // filters the set out, and tests look the row up afresh because a refresh can change the list.
    events::CardCollectionSetElement* Row(const std::string& setId) {
        for (auto& row : Album()->setElements)
            if (row && row->setData && row->setData->id == setId) return row.get();
        return nullptr;
    }
    // Milestones are recorded as claimed by their index in the milestone table, counted from 0,
    // not by the card count they require.
    static bool Claimed(int milestone) {
        const auto& c = DataWrapperCard::GetCardCollectionState()->globalMilestonesClaimed;
        return std::find(c.begin(), c.end(), milestone) != c.end();
    }
    // A set without a progress record counts as not claimed.
    static bool SetClaimed(const std::string& setId) {
        const auto* p = DataWrapperCard::GetSetProgress(setId);
        return p && p->hasClaimedCompletionReward;
    }
    // Reads the toast's label, which tells what was last written there and not whether the toast
    // is still on screen. Without a toast or a label the result is empty.
    std::string LastToast() {
        auto* toast = isle::ui::Notify::Instance();
        return toast && toast->conten ? toast->conten->text : "";
    }
};

// ---- the main road ------------------------------------------------------------------------------

// A collector of every card but the legendary ones, as `isle-make-save --set-collector` writes one.
struct CardSetRoad : ReturningIslandTest {
    CardSetRoad() : ReturningIslandTest("isle-set-road") { saveOptions.setCollector = true; }
};

TEST_F(CardSetRoad, TheShippedScriptCompletesTheSetsFromAPackAndTheExchangeAndClaimsASetAndTheAlbum) {
    ASSERT_NO_FATAL_FAILURE(Start());
    // Read before the script runs, so that the check at the end compares what was gained and does
    // not depend on what the save starts with.
    const int gems = data::DataWrapperItem::Gem();
    auto script = ShippedScript("complete_a_card_set.tap");
    ASSERT_NE(script, nullptr);
    const std::string out = RunScriptToEnd(*rt, *script, 240);
    for (const auto& set : ConfigWrapperCard::GetAllCardSets()) {
        const auto* progress = DataWrapperCard::GetSetProgress(set.id);
        ASSERT_NE(progress, nullptr) << set.id;
        EXPECT_EQ(progress->collectedCount, static_cast<int>(set.cards.size())) << set.id << " is complete";
    }
    EXPECT_TRUE(DataWrapperCard::GetSetProgress("set_0")->hasClaimedCompletionReward);
    EXPECT_FALSE(DataWrapperCard::GetSetProgress("set_1")->hasClaimedCompletionReward) << "only the row tapped";
    const auto milestones = ConfigWrapperCard::GetAllGlobalMilestones();
    const auto& claimed = DataWrapperCard::GetCardCollectionState()->globalMilestonesClaimed;
    // The last box is looked for by its index, which is the number of milestones less one.
    EXPECT_NE(std::find(claimed.begin(), claimed.end(), static_cast<int>(milestones.size()) - 1), claimed.end());
    // The gem pack's gems, the set's and the last box's, each once.
    const auto& set0 = ConfigWrapperCard::GetCardSetData("set_0")->completionReward.rewards;
    // The sum is exact, so a reward granted twice or left out both fail. The last box's amount is
    // taken from the table's first reward, while the 1000 of the pack is fixed here.
    int expected = gems + 1000 + milestones.back().rewards.front().countValue;
    for (const auto& r : set0)
        if (r.id == "ss_001") expected += r.countValue;
    EXPECT_EQ(data::DataWrapperItem::Gem(), expected) << out;
    EXPECT_TRUE(DataWrapperCard::IsRarityExchangedToday(3)) << "the legendary offer is sold for the day";
}


TEST_F(CardAlbum, TheShippedScriptPlaysTheStartPreviewTheGuideAndTheAlbumsMainRoad) {
    ASSERT_NO_FATAL_FAILURE(Start());
    // Made after the start, so that it counts the closings the script causes: the start preview
    // and the album.
    Heard closes(frame::QenMessageType::OnClosePopup);
    const int gems = data::DataWrapperItem::Gem();
    auto script = ShippedScript("open_card_album_from_hud.tap");
    ASSERT_TRUE(script);
    const std::string out = RunScriptToEnd(*rt, *script, 120);
    EXPECT_TRUE(DataWrapperCard::HasShownStartEventPopup()) << out;
    EXPECT_TRUE(Claimed(0)) << out;
    EXPECT_FALSE(Claimed(1));
    EXPECT_EQ(data::DataWrapperItem::Gem(), gems + 10) << "the first box's gems, once";
    EXPECT_FALSE(Album()->IsOpen());
    EXPECT_FALSE(CardExchangePopup::Instance()->IsOpen());
    EXPECT_FALSE(Album()->cardSetDetailPopup->gameObject().activeSelf());
    EXPECT_EQ(closes.count, 2) << "the start-up appearance and the album each closed once";
}

// ---- the album ----------------------------------------------------------------------------------

TEST_F(CardAlbum, TheAlbumCountsTheCardsPlacesTheBoxesFiltersByTabAndLocksTimedSetsAfterTheEnd) {
    ASSERT_NO_FATAL_FAILURE(Start());
    // The save holds five cards of the first set, and the numbers below follow from that: the
    // total reads 5, the row reads 5/8 and its bar is filled to 0.625.
    OpenAlbum();
    CardCollectionPopup* album = Album();
    const int all = static_cast<int>(ConfigWrapperCard::GetAllCards().size());
    EXPECT_EQ(album->txtTotalCards->text, "5");
    EXPECT_FLOAT_EQ(album->sliderProgress->value(), 5.0f / static_cast<float>(all));
    const auto milestones = ConfigWrapperCard::GetAllGlobalMilestones();
    const float h = album->milestoneContainer->rect().height;
    for (size_t i = 0; i < milestones.size(); ++i) {
        auto* box = album->milestoneGiftBoxElements[i].get();
        // A box stands at the height of its share of the whole collection, measured from the
        // container's middle. A box for no cards would sit at -h/2, one for half the cards at 0,
        // and one for the full collection at h/2, which keeps the boxes level with the progress
        // slider.
        const float ratio = static_cast<float>(milestones[i].cardCountRequired) / static_cast<float>(all);
        EXPECT_FLOAT_EQ(box->gameObject().GetComponent<engine::RectTransform>()->anchoredPosition().y, -h / 2 + h * ratio);
        // The last animation call tells which state the box shows. With five cards the first box
        // counts as reached, since owning exactly the required number is enough, and the boxes
        // after it stay idle.
        EXPECT_EQ(box->skeletonGiftBox->calls.back(),
                  std::string("SetAnimation(0,") + (i == 0 ? "2_opening_soon" : "1_idle_old") + ",true)")
            << "five cards reach the first box exactly";
    }
    ASSERT_NE(Row("set_0"), nullptr);
    EXPECT_EQ(Row("set_0")->txtProgress->text, "5/8");
    EXPECT_FLOAT_EQ(Row("set_0")->imgProgress->fillAmount, 5.0f / 8);
    EXPECT_EQ(Row("set_0")->txtRewardCount->text, "20");

    // Each entry pairs a tab index with the sets it must show, in order. Tab 1 keeps the sets of
    // type permanent and tab 2 the event's set. Index 7 belongs to no tab and shows the full list,
    // as 0 does.
    const std::pair<int, std::vector<std::string>> tabs[] = {
        {0, {"set_0", "set_1", "set_2"}}, {1, {"set_0", "set_1"}}, {2, {"set_2"}}, {7, {"set_0", "set_1", "set_2"}}};
    for (const auto& [tab, sets] : tabs) {
        // The index is written straight into the album to test the filter alone. The taps further
        // down check that the buttons set the same field.
        album->currentTabIndex = tab;
        album->RefreshUI();
        std::vector<std::string> shown;
        for (auto& row : album->setElements) shown.push_back(row->setData->id);
        EXPECT_EQ(shown, sets) << "tab " << tab;
    }
    Run("tap TabPermanent\nseconds 0.5\n");
    EXPECT_EQ(album->currentTabIndex, 1) << "a tab button picks its filter";
    EXPECT_EQ(album->setElements.size(), 2u);
    // Back to the full list, because the lock checks below need the row of set_2, which the
    // permanent tab leaves out.
    Run("tap TabAll\nseconds 0.5\n");

    for (auto& row : album->setElements) EXPECT_FALSE(row->lockedOverlay->activeSelf()) << row->setData->id;
    // Ten seconds past the event's end. The lock depends on the clock at the time of a refresh, so
    // RefreshUI has to follow the move.
    MoveClock(DataWrapperCard::GetEventEndTimestamp() + 10 - Now());
    album->RefreshUI();
    for (auto& row : album->setElements)
        EXPECT_EQ(row->lockedOverlay->activeSelf(), row->setData->id == "set_2") << "only the event's set locks";

    // With nothing owned every box shows neither claimed nor claimable.
    DataWrapperCard::ResetEventData();
    EXPECT_EQ(album->txtTotalCards->text, "0") << "the album refreshes on the wipe's message";
    EXPECT_FLOAT_EQ(album->sliderProgress->value(), 0);
    for (auto& box : album->milestoneGiftBoxElements)
        EXPECT_EQ(box->skeletonGiftBox->calls.back(), "SetAnimation(0,1_idle_old,true)");
}

// Follows a box through its states. A tap on a reached box opens the reward popup, the closing of
// that popup marks the milestone and grants the gems, and later taps lead to the tooltip, as they
// do for a box that is not reached.
TEST_F(CardAlbum, AReachedMilestoneIsClaimedWhenItsPopupClosesAndThenOnlyShowsItsTooltip) {
    ASSERT_NO_FATAL_FAILURE(Start());
    OpenAlbum();
    const int gems = data::DataWrapperItem::Gem();
    // The script waits for the popup to exist, so the check below looks at the moment between the
    // tap and the claim.
    Run("tap GiftBox_0\nwait-object PopupGift\n");
    EXPECT_FALSE(Claimed(0)) << "marked when the reward popup closes";
    ClaimRewardPopup();
    EXPECT_TRUE(Claimed(0));
    EXPECT_EQ(data::DataWrapperItem::Gem(), gems + 10);
    EXPECT_EQ(Album()->milestoneGiftBoxElements[0]->skeletonGiftBox->calls.back(), "SetAnimation(0,4_idle_new,true)");
    Run("tap GiftBox_0\nseconds 1\n");
    EXPECT_FALSE(frame::PopupGift::Instance()->IsOpen());
    EXPECT_TRUE(Album()->popupGiftInfo->gameObject().activeSelf()) << "a claimed box only shows what it held";
    EXPECT_EQ(data::DataWrapperItem::Gem(), gems + 10);
    rt->StepFor(0.5f);
    Run("tap GiftBox_1\nseconds 1\n");
    EXPECT_FALSE(Claimed(1)) << "a box not reached only shows its tooltip";
    EXPECT_FALSE(frame::PopupGift::Instance()->IsOpen());
}

// Checks the two meanings of a tap on a row: with a complete, unclaimed set it opens the reward
// popup, and once the set is claimed it opens the book. Between the two, the pending flag keeps
// the row from doing either a second time.
TEST_F(CardAlbum, ACompleteSetIsClaimedByItsRowWithItsGrantAndTheNextTapOpensTheBook) {
    ASSERT_NO_FATAL_FAILURE(Start());
    OpenAlbum();
    OwnSet("set_1");
    const int gems = data::DataWrapperItem::Gem();
    // The half second after the cards are added lets the album show the set as complete before the
    // row is tapped.
    Run("seconds 0.5\ntap Set_set_1\nwait-object PopupGift\n");
    EXPECT_FALSE(SetClaimed("set_1")) << "claimed with the grant, not before";
    EXPECT_TRUE(CardCollectionPopup::SetRewardPending());
    // Pressed on the button directly, since the reward popup is open over the album. While a
    // reward is pending the press must neither open the book nor queue a second grant; the gem
    // check after the claim proves the latter.
    Row("set_1")->btnSet->Press();  // a second tap while the popup is open
    EXPECT_FALSE(Album()->cardSetDetailPopup->gameObject().activeSelf());
    ClaimRewardPopup();
    EXPECT_TRUE(SetClaimed("set_1"));
    EXPECT_EQ(data::DataWrapperItem::Gem(), gems + 30) << "granted once";
    EXPECT_TRUE(Row("set_1")->completedBadge->activeSelf());
    EXPECT_FALSE(Row("set_1")->imgRewardIcon->gameObject().activeSelf());
    Run("tap Set_set_1\nseconds 1\n");
    EXPECT_TRUE(Album()->cardSetDetailPopup->gameObject().activeSelf());
    EXPECT_FALSE(Album()->popup->activeSelf()) << "the book hides the album";
    EXPECT_EQ(data::DataWrapperItem::Gem(), gems + 30);
    Run("tap btnCloseBook\nseconds 1\n");
    EXPECT_TRUE(Album()->popup->activeSelf()) << "and shows it again when it closes";
}

TEST_F(CardAlbum, AKillWithASetsRewardPopupOpenLeavesTheSetClaimableAfterTheRestart) {
    ASSERT_NO_FATAL_FAILURE(Start());
    OpenAlbum();
    OwnSet("set_1");
    Run("seconds 0.5\ntap Set_set_1\nwait-object PopupGift\nseconds 1\n");
    // SaveAllData starts the writes and WaitForIslandWrites waits for them, so the copy below
    // holds complete files.
    data::DataController::Self()->SaveAllData();
    data::DataController::Self()->WaitForIslandWrites();
    // The disk as a kill leaves it, with the popup open.
    const fs::path killed = data.string() + "-killed";
    // Clears what an interrupted earlier run may have left under the same name.
    fs::remove_all(killed);
    fs::copy(data, killed, fs::copy_options::recursive);
    // The runtime has to be gone before its directory is replaced. The next Start then reads the
    // copied state.
    rt.reset();
    fs::remove_all(data);
    fs::rename(killed, data);
    ASSERT_NO_FATAL_FAILURE(Start());
    const auto* progress = DataWrapperCard::GetSetProgress("set_1");
    ASSERT_NE(progress, nullptr);
    // The eight cards prove that the saved state was read back, so the unclaimed flag below is not
    // just the sign of an empty save.
    EXPECT_EQ(progress->collectedCount, 8);
    EXPECT_FALSE(progress->hasClaimedCompletionReward) << "the reward was never granted";
}

TEST_F(CardAlbum, TheLabelsCountDownToTheEventsEndAndTheResetAndMidnightClearsTheMarks) {
    ASSERT_NO_FATAL_FAILURE(Start());
    OpenAlbum();
    CardCollectionPopup* album = Album();
    // The boundaries of the label's formats. A full day, 86,400 seconds, is written with days and
    // without seconds; one second less switches to hours, minutes and seconds; and after the end
    // the label is empty.
    const std::pair<int, std::string> left[] = {{86'400, "1d 00h 00m"}, {86'399, "23h 59m 59s"}, {-5, ""}};
    for (const auto& [seconds, label] : left) {
        // Puts the clock where exactly the given number of seconds is left until the end.
        MoveClock(DataWrapperCard::GetEventEndTimestamp() - seconds - Now());
        album->UpdateEventTimeRemainingText();
        EXPECT_EQ(album->txtEventTimeRemaining->text, label) << seconds;
    }
    // Ten days before the end, so that the midnight crossed below still lies inside the running
    // event.
    MoveClock(DataWrapperCard::GetEventEndTimestamp() - 10 * 86'400 - Now());
    // Two seconds before UTC midnight, with a rarity bought today.
    MoveClock(frame::Utils::GetNextDayUnixTime(Now()) - 2 - Now());
    // Marked after the clock has moved, so that the mark belongs to the day that is about to end.
    DataWrapperCard::MarkRarityAsExchanged(0);
    // Started again so that the countdown works from the moved clock; it must then read two
    // seconds.
    album->StartExchangeCountdown();
    EXPECT_EQ(album->txtCountdownResetExchange->text, "00m 02s");
    std::vector<std::string> labels;
    // Each step is slightly longer than a second, so the countdown ticks between two readings. The
    // four steps cover about 4.1 seconds and cross the midnight that is two seconds away: one
    // label shows the zero, and the later ones count down the new day from 23 hours.
    for (int i = 0; i < 4; ++i) {
        rt->StepFor(1.02f);
        labels.push_back(album->txtCountdownResetExchange->text);
    }
    EXPECT_EQ(std::count(labels.begin(), labels.end(), "00:00:00"), 1) << "for one tick";
    EXPECT_EQ(labels.back().substr(0, 3), "23h");
    EXPECT_TRUE(DataWrapperCard::GetCardCollectionState()->exchangedRaritiesToday.empty());
}

TEST_F(CardAlbum, AnUnreadableEndLeavesTheEventLabelEmpty) {
    ASSERT_NO_FATAL_FAILURE(StartWith(
        {{"Config/ConfigCardCollectionEvent",
          R"({"eventStartDateTime": "2026-01-01", "eventEndDateTime": "end of the year", "eventNameKey": "card_event_name", "levelUnlock": 5})"}}));
    // A text is put in first, so that the empty label below shows that the update cleared it and
    // not that it was empty from the start.
    Album()->txtEventTimeRemaining->SetText("x");
    Album()->UpdateEventTimeRemainingText();
    EXPECT_EQ(Album()->txtEventTimeRemaining->text, "");
}

// ---- the start-up appearances -------------------------------------------------------------------

TEST_F(CardAlbum, AStartUpAppearanceWithNothingToShowClosesAtOnceAndLetsTheQueueGoOn) {
    ASSERT_NO_FATAL_FAILURE(Start());
    PastTheStartPreview();
    Heard closes(frame::QenMessageType::OnClosePopup);
    Album()->ShowStartPopupOnly();
    EXPECT_FALSE(Album()->IsOpen()) << "the start preview was shown already";
    EXPECT_EQ(closes.count, 1);
    MoveClock(DataWrapperCard::GetEventStartTimestamp() - 100 - Now());
    // With the flag cleared, the time before the start is the one reason left for not showing the
    // preview.
    DataWrapperCard::GetCardCollectionState()->hasShownStartEventPopup = false;
    Album()->ShowStartPopupOnly();
    EXPECT_FALSE(Album()->IsOpen()) << "before the start";
    EXPECT_EQ(closes.count, 2);
    Album()->ShowEndPopupOnly();
    EXPECT_FALSE(Album()->IsOpen()) << "not ended";
    EXPECT_EQ(closes.count, 3);

    // A new runtime with an empty event text, so the wrapper returns no event record. The second
    // counter is made after this start and begins at zero.
    ASSERT_NO_FATAL_FAILURE(StartWith({{"Config/ConfigCardCollectionEvent", ""}}));
    Heard again(frame::QenMessageType::OnClosePopup);
    ASSERT_EQ(ConfigWrapperCard::GetCardCollectionEventData(), nullptr);
    Album()->ShowStartPopupOnly();
    EXPECT_FALSE(Album()->IsOpen()) << "no event record";
    EXPECT_EQ(again.count, 1);
}

// Walks the first visit in order: the preview from the start-up queue, the Go button, the guide
// with its delayed close button, and then the album. The restart at the end proves that the shown
// mark is saved.
TEST_F(CardAlbum, TheStartPreviewShowsOnceAndGoLeadsThroughTheGuideIntoTheAlbum) {
    ASSERT_NO_FATAL_FAILURE(Start());
    rt->StepFor(2.0f);
    CardCollectionPopup* album = Album();
    ASSERT_TRUE(album->IsOpen()) << "the start-up queue shows the start";
    EXPECT_TRUE(album->popupStart->gameObject().activeSelf());
    EXPECT_FALSE(album->popup->activeSelf());
    EXPECT_FALSE(album->bg->gameObject().activeSelf());
    EXPECT_TRUE(DataWrapperCard::HasShownStartEventPopup()) << "marked as it shows";
    EXPECT_FALSE(album->popupStart->textCountDown->text.empty());
    Run("tap btnGo\nseconds 0.5\n");
    EXPECT_FALSE(album->popupStart->gameObject().activeSelf());
    EXPECT_TRUE(album->tutPanel->activeSelf());
    EXPECT_FLOAT_EQ(album->bg->color.a, 0);
    EXPECT_FALSE(album->closeTut->activeSelf()) << "the guide's close waits 1.2 s";
    // Together with the half second of the script this passes the 1.2 seconds after which the
    // guide's close button appears.
    rt->StepFor(1.0f);
    EXPECT_TRUE(album->closeTut->activeSelf());
    Run("tap btnCloseGuide\nseconds 1\n");
    EXPECT_FALSE(album->tutPanel->activeSelf());
    EXPECT_TRUE(album->popup->activeSelf());
    EXPECT_EQ(album->setElements.size(), 3u);
    // A ticker's handle is 0 while it is not running. Both start when the album's main view
    // appears and have to be 0 again after the close, or they would go on updating a closed popup.
    EXPECT_NE(album->eventTicker, 0u);
    EXPECT_NE(album->exchangeCountdown, 0u);
    // Made here so that the step from preview to guide to album is left out and one close message
    // is expected for the whole visit.
    Heard closes(frame::QenMessageType::OnClosePopup);
    Run("tap btnCloseAlbum\nseconds 0.5\n");
    EXPECT_EQ(closes.count, 1);
    EXPECT_EQ(album->eventTicker, 0u) << "the close stops the tickers";
    EXPECT_EQ(album->exchangeCountdown, 0u);

    // The next start-up shows nothing of the card event.
    data::DataController::Self()->SaveAllData();
    data::DataController::Self()->WaitForIslandWrites();
    ASSERT_NO_FATAL_FAILURE(Start());
    rt->StepFor(2.0f);
    EXPECT_FALSE(Album()->IsOpen());
}

// Uses an event whose window lies behind the game's clock. The first start shows the end preview,
// the second does not because the mark was saved, and after that the flag is cleared by hand to
// reach the button that completes the event.
TEST_F(CardAlbum, TheEndPreviewShowsOnceAndCompletingTheEventWipesTheAlbumBeforeItCloses) {
    const Tables ended = {{"Config/ConfigCardCollectionEvent",
                           R"({"eventStartDateTime": "2026-01-01", "eventEndDateTime": "2026-06-30 23:59:59", "eventNameKey": "card_event_name", "levelUnlock": 5})"}};
    ASSERT_NO_FATAL_FAILURE(StartWith(ended));
    rt->StepFor(2.0f);
    CardCollectionPopup* album = Album();
    ASSERT_TRUE(album->IsOpen()) << "the start-up queue shows the end";
    EXPECT_TRUE(album->popupEnd->gameObject().activeSelf());
    EXPECT_EQ(album->popupEnd->textCountDown->text, "0d00h");
    EXPECT_TRUE(DataWrapperCard::HasShownEndEventPopup());
    data::DataController::Self()->SaveAllData();
    data::DataController::Self()->WaitForIslandWrites();

    ASSERT_NO_FATAL_FAILURE(StartWith(ended));  // the player left it open
    rt->StepFor(2.0f);
    EXPECT_FALSE(Album()->IsOpen()) << "once per ended window";

    DataWrapperCard::GetCardCollectionState()->hasShownEndEventPopup = false;
    // Some shards are put in, so that the zero checked later is the work of the wipe.
    DataWrapperCard::SetTotalShard(30);
    Heard closes(frame::QenMessageType::OnClosePopup);
    Album()->ShowEndPopupOnly();
    // No wait follows the tap, because the checks below look at the short time in which the data
    // is already wiped and the popup is still open. Half a second later it must be closed.
    Run("seconds 0.5\ntap btnCompleteEvent\n");
    EXPECT_EQ(DataWrapperCard::GetTotalUniqueCards(), 0) << "wiped before the close";
    EXPECT_EQ(DataWrapperCard::GetTotalShard(), 0);
    EXPECT_EQ(Album()->txtTotalCards->text, "0");
    EXPECT_TRUE(Album()->IsOpen());
    rt->StepFor(0.5f);
    EXPECT_FALSE(Album()->IsOpen());
    EXPECT_EQ(closes.count, 1);
}

// ---- the set book -------------------------------------------------------------------------------

// Three sets: 3 cards, 10 cards and 9 cards of the event; no Legendary card; exchange rules for the
// Common and Epic rarities (the Epic one without a bonus) and a Legendary one with nothing to draw.
std::string Set(const std::string& id, int type, const std::vector<int>& rarities) {
    // Builds one set's table entry as text. Card ids are the set id and the card's position, so
    // Set("set_0", 0, {0, 0, 1}) holds set_0_0 and set_0_1 of rarity 0 and set_0_2 of rarity 1.
    // The completion reward is 20 gems for each set made this way.
    std::string cards;
    for (size_t i = 0; i < rarities.size(); ++i)
        cards += std::string(i ? ", " : "") + R"({"id": ")" + id + "_" + std::to_string(i) + R"(", "rarity": )" +
                 std::to_string(rarities[i]) + "}";
    return R"({"id": ")" + id + R"(", "setType": )" + std::to_string(type) + R"(, "cards": [)" + cards +
           R"(], "completionReward": {"rewards": [{"id": "ss_001", "count": "20"}]}})";
}
// Built on the first call and shared by the tests after it; StartWith takes its own copy. Rarities
// 1 and 4 have no exchange rule, which the shop tests use: those offers stay hidden, and
// duplicates of rarity 1 convert at a value that no rule gives.
const Tables& BookTables() {
    static const Tables tables = {
        {"Config/ConfigCardSets", "[" + Set("set_0", 0, {0, 0, 1}) + ", " + Set("set_1", 0, {0, 0, 1, 1, 2, 2, 0, 1, 2, 0}) +
                                      ", " + Set("set_2", 2, {0, 1, 2, 0, 1, 2, 0, 1, 2}) + "]"},
        {"Config/ConfigCardExchangeRules",
         R"([{"rarity": 0, "cost": 10, "cardCount": 3, "duplicateToShard": 1, "reward": {"id": "ss_003", "count": "10"}, "randomCardCount": 2, "randomRates": [{"rarity": 0, "rate": 100}]},
             {"rarity": 2, "cost": 60, "cardCount": 2, "duplicateToShard": 5, "reward": {"id": "", "count": "0"}, "randomCardCount": 1, "randomRates": [{"rarity": 2, "rate": 100}]},
             {"rarity": 3, "cost": 150, "cardCount": 2, "duplicateToShard": 10, "reward": {"id": "ss_003", "count": "80"}}])"},
    };
    return tables;
}

// Looks into the book by paper and side. The set at index i lies open between the back of paper i,
// its left page, and the front of paper i + 1, its right page. That is why three sets need four
// papers and set_1 is read from papers 1 and 2.
struct CardBook : CardAlbum {
    CardSetDetailPopup* Book() { return Album()->cardSetDetailPopup.get(); }
    engine::BookView* View() { return Book()->bookView.get(); }
    events::CardSetPage* Page(int paper, bool back) {
        // An index past the last paper throws, while a side without a page object, or one that
        // carries no CardSetPage, gives null.
        auto& p = View()->papers.at(paper);
        engine::GameObject* page = back ? p.Back.get() : p.Front.get();
        return page ? page->GetComponent<events::CardSetPage>() : nullptr;
    }
    // A side without a page counts as zero tiles, the same as an empty page.
    size_t Tiles(int paper, bool back) {
        auto* page = Page(paper, back);
        return page ? page->cardElements.size() : 0;
    }
    // Counts the pooled card tiles by template name. The pool is meant to reuse them, so the
    // number shows how many were made and not how many cards a page shows.
    size_t TilesMade() {
        size_t n = 0;
        for (auto* p : rt->FindAll<engine::PooledInstance>(true)) n += p->templateName == "CardTile";
        return n;
    }
    bool Shown(const engine::Ref<engine::Button>& b) { return b->gameObject().activeSelf(); }
};

// Covers the ways to turn the book: the two buttons, a drag, and a new Show for another set. In
// each case the set index, the open paper and the loaded tiles have to agree.
TEST_F(CardBook, TheBookSpreadsASetOverTwoPagesTurnsAndNeverMakesMoreThan24Tiles) {
    ASSERT_NO_FATAL_FAILURE(StartWith(BookTables()));
    OpenAlbum();
    CardSetDetailPopup* book = Book();
    Run("tap Set_set_1\nseconds 1\n");
    ASSERT_TRUE(book->gameObject().activeSelf());
    ASSERT_EQ(View()->papers.size(), 4u) << "one paper more than sets";
    EXPECT_EQ(View()->currentPaper(), 2);
    EXPECT_EQ(Tiles(1, true), 4u);
    EXPECT_EQ(Tiles(2, false), 4u) << "the 10-card set shows its first 8";
    EXPECT_EQ(Page(1, true)->cardElements[2]->name, "Card_set_1_2_set_1_2");
    EXPECT_TRUE(Shown(book->btnPrevSet));

    Run("tap btnPrevSet\nseconds 1\n");
    EXPECT_EQ(book->currentSetIndex, 0);
    EXPECT_EQ(View()->currentPaper(), 1);
    EXPECT_EQ(Tiles(0, true), 3u) << "the 3-card set fills its left page";
    EXPECT_EQ(Tiles(1, false), 0u) << "and leaves its right page empty";
    EXPECT_FALSE(Shown(book->btnPrevSet));
    EXPECT_TRUE(Shown(book->btnNextSet));
    Run("tap btnNextSet\nseconds 1\ntap btnNextSet\nseconds 1\n");
    EXPECT_EQ(book->currentSetIndex, 2);
    EXPECT_FALSE(Shown(book->btnNextSet));
    // With set_2 open, set_1 is its neighbour and set_0 is two away, so the tiles of set_0 have
    // been given back.
    EXPECT_EQ(Tiles(0, true), 0u) << "the first set left the neighbourhood";

    // A drag back to the previous set, and one let go on the same paper.
    View()->DragFlip(engine::BookView::FlipMode::LeftToRight);
    EXPECT_EQ(book->currentSetIndex, 1);
    EXPECT_EQ(book->lastLoadedPage, 2);
    View()->DragFlip(engine::BookView::FlipMode::LeftToRight, false);
    EXPECT_EQ(book->currentSetIndex, 1);

    // Reopening on the paper already shown still redraws it.
    const int redraws = View()->redrawCount();
    book->Show("set_1");
    EXPECT_GE(View()->redrawCount(), redraws + 2);
    EXPECT_EQ(View()->currentPaper(), 2);
    // Jumps and turns through the sets in mixed order to put the pool under load. After set_2 the
    // next button has nowhere to go, and the 0.7 seconds let a turn finish.
    for (const char* set : {"set_0", "set_2", "set_1", "set_0"}) {
        book->Show(set);
        book->OnClickNextSet();
        rt->StepFor(0.7f);
    }
    // A set shows at most 8 tiles, 4 on a page, and the open set with a neighbour on either side
    // makes 3 × 8 = 24.
    EXPECT_LE(TilesMade(), 24u);
    engine::LogCapture log;
    book->Show("no_such_set");
    EXPECT_TRUE(log.Contains("CardSetDetailPopup: Set data not found for no_such_set"));
}

TEST_F(CardBook, ACardReceivedWhileOpenRedrawsItsTileAndAClaimHidesTheRewardMark) {
    ASSERT_NO_FATAL_FAILURE(StartWith(BookTables()));
    OpenAlbum();
    Run("tap Set_set_1\nseconds 1\n");
    ASSERT_TRUE(Book()->gameObject().activeSelf());
    // Fetches the tile anew at each use, because a redraw may put another tile object in the same
    // place.
    auto tile = [&] { return Page(1, true)->cardElements.at(1)->GetComponent<events::CardCollectionCardElement>(); };
    ASSERT_NE(tile(), nullptr);
    EXPECT_EQ(tile()->txtQuantity->text, "");
    DataWrapperCard::AddCard("set_1_1", 2);
    EXPECT_EQ(tile()->txtQuantity->text, "x2") << "the new copies show at once";
    EXPECT_TRUE(Page(1, true)->rewardObject->activeSelf());
    // Adds just the missing cards, so set_1_1 keeps its two copies while the set becomes complete.
    OwnSet("set_1");
    const int gems = data::DataWrapperItem::Gem();
    Run("seconds 0.5\ntap btnClaimSet\nwait-object PopupGift\n");
    EXPECT_FALSE(SetClaimed("set_1"));
    ClaimRewardPopup();
    EXPECT_TRUE(SetClaimed("set_1"));
    EXPECT_EQ(data::DataWrapperItem::Gem(), gems + 20);
    EXPECT_FALSE(Page(1, true)->rewardObject->activeSelf());
    // The claimed set's button must not open a second reward popup.
    Run("tap btnClaimSet\nseconds 1\n");
    EXPECT_FALSE(frame::PopupGift::Instance()->IsOpen()) << "claimed once";
}

TEST_F(CardBook, OneSetHidesBothTurns) {
    ASSERT_NO_FATAL_FAILURE(StartWith({{"Config/ConfigCardSets", "[" + Set("set_0", 0, {0, 1, 2, 0, 1, 2}) + "]"}}));
    OpenAlbum();
    Run("tap Set_set_0\nseconds 1\n");
    ASSERT_TRUE(Book()->gameObject().activeSelf());
    EXPECT_FALSE(Shown(Book()->btnPrevSet));
    EXPECT_FALSE(Shown(Book()->btnNextSet));
    // Six cards fill the four places of the left page and two of the right one. The sum is checked
    // so that the split does not matter here.
    EXPECT_EQ(Tiles(0, true) + Tiles(1, false), 6u);
}

// ---- the exchange shop --------------------------------------------------------------------------

struct CardShop : CardBook {
    CardExchangePopup* Shop() { return CardExchangePopup::Instance(); }
    // Offers are indexed by rarity, including the hidden ones, so offer 2 is the Epic one even
    // though rarity 1 is not on sale.
    events::CardExchangeOptionElement* Offer(int rarity) { return Shop()->optionElements[rarity].get(); }
    // Goes through the album's own button, so that the album is open behind the shop and can come
    // back when the shop closes.
    void OpenShop() {
        OpenAlbum();
        Run("tap btnExchange\nseconds 1\n");
        ASSERT_TRUE(Shop()->IsOpen());
    }
};

// Follows one offer through a day: refused with too few shards, sold for exactly its cost,
// protected against a double tap, sold out, and on sale again after midnight.
TEST_F(CardShop, AnOfferIsSoldForItsCostOnceADayAndNeverTwiceForOneTap) {
    ASSERT_NO_FATAL_FAILURE(StartWith(BookTables()));
    ASSERT_NO_FATAL_FAILURE(OpenShop());
    EXPECT_FALSE(Album()->popup->activeSelf());
    // Rarities 1 and 4 have no rule. Rarity 3 has a rule, but no set holds a card of that rarity,
    // so its offer is hidden as well.
    const bool offered[] = {true, false, true, false, false};
    for (int r = 0; r < 5; ++r) EXPECT_EQ(Offer(r)->gameObject().activeSelf(), offered[r]) << "no rule, or no card to draw: " << r;
    engine::LogCapture log;
    // Called directly, because a hidden offer has no button to tap. The refusal has to be in the
    // purchase itself and not just in the display.
    Shop()->OnExchangeClicked(3);
    EXPECT_TRUE(log.Contains("not sold"));
    EXPECT_FALSE(frame::PopupGift::Instance()->IsOpen());

    // One shard less than the cost of 10. The refusal must leave the balance as it is.
    DataWrapperCard::SetTotalShard(9);
    std::string error;
    // Parsed and run here instead of through Run, because the check needs the script's output,
    // where toasts are listed.
    auto tooFew = TapScript::Parse("tap btnExchange_0\nseconds 0.5\n", error);
    ASSERT_TRUE(tooFew) << error;
    EXPECT_NE(RunScriptToEnd(*rt, *tooFew, 60).find("toast Not enough shards"), std::string::npos)
        << "through the toast hook the game's other toasts take";
    EXPECT_EQ(LastToast(), "Not enough shards");
    EXPECT_EQ(DataWrapperCard::GetTotalShard(), 9);
    EXPECT_FALSE(frame::PopupGift::Instance()->IsOpen());

    DataWrapperCard::SetTotalShard(10);
    const int copies = DataWrapperCard::GetTotalUniqueCards();
    Shop()->UpdateEssenceDisplay();
    Run("tap btnExchange_0\nwait-object PopupGift\n");
    EXPECT_EQ(DataWrapperCard::GetTotalShard(), 0) << "exactly the cost";
    // The bonus comes first and the card pack second. The pack's id ends in the offer's rarity.
    const std::vector<frame::GiftReward> bought = {{"ss_003", 10}, {"card_pack_0", 1}};
    EXPECT_EQ(frame::PopupGift::Instance()->rewards(), bought);
    // The balance is filled up again so that a second purchase could be paid for. If the second
    // press were accepted, the balance would fall to 0 instead of staying at 10.
    DataWrapperCard::SetTotalShard(10);
    Offer(0)->btnExchange->Press();  // the second tap of a double tap
    EXPECT_EQ(DataWrapperCard::GetTotalShard(), 10) << "charged once";
    ClaimRewardPopup();
    EXPECT_GT(DataWrapperCard::GetTotalUniqueCards(), copies);
    EXPECT_TRUE(Offer(0)->soldOut->activeSelf());
    EXPECT_FALSE(Offer(0)->active->activeSelf());
    EXPECT_TRUE(Offer(2)->active->activeSelf()) << "the other rarities stay on sale";
    EXPECT_TRUE(Offer(0)->btnExchange->interactable());

    DataWrapperCard::SetTotalShard(60);
    Run("tap btnExchange_2\nwait-object PopupGift\n");
    const std::vector<frame::GiftReward> pack = {{"card_pack_2", 1}};
    EXPECT_EQ(frame::PopupGift::Instance()->rewards(), pack) << "no bonus, only the pack";
    ClaimRewardPopup();

    // Sold out until UTC midnight.
    MoveClock(frame::Utils::GetNextDayUnixTime(Now()) - 1 - Now());
    rt->StepFor(3.1f);
    EXPECT_TRUE(Offer(0)->active->activeSelf());
    EXPECT_TRUE(Offer(2)->active->activeSelf());
    Run("tap btnCloseExchange\nseconds 1\n");
    EXPECT_TRUE(Album()->popup->activeSelf()) << "back to the album";
}

TEST_F(CardShop, DuplicatesConvertForWhatTheConfirmationSaysAndTheTooltipNamesThePack) {
    ASSERT_NO_FATAL_FAILURE(StartWith(BookTables()));
    ASSERT_NO_FATAL_FAILURE(OpenShop());
    auto& newDay = frame::TimeManager::State().onNewDay;
    // Counted while the shop is open, and compared again with the shop open after three rounds of
    // closing and opening. A subscription added on each opening would raise the count by three.
    const size_t listeners = newDay.Count();
    for (int i = 0; i < 3; ++i) {
        Run("tap btnCloseExchange\nseconds 1\ntap btnExchange\nseconds 1\n");
    }
    EXPECT_EQ(newDay.Count(), listeners) << "one subscription over several openings";

    // The wipe leaves no cards at all, so the first tap on the convert button has nothing to
    // convert and must answer with a toast.
    DataWrapperCard::ResetEventData();
    Run("tap btnConvertAllDuplicates\nseconds 0.5\n");
    EXPECT_EQ(LastToast(), "You have no duplicate cards");
    // A Rare card held 4 times, without a rule for its rarity: 3 copies of 15 shards.
    DataWrapperCard::AddCard("set_0_2", 4);
    DataWrapperCard::SetTotalShard(0);
    Run("tap btnConvertAllDuplicates\nseconds 1\n");
    auto* confirm = Shop()->cardConvertDuplicateConfirmPopup.get();
    ASSERT_TRUE(confirm->gameObject().activeSelf());
    EXPECT_EQ(confirm->txtShardAmount->text, "+45");
    Run("tap btnConfirmConvert\nseconds 1\n");
    EXPECT_EQ(DataWrapperCard::GetTotalShard(), 45);
    EXPECT_EQ(DataWrapperCard::GetCardQuantity("set_0_2"), 1);
    EXPECT_EQ(Shop()->txtShard->text, "45");
    EXPECT_FALSE(confirm->gameObject().activeSelf());

    Run("tap btnDetailExchange_2\nseconds 1\n");
    auto* tip = Shop()->popupGiftInfo.get();
    EXPECT_TRUE(tip->gameObject().activeSelf());
    // The two cards come from the rule's cardCount, and the stars are the rarity plus one, so
    // rarity 2 is named as 3 stars.
    EXPECT_EQ(tip->textDes->text, "2 cards, at least 1 with 3 stars");
    // The shard label is not a button, which shows that a press elsewhere is enough to close the
    // tooltip.
    Run("tap txtShard\nseconds 0.5\n");
    EXPECT_FALSE(tip->gameObject().activeSelf()) << "any press puts it away";
}

TEST_F(CardShop, TheTesterInputSetsShardsOrAddsCards) {
    ASSERT_NO_FATAL_FAILURE(StartWith(BookTables()));
    // Set before the shop opens, so that the tester's input row is there when the test looks for
    // it.
    frame::FirebaseServiceController::Get().isTester = true;
    ASSERT_NO_FATAL_FAILURE(OpenShop());
    ASSERT_TRUE(Shop()->cheat->activeSelf());
    // One input with its expected toast, log line and shard balance. An empty toast or log text
    // means that the case does not check it.
    struct Case {
        const char* input;
        const char* toast;  // "" when only logged
        const char* logged;
        int shards;
    };
    DataWrapperCard::ResetEventData();
    // The input is tried as a number first, then as a card id, then as a set id. Spaces around a
    // number are ignored. The first case sets 25 shards, and the cases after it must leave that
    // balance alone, so their order matters.
    const Case cases[] = {
        {" 25 ", "Shard: 25", "", 25},
        {"-3", "", "Shard amount cannot be negative!", 25},
        {"  ", "", "Input is empty!", 25},
        {"set_1_4", "Card: set_1_4", "", 25},
        {"set_0", "Set: set_0 (+3 cards)", "", 25},
        {"no_such", "Invalid input. Use: number (shard), card id (e.g. set_0_1), or set id (e.g. set_0).",
         "Invalid input (not int, not card id, not set id): no_such", 25},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so that a line logged by an earlier input cannot satisfy a
        // later check.
        engine::LogCapture log;
        Shop()->inputShardAmount->SetText(c.input);
        Shop()->OnClickCheatShard();
        // The toast's label keeps the text of an earlier case, so it is compared just where a new
        // toast is expected.
        if (*c.toast) {
            EXPECT_EQ(LastToast(), c.toast) << c.input;
        }
        if (*c.logged) {
            EXPECT_TRUE(log.Contains(c.logged)) << c.input;
        }
        EXPECT_EQ(DataWrapperCard::GetTotalShard(), c.shards) << c.input;
    }
    // The card id adds one copy of that card. The set id adds one of each of its three cards, of
    // which set_0_2 is the last.
    EXPECT_EQ(DataWrapperCard::GetCardQuantity("set_1_4"), 1);
    EXPECT_EQ(DataWrapperCard::GetCardQuantity("set_0_2"), 1);
}

// ---- the previews and the guide -----------------------------------------------------------------

TEST(CardPreview, TheCountdownNamesDaysAndHoursOrHoursAndMinutes) {
    // 90,000 seconds are one day and one hour. 3,599 seconds are 59 minutes and 59 seconds, and
    // the seconds are dropped, not rounded up. Zero and negative times share one fixed text, which
    // is written without a space.
    const std::pair<int, const char*> cases[] = {{90'000, "1d 01h"}, {3'599, "00h 59m"}, {0, "0d00h"}, {-4, "0d00h"}};
    for (auto [seconds, text] : cases) EXPECT_EQ(events::CardCollectionPreviewPopup::CountdownText(seconds), text) << seconds;
}

TEST_F(CardAlbum, TheGuideSlidesItsPagesWithTheirCaptionsAndWrapsAround) {
    ASSERT_NO_FATAL_FAILURE(Start());
    OpenAlbum();
    Run("tap btnGuide\nseconds 0.3\n");
    events::CardCollectionTutorialManager* guide = Album()->tutorialManager.get();
    ASSERT_TRUE(guide->gameObject().activeInHierarchy());
    ASSERT_EQ(guide->tutorialInstances.size(), 3u);
    // Counts the active caption objects, whatever their fade. A caption that is still transparent
    // is included, so the fade is checked separately by its alpha.
    auto captions = [&] {
        int n = 0;
        for (auto* t : {guide->text1.get(), guide->text2.get(), guide->text3.get()}) n += t->gameObject().activeSelf();
        return n;
    };
    EXPECT_EQ(captions(), 3);
    EXPECT_FLOAT_EQ(guide->captionRow->spacing, 150);
    EXPECT_GT(guide->text1->color.a, 0) << "the first caption fades in after 0.2 s";
    EXPECT_FLOAT_EQ(guide->text3->color.a, 0);
    rt->StepFor(1.1f);
    EXPECT_FLOAT_EQ(guide->text3->color.a, 1);
    // Each step names the button, then the page it leads to and the captions there. The guide has
    // three pages: right from page 2 wraps to 0, and left from 0 wraps to 2. Page 1 has one
    // caption and the others have three.
    const std::vector<std::pair<const char*, std::pair<int, int>>> steps = {
        {"btnGuideRight", {1, 1}}, {"btnGuideRight", {2, 3}}, {"btnGuideRight", {0, 3}}, {"btnGuideLeft", {2, 3}}};
    for (const auto& [button, expected] : steps) {
        // After 0.1 seconds the slide must still be running, and 0.6 seconds later it must have
        // ended, since page and captions are checked at rest.
        Run(std::string("tap ") + button + "\nseconds 0.1\n");
        EXPECT_TRUE(guide->IsAnimating());
        rt->StepFor(0.6f);
        EXPECT_FALSE(guide->IsAnimating());
        EXPECT_EQ(guide->currentTutorialIndex, expected.first) << button;
        EXPECT_EQ(captions(), expected.second) << button;
        EXPECT_FLOAT_EQ(guide->captionRow->spacing, expected.first == 0 ? 150 : 90);
    }
    engine::LogCapture log;
    // The pages run from 0 to 2, so index 3 has no text. The guide logs this and hides the
    // captions instead of keeping those of the page before.
    guide->UpdateTutorialTexts(3);
    EXPECT_TRUE(log.Contains("No text data for tutorial index 3"));
    EXPECT_EQ(captions(), 0);

    // Closed in the middle of a slide, the guide opens again on its first page.
    rt->StepFor(1.2f);
    // Starts a slide and closes the guide after 0.2 seconds, while it is still moving. The close
    // has to end the animation state, or the guide could reopen between two pages or take no
    // further turn.
    guide->OnClickRight();
    rt->StepFor(0.2f);
    Run("tap btnCloseGuide\nseconds 0.5\n");
    EXPECT_FALSE(guide->IsAnimating());
    EXPECT_TRUE(Album()->popup->activeSelf());
    Run("tap btnGuide\nseconds 1\n");
    EXPECT_EQ(guide->currentTutorialIndex, 0);
    EXPECT_TRUE(guide->tutorialInstances[0]->activeSelf());
}

}  // namespace
}  // namespace isle::app
