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
    void Handle(const frame::Message& m) override;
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

    HarvestFixture();
    void FillSeams();

    static json Body();
    json controller = {{"name", "Characters"}, {"components", json::array({{{"type", "CharacterController"}}})},
                       {"children", json::array()}};
    void AddCharacter(CharacterName name, Cell c, const std::string& type = "Character");
    void AddMineral(const std::string& id, Cell c, json fields = json::object(), bool ads = false);
    // A mineral template for successors created at run time.
    void MineralTemplate(const std::string& id);

    // Loads the tables and the island, then runs a few frames so every object has started.
    // A second call loads the island again on the tables and record as they stand.
    world::MapManager* Open();

    // The energy packs (bombs), loaded with the other tables before the island opens.
    void LoadPacks();

    Character* CharacterOf(CharacterName name) { return CharacterController::Instance()->GetCharacter(name); }
    Mineral* MineralAt(Cell c);
    frame::MecanimAnimationController* Anim(Character* c) { return c->anim.get(); }
    std::string State(Character* c) { return c->anim->animator->currentState(0); }
    // Steps frames until the character plays `state` (at most `frames`); false when it never does.
    bool StepUntilPlaying(Character* c, const std::string& state, int frames = 600);
    void Own(const std::string& id, int count);
    int Has(const std::string& id) { return data::DataWrapperItem::GetItem(id); }
    // The toast on show, empty when none; a dismissed one makes room to see whether another comes.
    static std::string Toast();
    static void DismissToast();
};

}  // namespace isle::objects::testing
