// Compiled once for every test program that uses the fixture, not once per test source.
#include "objects/harvest_fixture.h"

#include <algorithm>

namespace isle::objects::testing {

// Turns a message into one line of text: the type number, then each string or cell among its
// arguments in order, as in "32 d_tall (8,5)". Arguments of other types are left out, so a test
// cannot see them in the line.
void HarvestJournal::Handle(const frame::Message& m) {
    std::string line = std::to_string(int(m.type));
    for (size_t i = 0; i < m.size(); ++i) {
        if (auto* s = m.Get<std::string>(i)) line += " " + *s;
        else if (auto* c = m.Get<engine::Vec2Int>(i)) line += " (" + std::to_string(c->x) + "," + std::to_string(c->y) + ")";
    }
    lines.push_back(line);
    // Runs after the line is stored, so a hook that looks at the journal already finds the message
    // it is called for.
    if (onMessage) onMessage(m);
}

// Only prepares data and installs the test seams; no map exists until Open. Derived fixtures and
// tests can therefore still change the rows, roots, tables and controller, and must do so before
// that call.
HarvestFixture::HarvestFixture() {
    ui::InstallUi(rt);
    InstallObjects(rt);
    // The island's UI root and the toast it lists, as the shipped islands have them.
    roots.push_back({{"name", "UI"},
                     {"components", json::array({{{"type", "RectTransform"}},
                                                 {{"type", "UIHolder"}, {"fields", {{"popups", json::array({"Notify"})}}}}})}});
    // Eight rows of sixteen cells, each character naming the zone of its cell. A test closes off
    // part of the map by overwriting characters, such as six from column 10 for a second zone,
    // which then needs a decor area of its own.
    for (int r = 0; r < 8; ++r) rows.push_back(std::string(16, '0'));
    layout["zoneAdjancents"] = json::array({{{"zoneId", 0}, {"adjancentZones", json::array()}}});
    AddDecorArea(0, true);
    // The kinds cover different paths through harvesting: r_a, r_b and r_c form a spawn chain,
    // r_roll draws from three reward sets, r_ads costs a count of 0, and r_quest waits for a
    // quest. Costs and counts are small, so expected totals can be worked out by hand.
    tables->assets["Config/ConfigResources"] = R"([
        {"id":"r_stone","cost":{"id":"ss_000","count":"5"},"rewards":[{"id":"m_01","count":"2"}]},
        {"id":"r_gem","cost":{"id":"ss_001","count":"3"},"rewards":[{"id":"m_01","count":"1"}]},
        {"id":"r_wood","cost":{"id":"m_02","count":"4"},"rewards":[{"id":"m_01","count":"1"}]},
        {"id":"r_dig","cost":{"id":"ss_000","count":"1"},"rewards":[{"id":"m_01","count":"1"}]},
        {"id":"r_a","cost":{"id":"ss_000","count":"1"},"rewards":[{"id":"m_01","count":"1"}],"spawn":"r_b"},
        {"id":"r_b","cost":{"id":"ss_000","count":"1"},"rewards":[{"id":"m_02","count":"1"}],"spawn":"r_c","respawnRate":100},
        {"id":"r_c","cost":{"id":"ss_000","count":"1"},"rewards":[{"id":"m_35","count":"1"}],"respawnRate":100},
        {"id":"r_roll","cost":{"id":"ss_000","count":"1"},"randomRates":[60,90],
         "randomRewards":[{"array":[{"id":"m_01","count":"1"}]},{"array":[{"id":"m_02","count":"1"}]},
                          {"array":[{"id":"m_35","count":"1"}]}]},
        {"id":"r_ads","cost":{"id":"ss_002","count":"0"},"rewards":[{"id":"ss_003","count":"1"},{"id":"m_01","count":"1"}]},
        {"id":"r_quest","cost":{"id":"ss_000","count":"1"},"unlockQuest":"q_gate"},
        {"id":"r_broken","cost":{"id":"ss_000","count":"1"},"rewards":[{"id":"m_01","count":"1"}],
         "randomRates":[0],"randomRewards":[{"array":[{"id":"m_02","count":"1"}]}]}])";
    FillSeams();
    journal.onMessage = nullptr;
}

