// Compiled once for every test program that uses the fixture, not once per test source.
#include "panels/panel_fixture.h"

namespace isle::panels::testing {

// Only writes the config tables; SetUp loads them later, so a derived fixture can still change a
// row in its constructor. The layers are wired here first, and FillFakes then overwrites the slots
// that tests need to record.
PanelFixture::PanelFixture() {
    InstallLayers(rt);
    auto& a = tables->assets;
    // The rows are uneven on purpose of coverage: m_24 has no energyPoint, and m_novalue has
    // neither that nor a gem price.
    a["Config/ConfigMaterials"] = R"([
        {"id":"m_01","gemPerOne":0.5,"energyPoint":5},{"id":"m_02","gemPerOne":2,"energyPoint":3},
        {"id":"m_24","gemPerOne":1},{"id":"m_novalue"}])";
    // t_03 asks for level 9 while SetUp puts the player at level 3. t_02 and t_69 carry no
    // requirements, and t_56 has a reducedTime but no createFrom.
    a["Config/ConfigTools"] = R"([
        {"id":"t_01","craftTime":10,"createFrom":"b_smith","toExp":40,
         "requirements":[{"id":"m_01","count":"2"},{"id":"m_02","count":"1"}]},
        {"id":"t_02","craftTime":10,"createFrom":"b_smith"},
        {"id":"t_03","craftTime":60,"createFrom":"b_smith","unlockLevel":9},
        {"id":"t_56","craftTime":1,"reducedTime":60},
        {"id":"t_60","craftTime":5,"createFrom":"b_17","toExp":7,"rewardId":"r_1",
         "requirements":[{"id":"m_02","count":"2"}]},
        {"id":"t_69","craftTime":5,"createFrom":"b_17","rewardId":"r_102"},
        {"id":"t_61","craftTime":5,"createFrom":"b_17","rewardId":"r_102",
         "requirements":[{"id":"ss_000","count":"5"},{"id":"ss_001","count":"2"},{"id":"m_02","count":"1"}]}])";
    // b_smith has two rows under one id, told apart by level; the second adds t_03 at the front of
    // the list.
    a["Config/ConfigBuildings"] = R"([
        {"id":"b_smith","level":1,"canCraft":["t_02","t_01"]},
        {"id":"b_smith","level":2,"canCraft":["t_03","t_02","t_01"]},
        {"id":"b_smith2","level":1,"canCraft":["t_02"]},
        {"id":"b_17","level":1,"canCraft":["t_60","t_69","t_61"]},
        {"id":"b_cook","level":1,"canCraft":["ss_000"],"ingredient":["m_01","m_02"],"maxCraftPerTurn":4}])";
    // r_1 has two rates for three rewards, so its last reward has no rate of its own.
    a["Config/ConfigResources"] = R"([
        {"id":"r_1","randomRates":[50,80],"randomRewards":[{"array":[{"id":"m_01","count":"1"}]},
         {"array":[{"id":"m_02","count":"2"}]},{"array":[{"id":"m_24","count":"3"}]}]},
        {"id":"r_102","randomRates":[100],"randomRewards":[{"array":[{"id":"m_01","count":"5"}]}]}])";
}

void PanelFixture::SetUp() {
    Start();
    configs.push_back(std::make_unique<data::ConfigWrapperResource>());
    configs.back()->LoadConfig(data::MakeFakeSource(tables));
    BuildUiRoot();
    auto* mm = frame::ManagerContainer::GetManager<frame::MessageManager>();
    using T = frame::QenMessageType;
    // Only these seven message types reach the call list. A test that expects another one has to
    // subscribe the fixture to it.
    for (T t : {T::OnAlterCrafting, T::OnFinishTime, T::OnCollectToolCraft, T::OnCompleteCooking, T::OnAlterCooking,
                T::OnStartCrafting, T::OnLevelUp})
        mm->AddSubscriber(t, this);
    FillFakes();
    data::DataWrapperInfo::SetLevel(3);
}

