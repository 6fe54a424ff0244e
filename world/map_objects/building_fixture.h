// Test fixture of buildings on an island: zone 0 (open) on the left, zone 1 (closed) on the right, a
// camera of 100 pixels per world unit on a 2000 x 1000 screen centred on (7.5, 4), the hold arrow, the corner arrows, the
// audio manager, and recording fakes of the map objects' links.
#pragma once
#include <string>
#include <vector>

#include "engine/collider.h"
#include "engine/input.h"
#include "engine/renderer.h"
#include "frame/animation/corner_arrows_controller.h"
#include "frame/audio_manager.h"
#include "world/building_manager.h"
#include "world/camera_controller.h"
#include "world/map/island_fixture.h"
#include "world/map_objects/arrow_move_object.h"
#include "world/map_objects/map_object_links.h"
#include "world/map_objects/plain_building.h"

namespace isle::world::testing {

struct BuildingFixture : IslandFixture {
    static constexpr float DT = 0.05f;
    std::shared_ptr<frame::AudioManager> audio = std::make_shared<frame::AudioManager>();
    engine::GameObject* camera = nullptr;
    std::vector<std::pair<std::string, bool>> interactAsked;  // CanInteractWithObject
    bool ownIsland = true;
    bool reachable = true;
    std::vector<std::string> upgradePanels;

    struct Exits : frame::IMessageHandle {
        std::vector<int32_t> types;
        void Handle(const frame::Message& m) override { types.push_back(int32_t(m.type)); }
    } moving;  // 8, 9 and 26 in order