// Replaces the links to the user interface with recorders that append to "calls" in the order they
// happen. The links are shared by the whole program while the lambdas capture this fixture, so
// they must not be called once it is gone; the next fixture's constructor overwrites them.
void HarvestFixture::FillSeams() {
    auto& l = ObjectsLinks::Get();
    l.HarvestMineralUIShow = [this](engine::GameObject& o, bool unlock, const data::CountObject& cost, int) {
        calls.push_back("bubble " + o.name + (unlock ? " unlock " : " lock ") + cost.id + " " + std::to_string(cost.countValue));
        bubbles[o.name] = true;
    };
    // The three bubble links share one flag per object name: show sets it, deactivate clears it
    // and this reads it. An object never shown reads as closed. Two objects with the same name
    // would share the flag, which is why minerals carry their cell in the name.
    l.HarvestMineralUIIsOpen = [this](engine::GameObject& o) { return bubbles[o.name]; };
    l.HarvestMineralUIOnClick = [this](engine::GameObject& o) { calls.push_back("bubble tap " + o.name); };
    l.HarvestMineralUIDeactivate = [this](engine::GameObject& o) {
        calls.push_back("bubble off " + o.name);
        bubbles[o.name] = false;
    };
    l.ItemPropSpawn = [this](const std::vector<data::CountObject>& items, engine::GameObject&, bool overlay) {
        std::string line = overlay ? "flyout overlay" : "flyout";
        for (auto& i : items) line += " " + i.id + " " + std::to_string(i.countValue);
        calls.push_back(line);
    };
    l.ArrowFindShow = [this](engine::GameObject& o, int offset) { calls.push_back("arrow " + o.name + " " + std::to_string(offset)); };
    l.UIPlayOnClickAddGem = [this] { calls.push_back("gem shop"); };
    l.UIPlayOnClickAddEnergy = [this] { calls.push_back("energy popup"); };
    // The callback is dropped, so whatever should follow a purchase does not run in these tests;
    // only the id and the missing amount are kept.
    l.ResourceMissingSingleShow = [this](const std::string& id, int missing, std::function<void()>) {
        calls.push_back("missing " + id + " " + std::to_string(missing));
    };
    l.FlashSaleCheckSpawn = [this] { calls.push_back("flash sale check"); };
    // Like the tutorial and ad answers below, this reads the fixture's field at the time of the
    // call, so a test can change the answer while the map is open.
    l.FlashSaleIsActive = [this] { return flashSaleActive; };
    l.TutorialControllerActiveTutorial = [this] { return activeTutorial; };
    l.TutorialControllerShow = [this](const std::string& id) { calls.push_back("tutorial " + id); };
    // Ends the dialog at once: the callback runs inside this call, so what follows the dialog
    // happens in the same frame. The order in "calls" is the dialog first and its consequences
    // after it.
    l.DialogControllerShow = [this](const std::string& id, std::function<void()> done) {
        calls.push_back("dialog " + id);
        if (done) done();
    };
    l.AdsControllerCanShowAds = [this](const std::string&) { return adsCanShow; };
    l.AdsControllerIsRewardVideoAdsReady = [this] { return adsReady; };
    // Neither callback runs here. They are kept so that the test decides whether the reward is
    // earned, when the video closes and in which order.
    l.AdsControllerShowVideoReward = [this](std::function<void()> earned, std::function<void()> closed) {
        calls.push_back("video");
        adEarned = std::move(earned);
        adClosed = std::move(closed);
    };
    l.AdsControllerOnWatchAdsCompleted = [this](const std::string& n) { calls.push_back("ad watched " + n); };
    l.GetAdsReward = [this](const std::string&) { return adsReward; };
    l.LogRandom = [this](const std::string& source, const std::string&) { calls.push_back("log " + source); };
}

json HarvestFixture::Body() {
    return {{"name", "body"},
            {"components", json::array({{{"type", "Animator"}, {"fields", {{"controller", "Character"}}}},
                                        {{"type", "MecanimAnimationController"}}})}};
}

// Characters become children of the controller, which Open copies into the roots, so they have to
// be added before it.
void HarvestFixture::AddCharacter(CharacterName name, Cell c, const std::string& type) {
    json o = Object(std::string("char") + std::to_string(int(name)), c, type,
                    {{"characterName", int(name)}, {"walkSpeed", 2}, {"runSpeed", 4}});
    o["children"] = json::array({Body()});
    controller["children"].push_back(o);
}