// Turns a bus message into one line of the call list, its name followed by its arguments in order.
void PanelFixture::Handle(const frame::Message& m) {
    using T = frame::QenMessageType;
    std::string line;
    switch (m.type) {
        case T::OnAlterCrafting: line = "OnAlterCrafting"; break;
        case T::OnFinishTime: line = "OnFinishTime"; break;
        case T::OnCollectToolCraft: line = "OnCollectToolCraft"; break;
        case T::OnCompleteCooking: line = "OnCompleteCooking"; break;
        case T::OnAlterCooking: line = "OnAlterCooking"; break;
        case T::OnStartCrafting: line = "OnStartCrafting"; break;
        case T::OnLevelUp: line = "OnLevelUp"; break;
        default: line = std::to_string(static_cast<int>(m.type));
    }
    // Each argument is tried as a string, an int and then a tool state. OnFinishTime with
    // "b_smith" and 2 becomes "OnFinishTime b_smith 2"; a null tool state prints "none", and an
    // argument of another type leaves no trace.
    for (size_t i = 0; i < m.size(); ++i) {
        if (auto* s = m.Get<std::string>(i)) line += " " + *s;
        else if (auto* n = m.Get<int>(i)) line += " " + std::to_string(*n);
        else if (auto* t = m.Get<std::shared_ptr<data::ToolState>>(i)) line += " " + ((*t) ? (*t)->id : "none");
    }
    calls.push_back(line);
}

// The lambdas capture this fixture and sit in shared link tables, so they may be called only while
// it lives. They read the scripted fields at call time, which lets a test change an answer midway.
void PanelFixture::FillFakes() {
    links().SaveData = [this](bool map) { ++saves; calls.push_back(map ? "save map" : "save"); };
    auto& f = PanelFrameLinks::Get();
    // The icon arrives within the call itself, so no frame has to pass before a widget has its
    // sprite.
    f.GetIconSprite = [](const std::string& id, std::function<void(std::optional<engine::Sprite>)> done) {
        done(engine::Sprite{"Icons/" + id + ".png", {64, 64}});
    };
    f.PlaySfx = [this](const std::string& clip, bool loop) { calls.push_back((loop ? "loop " : "sfx ") + clip); };
    f.StopSfx = [this](const std::string& clip) { calls.push_back("stop " + clip); };
    auto& m = PanelMapLinks::Get();
    m.GetAllBuildingOnMap = [this] { return buildings; };
    // Gives a copy of the first entry with that id, so changing the result does not change the
    // registry.
    m.GetBuildingById = [this](const std::string& id) -> std::optional<PanelBuilding> {
        for (auto& b : buildings)
            if (b.id == id) return b;
        return std::nullopt;
    };
    m.FindSource = [this](const std::string& id, bool open) { calls.push_back("FindSource " + id + (open ? " open" : "")); };
    // The target position is not recorded and the duration is cut to whole seconds: 0.5 is logged
    // as 0.
    m.CameraMoveTo = [this](engine::GameObject* t, engine::Vec3, float d) {
        calls.push_back("MoveTo " + (t ? t->name : std::string("none")) + " " + std::to_string(int(d)));
    };
    m.CameraZoom = [this](float size, float d) { calls.push_back("Zoom " + std::to_string(int(size)) + " " + std::to_string(int(d))); };
    auto& o = PanelObjectLinks::Get();
    o.SpawnFromPoint = [this](const std::string& id, int n, engine::Vec3, bool) {
        calls.push_back("Spawn " + id + " " + std::to_string(n));
    };
    // The completion callback runs at once, after the line is logged, so whatever follows a
    // fly-out happens within the same call.
    o.SpawnToTarget = [this](const std::string& id, int n, engine::GameObject*, engine::GameObject*, engine::Text*,
                             std::function<void()> done) {
        calls.push_back("Spawn " + id + " " + std::to_string(n) + " to target");
        if (done) done();
    };
    o.ArrowFindShow = [this](engine::GameObject* t, float y) {
        calls.push_back("ArrowFind " + (t ? t->name : std::string("none")) + " " + std::to_string(int(y)));
    };
    // Each call creates a new object, so two requests for the same name do not return the same
    // character.
    o.GetCharacter = [this](const std::string& name) { return engine::GameObject::Create(name); };
    auto& q = PanelQuestLinks::Get();
    q.ActiveTutorial = [this] { return activeTutorial; };
    q.QuestPanelShow = [this] { calls.push_back("QuestPanel.Show"); };
    q.QuestPanelHide = [this] { calls.push_back("QuestPanel.Hide"); };
    auto& h = PanelHudLinks::Get();
    // Logged as "GemShop", unlike the "ShopPanel.Show" of the panels' own shop hook, so a test can
    // tell which route was taken.
    ui::PanelLinks::Get().ShopPanelShow = [this] { calls.push_back("GemShop"); };  // the shop's, through the HUD
    h.UpgradeButtonInit = [this](const std::string& id, std::function<void()>) { calls.push_back("UpgradeButton " + id); };
    auto& s = PanelShopLinks::Get();
    s.CanShowAds = [this](const std::string&) { return adsCanShow; };
    s.GetAdsCooldownSecond = [this](const std::string&) { return adsCooldown; };
    s.IsRewardVideoAdsReady = [this] { return videoReady; };
    // The reward is held back until the test calls lastAdReward, which plays the part of a
    // finished video. The second callback is dropped, and a later show replaces the held reward.
    s.ShowVideoReward = [this](std::function<void()> reward, std::function<void()>) {
        calls.push_back("ShowVideoReward");
        lastAdReward = std::move(reward);
    };
    s.OnWatchAdsCompleted = [this](const std::string& p) { calls.push_back("OnWatchAdsCompleted " + p); };
    s.ShopPanelShow = [this] { calls.push_back("ShopPanel.Show"); };
    auto& c = PanelCloudLinks::Get();
    c.LogAdsShow = [this](const std::string& p) { calls.push_back("LogAdsShow " + p); };
    c.LogAdsClick = [this](const std::string& p) { calls.push_back("LogAdsClick " + p); };
    c.LogAdsView = [this](const std::string& p, const std::string&) { calls.push_back("LogAdsView " + p); };
    c.LogRefillEnergy = [this](const std::string& p) { calls.push_back("LogRefillEnergy " + p); };
    c.LogAdViewed = [this](const std::string& p, const std::string&) { calls.push_back("LogAdViewed " + p); };
    c.LogTradeBoat = [this](const std::string& p) { calls.push_back("LogTradeBoat " + p); };
    auto& ca = frame::CurrencyAnalytics::Get();
    ca.logSpendResource = [this](const std::string& type, int n, const std::string& src) {
        calls.push_back("spend " + type + " " + std::to_string(n) + " " + src);
    };
    ca.logEarnResource = [this](const std::string& type, int n, const std::string& src) {
        calls.push_back("earn " + type + " " + std::to_string(n) + " " + src);
    };
}

