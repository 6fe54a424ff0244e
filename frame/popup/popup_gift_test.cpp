// The reward popup with frames and injected presses: the claim delay and modes, the grant, pack opening
// one pack after another, the card layout and flight, the pause grant, and packs that cannot be opened.
#include "frame/popup/popup_gift.h"

#include "frame/popup/popup_gift_fixture.h"

namespace isle::frame {
namespace {
using Calls = std::vector<std::string>;

// Takes reward lists from show to close and compares the recorded calls with the exact sequence
// expected. Waits are picked just before and just after a delay, so a change of timing shows up as
// a failed check. Pauses, packs, waiting lists and chained shows interrupt the normal path at
// different points, and the recurring demand is that a reward is granted once and a completion
// runs once. The last tests cover the parsing of pack ids and the popup base, which makes its
// instance on demand and keeps it in front.
struct PopupGiftTest : testing::PopupGiftFixture {};

TEST_F(PopupGiftTest, TheClaimOpensOneSecondAfterAShowWithoutTheBoxAndThreeWithIt) {
    struct Case {
        bool box;
        float wait;
        bool claimed;
    };
    // The waits enclose the two delays, 0.9 and 1.05 s around one second, 2.9 and 3.05 s around
    // three. The margin of 0.1 s is wider than the two frames a tap adds, so the early taps stay
    // early.
    for (const Case& c : {Case{false, 0.9f, false}, Case{false, 1.05f, true}, Case{true, 2.9f, false},
                          Case{true, 3.05f, true}}) {
        calls.clear();
        Show({{"ss_003", 5}}, c.box);
        Frames(c.wait);
        Tap();
        EXPECT_EQ(Count("add ss_003 5"), c.claimed ? 1u : 0u) << c.box << " " << c.wait;
        EXPECT_EQ(Open(), !c.claimed) << c.box << " " << c.wait;
        if (Open()) {  // claimed later, so the next case's list does not wait behind it
            // 3.1 s is longer than either delay, so this tap claims in both modes.
            Frames(3.1f);
            Tap();
        }
    }
}

TEST_F(PopupGiftTest, ClaimButtonModeIgnoresPressesElsewhere) {
    Popup()->clickNormal = true;
    Show({{"ss_001", 3}});
    auto* claim = Popup()->gameObject().Find("ClaimButton")->GetComponent<engine::Button>();
    // The delay holds for the button too. This press must be neither obeyed nor remembered: after
    // the wait and the tap elsewhere the count is still 0.
    claim->Press();  // too early
    Frames(1.1f);
    Tap();
    EXPECT_EQ(Count("add ss_001 3"), 0u);
    claim->Press();
    EXPECT_EQ(Count("add ss_001 3"), 1u);
    EXPECT_FALSE(Open());
    EXPECT_EQ(completions, 1);
}

TEST_F(PopupGiftTest, TheBoxOpensThenTheRewardsAppear) {
    // The box number counts from 0 and the skins from 1, so box 2 is expected to set skin 3. The
    // arguments left out take their defaults, with which the box plays.
    Popup()->Show({{"ss_003", 5}, {"m_1", 2}}, 2, "mailbox", "Mailbox", nullptr);
    PopupGift* p = Popup();
    EXPECT_EQ(p->boxReward->calls, (Calls{"SetSkin(3)", "SetAnimation(0,idle,false)", "AddAnimation(0,idle,false,0.000000)",
                                          "AddAnimation(0,start,false,0.000000)"}));
    EXPECT_TRUE(p->boxReward->gameObject().activeSelf());
    EXPECT_FALSE(p->congratulationPanel->activeSelf());
    // The checks at 2.4 and 2.6 s enclose the moment when the box gives way to the panel and the
    // sound plays.
    Frames(2.4f);
    EXPECT_FALSE(p->congratulationPanel->activeSelf());
    EXPECT_EQ(Count("sfx popup_gift_open"), 0u);
    Frames(0.2f);
    EXPECT_TRUE(p->congratulationPanel->activeSelf());
    EXPECT_FALSE(p->boxReward->gameObject().activeSelf());
    EXPECT_EQ(Count("sfx popup_gift_open"), 1u);
    EXPECT_FALSE(p->continueText->activeSelf());
    // By 3.9 s after the show the title has faded in, the second tile has reached full size and
    // the prompt to continue is visible.
    Frames(1.3f);
    EXPECT_TRUE(p->continueText->activeSelf());
    EXPECT_FLOAT_EQ(p->title->color.a, 1);
    EXPECT_FLOAT_EQ(p->elements[1]->gameObject().transform().localScale.x, 1);
}

TEST_F(PopupGiftTest, TwoCoinEntriesAndADecorationAreGrantedEachOnceWithOneSave) {
    // The two coin entries have different amounts so that merging them would show: 5 and 7 must
    // stay two grants, not become one of 12. The save comes once, after the last grant, so it
    // covers the entire list.
    Show({{"ss_003", 5}, {"ss_003", 7}, {"d_bench", 2}});
    Frames(1.1f);
    size_t mark = calls.size();
    Tap();
    EXPECT_EQ(Since(mark), (Calls{"add ss_003 5", "earn coin 5 Mailbox", "fly ss_003 5 from GiftElement",
                                  "add ss_003 7", "earn coin 7 Mailbox", "fly ss_003 7 from GiftElement",
                                  "add d_bench 2", "earn item 2 Mailbox", "fly d_bench 2 from GiftElement",
                                  "save map", "sfx popup_gift_reward"}));
    EXPECT_FALSE(Open());
    EXPECT_EQ(completions, 1);
}

// A reward that must not wait for the tap is granted on show, once, only when the list on show is its
// own; the tap then closes the popup and grants nothing more.
TEST_F(PopupGiftTest, AListGrantedOnShowIsGrantedOnceAndOnlyForItsOwnSource) {
    struct Case {
        const char* source;
        const char* sub;
        bool granted;
    };
    // The first case matches the shown list, the second differs only in its source and the third
    // only in its sub-source, so both have to be compared.
    for (const Case& c : {Case{"mailbox", "Mailbox", true}, Case{"chain_pack", "Mailbox", false},
                          Case{"mailbox", "Ads", false}}) {
        SCOPED_TRACE(std::string(c.source) + " " + c.sub);
        calls.clear();
        Show({{"ss_003", 5}});
        EXPECT_EQ(Popup()->GrantShown(c.source, c.sub), c.granted);
        EXPECT_EQ(Count("add ss_003 5"), c.granted ? 1u : 0u);
        if (c.granted) {
            EXPECT_FALSE(Popup()->GrantShown(c.source, c.sub)) << "a second grant";
        }
        EXPECT_TRUE(Open());
        Frames(1.1f);
        Tap();
        // The total is 1 in each case: the granted list got it on show, the refused ones get it
        // from this tap.
        EXPECT_EQ(Count("add ss_003 5"), 1u);
        EXPECT_FALSE(Open());
    }
}

TEST_F(PopupGiftTest, APackAndCoinsAreGrantedAtTheClaimThenThePackShowsAfterItsAnimation) {
    rules[1] = true;
    // This is one draw of two rewards, not two draws; a second opening would find the queue empty.
    rewardDraws[1] = {{{"m_1", 3}, {"ss_000", 2}}};
    Show({{"card_pack_1", 1}, {"ss_003", 5}});
    Frames(1.1f);
    size_t mark = calls.size();
    Tap();
    // The pack is drawn before the save of the claim: a stop during its animation loses nothing.
    EXPECT_EQ(Since(mark), (Calls{"add ss_003 5", "earn coin 5 Mailbox", "fly ss_003 5 from GiftElement",
                                  "open reward pack 1", "save map", "sfx popup_gift_reward"}));
    PopupGift* p = Popup();
    EXPECT_TRUE(Open());
    EXPECT_FALSE(p->elementHolder->activeSelf());
    // The skin is the pack's rarity, without the shift by one that the box has.
    EXPECT_EQ(p->cardPackReward->calls, (Calls{"ClearTracks()", "SetSkin(1)", "SetAnimation(0,Appear,false)"}));
    // The contents appear between 2.1 and 2.3 s after the claim. Until then the tile holder stays
    // hidden, although the pack is already drawn.
    Frames(2.1f);
    EXPECT_FALSE(p->elementHolder->activeSelf());
    Frames(0.2f);
    EXPECT_EQ(Count("open reward pack 1"), 1u);
    EXPECT_EQ(Count("save map"), 1u);
    // The pack's contents have replaced the shown list, so the next claim works on them.
    EXPECT_EQ(p->rewards(), (std::vector<GiftReward>{{"m_1", 3}, {"ss_000", 2}}));
    EXPECT_TRUE(p->elementHolder->activeSelf());
    Tap();  // the contents are still appearing
    EXPECT_TRUE(Open());
    // The contents have a claim delay of their own, and the tap above came before its end. 4.1 s
    // is enough to pass it.
    Frames(4.1f);
    mark = calls.size();
    Tap();
    // The pack added its contents: the claim logs and flies them, adds nothing.
    EXPECT_EQ(Since(mark), (Calls{"earn item 3 Mailbox", "fly m_1 3 from GiftElement", "earn energy 2 Mailbox",
                                  "fly ss_000 2 from GiftElement", "refill mailbox", "save map", "sfx popup_gift_reward"}));
    EXPECT_FALSE(Open());
    EXPECT_EQ(completions, 1);
}

TEST_F(PopupGiftTest, EveryPackOfAListIsOpenedOneAfterAnother) {
    rules[1] = true;
    rules[2] = true;
    rewardDraws[1] = {{{"m_1", 1}}};
    rewardDraws[2] = {{{"m_2", 2}}};
    Show({{"card_pack_1", 1}, {"card_pack_2", 1}});
    Frames(1.1f);
    Tap();
    Frames(2.3f);
    EXPECT_EQ(Count("open reward pack 1"), 1u);
    Frames(4.1f);
    // One tap does two things here: it finishes the first pack's contents and starts the second
    // pack. The popup stays open and the completion waits for the last pack.
    Tap();  // claims the first pack's contents and opens the second
    EXPECT_EQ(Count("earn item 1 Mailbox"), 1u);
    EXPECT_TRUE(Open());
    Frames(2.3f);
    EXPECT_EQ(Count("open reward pack 2"), 1u);
    EXPECT_EQ(Popup()->rewards(), (std::vector<GiftReward>{{"m_2", 2}}));
    Frames(4.1f);
    Tap();
    EXPECT_EQ(Count("earn item 2 Mailbox"), 1u);
    EXPECT_FALSE(Open());
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Count("open reward pack 1") + Count("open reward pack 2"), 2u);
    // A search with rfind from position 0 matches only at the start of the string, so this says
    // that no call begins with "add ". Opening a pack already adds its contents, and an add by the
    // popup would grant them twice.
    for (const auto& c : calls) EXPECT_NE(c.rfind("add ", 0), 0u) << c;
}

TEST_F(PopupGiftTest, OpenedCardsAreLaidOutByRarityAndFlyToTheAlbum) {
    rules[3] = false;
    // The rarities are out of order in the draw, 2, 0, 1, so the tiles come out as c_b, c_c, c_a
    // only if they are sorted upwards.
    cardRarity = {{"c_a", 2}, {"c_b", 0}, {"c_c", 1}};
    cardDraws[3] = {{"c_a", "c_b", "c_c"}};
    Show({{"card_pack_3", 1}});
    Frames(1.1f);
    Tap();
    Frames(2.3f);
    EXPECT_EQ(Count("open card pack 3"), 1u);
    EXPECT_EQ(cardTiles, (Calls{"c_b", "c_c", "c_a"}));
    PopupGift* p = Popup();
    ASSERT_EQ(p->cardElements.size(), 3u);
    float step = 180 + PopupGift::CARD_GAP;
    // The row is centred on its holder: three cards lie at -step, 0 and +step.
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(p->cardElements[i]->transform().localPosition.x, step * (i - 1)) << i;
    EXPECT_FALSE(p->elementHolder->activeSelf());
    EXPECT_TRUE(p->cardElementHolder->activeSelf());

    Frames(1.0f);
    size_t mark = calls.size();
    Tap();
    // Each card is logged, but there is no add, since the opening did that, and no fly call, since
    // the card tiles themselves travel to the album.
    EXPECT_EQ(Since(mark), (Calls{"earn item 1 Mailbox", "earn item 1 Mailbox", "earn item 1 Mailbox", "save map",
                                  "sfx popup_gift_reward"}));
    // For the flight the tiles hang under the fly-out canvas. They have to return to their holder
    // afterwards, as checked below.
    EXPECT_EQ(p->cardElements[0]->parent(), flyCanvas);
    // The last card lands at 0.2 + 0.6 = 0.8 s, so 0.9 s falls after the landing but still within
    // the icon's pulse.
    Frames(0.9f);  // the last card starts 0.2 s late and flies 0.6 s
    for (auto& tile : p->cardElements) {
        EXPECT_EQ(tile->parent(), p->cardElementHolder.get());
        EXPECT_FALSE(tile->activeSelf());
    }
    EXPECT_GT(albumIcon->transform().localScale.x, 1);  // the album icon pulses on each arrival
    Frames(0.3f);
    EXPECT_FLOAT_EQ(albumIcon->transform().localScale.x, 1);
    EXPECT_EQ(completions, 1);
}

TEST_F(PopupGiftTest, PausingTwiceGrantsTheListOnceAndRunsTheCompletionOnce) {
    Show({{"ss_003", 5}, {"d_bench", 2}});
    // Half a second is too early for a tap to claim, but a pause does not wait for the delay.
    Frames(0.5f);
    size_t mark = calls.size();
    rt.Pause(true);
    // The pause logs each reward before adding it, the reverse of a claim, and makes no flight and
    // no sound.
    EXPECT_EQ(Since(mark), (Calls{"earn coin 5 Mailbox", "add ss_003 5", "earn item 2 Mailbox", "add d_bench 2",
                                  "save map"}));
    EXPECT_EQ(completions, 1);
    rt.Pause(false);
    rt.Pause(true);
    rt.Pause(false);
    EXPECT_EQ(Count("add ss_003 5"), 1u);
    // The list is granted but the popup remains, so the player still sees the rewards on return.
    // The later tap only closes it.
    EXPECT_TRUE(Open());
    Frames(1.0f);
    Tap();
    EXPECT_FALSE(Open());
    EXPECT_EQ(Count("add ss_003 5"), 1u);
    EXPECT_EQ(Count("add d_bench 2"), 1u);
    EXPECT_EQ(completions, 1);
}

TEST_F(PopupGiftTest, APauseGrantsAPackACardAndADecorationEachByItsKindOnce) {
    rules[1] = false;
    cardRarity = {{"c_a", 0}, {"c_b", 1}};
    cardDraws[1] = {{"c_b"}};
    Show({{"card_pack_1", 1}, {"c_a", 1}, {"d_bench", 2}});
    rt.Step(DT);
    size_t mark = calls.size();
    rt.Pause(true);
    // The pack stands first in the list but is opened last, after the plain entries. The first
    // "earn item 1" is c_a from the list, the one after the opening is the drawn c_b, and the
    // single save follows both.
    EXPECT_EQ(Since(mark), (Calls{"earn item 1 Mailbox", "earn item 2 Mailbox", "add d_bench 2", "open card pack 1",
                                  "earn item 1 Mailbox", "save map"}));
    // A pack opened by a pause is not animated.
    EXPECT_FALSE(Popup()->cardPackReward->gameObject().activeSelf());
    EXPECT_EQ(completions, 1);
    rt.Pause(false);
    Frames(1.1f);
    Tap();
    EXPECT_FALSE(Open());
    EXPECT_EQ(Count("open card pack 1"), 1u);
    EXPECT_EQ(Count("add d_bench 2"), 1u);
    EXPECT_EQ(completions, 1);
}

TEST_F(PopupGiftTest, APauseDuringThePackAnimationOpensThePackOnceAndAddsNothingAgain) {
    rules[1] = true;
    // The second draw is bait: if the pack were opened again, 99 would turn up in place of 3.
    rewardDraws[1] = {{{"m_1", 3}}, {{"m_1", 99}}};
    Show({{"ss_003", 5}, {"card_pack_1", 1}});
    Frames(1.1f);
    Tap();
    size_t mark = calls.size();
    rt.Pause(true);
    // The claim has already drawn the pack, so the pause only logs the contents and saves. No
    // second opening and no add may appear.
    EXPECT_EQ(Since(mark), (Calls{"earn item 3 Mailbox", "save map"})) << "drawn at the claim";
    EXPECT_EQ(Count("open reward pack 1"), 1u);
    EXPECT_EQ(completions, 1);
    rt.Pause(false);
    Frames(3.1f);
    EXPECT_EQ(Count("open reward pack 1"), 1u);
    Tap();
    EXPECT_FALSE(Open());
    EXPECT_EQ(Count("add ss_003 5"), 1u);
    EXPECT_EQ(completions, 1);
}

TEST_F(PopupGiftTest, APackThatCannotBeOpenedIsLoggedAndSkippedAndNothingIsGrantedTwice) {
    // The rule exists but no draw is scripted, so the opening itself answers nullopt.
    rules[4] = false;  // a card pack with nothing to draw
    struct Case {
        std::string id;
        std::string logged;
    };
    // The three ids fail at different steps: 9 has no rule, x cannot be read as a number, and 4
    // has a rule but yields nothing. The coins beside them must be granted all the same.
    for (const Case& c : {Case{"card_pack_9", "PopupGift: Exchange rule not found for rarity 9"},
                          Case{"card_pack_x", "PopupGift: the card pack card_pack_x names no rarity"},
                          Case{"card_pack_4", "PopupGift: the card pack of rarity 4 gave no card"}}) {
        calls.clear();
        completions = 0;
        engine::LogCapture log;
        Show({{c.id, 1}, {"ss_003", 5}});
        Frames(1.1f);
        Tap();
        EXPECT_FALSE(Open()) << c.id << ": nothing was drawn to show";
        EXPECT_TRUE(log.Contains(c.logged)) << c.id;
        Frames(2.3f);
        // A pause after the popup has closed must find nothing left to grant, and the tap after it
        // nothing to claim.
        rt.Pause(true);
        rt.Pause(false);
        Frames(1.0f);
        Tap();
        EXPECT_FALSE(Open()) << c.id;
        EXPECT_EQ(Count("add ss_003 5"), 1u) << c.id;
        // Exactly one save: the failed pack causes no further one.
        EXPECT_EQ(Count("save map"), 1u) << c.id;
        EXPECT_EQ(completions, 1) << c.id;
    }
}

TEST_F(PopupGiftTest, ASecondShowBeforeTheClaimWaitsForTheFirstListToClose) {
    int first = 0, second = 0, granted = 0;
    Popup()->Show({{"ss_003", 5}}, 0, "mailbox", "Mailbox", [&] { ++first; }, false);
    Frames(0.5f);
    Popup()->Show({{"ss_001", 2}}, 0, "giftCode", "Giftcode", [&] { ++second; }, false, false, [&] { ++granted; });
    EXPECT_EQ(Popup()->rewards(), (std::vector<GiftReward>{{"ss_003", 5}}));
    // 0.5 + 0.6 s is past the first list's delay of one second, so the second Show must not have
    // restarted it.
    Frames(0.6f);
    Tap();
    EXPECT_EQ(Count("add ss_003 5"), 1u);
    EXPECT_EQ(first, 1);
    EXPECT_TRUE(Open()) << "the waiting list shows next";
    EXPECT_EQ(Popup()->rewards(), (std::vector<GiftReward>{{"ss_001", 2}}));
    // Being shown is not being granted: the waiting list's grant callback stays unused until its
    // own claim.
    EXPECT_EQ(granted, 0);
    // The second list's delay starts when it appears, not when Show was called for it, hence a
    // full wait again.
    Frames(1.1f);
    Tap();
    EXPECT_EQ(Count("add ss_001 2"), 1u);
    EXPECT_EQ(Count("earn gem 2 Giftcode"), 1u);
    EXPECT_EQ(granted, 1) << "the grant runs inside the claim";
    EXPECT_EQ(second, 1);
}

TEST_F(PopupGiftTest, ANewShowOpensThePacksAClaimedListStillOwes) {
    rules[1] = true;
    rewardDraws[1] = {{{"m_1", 3}}};
    Show({{"ss_003", 5}, {"card_pack_1", 1}});
    Frames(1.1f);
    Tap();  // coins granted and the pack drawn, its animation runs
    size_t mark = calls.size();
    Show({{"ss_001", 2}});
    // An unclaimed list makes a new one wait, but a claimed one does not. What its pack still owes
    // is logged and saved at once, and the new list takes its place.
    EXPECT_EQ(Since(mark), (Calls{"earn item 3 Mailbox", "save map"}));
    // Three seconds go past the moment when the old pack's contents would have appeared. The list
    // must still be the new one, so the abandoned animation may not replace it.
    Frames(3.0f);
    EXPECT_EQ(Count("open reward pack 1"), 1u);
    EXPECT_EQ(Popup()->rewards(), (std::vector<GiftReward>{{"ss_001", 2}}));
    Tap();
    EXPECT_EQ(Count("add ss_001 2"), 1u);
    EXPECT_FALSE(Open());
}

TEST_F(PopupGiftTest, ACompletionMayShowTheNextList) {
    int second = 0;
    std::string note(64, 'n');  // a capture that lives on the heap, read after the next Show
    // The inner Show sets a new completion while this one is still running. The popup must keep
    // the running one alive until it returns, or note would be gone when the next line reads it.
    Popup()->Show({{"ss_003", 5}}, 0, "mailbox", "Mailbox", [this, note, &second] {
        Popup()->Show({{"ss_001", 2}}, 0, "mailbox", "Mailbox", [&second] { ++second; }, false);
        calls.push_back("chained " + note.substr(0, 1));
    }, false);
    Frames(1.1f);
    Tap();
    // Closing the first list must not hide the second, which was shown from inside that closing.
    EXPECT_TRUE(Open());
    EXPECT_EQ(Count("add ss_003 5"), 1u);
    EXPECT_EQ(Count("chained n"), 1u);
    Frames(1.1f);
    Tap();
    EXPECT_EQ(Count("add ss_001 2"), 1u);
    EXPECT_FALSE(Open());
    EXPECT_EQ(second, 1);
}

TEST_F(PopupGiftTest, PackIdsNameTheirRarity) {
    struct Case {
        std::string id;
        bool pack;
        int rarity;
    };
    // Blanks around the number and a plus sign are accepted, while text, a second number and
    // values outside the int range give -1. The limits are tested on both sides: 2147483647 is
    // read, 2147483648 is not. As "card_pack_-1 " also gives -1, that result alone does not tell a
    // failure from a real -1.
    for (const Case& c : {Case{"card_pack_0", true, 0}, Case{"card_pack_12", true, 12}, Case{"card_pack_x", true, -1},
                          Case{"card_pack_", true, -1}, Case{"card_pack_99999999999", true, -1},
                          Case{"card_pack_ 3", true, 3}, Case{"card_pack_-1 ", true, -1}, Case{"card_pack_+2", true, 2},
                          Case{"card_pack_2147483647", true, 2147483647}, Case{"card_pack_2147483648", true, -1},
                          Case{"card_pack_-2147483648", true, -2147483648}, Case{"card_pack_3 4", true, -1},
                          Case{"pack_1", false, -1},
                          Case{"ss_003", false, -1}, Case{"", false, -1}}) {
        EXPECT_EQ(CardCollectionServices::IsCardExchangePack(c.id), c.pack) << c.id;
        EXPECT_EQ(CardCollectionServices::ExtractRarityFromPackId(c.id), c.rarity) << c.id;
    }
}

// ---- the popup base ------------------------------------------------------------------------------

struct ProbePopup : BasePopup<ProbePopup> {
    int initializations = 0;
    void Initialize() override { ++initializations; }
};

TEST_F(PopupGiftTest, APopupIsMadeOnceUnderTheUiRootHiddenAndInitialisedOnce) {
    engine::LogCapture log;
    // Templates are kept per popup type, so the one installed for the reward popup does not serve
    // this type. Without one, Instance logs and returns null.
    EXPECT_EQ(ProbePopup::Instance(), nullptr);
    EXPECT_TRUE(log.Contains("BasePopup: no template is assigned"));
    int built = 0;
    ProbePopup::AssignPrefab([&built](engine::GameObject* parent) {
        ++built;
        auto* go = engine::GameObject::Create("Probe", parent);
        go->AddComponent<ProbePopup>();
        return go;
    });
    ProbePopup* p = ProbePopup::Instance();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(ProbePopup::Instance(), p);
    EXPECT_EQ(built, 1);
    // Two calls to Instance have been made by now, but the object is built and initialised once.
    EXPECT_EQ(p->initializations, 1);
    EXPECT_EQ(p->gameObject().parent(), uiRoot);
    EXPECT_FALSE(p->IsOpen());
    engine::GameObject::Destroy(&p->gameObject());
    // A frame passes after Destroy before the instance is asked for again.
    rt.Step(DT);
    ASSERT_NE(ProbePopup::Instance(), nullptr);  // a destroyed instance is made anew
    EXPECT_EQ(built, 2);
}

// A panel made after the popup (the card exchange, opened later in a run) lies over it in the UI root;
// the rewards it gives still show in front of it, where a finger meets them.
TEST_F(PopupGiftTest, TheRewardsShowInFrontOfAPanelMadeAfterThePopup) {
    // The popup has to exist before the panel for this test to mean anything. Made by Show
    // instead, it would come after the panel and be in front without being moved.
    Popup();
    engine::GameObject* later = engine::GameObject::Create("LaterPanel", uiRoot);
    later->AddComponent<engine::RectTransform>();
    Show({{"ss_003", 5}});
    // The index counts from 0, so index + 1 equal to the number of children means the last place
    // under the root.
    EXPECT_EQ(Popup()->gameObject().GetSiblingIndex() + 1, static_cast<int>(uiRoot->childCount()));
    EXPECT_LT(later->GetSiblingIndex(), Popup()->gameObject().GetSiblingIndex());
}

}  // namespace
}  // namespace isle::frame
