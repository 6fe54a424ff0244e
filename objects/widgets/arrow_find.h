// ArrowFind: the guide arrow of the island's find and go buttons. It points at the target, glides the
// camera there and hides itself 3 s after the last Show; for a building or a plot it can open the
// object's panel once the camera has arrived. One per scene; the arrow itself is its child "arrow".
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/ref.h"
#include "engine/scene_singleton.h"
#include "world/grid_bound.h"
#include "world/seams/map_object_services.h"

namespace isle::objects {

class ArrowFind : public engine::SceneSingleton<ArrowFind> {
public:
    static constexpr const char* TYPE_NAME = "ArrowFind";
    static constexpr float LIFE_SECONDS = 3;
    static constexpr float CAMERA_SECONDS = 1;
    static constexpr float CAMERA_UNITS_PER_SECOND = 5;  // the distance-scaled glides
    static constexpr const char* HIDE = "Hide";

    float offsetY = 0;
    engine::Ref<engine::GameObject> objMove;

    void Hide();
    void Show(world::Mineral* mineral);
    void Show(world::Decoration* decoration);
    void Show(world::BuildingObject* house, const std::string& idItem, bool isOpenFunctionPanel);
    void Show(world::Animal* animal);
    void Show(world::Tree* tree);
    void Show(world::Farm* farm, bool activeArrow, const std::string& idItem, bool isOpenFunctionPanel);
    void Show(world::Bridge* bridge);
    void Show(engine::GameObject* object, float offsetY);
    void Show(world::Cell cell);
    // The arrow at a point, without moving the camera.
    void SetPosition(engine::Vec3 point);

    bool IsShown() const;
    engine::Vec3 ArrowPosition() const;

    void ReadFields(const nlohmann::json& fields) override;
    void Update() override;

    // Fills the island's ArrowFind seam and the map objects' arrow hooks with this scene's arrow.
    static void Install();

protected:
    void OnRegistration() override;

private:
    engine::GameObject& Arrow() const;
    void Place(engine::Vec3 at, bool show = true);
    // Hides in LIFE_SECONDS, dropping a hide an earlier Show had scheduled.
    void ScheduleHide();
    void ShowAbove(engine::GameObject& target);
    void ShowAtHolder(engine::GameObject* holder, engine::GameObject& target, float holderDrop, float raise, bool glide,
                      std::function<void()> onArrive = {});
    void OnBuildingReached(engine::Ref<world::BuildingObject> house, const std::string& idItem, bool isOpenFunctionPanel);
    std::string arrowName_ = "arrow";
    engine::Ref<engine::GameObject> arrow_;
};

}  // namespace isle::objects
