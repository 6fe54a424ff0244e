// Test fixture of the harvest: the island fixture (ASCII grid whose digits are zones, anchors, clock)
// with the UI layer and the full map objects, an island's characters under their controller, the
// island's UI root with its toast, a small resource table, and recording fakes behind the seams of the
// map objects that the layers above fill.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "data/config/config_wrapper_level.h"
#include "data/config/config_wrapper_resource.h"
#include "engine/animator.h"
#include "engine/ui_widgets.h"
#include "frame/animation/animation_components.h"
#include "objects/character_controller.h"
#include "objects/mineral.h"
#include "objects/object_components.h"
#include "objects/objects_links.h"
#include "objects/objects_install.h"
#include "ui/popup/notify.h"
#include "ui/ui_install.h"
#include "world/map/island_fixture.h"

namespace isle::objects::testing {

using nlohmann::json;
using world::Cell;

// Every message of the harvest's types, as "<type> <payload>".
struct HarvestJournal : frame::IMessageHandle {
    std::vector<std::string> lines;
    std::function<void(const frame::Message&)> onMessage;
    void Handle(const frame::Message& m) override {
        std::string line = std::to_string(int(m.type));
        for (size_t i = 0; i < m.size(); ++i) {
            if (auto* s = m.Get<std::string>(i)) line += " " + *s;
            else if (auto* c = m.Get<engine::Vec2Int>(i)) line += " (" + std::to_string(c->x) + "," + std::to_string(c->y) + ")";
        }
        lines.push_back(line);
        if (onMessage) onMessage(m);
    }
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

struct HarvestFixture : world::testing::IslandFixture {
    // What the seams saw, in order ("bubble r_a unlock ss_000 5", "flyout m_01 2", "gem shop", ...).
    std::vector<std::string> calls;
    std::map<std::string, bool> bubbles;  // open bubbles by owner name
    bool flashSaleActive = false;
    bool adsCanShow = true, adsReady = true;
    int adsReward = 7;
    std::function<void()> adEarned, adClosed;  // the last video's callbacks
    std::string activeTutorial;
    HarvestJournal journal;
    data::DataWrapperCharacter characterWrapper;
    bool started_ = false;

