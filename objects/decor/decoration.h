// Decoration: an ornament on the build grid. It binds to its saved state by instance id, chooses its
// footprint (plain obstacle, gate walkway, pavement), answers a tap (level-up panel, mailbox, rename,
// name label or a reward charge), counts its charges down on real time and keeps the decoration score.
// Fully built and in an open group it can be lifted, flipped and put away into storage; a bought one is
// placed from the build shop.
//
// Index: set-up and footprint · tap and upgrade check · charges and cooldown · level-up
//        · placement, moving and put-away
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "data/config/config_map_object_data.h"
#include "data/save/map_object_states.h"
#include "engine/ref.h"
#include "engine/task.h"
#include "engine/ui_widgets.h"
#include "frame/message.h"
#include "world/map_objects/building_object.h"
#include "world/map_objects/decoration.h"

namespace isle::frame {
class MecanimAnimationController;
}

namespace isle::objects {

enum class DecorCategory { Normal = 0, Gate = 1, Welcome = 2, MailBox = 3, Pavement = 4 };

class Decoration : public world::Decoration, public world::ITouchableGridObject {
public:
    static constexpr const char* AREA_NOT_UNLOCK = "area_not_unlock";
    static constexpr const char* NO_PATH = "Can not find path yet";
    static constexpr const char* CHARGES_AT_INIT = "chargers remaining";
    static constexpr const char* CHARGES_AT_READY = "charges remaining";
    static constexpr const char* OPEN_ALL_QUEST = "q_0_95";
    static constexpr const char* OPEN_ALWAYS_ID = "d_25_032";
    static constexpr float NAME_SECONDS = 3;
    static constexpr float COUNTDOWN_SHOW_SECONDS = 3;
    static constexpr float HIDE_HARVEST_DELAY = 0.1f;
    static constexpr int CLOUD_RANGE = 6;
    static constexpr int FIRST_CHARACTER = 0;  // Amelia
    static constexpr float DESTROY_AFTER_PUT_AWAY = 0.1f;

    // ---- fields ----
    DecorCategory decorCategory = DecorCategory::Normal;
    bool needPathExist = true;  // a decoration Amelia cannot reach refuses its tap unless its template says otherwise
    bool setUnlocked = false;
    engine::Ref<engine::GameObject> panelHarvest, panelCountDown, panelPutAway, textNameHolder;
    engine::Ref<engine::Text> textCountDown, textCharge, textName;
    std::string collectClip;
    std::shared_ptr<data::DecorationState> state;
    const data::DecorationData* data = nullptr;
    bool isFlip = false;
    engine::Vec2Int originSize;
    engine::Vec2Int originalAreaSize;  // the footprint blocked when the current move started
    bool isWalkableButOccupied = false;
    engine::Ref<engine::GameObject> canvas;  // holder of the bubbles
    float canvasPositionX = 0;               // its anchor x when placement started; 0: not taken
    std::vector<engine::Ref<frame::MecanimAnimationController>> skins;  // one per level
    engine::Ref<frame::MecanimAnimationController> CurrentSkin;

    // Template fields: those of the movable object and "id", "currentID", "decorCategory", "needPathExist",
    // "setUnlocked", "collectClip", "canvasPositionX", by child name "panelHarvest", "panelCountDown",
    // "panelPutAway", "textCountDown", "textCharge", "textName", "canvas", and "skins" (child paths).
    void ReadFields(const nlohmann::json& fields) override;
    void Awake() override;
    void OnDestroy() override;

    // ---- set-up and footprint ----
    void Init(world::Cell cell) override;
    void SubscribeObstacle() override;
    void UnsubscribeObstacle() override;
    void SetWalkableButOccupied();
    void SetPavementState();
    // Every cell of the area is an obstacle tile but the middle line the characters walk along: the
    // row across x when the area is narrower than it is deep, else the column across y.
    void CalculateWalkwayAndObstacleTiles(std::vector<world::Cell>& walkwayTiles,
                                          std::vector<world::Cell>& obstacleTiles) const;

    // ---- tap and upgrade check ----
    void OnClick() override;
    engine::GameObject* GetGameObject() override { return &gameObject(); }
    engine::Vec3 GetRenderPosition() override { return transform().position(); }
    void OpenFunction();
    bool CanUpgrade() const;
    bool IsUnlock() const;  // built to the kind's highest level
    void SetUnlock(bool unlocked) { isUnlocked = unlocked; }
    bool IsGate() const { return decorCategory == DecorCategory::Gate; }
    bool IsWelcome() const { return decorCategory == DecorCategory::Welcome; }
    bool IsMailBox() const { return decorCategory == DecorCategory::MailBox; }
    bool IsPavement() const { return decorCategory == DecorCategory::Pavement; }
    void ShowNameText();

    // ---- charges and cooldown ----
    void OnClickHarvest();
    // Seconds until the next charge may be collected; <= 0 means ready.
    int64_t GetCoolDownBySecond() const;
    // "1h29m", "59m59s", "60s".
    static std::string FormatCoolDown(int64_t seconds);
    void Handle(const frame::Message& message) override;

    // ---- level-up ----
    void LevelUp();
    void ActivateSkin(int level);

    // ---- placement, moving and put-away ----
    // Before a bought copy is placed: its instance id and a saved state at the kind's highest level.
    void UpdateLevel();
    // Without a state, or built to the kind's highest level.
    bool CanMove() const;
    // Only a decoration whose charges are all used may go to storage.
    bool CanPutAway() const;
    void OnMouseDown() override;
    void OnMouseUp() override;
    void OnStartMoving() override;
    void OnStopMoving() override;
    void OnStartBuilding() override;
    void PutDown() override;
    void CreateGridObject() override;
    void Flip();
    void OnClickPutAway();

private:
    engine::Task CountDownCollectEnergy();
    engine::Task HideLater(engine::Ref<engine::GameObject> panel, float seconds);
    void WriteChargesLabel(const char* key);
    int MaxLevel() const;
    // Adds or takes away the score of this instance (home island, level 1 only).
    void UpdateDecorScore(bool isAdding);
    // The floating "+" or "-" score text of the first level's price.
    void ShowScoreText(bool isAdd, float delay);
    // Footprint, mirrored avatar and bubble anchor of the flip as saved.
    void RestoreSavedFlip();
    void SetCanvasAnchorX(float x);
    float CanvasAnchorX() const;
    bool MayMove() const { return canMove && isUnlocked && CanMove(); }
    std::string panelHarvestName_ = "panelHarvest", panelCountDownName_ = "panelCountDown",
                panelPutAwayName_ = "panelPutAway", textCountDownName_ = "textCountDown",
                textChargeName_ = "textCharge", textNameName_ = "textName", canvasName_ = "canvas";
    std::vector<std::string> skinNames_;
    bool subscribed_ = false;
    engine::TaskId countdown_ = 0;
};

}  // namespace isle::objects
