// EnergyBuilding: pays its level's reward from the map once every 6 hours, with a countdown panel
// and a gem skip. EnergyTradeBuilding works the same way but drops back to level 0 at each collect,
// so every further collect is bought again through the build panel.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "data/save/count_object.h"
#include "data/save/map_object_states.h"
#include "engine/task.h"
#include "world/map_objects/building_object.h"

namespace isle::engine {
class Text;
}

namespace isle::world {

class EnergyBuilding : public engine::Clonable<EnergyBuilding, BuildingObject> {
public:
    static constexpr const char* TYPE_NAME = "EnergyBuilding";
    static constexpr int COOLDOWN_SECONDS = 21600;
    static constexpr int FREE_SECONDS = 30;
    static constexpr int SECONDS_PER_GEM = 300;
    static constexpr float PANEL_SECONDS = 3;
    static constexpr float HIDE_SECONDS = 0.1f;
    static constexpr const char* FREE = "Free";
    static constexpr const char* DEMAND_FINISH_TIME = "finish_time";

    engine::Ref<engine::GameObject> energyCountDownPanel;
    engine::Ref<engine::Text> textCountDown;
    engine::Ref<engine::Text> textGem;
    engine::Ref<engine::GameObject> buttonCollectEnergy;
    engine::Ref<engine::GameObject> iconGem;
    std::string waitingClip, collectClip, finishGemClip;
    std::shared_ptr<data::BuildingState> state;

    // "1h00m" above an hour, "10m01s" above a minute, else "60s".
    static std::string CountDownText(int64_t remaining);
    // Gems to finish now: ceil(remaining / 300), free (0) at 30 s or less.
    static int SkipPrice(int64_t remaining);

    // Template fields besides the building's: the clips, and by child name "energyCountDownPanel",
    // "textCountDown", "textGem", "buttonCollectEnergy", "iconGem".
    void ReadFields(const nlohmann::json& fields) override;
    void Awake() override;
    void Init(Cell cell) override;
    void OpenFunctionPanel(std::optional<std::string> idItem) override;
    void LevelUp() override;

    bool IsCountingDown() const;
    virtual void OnClickHarvest();
    // The skip button of the countdown panel.
    void OnClickComplete();
    // Ends the wait at once (also the tutorial's).
    void ForceComplete();
    engine::Task CountDownCollectEnergy();

protected:
    // The saved state; the trade building reads it by id each time.
    virtual std::shared_ptr<data::BuildingState> State() const { return state; }
    virtual bool ShowsBadge() const { return true; }
    virtual const char* SpendGroup() const { return "EnergyBuilding"; }
    int64_t Remaining() const;
    data::CountObject Reward() const;
    void StartCountDown();
    void SetActive(const engine::Ref<engine::GameObject>& object, bool active);
    // The waiting sound and the countdown panel for 3 s; a second tap meanwhile changes nothing.
    void ShowWaitingPanel();
    // The preference keys the world map reads.
    void StoreCollectStamp(int64_t stamp, bool unlock);
    // The reward's fly-out from the badge's overlay point.
    void FlyOut(const data::CountObject& reward);
    // After 0.1 s the badge hides, the collect sound, and the countdown again.
    void FinishCollect();
    void After(float seconds, std::function<void(EnergyBuilding&)> step);

private:
    std::string panelName_, textCountDownName_, textGemName_, badgeName_, iconGemName_;
    engine::TaskId countDown_ = 0;
};

class EnergyTradeBuilding : public engine::Clonable<EnergyTradeBuilding, EnergyBuilding> {
public:
    static constexpr const char* TYPE_NAME = "EnergyTradeBuilding";
    static constexpr float SQUASH_Y = 0.8f;
    static constexpr float RISE_DELAY = 0.5f;

    void Init(Cell cell) override;
    void OpenFunctionPanel(std::optional<std::string> idItem) override;
    void LevelUp() override;
    void OnClickHarvest() override;

protected:
    std::shared_ptr<data::BuildingState> State() const override;
    bool ShowsBadge() const override { return false; }
    const char* SpendGroup() const override { return "EnergyTradeBuilding"; }
};

}  // namespace isle::world
