// Character dialogs over the island: a dimmed background, cinematic bars, the speaker's portrait and
// one translated line at a time. A dialog waits for the island-open zoom, the level-up popup, the
// HUD's start-up popups and a running tutorial; certain lines start tutorials before or after them.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/config/config_quest_data.h"
#include "engine/scene_singleton.h"
#include "engine/skeleton_graphic.h"
#include "engine/ui_widgets.h"
#include "frame/message.h"

namespace isle::quests {

struct CharacterInfo {
    std::vector<std::optional<engine::Sprite>> sprites;  // by emotion
    // Animations of the skeletal portrait; with none the image portrait is used.
    std::vector<std::string> skeletonDataAssets;
    std::string name;
};

class DialogController : public engine::SceneSingleton<DialogController>, public frame::IMessageHandle {
public:
    static constexpr float OPEN_DELAY = 0.5f;
    static constexpr float HIDE_DELAY = 0.1f;
    static constexpr float SLIDE_FROM = 500;
    static constexpr int WATCHDOG_MIN_LEVEL = 3;
    static constexpr int LEVEL_UP_DROP_ABOVE = 4;
    static constexpr const char* HUD_TUTORIAL = "tt0_1_2";
    // Where a speaker's picture is found by the speaker's name.
    static constexpr const char* PORTRAIT_FOLDER = "UI/Dialog/character_";

    engine::Ref<engine::Image> imageCharacter;
    engine::Ref<engine::SkeletonGraphic> skeletonCharacter;
    engine::Ref<engine::Text> textNameCharacter;
    std::vector<CharacterInfo> characterInfos;
    engine::Ref<engine::Text> textDialog;
    engine::Ref<engine::GameObject> popup;
    engine::Ref<engine::GameObject> bg;
    engine::Ref<engine::GameObject> posCharacter;
    engine::Ref<engine::GameObject> botBar;
    engine::Ref<engine::GameObject> topBar;
    std::string nextDialogClip;
    std::string skipDialogClip;

    int currentDialogIndex = 0;
    int currentCharID = -1;
    std::function<void()> onComplete;
    std::vector<data::DialogData> dialogsData;
    bool waitForTutFinish = false;
    std::string dialogForceShow;
    std::string CurrentDialogId;
    engine::Ref<engine::GameObject> character;

    // The tutorial requested before a line of that key, and at the end of a dialog whose last line it is.
    static std::string TutorialBeforeLine(const std::string& key);
    static std::string TutorialAfterDialog(const std::string& lastKey);

    // waitForPriorityPopups false: the start-up queue shows this dialog as one of its own entries.
    void Show(const std::string& dialogId, std::function<void()> onComplete, bool waitForPriorityPopups = true);
    void Show(const std::string& dialogId, bool waitForPriorityPopups = true);
    void ForceShow(const std::string& dialogId, std::function<void()> onComplete);
    static bool HasDialogTranslation(const std::string& dialogId);
    void ShowNextDialog();
    void OnClickSkip();
    void SetCinematicUI(bool isActive);
    void ReactivateCharacter(int characterId);
    int GetCurrentDialogIndex() const { return currentDialogIndex; }
    const std::vector<data::DialogData>& GetDialogsData() const { return dialogsData; }
    engine::GameObject* Popup() const { return popup.get(); }
    void Handle(const frame::Message& message) override;

    // The clips and the speakers; the panel's parts are found under their names below the controller.
    void ReadFields(const nlohmann::json& fields) override;
    void Start() override;
    void OnDestroy() override;

protected:
    void OnRegistration() override;

private:
    // Algorithm of Show; `storedCallback`: this request stored the pending callback, dropped with it.
    void Gate(const std::string& dialogId, bool waitForPriorityPopups, bool storedCallback);
    void ContinueShowDialog();
    engine::Task ShowNextDialogTask();
    void ShowDialog(const data::DialogData& line);
    void ActivateCharacter(int characterId, int emotion);
    void EndDialog();
    void CompleteDialog();
    void RunPendingCallback();
    engine::Task Watchdog();
    void FindParts();
    bool subscribed_ = false;
};

}  // namespace isle::quests