    HarvestFixture() {
        ui::InstallUi(rt);
        InstallObjects(rt);
        // The island's UI root and the toast it lists, as the shipped islands have them.
        roots.push_back({{"name", "UI"},
                         {"components", json::array({{{"type", "RectTransform"}},
                                                     {{"type", "UIHolder"}, {"fields", {{"popups", json::array({"Notify"})}}}}})}});
        for (int r = 0; r < 8; ++r) rows.push_back(std::string(16, '0'));
        layout["zoneAdjancents"] = json::array({{{"zoneId", 0}, {"adjancentZones", json::array()}}});
        AddDecorArea(0, true);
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

    void FillSeams() {
        auto& l = ObjectsLinks::Get();
        l.HarvestMineralUIShow = [this](engine::GameObject& o, bool unlock, const data::CountObject& cost, int) {
            calls.push_back("bubble " + o.name + (unlock ? " unlock " : " lock ") + cost.id + " " + std::to_string(cost.countValue));
            bubbles[o.name] = true;
        };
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
        l.ResourceMissingSingleShow = [this](const std::string& id, int missing, std::function<void()>) {
            calls.push_back("missing " + id + " " + std::to_string(missing));
        };
        l.FlashSaleCheckSpawn = [this] { calls.push_back("flash sale check"); };
        l.FlashSaleIsActive = [this] { return flashSaleActive; };
        l.TutorialControllerActiveTutorial = [this] { return activeTutorial; };
        l.TutorialControllerShow = [this](const std::string& id) { calls.push_back("tutorial " + id); };
        l.DialogControllerShow = [this](const std::string& id, std::function<void()> done) {
            calls.push_back("dialog " + id);
            if (done) done();
        };
        l.AdsControllerCanShowAds = [this](const std::string&) { return adsCanShow; };
        l.AdsControllerIsRewardVideoAdsReady = [this] { return adsReady; };
        l.AdsControllerShowVideoReward = [this](std::function<void()> earned, std::function<void()> closed) {
            calls.push_back("video");
            adEarned = std::move(earned);
            adClosed = std::move(closed);
        };
        l.AdsControllerOnWatchAdsCompleted = [this](const std::string& n) { calls.push_back("ad watched " + n); };
        l.GetAdsReward = [this](const std::string&) { return adsReward; };
        l.LogRandom = [this](const std::string& source, const std::string&) { calls.push_back("log " + source); };
    }

    static json Body() {
        return {{"name", "body"},
                {"components", json::array({{{"type", "Animator"}, {"fields", {{"controller", "Character"}}}},
                                            {{"type", "MecanimAnimationController"}}})}};
    }
    json controller = {{"name", "Characters"}, {"components", json::array({{{"type", "CharacterController"}}})},
                       {"children", json::array()}};
    void AddCharacter(CharacterName name, Cell c, const std::string& type = "Character") {
        json o = Object(std::string("char") + std::to_string(int(name)), c, type,
                        {{"characterName", int(name)}, {"walkSpeed", 2}, {"runSpeed", 4}});
        o["children"] = json::array({Body()});
        controller["children"].push_back(o);
    }
    void AddMineral(const std::string& id, Cell c, json fields = json::object(), bool ads = false) {
        fields["id"] = id;
        json o = Object(id + "@" + std::to_string(c.x) + "," + std::to_string(c.y), c, "Mineral", fields);
        o["children"] = json::array({{{"name", "avatar"}, {"components", json::array({{{"type", "SpriteRenderer"}}})}}});
        if (ads) o["components"].push_back({{"type", "MineralAds"}, {"fields", {{"adsName", "ads_mineral"}}}});
        prefabs.push_back(o);
    }
    // A mineral template for successors created at run time.
    void MineralTemplate(const std::string& id) {
        rt.scenes().RegisterTemplate(id, {{"name", id},
                                          {"components", json::array({{{"type", "Mineral"}, {"fields", {{"id", id}}}}})},
                                          {"children", json::array({{{"name", "avatar"},
                                                                     {"components", json::array({{{"type", "SpriteRenderer"}}})}}})}});
    }

    // Loads the tables and the island, then runs a few frames so every object has started.
    // A second call loads the island again on the tables and record as they stand.
    world::MapManager* Open() {
        if (!started_) Start();
        started_ = true;
        characterWrapper.Initialize(gameData);
        auto resources = std::make_unique<data::ConfigWrapperResource>();
        resources->LoadConfig(data::MakeFakeSource(tables));
        configs.push_back(std::move(resources));
        if (std::find(roots.begin(), roots.end(), controller) == roots.end()) roots.push_back(controller);
        world::MapManager* m = Load();
        rt.StepFor(1.5f, 0.05f);  // the map manager announces the load after its confirmation wait
        auto* bus = frame::ManagerContainer::GetManager<frame::MessageManager>();
        using T = frame::QenMessageType;
        for (T t : {T::OnClickMineral, T::OnDataChange, T::OnEarnScoreRanking, T::OnMiningResource}) bus->AddSubscriber(t, &journal);
        journal.Take();
        return m;
    }

    // The energy packs (bombs), loaded with the other tables before the island opens.
    void LoadPacks() {
        if (!started_) Start();
        started_ = true;
        auto packs = std::make_unique<data::ConfigWrapperEnergyPack>();
        packs->LoadConfig(data::MakeFakeSource(tables));
        configs.push_back(std::move(packs));
    }

    Character* CharacterOf(CharacterName name) { return CharacterController::Instance()->GetCharacter(name); }
    Mineral* MineralAt(Cell c) {
        for (Mineral* m : rt.FindAll<Mineral>(true))
            if (m->CurrentCellPos() == c) return m;
        return nullptr;
    }
    frame::MecanimAnimationController* Anim(Character* c) { return c->anim.get(); }
    std::string State(Character* c) { return c->anim->animator->currentState(0); }
    // Steps frames until the character plays `state` (at most `frames`); false when it never does.
    bool StepUntilPlaying(Character* c, const std::string& state, int frames = 600) {
        for (int i = 0; i < frames; ++i) {
            if (State(c) == state) return true;
            rt.Step(0.05f);
        }
        return State(c) == state;
    }
    void Own(const std::string& id, int count) {
        const int have = data::DataWrapperItem::GetItem(id);
        if (count > have) data::DataWrapperItem::AddItem(id, count - have);
        else if (count < have) data::DataWrapperItem::RemoveItem(id, have - count);
    }
    int Has(const std::string& id) { return data::DataWrapperItem::GetItem(id); }
    // The toast on show, empty when none; a dismissed one makes room to see whether another comes.
    static std::string Toast() {
        auto* n = ui::Notify::Instance();
        return n && n->IsOpen() && n->conten ? n->conten->text : std::string();
    }
    static void DismissToast() {
        if (auto* n = ui::Notify::Instance()) n->gameObject().SetActive(false);
    }
};

}  // namespace isle::objects::testing