// The level goes into the building's state, not into the registry entry. Adding the same id twice
// leaves two entries, of which GetBuildingById finds the first.
void PanelFixture::AddBuilding(const std::string& id, BuildingKind kind, int level) {
    buildings.push_back({id, kind, id + "_clip", engine::GameObject::Create(id)});
    data::DataWrapperBuilding::GetBuildingState(id)->level = level;
}

// Brings the stock to exactly n by adding or removing the difference: with 3 owned, asking for 10
// adds 7 and asking for 1 removes 2.
void PanelFixture::Own(const std::string& id, int n) {
    int d = n - data::DataWrapperItem::GetItem(id);
    if (d > 0) data::DataWrapperItem::AddItem(id, d);
    if (d < 0) data::DataWrapperItem::RemoveItem(id, -d);
}

// The clock moves by the full amount, but the frames are capped: Pass(3) steps 3.05 seconds,
// Pass(600) only 1.05. An animation longer than that needs a further Frames call.
void PanelFixture::Pass(int seconds) {
    now += seconds;
    Frames(static_cast<float>(seconds) > 3 ? 1.05f : static_cast<float>(seconds) + 0.05f);
}

// ClaimGift presses at 540, 960, the middle of this size, so the two have to change together.
void PanelFixture::BuildUiRoot() {
    uiRoot = data::testing::AddShippedSceneObject(rt, "MAP_0", "UI");
    if (auto* rect = uiRoot->GetComponent<engine::RectTransform>()) rect->sizeDelta = {1080, 1920};
}

