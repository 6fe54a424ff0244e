// BuildingObject: base of every building kind. Binds the map object to its saved state by id, shows
// one skin per level, mirrors itself, blocks paths at its centre cells, saves its cell when placed or
// moved, plays the level-up, decides what a tap does, and holds the upgrade check, the refusal toasts
// and the steps the kinds share when they open their panel (ad gate, upgrade step, camera focus).
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "world/map_objects/moveable_object.h"

namespace isle::frame {
class MecanimAnimationController;
}
namespace isle::engine {
class SkeletonAnimation;
}

namespace isle::world {

// Every tappable map object, as the tap router sees it.
class ITouchableGridObject {
public:
    virtual ~ITouchableGridObject() = default;
    virtual void OnClick() = 0;
    virtual engine::GameObject* GetGameObject() = 0;
    // The point by which overlapping objects are ordered front to back.
    virtual engine::Vec3 GetRenderPosition() = 0;
};

class BuildingObject : public MoveableObject, public ITouchableGridObject {
public:
    static constexpr const char* TYPE_NAME = "BuildingObject";
    static constexpr const char* IDLE = "Idle";
    static constexpr const char* WORKING = "Working";
    static constexpr float CONSTRUCTION_SECONDS = 2.4f;
    static constexpr float SQUASH_Y = 0.9f;
    static constexpr float SQUASH_SECONDS = 0.25f;
    static constexpr float BOUNCE_SCALE = 1.15f;
    static constexpr float BOUNCE_SECONDS = 0.2f;
    static constexpr int CLOUD_RANGE = 6;
    static constexpr float FOCUS_SECONDS = 1;
    static constexpr int FIRST_CHARACTER = 0;  // Amelia

    // Toast keys of the refusals.
    static constexpr const char* COMING_SOON = "Coming Soon";
    static constexpr const char* UNLOCK_AT_LEVEL = "unlock_at_level";
    static constexpr const char* NOT_UNLOCKED = "Not unlocked";
    static constexpr const char* NO_PATH = "Can not find path yet";
    static constexpr const char* UNDER_CONSTRUCTION = "under_construction";

    // ---- fields ----
    bool hasFunctionPanel = true;
    bool needPathExist = false;
    std::string upgradeClip;
    std::string buildingClip;
    std::string id;
    engine::Ref<engine::ParticleSystem> fxUpgrade;
    engine::Ref<engine::SkeletonAnimation> animUpgrade;  // optional construction animation
    std::vector<engine::Ref<frame::MecanimAnimationController>> spines;  // one skin per level
    std::vector<std::string> specialQuestIds;
    engine::Ref<frame::MecanimAnimationController> CurrentSpine;
    bool isFlip = false;
    engine::Vec2Int originSize;
    engine::Vec2Int originalAreaSize;
    float canvasPositionX = 0;
    float arrowFindHolderPositionX = 0;
    engine::Ref<engine::GameObject> buildingCanvas;  // optional world canvas above the building

    const std::string& ID() const { return id; }
    bool IsFlipOnStart() const;

    // ---- set-up and grid ----
    // Template fields: those of a movable object and "id", "hasFunctionPanel", "needPathExist",
    // "upgradeClip", "buildingClip", "specialQuestIds", and by child path ("a/b") "fxUpgrade", "animUpgrade",
    // "spines", "buildingCanvas".
    void ReadFields(const nlohmann::json& fields) override;
    void Awake() override;
    void Init(Cell cell) override;
    void SubscribeObstacle() override;
    void UnsubscribeObstacle() override;
    void UpdatePosition() override;
    void CreateGridObject() override;
    void OnStartMoving() override;
    void OnMouseDown() override;
    void OnMouseUp() override;

    // ---- tap ----
    void OnClick() override;
    engine::GameObject* GetGameObject() override;
    engine::Vec3 GetRenderPosition() override;
    // The kind's function; idItem is set when the navigation arrow opens it for an item.
    virtual void OpenFunctionPanel(std::optional<std::string> idItem) = 0;
    virtual void LevelUp();
    virtual void OnNotOpenFunctionPanel(int rejectId);

    // ---- upgrade ----
    // rejectId: 0 at the maximum on the first island, 3 at the maximum elsewhere, 1 below the player
    // level, 2 while a quest of the row is open, -1 when the upgrade is possible.
    bool CanUpgrade(int& rejectId) const;
    // (at the maximum level, the player level still needed or 0)
    std::pair<bool, int> GetUpgradeInfo() const;
    void CompleteUpgrade();

    // ---- look ----
    void ActivateSkin(int level);
    void ApplyFlipState();
    void Flip();
    void SaveFlipState();
    bool IsInAreaSize(const std::vector<Cell>& cells) const;
    // The first character can reach one cell of the ring around the footprint.
    bool CanReach() const;

    // ---- shared steps of the kinds' OpenFunctionPanel ----
    // The interstitial or the remove-ads offer; it never blocks what follows.
    void ShowAdGate();
    // The build and upgrade panel when the upgrade is possible, else the refusal toast.
    void UpgradeStep();
    // The map camera to the target plus offset in 1 s, then to the orthographic size in 1 s when given.
    void FocusCamera(engine::GameObject& target, std::optional<engine::Vec3> offset, std::optional<float> zoomSize = {});
    void FocusCamera(engine::Vec3 point, std::optional<float> zoomSize = {});

protected:
    // The squash or the construction, and what follows both.
    void Squash();
    void FinishLevelUp();

private:
    void Bounce();
    void SetCanvasAnchorX(float x);
    GridBound CentreArea(engine::Vec2Int size) const;
    void RestoreSavedFlip();
    std::vector<std::string> spineNames_;  // resolved at Awake
    std::string fxUpgradeName_ = "fxUpgrade", animUpgradeName_ = "animUpgrade", buildingCanvasName_ = "buildingCanvas";
    bool placed_ = false;
    bool authoredTaken_ = false;  // canvasPositionX and arrowFindHolderPositionX read
};

}  // namespace isle::world
