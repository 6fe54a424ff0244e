// Test fixture of the world map: the shipped map template over small island tables, a cloud cover,
// the scene controller, and recording fakes behind the cloud push, the ads and the play-time log.
#pragma once
#include "data/wrappers/data_wrapper_character.h"
#include "engine/engine_components.h"
#include "engine/skeleton_graphic.h"
#include "frame/animation/spine_graphic_animation_controller.h"
#include "frame/animation/animation_components.h"
#include "frame/cloud_seams.h"
#include "frame/player_pref_controller.h"
#include "frame/scene_controller.h"
#include "ui/ui_fixture.h"
#include "ui/ui_links.h"
#include "ui/worldmap/cloud_open_scene.h"
#include "ui/worldmap/map_popup.h"

namespace isle::ui::testing {

// Building it fills the tables, sets the clock and level, and makes the popup without showing it,
// so a test can first change quests or times and then call Open.
struct MapFixture : UiFixture {
    static constexpr int64_t NOW = 1767225601;  // an odd second of 2026-01-01, which a float cannot keep
    MapPopup* map = nullptr;
    data::DataWrapperCharacter characters;

    MapFixture() {
        auto& a = tables->assets;
        // Island 4's level 99 lies far above the 3 set below, so its level keeps it shut.
        a["Config/ConfigMapDatas"] = R"([
            {"mapId":0,"finalQuest":"q0f","lastHiddenQuest":"q0h","unlockLevel":1},
            {"mapId":1,"finalQuest":"q1f","unlockLevel":3,"lockByPreviousMap":true},
            {"mapId":2,"finalQuest":"q2f","unlockLevel":5,"lockByPreviousMap":true},
            {"mapId":3,"unlockLevel":1},{"mapId":4,"finalQuest":"q4f","unlockLevel":99},
            {"mapId":5,"unlockLevel":1,"lockByPreviousMap":true},
            {"mapId":6},{"mapId":7},{"mapId":8},{"mapId":9},{"mapId":10,"unlockLevel":1}])";
        a["Config/ConfigMapEventDatas"] = R"([{"mapId":10,"timeStart":"1/12/2025","timeEnd":"1/12/2026","timeActive":14}])";
        Start();
        characters.Initialize(gameData);
        now = NOW;
        data::DataWrapperInfo::SetLevel(3);
        // Instance below needs a way to make the popup, so the function comes first.
        MapPopup::AssignPrefab([](engine::GameObject* parent) {
            return engine::Runtime::Current().scenes().Instantiate("MapPopup", parent);
        });
        map = MapPopup::Instance();
    }

    // Calls add up: the list grows, and the quest data is initialised again once the new ids are
    // in.
    void Complete(std::initializer_list<const char*> quests) {
        for (const char* q : quests) data.questsCompleted.push_back(q);
        quest.Initialize(gameData);
    }
    // Looks on switched-off pages too. It gives null for an unknown id, which the helpers below
    // use unchecked, so they need an id the map has.
    MapElement* Entry(int mapId) {
        for (auto* e : map->gameObject().GetComponentsInChildren<MapElement>(true))
            if (e->mapId == mapId) return e;
        return nullptr;
    }
    engine::GameObject* EntryPart(int mapId, const char* part) { return engine::FindBelow(Entry(mapId)->gameObject(), part); }
    // Asks for the whole chain of parents: a part on a page that is not up counts as hidden, so a
    // test turns to the page first.
    bool Shown(int mapId, const char* part) {
        auto* p = EntryPart(mapId, part);
        return p && p->activeInHierarchy();
    }
    std::string Text(int mapId, const char* part) { return EntryPart(mapId, part)->GetComponent<engine::Text>()->text; }
    bool Tappable(int mapId) { return Entry(mapId)->Button()->IsInteractable(); }
    // Opens the map and lets every entry appear.
    void Open() {
        map->Show();
        // Covers the 0.6 s of the background, the 1 s of unrolling and the entries' steps of 0.1
        // s.
        Frames(3);
    }
    void Reopen() {
        // Switched off directly, with no closing fade to wait for.
        map->gameObject().SetActive(false);
        Open();
    }

    // The cover of the island being left, with its animation recorded.
    CloudOpenScene* AddCloud() {
        auto* go = engine::GameObject::Create("CloudOpenScene");
        // Stays off until its child and components are in place, so the cover becomes active
        // complete.
        go->SetActive(false);
        auto* clouds = engine::GameObject::Create("cloud", go);
        clouds->AddComponent<engine::SkeletonGraphic>();
        clouds->AddComponent<frame::SpineGraphicAnimationController>();
        auto* cloud = go->AddComponent<CloudOpenScene>();
        go->SetActive(true);
        return cloud;
    }
    std::vector<std::string> CloudCalls(CloudOpenScene& c) {
        return engine::FindBelow(c.gameObject(), "cloud")->GetComponent<engine::SkeletonGraphic>()->calls;
    }
};

}  // namespace isle::ui::testing