// The name joins id and cell, as in "r_stone@3,2", which keeps several minerals of one kind apart
// in the recorded calls.
void HarvestFixture::AddMineral(const std::string& id, Cell c, json fields, bool ads) {
    fields["id"] = id;
    json o = Object(id + "@" + std::to_string(c.x) + "," + std::to_string(c.y), c, "Mineral", fields);
    o["children"] = json::array({{{"name", "avatar"}, {"components", json::array({{{"type", "SpriteRenderer"}}})}}});
    if (ads) o["components"].push_back({{"type", "MineralAds"}, {"fields", {{"adsName", "ads_mineral"}}}});
    prefabs.push_back(o);
}

// Registers a mineral under its bare id, with no cell, for kinds that appear during play. A test
// of a spawn chain needs one for each kind that is to be spawned.
void HarvestFixture::MineralTemplate(const std::string& id) {
    rt.scenes().RegisterTemplate(id, {{"name", id},
                                      {"components", json::array({{{"type", "Mineral"}, {"fields", {{"id", id}}}}})},
                                      {"children", json::array({{{"name", "avatar"},
                                                                 {"components", json::array({{{"type", "SpriteRenderer"}}})}}})}});
}

// The order matters: the runtime starts once, the wrappers and the resource table are filled, and
// only then is the map loaded, because its objects look up their data while they are set up.
world::MapManager* HarvestFixture::Open() {
    if (!started_) Start();
    started_ = true;
    characterWrapper.Initialize(gameData);
    auto resources = std::make_unique<data::ConfigWrapperResource>();
    resources->LoadConfig(data::MakeFakeSource(tables));
    configs.push_back(std::move(resources));
    // The search compares by value, so opening again with an unchanged controller does not put a
    // second one on the map.
    if (std::find(roots.begin(), roots.end(), controller) == roots.end()) roots.push_back(controller);
    world::MapManager* m = Load();
    rt.StepFor(1.5f, 0.05f);  // the map manager announces the load after its confirmation wait
    auto* bus = frame::ManagerContainer::GetManager<frame::MessageManager>();
    using T = frame::QenMessageType;
    // Subscribed after the load has been announced, and the journal is emptied right after, so a
    // test sees only the messages it causes itself.
    for (T t : {T::OnClickMineral, T::OnDataChange, T::OnEarnScoreRanking, T::OnMiningResource}) bus->AddSubscriber(t, &journal);
    journal.Take();
    return m;
}

// Can be called before or after Open: whichever comes first starts the runtime, and started_ keeps
// the other from doing it again.
void HarvestFixture::LoadPacks() {
    if (!started_) Start();
    started_ = true;
    auto packs = std::make_unique<data::ConfigWrapperEnergyPack>();
    packs->LoadConfig(data::MakeFakeSource(tables));
    configs.push_back(std::move(packs));
}

Mineral* HarvestFixture::MineralAt(Cell c) {
    for (Mineral* m : rt.FindAll<Mineral>(true))
        if (m->CurrentCellPos() == c) return m;
    return nullptr;
}

// The state is checked before each step, so one that is already playing costs no frame, and once
// more after the loop, so one reached by the last step still counts. With 20 frames it waits at
// most 1 s.
bool HarvestFixture::StepUntilPlaying(Character* c, const std::string& state, int frames) {
    for (int i = 0; i < frames; ++i) {
        if (State(c) == state) return true;
        rt.Step(0.05f);
    }
    return State(c) == state;
}

// Brings the stock to exactly the given count through the normal add and remove calls. Owning 3
// and asking for 10 adds 7; an equal count makes no call at all.
void HarvestFixture::Own(const std::string& id, int count) {
    const int have = data::DataWrapperItem::GetItem(id);
    if (count > have) data::DataWrapperItem::AddItem(id, count - have);
    else if (count < have) data::DataWrapperItem::RemoveItem(id, have - count);
}

// An empty result stands for no toast object, a closed one, or one without a text field, so tests
// can compare the text without checking for null.
std::string HarvestFixture::Toast() {
    auto* n = ui::Notify::Instance();
    return n && n->IsOpen() && n->conten ? n->conten->text : std::string();
}

void HarvestFixture::DismissToast() {
    if (auto* n = ui::Notify::Instance()) n->gameObject().SetActive(false);
}

}  // namespace isle::objects::testing