    BuildingFixture() {
        //           zone 0      zone 1
        rows = {"000000000011111",
                "000000000011111",
                "000000000011111",
                "000000000011111",
                "000000000011111",
                "000000000011111",
                "000000000011111",
                "000000000011111"};
        AddDecorArea(0, true);
        AddDecorArea(1, false);
        tables->assets["Config/ConfigBuildings"] = R"([
            {"id":"b_0_7","level":0},{"id":"b_0_7","level":1,"unlockLevel":3},
            {"id":"b_0_7","level":2,"unlockLevel":1,"unlockQuest":["q_01"]},
            {"id":"b_0_8","level":0},{"id":"b_0_8","level":1},{"id":"b_0_9","level":0},{"id":"b_0_9","level":1}])";
        WithAudio();
        engine::Screen::Current() = {2000, 1000};
        auto& links = MapObjectLinks::Get();
        links.CanInteractWithObject = [this](const std::string& id, bool warn) {
            interactAsked.push_back({id, warn});
            if (!ownIsland && warn) toasts.push_back("owner only");
            return ownIsland;
        };
        links.CanMoveTo = [this](int, const std::vector<Cell>&) { return reachable; };
        links.UpgradeHouseUIInit = [this](const std::string& id, bool) { upgradePanels.push_back(id); };
    }

    // The data fixture's container knows only the bus; this one adds the audio manager to it.
    void WithAudio() {
        frame::ManagerContainer* old = frame::ManagerContainer::Instance();
        auto groups = old->managerGroups;
        groups.push_back({{audio}});
        engine::GameObject::Destroy(&old->gameObject());
        rt.Step(0.01f);
        auto* c = engine::GameObject::Create("ManagerContainer")->AddComponent<frame::ManagerContainer>();
        c->managerGroups = groups;
        for (int i = 0; i < 5 && !c->HasInit(); ++i) rt.Step(0.01f);
        // The bus starts empty again: the data fixture's journals subscribe anew.
        auto* mm = frame::ManagerContainer::GetManager<frame::MessageManager>();
        using T = frame::QenMessageType;
        for (T t : {T::OnDataChange, T::OnReceiveItem, T::OnConsumeItem, T::OnDecorToStorage, T::OnStartCrafting})
            mm->AddSubscriber(t, &bus);
        mm->AddSubscriber(T::OnDoneLoadMap, &loads);
        mm->AddSubscriber(T::OnDecorScoreChanged, &scoreJournal);
        for (T t : {T::OnEnterMovingState, T::OnStartHoldingBuilding, T::OnExitMovingState}) mm->AddSubscriber(t, &moving);
    }

    // A saved building standing on the island: skins "skin0".."skin2" under its avatar holder.
    std::string buildingType = "BuildingObject";  // the component type the next Building gets
    void Building(const std::string& id, Cell c, int w, int h, int level = 0, bool flipped = false, json extra = json::object()) {
        auto s = std::make_shared<data::BuildingState>(id, data::Vector2IntSerializable(c.x, c.y));
        s->level = level;
        s->isFlip = flipped;
        map->buildingStates.push_back(s);
        initial_.push_back({s, *s});
        buildings.push_back(BuildingJson(id, c, w, h, extra));
    }
    json BuildingJson(const std::string& id, Cell c, int w, int h, json extra = json::object()) const {
        json fields = {{"id", id}, {"size", {w, h}}, {"spines", {"avatarHolder/skin0", "avatarHolder/skin1", "avatarHolder/skin2"}}, {"offsetYMoving", 0.5}};
        fields.update(extra);
        json skins = json::array();
        for (int i = 0; i < 3; ++i)
            skins.push_back({{"name", "skin" + std::to_string(i)},
                             {"components", json::array({{{"type", "MecanimAnimationController"}}})}});
        return {{"name", id},
                {"position", At(c)},
                {"components", json::array({{{"type", buildingType}, {"fields", fields}},
                                            {{"type", "BoxCollider2D"}, {"fields", {{"size", {w, h}}}}},
                                            {{"type", "SortingGroup"}, {"fields", {{"sortingOrder", 5}}}}})},
                {"children", json::array({{{"name", "avatarHolder"}, {"children", skins}}})}};
    }

    // Loads the island as saved at first (again, when called again) and adds the camera and the arrows.
    void Open() {
        for (auto& [state, copy] : initial_) *state = copy;
        Start();
        ASSERT_NE(Load(), nullptr);
        for (int i = 0; i < 40 && !MapManager::Instance()->HasLoadMap; ++i) rt.Step(0.5f);
        ASSERT_TRUE(MapManager::Instance()->HasLoadMap);
        camera = engine::GameObject::Create("Main Camera");
        camera->tag = "MainCamera";
        camera->transform().localPosition = {7.5f, 4, -10};
        camera->AddComponent<engine::Camera>()->orthographicSize = 5;
        camera->AddComponent<CameraController>()->cam = camera->GetComponent<engine::Camera>();
        engine::GameObject::Create("ArrowMoveObject")->AddComponent<ArrowMoveObject>();
        auto* arrows = engine::GameObject::Create("CornerArrows");
        for (int i = 0; i < 4; ++i) engine::GameObject::Create("arrow" + std::to_string(i), arrows);
        arrows->AddComponent<frame::CornerArrowsController>();
        rt.Step(DT);
        moving.types.clear();
    }

    world::BuildingObject* Get(const std::string& id) { return MapManager::Instance()->GetBuildingById(id); }
    engine::Vec2 ScreenOf(engine::Vec3 world) const {
        const engine::Vec3 s = camera->GetComponent<engine::Camera>()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // The screen point over the middle of a building's footprint.
    engine::Vec2 ScreenOf(const world::BuildingObject& b) const {
        const engine::Vec3 p = b.transform().position();
        return ScreenOf({p.x + 0.2f, p.y + 0.2f, 0});
    }
    void Steps(float seconds) { rt.StepFor(seconds, DT); }
    engine::Input& input() { return engine::Input::Current(); }
    size_t SoundsPlayed() const { return audio->sfxSource ? audio->sfxSource->played.size() : 0; }
    bool ArrowShown() const { return ArrowMoveObject::Instance()->gameObject().activeSelf(); }
    BuildingManager& build() { return *BuildingManager::Instance(); }
    MoveObjectUI& bar() { return *MapObjectLinks::Get().moveObjectUI; }
    int Count(frame::QenMessageType t) const { return int(std::count(moving.types.begin(), moving.types.end(), int32_t(t))); }

    // Presses on the building and holds it still until it is lifted.
    void Lift(const world::BuildingObject& b) {
        input().Press(ScreenOf(b));
        Steps(1.45f);  // the lift at 1 s, then its 0.35-s rise
        ASSERT_EQ(build().CurrentObject(), &b);
        input().Release(ScreenOf(b));
        rt.Step(DT);
    }

    // Cells the building takes on the build grid and blocks for paths, and the cells it must take.
    std::vector<Cell> Occupied(const world::BuildingObject& b) const {
        std::vector<Cell> out;
        const GridBuildSystem* grid = GridBuildSystem::Instance();
        for (int x = 0; x < 15; ++x)
            for (int y = 0; y < 8; ++y)
                if (grid->GetAllObjectAtTile({x, y}).Contains(&b.gameObject())) out.push_back({x, y});
        return out;
    }
    std::vector<Cell> PathBlocked(const world::BuildingObject& b) const {
        std::vector<Cell> out;
        const IsometricPathFinding* f = IsometricPathFinding::Instance();
        for (int x = 0; x < 15; ++x)
            for (int y = 0; y < 8; ++y) {
                const OccupantSet* set = nullptr;
                if (f->TryGetObjectsAtTile({x, y}, set) && set && set->Contains(&b.gameObject())) out.push_back({x, y});
            }
        return out;
    }
    static std::vector<Cell> Rect(Cell at, int w, int h) { return GridBound{at, {w, h}}.AllPositionsWithin(); }

private:
    std::vector<std::pair<std::shared_ptr<data::BuildingState>, data::BuildingState>> initial_;
};

}  // namespace isle::world::testing