// An open popup whose list has been granted already gives an empty string. The box's skin name is
// a number one above the printed box, so skin "3" prints "2". An empty sub leaves two spaces in a
// row before the first reward.
std::string PanelFixture::Gift() {
    auto* p = frame::PopupGift::Instance();
    if (!p || !p->IsOpen() || p->hasRewarded()) return "";
    std::string line;
    if (p->boxReward && p->boxReward->gameObject().activeSelf())
        line = std::to_string(std::stoi(p->boxReward->skinName()) - 1) + " ";
    line += p->source() + " " + p->sourceSub();
    for (auto& r : p->rewards()) line += " " + r.id + "x" + std::to_string(r.amount);
    return line;
}

// FillFakes leaves the PopupGiftShow slot alone, so this goes to the popup that the layers have
// wired in.
void PanelFixture::ShowOtherGift() {
    PanelFrameLinks::Get().PopupGiftShow({data::CountObject("ss_003", 1)}, 0, "other", "", {}, false, false);
}

// Waits out the claim delay with a margin of 0.1 seconds. Press and release each get a frame of
// their own, so the popup sees a whole tap.
void PanelFixture::ClaimGift() {
    Frames(frame::PopupGift::CLAIM_DELAY + 0.1f);
    auto& input = engine::Input::Current();
    const double t = rt.time().unscaledTime;
    input.Press({540, 960}, t);
    rt.Step(DT);
    input.Release({540, 960}, t + 0.05);
    rt.Step(DT);
}

std::string PanelFixture::Toast() {
    auto* n = ui::Notify::Instance();
    return n && n->IsOpen() && n->conten ? n->conten->text : std::string();
}

std::string PanelFixture::Missing() {
    auto* p = ui::ResourceMissingMultiple::Instance();
    if (!p || !p->IsOpen()) return "";
    std::string line;
    for (auto& c : p->missingItems) line += (line.empty() ? "" : " ") + c.id + "x" + std::to_string(c.countValue);
    return line;
}

// A failed ASSERT leaves only this method, so the calling test carries on afterwards.
void PanelFixture::BuyMissing() {
    auto* p = ui::ResourceMissingMultiple::Instance();
    auto* buy = p ? engine::FindBelow(p->gameObject(), "popup/btnBuy") : nullptr;
    ASSERT_NE(buy, nullptr);
    ASSERT_TRUE(engine::ClickButton(rt, buy->Path()));
}

// A hint below a hidden parent is not counted, even when it is active itself.
int PanelFixture::Hints(int id) {
    int n = 0;
    for (auto* hint : rt.FindAll<quests::PassiveTutorialObject>())
        if (hint->id == id && hint->gameObject().activeInHierarchy()) ++n;
    return n;
}

// Alpha must be exactly 1, so a HUD still fading in counts as hidden; step the frames to the end
// of the fade first.
bool PanelFixture::HudShown() {
    auto* hud = ui::UIPlay::Instance();
    return hud && hud->canvasGroup && hud->canvasGroup->alpha == 1;
}

bool PanelFixture::EnergyPanelOpen() {
    auto* p = ui::EnergyPanel::Instance();
    return p && p->IsOpen();
}

// Matches at the start of a line only and, unlike Take, leaves the call list as it is.
std::vector<std::string> PanelFixture::Starting(const std::string& prefix) const {
    std::vector<std::string> out;
    for (auto& c : calls)
        if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
}

// A missing widget yields a marker with its path, which keeps it apart from a widget whose text is
// empty.
std::string PanelFixture::TextAt(const std::string& path) {
    auto* t = engine::FindWidget<engine::Text>(rt, path);
    return t ? t->text : "<no text at " + path + ">";
}

// A path that leads nowhere also gives false, so a misspelt one passes a check that something is
// hidden.
bool PanelFixture::ShownAt(const std::string& path) {
    auto* go = engine::FindUiObject(rt, path);
    return go && go->activeInHierarchy();
}

}  // namespace isle::panels::testing
