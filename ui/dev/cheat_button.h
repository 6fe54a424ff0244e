// The developer panel: buttons and fields that set the player's numbers, jump the quest line to a
// level, skip tutorials, clear an island, shift the clock, hide camera layers and switch the time
// source. Every command is refused, with a log line, on a device the tester rule does not unlock.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/scene.h"
#include "engine/task.h"
#include "engine/ui_widgets.h"

namespace isle::ui {

class CheatButton : public engine::Clonable<CheatButton> {
public:
    static constexpr const char* CHEAT_SCENE = "Cheat";
    static constexpr int ENERGY_PER_HOUR = 40;
    static constexpr int ITEMS_PER_ADD = 100;

    engine::Ref<engine::InputField> inputFieldQuestLevel, inputFieldGem, inputFieldExp, inputFieldCoin,
        inputFieldItem, inputFieldMapClear;
    engine::Ref<engine::Text> textTimeSourceStatus;
    std::vector<std::string> currentMasks{"Default", "Water", "UI", "Background", "Cloud", "Mineral"};

    void OnClickGoQuest();
    void OnClickGoMapReset();
    void DisableTut();
    void DisableTutSplash();
    void EnableTut();
    void OnClickSetExp();
    void OnClickSetGem();
    void OnClickSetCoin();
    void OnClickAddItem();
    void OnClickAddTime(int hours);
    void OnClickCulling(const std::string& layerName);
    void OnClearMapData();
    void OnClickSetInventory();
    void OnClickResetInventory();
    void OnClickSetFullEnergy();
    void OnClickTestAds();
    void OnClickTestDeviceTime();
    void UpdateTimeSourceStatus();

    // A command by the name of its operation, as the panel's buttons call it; `argument` is the hours of
    // OnClickAddTime or the layer of OnClickCulling. false (logged) for an unknown command or a bad argument.
    bool RunCommand(const std::string& command, const std::string& argument = "");

    // Scene documents name the text fields and the status label by their path below the panel.
    void ReadFields(const nlohmann::json& f) override;
    void Awake() override;
    void Start() override;

private:
    std::map<std::string, std::string> fieldPaths_;
    static engine::Task WaitForCloudService(engine::Ref<CheatButton> self);
    // The tester rule for one command, with a log line when it refuses.
    static bool Allowed(const char* command);
    // The field's whole number; nullopt (logged) for anything else or a value outside min..max.
    static std::optional<int> ReadNumber(const engine::Ref<engine::InputField>& field, const char* command,
                                         int min, int max);
    // Sets one of the player's numbers from a field: 0 to max, then mark, signal and save.
    static void SetFromField(const engine::Ref<engine::InputField>& field, const char* command, int max,
                             void (*set)(int));
    static void MarkAndRefresh(const char* command);
    static void MarkCheat();
    static void SendDataChange();
    static void Save();
};

// A button of the panel: on a tap it runs `command` (with `argument`) on the panel above it.
class CheatCommandButton : public engine::Clonable<CheatCommandButton> {
public:
    std::string command, argument;
    void ReadFields(const nlohmann::json& f) override;
    void Start() override;
};

// The panel's type names for scene documents.
void RegisterCheatComponents();

// The developer scene "Cheat": it reopens the home island at once.
void RegisterCheatScene(engine::SceneManager& scenes);

}  // namespace isle::ui
