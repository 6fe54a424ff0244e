// Mineral: the harvestable resource node. A tap selects it and opens its harvest bubble; the bubble's
// confirmation queues a harvest command with a character, who walks next to it and plays its harvest
// animation; the animation's event completes the harvest (cost, rewards, fly-outs, successor or stamp,
// clouds, bus messages, save). The load pass binds a placed mineral to its cell's saved state.
// MineralAds marks one paid by a rewarded video; NonHarvestableMineral is scenery that only blocks.
//
// Index: tap, harvest and completion (mineral.cpp) · load pass and respawn (mineral_state.cpp)
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/save/map_object_states.h"
#include "engine/child_state_machine.h"
#include "engine/ref.h"
#include "engine/task.h"
#include "frame/message.h"
#include "objects/character.h"
#include "world/map_objects/building_object.h"
#include "world/map_objects/mineral.h"

namespace isle::engine {
class SpriteRenderer;
}

namespace isle::objects {

// Tapped through the island's tap router.
class Mineral : public world::Mineral, public world::ITouchableGridObject, public frame::IMessageHandle {
public:
    static constexpr float BOUNCE_SCALE = 1.15f;
    static constexpr float BOUNCE_SECONDS = 0.2f;
    static constexpr int BLOCKER_RADIUS = 20;
    static constexpr int ARROW_OFFSET = 1;
    static constexpr int CLOUD_RANGE = 6;
    static constexpr float FX_HEIGHT = 0.55f;
    static constexpr float ADS_WATCHDOG_SECONDS = 2;
    static constexpr float RESPAWN_DELAY = 0.1f;
    static constexpr const char* ENERGY = "ss_000";
    static constexpr const char* GEM = "ss_001";
    static constexpr const char* ADS_COST = "ss_002";

    // ---- template fields (id, mainCharacter, size and isObstacle are the base's) ----
    PlayerAnimation harvestAnimation = PlayerAnimation::Mine;
    std::string lootId;
    std::string clickClip, startHarvestClip, finishHarvestClip;
    std::string outlineMaterial = "outline", defaultMaterial = "default";
    std::string fxHarvest;
    bool isGate = false;

    // ---- state ----
    std::shared_ptr<data::ResourceState> resourceState;
    engine::TaskId handleAdsNotShow = 0;
    bool isHarvesting = false;
    int mapId = -1;
    engine::Ref<Character> harvestor;
    std::vector<engine::Ref<Mineral>> highLightMinerals;
    std::string material;  // the sprite's material now: outlineMaterial or defaultMaterial

    const std::string& ID() const { return id; }
    CharacterName MainCharacter() const { return CharacterName(mainCharacter); }

    // ---- life cycle ----
    // The enable hook. It runs on the object's first frame, so that one created at run time has been
    // put on its cell by then.
    void Start() override;
    void OnDestroy() override;
    void ReadFields(const nlohmann::json& fields) override;
    void Init(Cell cell) override;
    void Handle(const frame::Message& message) override;

    // ---- look ----
    engine::SpriteRenderer* Avatar() const;
    engine::ChildStateMachine* SkeletonGroup() const;
    engine::Vec3 GetRenderPosition() const;
    engine::Vec3 GetRenderPosition() override { return std::as_const(*this).GetRenderPosition(); }
    engine::GameObject* GetGameObject() override { return &gameObject(); }
    void SetOutline(bool isActive);
    void SetTransparent(bool isTransparent);
    void MarkAsExplode();
    void OnGetOutOfExplodeRange();

    // ---- tap and harvest ----
    void OnClick() override;
    virtual void OnClickHarvest();
    virtual void CompleteHarvestResource(bool isExplode);
    bool IsMineralHarvestCompleted() const { return !isHarvesting; }
    void OnActivateHarvestCommand();
    void OnFailValidateHarvestCommand();
    void StartHarvestResource();
    void UnsubscribeObstacleOnMap();
    void DeactivateMineral();
    // The set a roll of 0..99 pays: the fixed rewards without sets; none when the row breaks the rule.
    static const std::vector<data::CountObject>* RewardSetFor(const data::ResourceData& row, int roll);

    // ---- load pass and respawn ----
    void CheckRespawnAfterMapLoaded();
    bool IsLowerResourceOfThis() const;
    bool ShouldRespawn();
    void Respawn();

    // Ad minerals (and the supply crates) come back whenever their stamp is clear, without a roll.
    virtual bool SkipsDailyRoll() const { return IsAdsMineral(); }
    bool IsAdsMineral() const;
    std::string AdsName() const;

protected:
    // The first ring cell the character can reach, with its path; false when none is.
    bool FindRingPath(Character& character, std::vector<Cell>& path) const;
    void OpenBubble();
    // True when the harvester reaches a ring cell; else, when Amelia does, the harvester is put at the
    // zone anchor nearest her path's end and it is true as well.
    bool ReachThroughAmelia();
    Character* Controller(CharacterName name) const;
    void ShowBlockers();
    void QueueHarvest();
    void ResetHarvest();
    engine::Task HandleAdsNotShow(std::function<void()> onAdsNotShow);
    void Bounce();

private:
    bool subscribedToLoad_ = false;
    bool cellsFreed_ = false;  // freed at confirmation, taken back when the harvest is reset
    int highlightSubscriptions_ = 0;  // extra subscriptions to OnClickMineral, one per greyed mineral
};

class MineralAds : public world::MineralAds {
public:
    std::string textReward;  // the label's object path under the mineral
    std::string shownReward;  // what the label shows
    void Start() override;
    void ReadFields(const nlohmann::json& fields) override;
};

class NonHarvestableMineral : public world::FootprintGridObject {
public:
    static constexpr const char* TYPE_NAME = "NonHarvestableMineral";
    void OnEnable() override;
};

}  // namespace isle::objects
