/*
 * Changes the player's live record on a developer's order, then tells the rest of the game about
 * it. A tap on a CheatCommandButton goes to RunCommand, which picks a CheatButton method by its
 * text name; each of those methods asks the tester gate itself, so a direct call is checked too.
 * Commands that edit the record go through DataController's gameData or the data wrappers, then
 * set the cheat mark and, depending on the command, send messages and request a save. The panel
 * begins disabled, and a coroutine on the manager container shows or hides it once the cloud
 * service has finished its set-up.
 */
#include "ui/dev/cheat_button.h"

#include <algorithm>
#include <filesystem>

#include "data/config/config_wrapper_quest.h"
#include "data/save/data_controller.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_item.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "engine/camera.h"
#include "engine/layer_mask.h"
#include "engine/log.h"
#include "frame/cloud_seams.h"
#include "frame/dev/test_user_data_loader.h"
#include "frame/dev/tester_gate.h"
#include "frame/manager_container.h"
#include "frame/message_manager.h"
#include "frame/player_pref_controller.h"
#include "frame/scene_controller.h"
#include "frame/time_manager.h"
#include "frame/utils.h"
#include "ui/dev/cheat_services.h"

namespace isle::ui {

namespace {
constexpr const char* CLS = "CheatButton";
// Preference key under which the save controller keeps a visit backup (see the visit swap).
constexpr const char* VISIT_BACKUP_KEY = "visitor_mode_backup_data";

using data::DataController;
using frame::QenMessageType;

DataController* Saves() { return DataController::Self(); }
// Null both when there is no save controller and when it holds no record, so callers need a single
// test.
data::GameData* Player() {
    auto* dc = Saves();
    return dc ? dc->gameData.get() : nullptr;
}

// Without a message manager the message is dropped silently; the commands still do the rest of
// their work.
void Send(frame::Message message) {
    if (auto* bus = frame::ManagerContainer::GetManager<frame::MessageManager>()) bus->SendMessage(std::move(message));
}

// Removes at most one entry: taking "a" from {a, b, a} leaves {b, a}. A value that is not in the
// list changes nothing.
template <class T>
void EraseFirst(std::vector<T>& list, const T& value) {
    if (auto it = std::find(list.begin(), list.end(), value); it != list.end()) list.erase(it);
}

// Adds the id only when it is absent, so skipping tutorials repeatedly does not pile up duplicates
// in the record.
void AddIntroTutorial(data::GameData& data) {
    const std::string intro = DataController::INTRO_DONE_TUTORIAL;
    if (std::find(data.tutorials.begin(), data.tutorials.end(), intro) == data.tutorials.end())
        data.tutorials.push_back(intro);
}
}  // namespace

// ---- start and shared steps ---------------------------------------------------------------------

void CheatButton::ReadFields(const nlohmann::json& f) {
    // Each string is both the key in the scene document and the key in fieldPaths_. Awake looks
    // the paths up by the same strings, so a renamed field has to change in both places.
    for (const char* key : {"inputFieldQuestLevel", "inputFieldGem", "inputFieldExp", "inputFieldCoin", "inputFieldItem",
                            "inputFieldMapClear", "textTimeSourceStatus"}) {
        std::string path;
        engine::ReadField(f, key, path);
        if (!path.empty()) fieldPaths_[key] = path;
    }
    engine::ReadField(f, "currentMasks", currentMasks);
}

// Turns the stored paths into components. A key that got no path is passed over silently; a path
// that leads to no object is logged as an error.
void CheatButton::Awake() {
    auto find = [this](const std::string& key) -> engine::GameObject* {
        auto it = fieldPaths_.find(key);
        if (it == fieldPaths_.end()) return nullptr;
        engine::GameObject* found = engine::FindBelow(gameObject(), it->second);
        if (!found) engine::Log::Error(CLS, key + ": nothing at " + it->second);
        return found;
    };
    auto field = [&](const char* key, engine::Ref<engine::InputField>& out) {
        // A reference that is already set wins over the path from the document.
        if (auto* go = find(key); go && !out) out = go->GetComponent<engine::InputField>();
    };
    field("inputFieldQuestLevel", inputFieldQuestLevel);
    field("inputFieldGem", inputFieldGem);
    field("inputFieldExp", inputFieldExp);
    field("inputFieldCoin", inputFieldCoin);
    field("inputFieldItem", inputFieldItem);
    field("inputFieldMapClear", inputFieldMapClear);
    if (auto* go = find("textTimeSourceStatus"); go && !textTimeSourceStatus)
        textTimeSourceStatus = go->GetComponent<engine::Text>();
}

// true means that the command was found and called. It does not mean that the tester gate let it
// through or that its input was accepted.
bool CheatButton::RunCommand(const std::string& command, const std::string& argument) {
    // Commands without an argument need only a row here. Those that take one do not fit the
    // pointer type and are handled separately below.
    static constexpr std::pair<const char*, void (CheatButton::*)()> PLAIN[] = {
        {"OnClickGoQuest", &CheatButton::OnClickGoQuest},
        {"OnClickGoMapReset", &CheatButton::OnClickGoMapReset},
        {"DisableTut", &CheatButton::DisableTut},
        {"DisableTutSplash", &CheatButton::DisableTutSplash},
        {"EnableTut", &CheatButton::EnableTut},
        {"OnClickSetExp", &CheatButton::OnClickSetExp},
        {"OnClickSetGem", &CheatButton::OnClickSetGem},
        {"OnClickSetCoin", &CheatButton::OnClickSetCoin},
        {"OnClickAddItem", &CheatButton::OnClickAddItem},
        {"OnClearMapData", &CheatButton::OnClearMapData},
        {"OnClickSetInventory", &CheatButton::OnClickSetInventory},
        {"OnClickResetInventory", &CheatButton::OnClickResetInventory},
        {"OnClickSetFullEnergy", &CheatButton::OnClickSetFullEnergy},
        {"OnClickTestAds", &CheatButton::OnClickTestAds},
        {"OnClickTestDeviceTime", &CheatButton::OnClickTestDeviceTime},
    };
    for (const auto& [name, run] : PLAIN)
        if (command == name) {
            (this->*run)();
            return true;
        }
    if (command == "OnClickCulling") {
        OnClickCulling(argument);
        return true;
    }
    if (command == "OnClickAddTime") {
        // The argument is parsed before the gate is asked, so a malformed number returns false
        // even on a locked device.
        const auto hours = frame::Utils::TryParseInt(argument);
        if (!hours) {
            engine::Log::Warn(CLS, "OnClickAddTime: the button's hours '" + argument + "' are not a whole number");
            return false;
        }
        OnClickAddTime(*hours);
        return true;
    }
    engine::Log::Warn(CLS, "no command named '" + command + "'");
    return false;
}

void CheatButton::Start() {
    SetEnabled(false);
    // Not on this component: switching it off would stop the wait.
    if (auto* container = frame::ManagerContainer::Instance())
        container->StartCoroutine(WaitForCloudService(engine::Ref<CheatButton>(this)), true);
    else
        engine::Log::Warn(CLS, "there is no manager container; the panel stays off");
}

// Static, with a Ref instead of `this`, because the coroutine runs on the manager container and
// can outlive the panel.
engine::Task CheatButton::WaitForCloudService(engine::Ref<CheatButton> self) {
    co_await engine::WaitUntil{[] { return frame::FirebaseServiceController::Get().hasCompleteInitFirebase; }};
    co_await engine::NextFrame{};
    // The panel is looked up only after both waits, since it may have been destroyed in the
    // meantime.
    auto* panel = self.get();
    if (!panel) co_return;
    // An unlocked device gets the component enabled; on any other the whole object is switched
    // off, which hides its buttons as well.
    if (frame::TesterGate::Get().Unlocked())
        panel->SetEnabled(true);
    else
        panel->gameObject().SetActive(false);
    panel->UpdateTimeSourceStatus();
}

bool CheatButton::Allowed(const char* command) { return frame::TesterGate::Check(CLS, command); }

std::optional<int> CheatButton::ReadNumber(const engine::Ref<engine::InputField>& field, const char* command, int min,
                                           int max) {
    // A missing field counts as empty text and fails the parse below. Outer spaces are dropped, so
    // " 250 " reads as 250.
    const std::string text = field ? std::string(frame::Utils::Trim(field->text())) : std::string();
    const auto parsed = frame::Utils::TryParseInt(text);
    if (!parsed) {
        engine::Log::Warn(CLS, std::string(command) + ": '" + text + "' is not a whole number");
        return std::nullopt;
    }
    const int value = *parsed;
    // Both bounds are allowed values: with a minimum of 1, an entry of 1 passes and 0 is refused.
    if (value < min || value > max) {
        engine::Log::Warn(CLS, std::string(command) + ": " + text + " is outside " + std::to_string(min) + " to " +
                                   std::to_string(max));
        return std::nullopt;
    }
    return value;
}

void CheatButton::MarkCheat() {
    if (auto* dc = Saves()) dc->SetHasCheat(true);
}

void CheatButton::SendDataChange() { Send(frame::Message(QenMessageType::OnDataChange, true)); }

void CheatButton::Save() {
    if (auto* dc = Saves()) dc->SaveData(true);
}

// ---- commands -----------------------------------------------------------------------------------

void CheatButton::OnClickGoQuest() {
    if (!Allowed("OnClickGoQuest")) return;
    // Level and record are both checked before the first clear, so a refused entry leaves the
    // present progress untouched.
    const auto level = ReadNumber(inputFieldQuestLevel, "OnClickGoQuest", 1, data::DataWrapperInfo::MAX_PLAYER_LEVEL);
    auto* player = Player();
    if (!level || !player) return;
    if (auto& map = data::DataWrapperInfo::CurrentMap()) map->questStates.clear();
    auto& services = CheatServices::Get();
    // The service hooks may be unset, so each is tested before it is called; the rest of the jump
    // works without them.
    if (services.RecycleAllElements) services.RecycleAllElements();
    auto* quests = data::DataWrapperQuest::Instance();
    // Completed quests are held twice: in the quest wrapper's set and in the player's saved list.
    // Both are emptied here and refilled together in the loop, so that they agree.
    if (quests) quests->questCompleted.clear();
    player->tutorials.clear();
    player->dialogs.clear();
    player->questsCompleted.clear();
    // Walks the quests of all islands and completes those that unlock strictly below the chosen
    // level. For level 2, a quest with unlockLevel 1 is completed along with its dialog and
    // tutorials, while one with unlockLevel 2 is left to be played.
    for (const auto& quest : data::ConfigWrapperQuest::GetAllQuest()) {
        if (quest.unlockLevel >= *level) continue;
        if (!quest.dialogId.empty()) player->dialogs.push_back(quest.dialogId);
        for (const auto& t : quest.tutorialId) player->tutorials.push_back(t);
        player->questsCompleted.push_back(quest.id);
        if (quests) quests->questCompleted.insert(quest.id);
    }
    // The new level and the rebuilt lists are in place before new quests are unlocked, and the
    // icons are spawned only after that.
    data::DataWrapperInfo::SetLevel(*level);
    data::DataWrapperInfo::SetExp(0);
    data::DataWrapperQuest::UnlockNewQuests();
    if (services.SpawnAllQuestIcons) services.SpawnAllQuestIcons(true);
    MarkCheat();
    Save();
    Send(frame::Message(QenMessageType::OnLevelUp));
    SendDataChange();
}

void CheatButton::OnClickGoMapReset() {
    if (!Allowed("OnClickGoMapReset")) return;
    // The mark is set before the scene change is requested, and it stays even when there is no
    // scene controller.
    MarkCheat();
    if (auto* scenes = frame::SceneController::Instance())
        scenes->LoadSceneInstantly(CHEAT_SCENE);
    else
        engine::Log::Warn(CLS, "OnClickGoMapReset: there is no scene controller");
}

void CheatButton::DisableTut() {
    if (!Allowed("DisableTut")) return;
    auto* dc = Saves();
    if (!dc || !dc->gameData) return;
    // The preference is stored first; then the hooks end whatever tutorial is running, and the
    // intro is recorded as done.
    frame::PlayerPrefController::SetSkipTutorial(true);
    auto& services = CheatServices::Get();
    if (services.SkipTutorial) services.SkipTutorial();
    if (services.OnClickSkip) services.OnClickSkip();
    AddIntroTutorial(*dc->gameData);
    MarkCheat();
    // The two snapshot fields also hold the player's own data during a visit: that backup must stay.
    const bool visitBackup =
        DataController::IsVisiting() || engine::Runtime::Current().prefs().HasKey(VISIT_BACKUP_KEY);
    if (visitBackup)
        engine::Log::Info(CLS, "DisableTut: a visit backup is held; it is kept");
    else
        dc->ClearDataBackUp();
    Send(frame::Message(QenMessageType::OnSkipTutorial));
    // Cleared before the save is requested, so the record is not saved as being in the middle of a
    // tutorial.
    dc->gameData->isPlayingTutorial = false;
    Save();
}

void CheatButton::DisableTutSplash() {
    if (!Allowed("DisableTutSplash")) return;
    // The preference is stored even when no record is loaded. Unlike DisableTut, this command
    // calls no hooks, sends no message and requests no save.
    frame::PlayerPrefController::SetSkipTutorial(true);
    if (auto* player = Player()) AddIntroTutorial(*player);
    MarkCheat();
}

void CheatButton::EnableTut() {
    if (!Allowed("EnableTut")) return;
    // Only the preference changes back; tutorials already recorded as done stay in the record.
    frame::PlayerPrefController::SetSkipTutorial(false);
}

// Shared by the three number commands. A refused device or a bad number returns before `set` runs,
// so it leaves neither a changed value nor a cheat mark.
void CheatButton::SetFromField(const engine::Ref<engine::InputField>& field, const char* command, int max,
                               void (*set)(int)) {
    if (!Allowed(command)) return;
    const auto value = ReadNumber(field, command, 0, max);
    if (!value) return;
    set(*value);
    MarkCheat();
    // Sent after the setter, so screens that refresh on this message read the new value.
    SendDataChange();
    Save();
}

// With this maximum the range check turns away only negative numbers; text too large for an int
// already fails the parse.
void CheatButton::OnClickSetExp() { SetFromField(inputFieldExp, "OnClickSetExp", INT32_MAX, data::DataWrapperInfo::SetExp); }

void CheatButton::OnClickSetGem() {
    SetFromField(inputFieldGem, "OnClickSetGem", data::DataWrapperItem::MAX_AMOUNT, data::DataWrapperItem::SetGem);
}

void CheatButton::OnClickSetCoin() {
    SetFromField(inputFieldCoin, "OnClickSetCoin", data::DataWrapperItem::MAX_AMOUNT, data::DataWrapperItem::SetCoin);
}

void CheatButton::OnClickAddItem() {
    if (!Allowed("OnClickAddItem")) return;
    // A missing field and a blank one both end as an empty id, which is refused before anything
    // changes.
    const std::string id = inputFieldItem ? std::string(frame::Utils::Trim(inputFieldItem->text())) : std::string();
    if (id.empty()) {
        engine::Log::Warn(CLS, "OnClickAddItem: no item id was entered");
        return;
    }
    data::DataWrapperItem::AddItem(id, ITEMS_PER_ADD);
    MarkCheat();
    SendDataChange();
    Save();
}

void CheatButton::OnClickAddTime(int hours) {
    if (!Allowed("OnClickAddTime")) return;
    // Widened before the multiplication: 1,000,000 hours are 3,600,000,000 seconds, more than a
    // 32-bit int can hold.
    frame::TimeManager::State().alterTime += static_cast<int64_t>(hours) * 3600;
    // Grants the energy for the shifted hours: 10 energy and 5 hours give 10 + 5 * 40 = 210.
    // Negative hours take energy away by the same rule.
    const int64_t energy = static_cast<int64_t>(data::DataWrapperItem::Energy()) + int64_t{hours} * ENERGY_PER_HOUR;
    const int64_t cap = data::DataWrapperInfo::MaxEnergy();
    // The inner max keeps the upper bound from dropping below 0, because std::clamp requires
    // ordered bounds. Energy that was above the cap is pulled down to it: 570 plus one hour is
    // 610, which becomes 500 under a cap of 500.
    data::DataWrapperItem::SetEnergy(static_cast<int>(std::clamp<int64_t>(energy, 0, std::max<int64_t>(cap, 0))));
    MarkCheat();
    SendDataChange();
}

void CheatButton::OnClickCulling(const std::string& layerName) {
    if (!Allowed("OnClickCulling")) return;
    // The list holds the layers that are drawn. A listed layer is taken out and an unlisted one is
    // added, so two presses restore the picture.
    if (auto it = std::find(currentMasks.begin(), currentMasks.end(), layerName); it != currentMasks.end())
        currentMasks.erase(it);
    else
        currentMasks.push_back(layerName);
    // The mask is rebuilt from the whole list, replacing whatever the camera had. The list keeps
    // its change even without a camera, so the next press that finds one applies both.
    if (auto* camera = engine::Camera::main())
        camera->cullingMask = engine::LayerMask::GetMask(currentMasks);
    else
        engine::Log::Warn(CLS, "OnClickCulling: there is no main camera");
}

void CheatButton::OnClearMapData() {
    if (!Allowed("OnClearMapData")) return;
    // Set before the number is read, so the mark remains even when the id is refused or names the
    // current island.
    MarkCheat();
    auto* dc = Saves();
    const auto mapId = ReadNumber(inputFieldMapClear, "OnClearMapData", 0, INT32_MAX);
    if (!mapId || !dc || !dc->gameData) return;
    // The island being played is turned away before any of its data is removed.
    if (*mapId == frame::PlayerPrefController::CurrentMap()) {
        engine::Log::Warn(CLS, "OnClearMapData: island " + std::to_string(*mapId) + " is the one being played");
        return;
    }
    auto& player = *dc->gameData;
    auto* quests = data::DataWrapperQuest::Instance();
    // Takes the island's quests out of the saved list and the wrapper's set alike, plus one dialog
    // entry for each quest. Progress on other islands stays.
    for (const auto& quest : data::ConfigWrapperQuest::GetAllQuest()) {
        if (quest.mapId != *mapId) continue;
        EraseFirst(player.questsCompleted, quest.id);
        if (quests) quests->questCompleted.erase(quest.id);
        EraseFirst(player.dialogs, quest.dialogId);
    }
    // Empty pointers in the list are tested first and kept; only entries with this id go.
    std::erase_if(player.maps, [&](const auto& m) { return m && m->id == *mapId; });
    std::erase_if(player.sideQuestStates, [&](const auto& s) { return s.mapId == *mapId; });
    // A write still queued for the island would bring it back after the files are gone.
    dc->WaitForIslandWrites();
    const std::string id = std::to_string(*mapId);
    // Exact names only: for island 1 these are MAP_1.dat and its friend copy, so a file such as
    // MAP_1_backup.dat stays.
    for (const std::string& name : {"MAP_" + id + ".dat", DataController::FRIEND_MAP_FILE_PREFIX + id + ".dat"}) {
        // With an error_code, remove reports trouble without throwing. A file that does not exist
        // is no error, so an island that was never saved passes quietly.
        std::error_code ec;
        std::filesystem::remove(DataController::SavePath(name), ec);
        if (ec) engine::Log::Error(CLS, "OnClearMapData: " + name + " could not be deleted: " + ec.message());
    }
    // Loaded again only after the island's side quest states have left the record.
    data::DataWrapperQuest::LoadSideQuestsDict();
    Save();
}

// Both leave the data as it is; they only mark it and ask the screens to refresh.
void CheatButton::MarkAndRefresh(const char* command) {
    if (!Allowed(command)) return;
    MarkCheat();
    SendDataChange();
    Save();
}

void CheatButton::OnClickSetInventory() { MarkAndRefresh("OnClickSetInventory"); }

void CheatButton::OnClickResetInventory() { MarkAndRefresh("OnClickResetInventory"); }

void CheatButton::OnClickSetFullEnergy() {
    if (!Allowed("OnClickSetFullEnergy")) return;
    // Sets energy to exactly the cap, whatever it was before. Like OnClickAddTime, it marks and
    // signals but requests no save.
    data::DataWrapperItem::SetEnergy(data::DataWrapperInfo::MaxEnergy());
    MarkCheat();
    SendDataChange();
}

void CheatButton::OnClickTestAds() {
    if (!Allowed("OnClickTestAds")) return;
    // "False" covers two cases: no hook is set, or the hook answers that no ad is ready.
    auto& ready = CheatServices::Get().IsInterstitialAdsReady;
    engine::Log::Info(CLS, std::string("isInterstitialAdsReady: ") + (ready && ready() ? "True" : "False"));
}

void CheatButton::OnClickTestDeviceTime() {
    if (!Allowed("OnClickTestDeviceTime")) return;
    auto* clock = frame::TimeManager::Instance();
    if (!clock) {
        engine::Log::Warn(CLS, "OnClickTestDeviceTime: there is no clock");
        return;
    }
    // Remembered so that the result can be compared after the request, which the clock may turn
    // down.
    const bool wasDevice = clock->IsUsingDeviceTimeForTesting();
    clock->SetUseDeviceTimeForTesting(!wasDevice);
    // Refreshed before the early return below, so the label shows the clock's real source whether
    // or not it switched.
    UpdateTimeSourceStatus();
    // Device time exists only in developer builds; elsewhere the clock refuses and must not be reported switched.
    if (clock->IsUsingDeviceTimeForTesting() == wasDevice) {
        engine::Log::Warn(CLS, std::string("OnClickTestDeviceTime: the clock kept ") + (wasDevice ? "Device" : "Server") +
                                   " Time");
        return;
    }
    engine::Log::Info(CLS, std::string("Switched to ") + (wasDevice ? "Server Time" : "Device Time"));
}

void CheatButton::UpdateTimeSourceStatus() {
    auto* label = textTimeSourceStatus.get();
    auto* clock = frame::TimeManager::Instance();
    // Without a label or a clock, the text stays as it was.
    if (label && clock) label->SetText("Time Source: " + clock->GetCurrentTimeSourceName());
}

// ---- the panel's buttons and type names ------------------------------------------------------------

void CheatCommandButton::ReadFields(const nlohmann::json& f) {
    engine::ReadField(f, "command", command);
    engine::ReadField(f, "argument", argument);
}

void CheatCommandButton::Start() {
    auto* button = gameObject().GetComponent<engine::Button>();
    auto* panel = gameObject().GetComponentInParent<CheatButton>(true);
    if (!button || !panel) {
        engine::Log::Error(CLS, gameObject().name + ": a command button needs a Button and a panel above it");
        return;
    }
    // The listener owns copies of both strings, so later changes to this component's fields do not
    // reach it. It holds the panel through a Ref that is tested at each tap, since the panel may
    // be gone by then.
    button->onClick.AddListener([panel = engine::Ref<CheatButton>(panel), command = command, argument = argument] {
        if (auto* p = panel.get()) p->RunCommand(command, argument);
    });
}

void RegisterCheatComponents() {
    engine::ComponentRegistry::Register<CheatButton>("CheatButton");
    engine::ComponentRegistry::Register<CheatCommandButton>("CheatCommandButton");
    engine::ComponentRegistry::Register<frame::TestUserDataLoader>("TestUserDataLoader");
}

// ---- the developer scene ------------------------------------------------------------------------

namespace {
// The second half of OnClickGoMapReset: the Cheat scene exists only to start this component, which
// loads island 0 as a fresh scene.
struct ReopenHomeIsland : engine::Component {
    void Start() override {
        if (auto* scenes = frame::SceneController::Instance())
            scenes->LoadSceneInstantly(frame::SceneName::GetMapName(0));
    }
};
}  // namespace

void RegisterCheatScene(engine::SceneManager& scenes) {
    // The scene needs no document; one root object carrying the component is enough.
    scenes.RegisterBuilder(CheatButton::CHEAT_SCENE,
                           [](engine::Scene& s) { s.CreateRoot("Cheat")->AddComponent<ReopenHomeIsland>(); });
}

}  // namespace isle::ui
