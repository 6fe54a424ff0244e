// The island HUD: counters, buttons by progress, the panels behind them, the energy-ad button, the
// slides around full-screen panels and the new-day listener's lifetime.
#include "ui/hud/ui_play.h"

#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_item.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "frame/utils.h"
#include "ui/ui_fixture.h"

namespace isle::ui {
namespace {

using data::DataWrapperInfo;
using data::DataWrapperItem;

// Seeds the data wrappers and points the ad links at plain members, so a test can change the
// answers before or after BuildHud. The links append tagged lines to calls, which the tests count
// or compare.
struct Hud : testing::UiFixture {
    bool adsReady = true;
    bool alwaysShow = false;
    float cooldown = 0;
    // Holds the reward callback of the video until the test runs it. The time between the tap and
    // the end of the video is therefore in the test's hands.
    std::function<void()> pendingReward;

    Hud() {
        DataWrapperItem::SetCoin(100);
        DataWrapperItem::SetGem(10);
        DataWrapperItem::SetEnergy(50);
        DataWrapperInfo::SetLevel(1);
        DataWrapperInfo::SetExp(5);
        auto& ads = AdsLinks::Get();
        // Ads are allowed for one placement name, so a HUD that asked under another name would get
        // no button.
        ads.CanShowAds = [](const std::string& p) { return p == "energy"; };
        ads.GetAdsCooldownSecond = [this](const std::string&) { return cooldown; };
        ads.IsRewardVideoAdsReady = [this] { return adsReady; };
        ads.ShouldEnergyAdsAlwaysShow = [this] { return alwaysShow; };
        ads.SetCoolDownAds = [this](const std::string& p) { calls.push_back("cooldown " + p); };
        ads.LogAdsShow = [this](const std::string& p) { calls.push_back("offer " + p); };
        ads.LogAdsClick = [this](const std::string& p) { calls.push_back("click " + p); };
        ads.ShowVideoReward = [this](std::function<void()> onReward) { pendingReward = std::move(onReward); };
        ads.OnWatchAdsCompleted = [this](const std::string& p) { calls.push_back("watched " + p); };
        ads.GetAdsReward = [](const std::string&) { return 15; };
    }
    std::string Text(const engine::Ref<engine::Text>& t) const { return t->text; }
    void Gain(int coins) {
        // The new amount goes in before the message, since the HUD compares what it shows with
        // what the wrapper holds when the message arrives.
        DataWrapperItem::SetCoin(DataWrapperItem::Coin() + coins);
        DataChange();
    }
    // Looks at the object's own flag and not at its parents. A null reference counts as hidden.
    bool On(const engine::Ref<engine::GameObject>& go) const { return go && go->activeSelf(); }
};

// The run waits 1 s, then takes 0.1 s per coin up to 3 s. For 50 coins that would be 5 s, so the
// cap applies: at 2.5 s the run is 1.5 s in and shows about 125, and at 4 s it ends on 150.
TEST_F(Hud, ACoinGainRisesAfterASecondOverATenthPerCoinAndASpendShowsAtOnce) {
    BuildHud();
    EXPECT_EQ(Text(hud->textCoin), "100");
    Gain(50);
    Frames(0.95f);
    EXPECT_EQ(Text(hud->textCoin), "100");
    Frames(1.55f);  // half-way through 3 s
    int mid = std::stoi(Text(hud->textCoin));
    EXPECT_GT(mid, 115);
    EXPECT_LT(mid, 135);
    Frames(1.55f);
    EXPECT_EQ(Text(hud->textCoin), "150");

    // Five coins stay below the cap: 1 s of waiting and 0.5 s of counting. At 1.3 s the number is
    // still on its way, at 1.55 s it is done.
    Gain(5);
    Frames(1.3f);
    EXPECT_NE(Text(hud->textCoin), "155");
    Frames(0.25f);  // 1.0 + 0.5 s
    EXPECT_EQ(Text(hud->textCoin), "155");

    // A lower amount has neither wait nor run, so no frame passes between the message and the
    // check.
    DataWrapperItem::SetCoin(90);
    DataChange();
    EXPECT_EQ(Text(hud->textCoin), "90");
}

// The second gain comes 1.5 s into the first run, with about 125 shown. It waits its own second on
// that number, then covers the rest to 170 in the capped 3 s, so 4.5 s after the gain it has
// ended.
TEST_F(Hud, AGainDuringARunRestartsFromTheShownNumber) {
    BuildHud();
    Gain(50);
    Frames(2.5f);
    int shown = std::stoi(Text(hud->textCoin));
    Gain(20);  // 170 owned
    Frames(0.5f);
    EXPECT_EQ(std::stoi(Text(hud->textCoin)), shown);  // neither back to 100 nor on to 170
    Frames(4);
    EXPECT_EQ(Text(hud->textCoin), "170");
}

// At 1.5 s both counters are past their wait and in mid-run. The last check, 3 s later, is past
// the time at which the coin run would have ended, and catches an animation that still writes to
// the text.
TEST_F(Hud, UpdateTextStopsTheAnimationsAndShowsTheFinalNumbers) {
    BuildHud();
    Gain(50);
    DataWrapperItem::SetGem(40);
    DataChange();
    Frames(1.5f);
    hud->UpdateText();
    EXPECT_EQ(Text(hud->textCoin), "150");
    EXPECT_EQ(Text(hud->textGem), "40");
    Frames(3);
    EXPECT_EQ(Text(hud->textCoin), "150");
}

// Experience runs at 0.1 s per point after the same 1 s wait. Level 1 needs 10 points and level 2
// needs 20, so the bar goes from 5 to 10 in 0.5 s, the level text changes, and 0 to 4 follows in
// 0.4 s. The slider ends at 4 / 20 = 0.2.
TEST_F(Hud, ALevelUpFillsTheOldBarThenRefillsTheNewLevelWithoutAPause) {
    BuildHud();
    EXPECT_EQ(Text(hud->textExp), "5/10");
    DataWrapperInfo::SetLevel(2);
    DataWrapperInfo::SetExp(4);
    DataChange();
    Frames(1.0f);
    EXPECT_EQ(Text(hud->textLevel), "1");
    Frames(0.52f);  // 5 to 10 in 0.5 s
    EXPECT_EQ(Text(hud->textLevel), "2");
    EXPECT_NE(Text(hud->textExp), "4/20");
    Frames(0.42f);  // 0 to 4 in 0.4 s, at once
    EXPECT_EQ(Text(hud->textExp), "4/20");
    EXPECT_FLOAT_EQ(hud->sliderExp->value(), 0.2f);
}

// At 20 energy the button shows on both occasions. At 21 it needs the flag, and then it shows on
// the data change but not when the HUD is enabled.
TEST_F(Hud, TheEnergyAdIsOfferedAtTwentyOrWithTheRemoteFlagOnlyOnADataChange) {
    struct Case {
        int energy;
        bool flag;
        bool onEnable, onDataChange;
    };
    const Case cases[] = {{20, false, true, true}, {21, false, false, false}, {21, true, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.energy << (c.flag ? " with the flag" : ""));
        DataWrapperItem::SetEnergy(c.energy);
        alwaysShow = c.flag;
        BuildHud();
        EXPECT_EQ(On(hud->btnAds), c.onEnable);
        // Hidden by hand, so that the second check sees what the data change did and not what was
        // left from the build.
        if (hud->btnAds) hud->btnAds->SetActive(false);
        DataChange();
        EXPECT_EQ(On(hud->btnAds), c.onDataChange);
        // Each case builds its own HUD. The old one is destroyed and a frame passes, so that it
        // does not answer the next case's messages.
        engine::GameObject::Destroy(&hud->gameObject());
        Frame();
    }
}

// After 15 of the 30 seconds the cooldown image is half filled and no cooldown has been asked for.
// That call comes when the time has run out, and once.
TEST_F(Hud, TheEnergyAdButtonGoesAfterThirtySecondsAndStartsTheCooldown) {
    DataWrapperItem::SetEnergy(5);
    BuildHud();
    ASSERT_TRUE(On(hud->btnAds));
    Frames(15);
    EXPECT_NEAR(hud->adsCooldown->fillAmount, 0.5f, 0.02f);
    EXPECT_EQ(Count("cooldown energy"), 0u);
    Frames(15.1f);
    EXPECT_FALSE(On(hud->btnAds));
    EXPECT_EQ(Count("cooldown energy"), 1u);
}

// The tap itself leaves the button active until the next frame. The reward of 15 takes energy from
// 5 to 20, saves once and sends 15 icons, one per point, to the energy icon.
TEST_F(Hud, TappingTheEnergyAdHidesItNextFrameAndItsRewardAddsEnergy) {
    DataWrapperItem::SetEnergy(5);
    BuildHud();
    hud->OnClickWatchAdsBtn();
    EXPECT_TRUE(On(hud->btnAds));
    Frame();
    EXPECT_FALSE(On(hud->btnAds));
    ASSERT_TRUE(pendingReward);
    // Saves are compared with the count just before the reward, so those made by earlier steps do
    // not matter.
    int savesBefore = saves;
    pendingReward();
    EXPECT_EQ(DataWrapperItem::Energy(), 20);
    EXPECT_EQ(Count("watched energy"), 1u);
    EXPECT_EQ(saves, savesBefore + 1);
    EXPECT_EQ(Icons().size(), 15u);
    for (ItemProp* p : Icons()) EXPECT_EQ(p->target.get(), hud->energyIcon.get());
    // Longer than the button's 30 seconds, so a task still running would have started the cooldown
    // by now.
    Frames(31);
    EXPECT_EQ(Count("cooldown energy"), 0u);  // the button task was stopped by the reward
}

// Island 0 has the build button and no home button, island 2 the reverse. The first HUD is
// destroyed before the second is built on the other island.
TEST_F(Hud, ButtonsByProgressOnIslandZeroAndIslandTwo) {
    DataWrapperInfo::SetLevel(3);  // the map and build quests can unlock, the bomb quest not
    BuildHud();
    EXPECT_TRUE(On(hud->btnMap));
    EXPECT_TRUE(On(hud->buildIcon));
    EXPECT_FALSE(On(hud->homeIcon));
    EXPECT_FALSE(On(hud->bombIcon));
    EXPECT_FALSE(On(hud->eventPassIcon));
    engine::GameObject::Destroy(&hud->gameObject());
    Frame();

    auto island2 = std::make_shared<data::MapState>();
    island2->id = 2;
    Open(island2);
    BuildHud();
    EXPECT_FALSE(On(hud->buildIcon));
    EXPECT_TRUE(On(hud->homeIcon));

    // The level is set before the message, because the HUD works out its buttons when the message
    // arrives. The event pass is checked after the level-up message and the bomb after the
    // new-quest message.
    DataWrapperInfo::SetLevel(5);
    Send(frame::Message(frame::QenMessageType::OnLevelUp));
    EXPECT_TRUE(On(hud->eventPassIcon));
    Send(frame::Message(frame::QenMessageType::OnSpawnNewQuest));
    EXPECT_TRUE(On(hud->bombIcon));
}

// The quest messages set the map button again: the quest that opens it shows it without a restart, and
// none hides it once shown.
TEST_F(Hud, TheMapButtonShowsOnTheQuestMessageThatUnlocksIt) {
    DataWrapperInfo::SetLevel(1);
    BuildHud();
    EXPECT_FALSE(On(hud->btnMap));
    Send(frame::Message(frame::QenMessageType::OnCompleteQuest, std::string("q_0_01")));
    EXPECT_FALSE(On(hud->btnMap));
    DataWrapperInfo::SetLevel(2);  // reached without the level-up's own message
    for (auto type : {frame::QenMessageType::OnCompleteQuest, frame::QenMessageType::OnSpawnNewQuest}) {
        // Hidden again before each message, so that each of the two types has to show the button
        // by itself.
        hud->btnMap->SetActive(false);
        Send(frame::Message(type, std::string("q_0_02")));
        EXPECT_TRUE(On(hud->btnMap)) << int(type);
    }
    // At level 1 the unlock rule no longer holds, and yet the button stays: the message can show
    // it but does not take it away.
    DataWrapperInfo::SetLevel(1);
    Send(frame::Message(frame::QenMessageType::OnSpawnNewQuest, std::string("q_0_03")));
    EXPECT_TRUE(On(hud->btnMap));
}

// Calls the handlers directly and compares the whole list of calls, so a missing, doubled or
// misplaced panel fails. The second map click adds a MapPopup but no second SetUserProperties.
TEST_F(Hud, ButtonsOpenTheirPanels) {
    auto& p = PanelLinks::Get();
    p.ShopPanelShow = Rec("ShopPanel");
    p.ShopCoinPanelShow = Rec("ShopCoinPanel");
    p.EnergyPanelShow = Rec("EnergyPanel");
    p.BombPanelShow = Rec("BombPanel");
    p.BuildingUIShow = [this](int tab) { calls.push_back("BuildingUI " + std::to_string(tab)); };
    p.InventoryUIShow = Rec("InventoryUI");
    p.MapPopupShow = Rec("MapPopup");
    p.MapPopupOnClickHome = Rec("MapPopup home");
    p.ProfilePanelShow = Rec("ProfilePanel");
    OfferLinks::Get().SaleCollectionShow = Rec("SaleCollectionPanel");
    AdsLinks::Get().SetUserProperties = Rec("SetUserProperties");
    // The energy dot is kept in the preferences as the text "true" or "false". It has to be set
    // before the build, which reads it, and the click on the energy button turns both the dot and
    // the stored text off.
    rt.prefs().SetString(UIPlay::NOTI_ENERGY_KEY, "true");
    BuildHud();
    EXPECT_TRUE(On(hud->notiEnergy));
    // Empties the calls recorded while the HUD was built, which would otherwise stand in front of
    // the clicks.
    Take();
    hud->OnClickAddGem();
    hud->OnClickAddCoin();
    hud->OnClickAddEnergy();
    hud->OnClickAddBomb();
    hud->OnClickBuildingIcon();
    hud->OnClickStorageIcon();
    hud->OnClickMapIcon();
    hud->OnClickMapIcon();  // the user properties go once per installation
    hud->OnClickSaleIcon();
    hud->OnClickHome();
    hud->OnClickProfile();
    EXPECT_EQ(Take(), (std::vector<std::string>{"ShopPanel", "ShopCoinPanel", "EnergyPanel", "BombPanel",
                                                "BuildingUI 0", "InventoryUI", "MapPopup", "SetUserProperties",
                                                "MapPopup", "SaleCollectionPanel", "MapPopup home", "ProfilePanel"}));
    EXPECT_FALSE(On(hud->notiEnergy));
    EXPECT_EQ(rt.prefs().GetString(UIPlay::NOTI_ENERGY_KEY), "false");
}

// Presses the Button component of each part, where the test above calls the handlers. It therefore
// fails when a handler works but is not wired to its control.
TEST_F(Hud, ATapOnEachControlRunsItsHandler) {
    auto& p = PanelLinks::Get();
    p.ShopPanelShow = Rec("ShopPanel");
    p.ShopCoinPanelShow = Rec("ShopCoinPanel");
    p.EnergyPanelShow = Rec("EnergyPanel");
    p.BombPanelShow = Rec("BombPanel");
    p.BuildingUIShow = [this](int tab) { calls.push_back("BuildingUI " + std::to_string(tab)); };
    p.InventoryUIShow = Rec("InventoryUI");
    p.MapPopupShow = Rec("MapPopup");
    p.MapPopupOnClickHome = Rec("MapPopup home");
    // Marks the user properties as sent, so that the map row records one call like the other rows.
    rt.prefs().SetInt(UIPlay::LOG_USER_PROPERTIES_KEY, 1);
    BuildHud();
    const std::pair<engine::Ref<engine::GameObject>, std::string> rows[] = {
        {hud->bag, "InventoryUI"},     {hud->gemIcon, "ShopPanel"},   {hud->coinIcon, "ShopCoinPanel"},
        {hud->energyIcon, "EnergyPanel"}, {hud->btnMap, "MapPopup"}, {hud->buildIcon, "BuildingUI 0"},
        {hud->bombIcon, "BombPanel"},  {hud->homeIcon, "MapPopup home"}};
    for (const auto& [part, panel] : rows) {
        SCOPED_TRACE(panel);
        ASSERT_TRUE(part);
        auto* button = part->GetComponent<engine::Button>();
        ASSERT_NE(button, nullptr);
        part->SetActive(true);  // whether it shows is the progress rule's
        Take();
        button->Press();
        EXPECT_EQ(Take(), std::vector<std::string>{panel});
    }
    // A part that is no control takes no tap.
    EXPECT_EQ(hud->cardCollectionIcon->GetComponent<engine::Button>(), nullptr);
}

// One click asks for the offer and opens the profile panel as well, in that order. The rest of the
// UI stays at alpha 0 until the offer's close callback runs.
TEST_F(Hud, TheProfileButtonShowsTheRemoveAdOfferFirstWithTheUIFadedOut) {
    auto& ads = AdsLinks::Get();
    ads.IsAdFullActive = [] { return true; };
    ads.IsPopupFirst = [] { return true; };
    ads.RemoveAdShowBtn = Rec("RemoveAdShowBtn");
    std::function<void()> onClose;
    PanelLinks::Get().RemoveAdPanelShowPanel = [&](std::function<void()> close, bool interstitial) {
        calls.push_back(interstitial ? "RemoveAdPanel interstitial" : "RemoveAdPanel");
        onClose = std::move(close);
    };
    PanelLinks::Get().ProfilePanelShow = Rec("ProfilePanel");
    BuildHud();
    hud->OnClickProfile();
    EXPECT_EQ(Take(), (std::vector<std::string>{"RemoveAdPanel interstitial", "RemoveAdShowBtn", "ProfilePanel"}));
    EXPECT_EQ(holder->canvasGroup->alpha, 0);
    // The callback is kept and run by hand, so the alpha can be checked while the offer is open
    // and again after it has closed.
    ASSERT_TRUE(onClose);
    onClose();
    EXPECT_EQ(holder->canvasGroup->alpha, 1);
}

// Show does nothing while the build shop reports itself open: the alpha stays 0. Once the shop has
// closed, the same call works.
TEST_F(Hud, ShowIsRefusedWhileTheBuildShopIsOpen) {
    bool buildShop = false;
    PanelLinks::Get().BuildingUIActive = [&] { return buildShop; };
    BuildHud();
    hud->Hide();
    Frames(0.1f);
    hud->Hide();  // restarts the slide from where the parts are
    Frames(0.25f);
    EXPECT_EQ(hud->canvasGroup->alpha, 0);
    // The finished slide leaves the panel at its rest position of 0 although it was restarted
    // halfway. An offset left over here would be added to the next slide.
    EXPECT_EQ(hud->panelTop->gameObject().transform().localPosition.y, 0);
    buildShop = true;
    hud->Show();
    EXPECT_EQ(hud->canvasGroup->alpha, 0);
    buildShop = false;
    hud->Show();
    EXPECT_EQ(hud->canvasGroup->alpha, 1);
    // Show makes the HUD visible at once and starts the bottom panel SLIDE units below its rest
    // position, from where it reaches 0 within 0.3 s.
    EXPECT_EQ(hud->panelBot->gameObject().transform().localPosition.y, -UIPlay::SLIDE);
    Frames(0.3f);
    EXPECT_NEAR(hud->panelBot->gameObject().transform().localPosition.y, 0, 0.01f);
}

// The fixture starts with 50 energy, so the countdown shows the 65 seconds at build. No data
// message follows the change to 100: the HUD has to notice it by itself, within 1.1 s.
TEST_F(Hud, TheEnergyCountdownShowsWhileEnergyRegenerates) {
    DataWrapperInfo::EnergyCoolDown() = 65;
    BuildHud();
    EXPECT_TRUE(On(hud->panelEnergyCountDown));
    EXPECT_EQ(hud->textEnergyCountdown->text, frame::Utils::FormatTimeSecond(65));
    DataWrapperItem::SetEnergy(100);
    Frames(1.1f);
    EXPECT_FALSE(On(hud->panelEnergyCountDown));
}

// Three offers with three outcomes: one throws, one does not exist and is not refreshed, and the
// last still runs. The refresh comes a frame after the build and again a frame after a popup
// closes.
TEST_F(Hud, EachOfferIconRefreshRunsOnItsOwnAFailingOneIsLogged) {
    auto& o = OfferLinks::Get();
    o.StarterPackExists = [] { return true; };
    o.StarterPackCheckIconActive = [] { throw std::runtime_error("no icon"); };
    o.SaleCollectionExists = [] { return false; };
    o.SaleCollectionCheckIconActive = Rec("sale icon");
    o.ChainPackCheckIconActive = Rec("chain icon");
    engine::LogCapture log;
    BuildHud();
    EXPECT_EQ(Count("chain icon"), 0u);  // one frame later
    Frame();
    EXPECT_EQ(Count("chain icon"), 1u);
    EXPECT_EQ(Count("sale icon"), 0u);
    bool warned = false;
    // The warning has to carry both the offer's name and the exception's text.
    for (const auto& line : log.Lines()) warned = warned || line.text.find("Error checking StarterPack icon: no icon") != std::string::npos;
    EXPECT_TRUE(warned);
    Send(frame::Message(frame::QenMessageType::OnClosePopup));
    Frame();
    EXPECT_EQ(Count("chain icon"), 2u);
}

// The new-day event is static state that outlives the scene, so a HUD that left its listener
// behind would be called after its destruction.
TEST_F(Hud, ANewDayAfterASceneChangeReachesOnlyTheLiveHud) {
    auto& newDay = frame::TimeManager::State().onNewDay;
    // Counted relative to the start, as other listeners may already be registered.
    size_t before = newDay.Count();
    BuildHud();
    EXPECT_EQ(newDay.Count(), before + 1);
    rt.scenes().RegisterBuilder("MAP_0", [](engine::Scene&) {});
    rt.scenes().LoadScene("MAP_0");
    Frame();
    EXPECT_EQ(newDay.Count(), before);  // the old HUD took its listener with it
    // The scene's builder creates nothing, so the test sets up a manager container with a message
    // bus before it builds the second HUD.
    auto* c = engine::GameObject::Create("ManagerContainer")->AddComponent<frame::ManagerContainer>();
    c->managerGroups = {{{std::make_shared<frame::MessageManager>()}}};
    Frames(0.1f);
    BuildRoot();
    BuildHud();
    // Hidden first, so that the dot can only be shown by the new-day event that follows.
    hud->notiEnergy->SetActive(false);
    newDay.Invoke();
    EXPECT_TRUE(On(hud->notiEnergy));
    EXPECT_EQ(newDay.Count(), before + 1);
}

}  // namespace
}  // namespace isle::ui
