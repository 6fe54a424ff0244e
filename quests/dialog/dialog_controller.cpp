/*
 * Plays dialogs line by line and hands over to tutorials before certain lines or after certain
 * dialogs. Each request goes through Gate, which drops it, puts it off, completes it at once or
 * opens it. From there every press of the next button runs ShowNextDialogTask, until EndDialog or
 * the skip button leads to CompleteDialog. dialogsData, currentDialogIndex and CurrentDialogId
 * describe the current dialog, and onComplete holds a single pending callback. The HUD and touch
 * input are held back while a dialog is open and given back at its end.
 */
#include "quests/dialog/dialog_controller.h"

#include "data/config/config_wrapper_dialog.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_tutorial_dialog.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/touch_input_gate.h"
#include "engine/tween.h"
#include "frame/game_utils.h"
#include "frame/player_pref_controller.h"
#include "quests/quest_links.h"
#include "quests/tutorial/tutorial_controller.h"
#include "quests/tutorial/tutorial_services.h"
#include "ui/hud/ui_play.h"
#include "ui/popup/ui_holder.h"

namespace isle::quests {
namespace {
using data::DataWrapperTutorialDialog;
using frame::QenMessageType;

struct KeyTutorial {
    const char* key;
    const char* tutorial;
};
// Keyed by the line about to be shown, whose tutorial runs first.
constexpr KeyTutorial BEFORE_LINE[] = {{"d_0_05_2", "tt0_1_5_2"},
                                       {"d_daophu1_2", "tt0_1_6"},
                                       {"d_0_15_2", "tt0_1_10"},
                                       {"d_battlepass_2", "tt_battlepass"},
                                       {"d_2_06_2", "tt_focus_gate"}};
// Keyed by the last line of a finished dialog. "d_0_15_2" stands in both tables: tt0_1_10 comes
// before that line, and tt0_1_11 once the dialog has ended on it.
constexpr KeyTutorial AFTER_DIALOG[] = {
    {"d_0_15_2", "tt0_1_11"}, {"d_1_15_4", "tut_return"}, {"d_daophu1_7", "tt0_1_7"}, {"d_0_05_8", "tut_quest"}};

// Gives an empty string when no row matches, which callers read as no tutorial.
template <size_t N>
std::string Lookup(const KeyTutorial (&table)[N], const std::string& key) {
    for (const auto& row : table)
        if (key == row.key) return row.tutorial;
    return {};
}

bool Skipped() { return frame::PlayerPrefController::SkipTutorial(); }
void RequestTutorial(const std::string& id) {
    if (auto* t = TutorialController::Instance()) t->Show(id);
}
void SetHud(bool active) {
    if (auto* holder = ui::UIHolder::Instance()) holder->SetUIActive(active);
}
}  // namespace

std::string DialogController::TutorialBeforeLine(const std::string& key) { return Lookup(BEFORE_LINE, key); }
std::string DialogController::TutorialAfterDialog(const std::string& key) { return Lookup(AFTER_DIALOG, key); }

void DialogController::ReadFields(const nlohmann::json& fields) {
    engine::ReadField(fields, "nextDialogClip", nextDialogClip);
    engine::ReadField(fields, "skipDialogClip", skipDialogClip);
    auto it = fields.find("characterInfos");
    if (it == fields.end()) return;
    if (!it->is_array()) throw engine::FieldError("field 'characterInfos' must be a list of speakers");
    // Filled aside and moved in at the end, so an exception halfway through leaves the speakers
    // already held untouched.
    std::vector<CharacterInfo> infos;
    for (const auto& speaker : *it) {
        CharacterInfo info;
        engine::ReadField(speaker, "name", info.name);
        engine::ReadField(speaker, "skeletonDataAssets", info.skeletonDataAssets);
        infos.push_back(std::move(info));
    }
    characterInfos = std::move(infos);
}

void DialogController::FindParts() {
    const auto find = [this]<class T>(const char* path, engine::Ref<T>& out) {
        // A part that is already bound is kept; the search by path only fills the gaps.
        if (out) return;
        auto* go = engine::FindBelow(gameObject(), path);
        // The object itself is wanted here and is not one of its own components, so GetComponent
        // is used only for the other types.
        if constexpr (std::is_same_v<T, engine::GameObject>)
            out = engine::Ref<T>(go);
        else
            out = engine::Ref<T>(go ? go->template GetComponent<T>() : nullptr);
    };
    find("bg", bg);
    find("topBar", topBar);
    find("botBar", botBar);
    find("popup", popup);
    find("popup/imageCharacter", imageCharacter);
    find("popup/skeletonCharacter", skeletonCharacter);
    find("popup/posCharacter", posCharacter);
    find("popup/textNameCharacter", textNameCharacter);
    find("popup/textDialog", textDialog);
    // The speaker and the words lie over the screen-wide next button: a tap on them is a tap on it.
    engine::Graphic* over[] = {imageCharacter.get(), skeletonCharacter.get(), textNameCharacter.get(), textDialog.get()};
    for (engine::Graphic* graphic : over)
        if (graphic) graphic->raycastTarget = false;
    engine::Ref<DialogController> self(this);
    const auto bind = [&](const char* path, void (DialogController::*press)()) {
        auto* go = engine::FindBelow(gameObject(), path);
        if (auto* button = go ? go->GetComponent<engine::Button>() : nullptr)
            button->onClick.AddListener([self, press] {
                if (self) (self.get()->*press)();
            });
    };
    bind("popup/next", &DialogController::ShowNextDialog);
    bind("popup/skip", &DialogController::OnClickSkip);
}

void DialogController::OnRegistration() {
    FindParts();
    SetSubscribed(subscribed_, true, QenMessageType::OnCompleteTutorial, this);
}

void DialogController::OnDestroy() {
    SetSubscribed(subscribed_, false, QenMessageType::OnCompleteTutorial, this);
    // The blocker is normally lifted by the hide task of CompleteDialog. A controller destroyed
    // before that would leave its blocker behind.
    engine::TouchInputGate::Current().RemoveBlocker(&gameObject());
}

void DialogController::Start() { StartCoroutine(Watchdog()); }

// ---- the gates -----------------------------------------------------------------------------------

void DialogController::Show(const std::string& dialogId, std::function<void()> callback, bool waitForPriorityPopups) {
    // Tested before the callback is stored, so a refused request cannot replace the callback of
    // the forced dialog.
    if (!dialogForceShow.empty() && dialogForceShow != dialogId) return;
    onComplete = std::move(callback);
    Gate(dialogId, waitForPriorityPopups, true);
}

void DialogController::Show(const std::string& dialogId, bool waitForPriorityPopups) {
    Gate(dialogId, waitForPriorityPopups, false);
}

void DialogController::ForceShow(const std::string& dialogId, std::function<void()> callback) {
    // Must be set before Gate runs: it lets this id through and turns other ids away until
    // CompleteDialog clears it.
    dialogForceShow = dialogId;
    onComplete = std::move(callback);
    Gate(dialogId, true, true);
}

// storedCallback tells whether the caller has just put its callback into onComplete, and so
// whether a drop has to clear it. The retries below use the Show without a callback, which leaves
// onComplete as it is for the dialog that was put off.
void DialogController::Gate(const std::string& dialogId, bool waitForPriorityPopups, bool storedCallback) {
    engine::Ref<DialogController> self(this);
    auto& services = TutorialServices::Get();
    if (TutorialServices::Zooming()) {
        // Deferred requests keep their callback; the retry runs once the zoom ends.
        if (services.AddOnZoomComplete)
            services.AddOnZoomComplete([self, dialogId, waitForPriorityPopups] {
                if (self) self->Show(dialogId, waitForPriorityPopups);
            });
        return;
    }
    // A dropped request must not leave its callback for whichever dialog completes next.
    const auto drop = [&] {
        if (storedCallback) onComplete = nullptr;
    };
    if (!dialogForceShow.empty() && dialogForceShow != dialogId) return drop();
    if (services.LevelUpPopupIsOpen && services.LevelUpPopupIsOpen()) {
        // Above this level the request is given up; at or below it, the request is tried again
        // when the popup closes.
        if (data::DataWrapperInfo::Level() > LEVEL_UP_DROP_ABOVE) return drop();
        if (services.SetLevelUpPopupOnClose)
            services.SetLevelUpPopupOnClose([self, dialogId, waitForPriorityPopups] {
                if (self) self->Show(dialogId, waitForPriorityPopups);
            });
        return;
    }
    auto* hud = ui::UIPlay::Instance();
    if (waitForPriorityPopups && hud && hud->IsAnyPriorityPopupActiveOrQueued()) {
        // While a dialog waits for the popups, CurrentDialogId already names it. Without this
        // test, each repeated request would register one more retry.
        if (CurrentDialogId == dialogId) return;
        hud->RegisterOnAllPriorityPopupClosed([self, dialogId] {
            if (self) self->Show(dialogId);
        });
        CurrentDialogId = dialogId;
        return;
    }
    dialogsData = data::ConfigWrapperDialog::GetDialogById(dialogId);
    // A dialog with nothing to show still counts as finished: the callback and the message go out,
    // so whatever waits for it can go on.
    if (dialogId.empty() || DataWrapperTutorialDialog::HasDialogPlayed(dialogId) || !HasDialogTranslation(dialogId)) {
        RunPendingCallback();
        SendMessage(frame::Message(QenMessageType::OnCompleteDialog));
        return;
    }
    CurrentDialogId = dialogId;
    if (!TutorialController::Active().empty()) {
        // CurrentDialogId keeps the dialog's name while the tutorial runs, and Handle asks for it
        // again on OnCompleteTutorial.
        waitForTutFinish = true;
        return;
    }
    SetCinematicUI(true);
    struct Open {
        static engine::Task Run(DialogController* c) {
            co_await engine::WaitSeconds{OPEN_DELAY};
            c->ContinueShowDialog();
        }
    };
    StartCoroutine(Open::Run(this));
}

bool DialogController::HasDialogTranslation(const std::string& dialogId) {
    const auto& lines = data::ConfigWrapperDialog::GetDialogById(dialogId);
    // Only the first line is tested, and it stands for the whole dialog; an id without lines
    // counts as untranslated.
    return !lines.empty() && frame::GameUtils::ContainTranslateText(lines.front().dialogTranslationKey);
}

// ---- showing -------------------------------------------------------------------------------------

void DialogController::ContinueShowDialog() {
    SendMessage(frame::Message(QenMessageType::OnShowDialog));
    if (popup) popup->SetActive(true);
    SetHud(false);
    currentDialogIndex = 0;
    // -1 equals no speaker's index, so the first speaker slides in instead of pulsing.
    currentCharID = -1;
    StartCoroutine(ShowNextDialogTask());
    engine::TouchInputGate::Current().AddBlocker(&gameObject());
}

void DialogController::ShowNextDialog() { StartCoroutine(ShowNextDialogTask()); }

engine::Task DialogController::ShowNextDialogTask() {
    // ShowDialog moves the index on, so it names the next line. With three lines, the first shows
    // on opening, two presses show the others, and the third press finds index 3 and ends the
    // dialog.
    if (currentDialogIndex >= static_cast<int>(dialogsData.size())) {
        co_await engine::NextFrame{};
        EndDialog();
        co_return;
    }
    // A copy, because dialogsData may be replaced while the task waits for the next frame.
    const data::DialogData line = dialogsData[size_t(currentDialogIndex)];
    std::string tutorial = TutorialBeforeLine(line.dialogTranslationKey);
    // Only the tutorial brings the hidden panel back: one that will not run (played already, or not in
    // this scene) would leave the dialog hanging, so the line shows as any other.
    if (!tutorial.empty() && !Skipped()) {
        auto* tutorials = TutorialController::Instance();
        if (!tutorials || !tutorials->WillRun(tutorial)) {
            engine::Log::Warn("DialogController", "line " + line.dialogTranslationKey + " of " + CurrentDialogId +
                                                      " goes on without " + tutorial + ", which will not run");
            tutorial.clear();
        }
    }
    if (!tutorial.empty()) {
        co_await engine::NextFrame{};
        SetCinematicUI(false);
        if (popup) popup->SetActive(false);
        if (Skipped())
            CompleteDialog();
        else
            RequestTutorial(tutorial);
    }
    // After a tutorial request the line is filled in behind the hidden panel, so it is ready when
    // the panel comes back.
    ShowDialog(line);
}

void DialogController::ShowDialog(const data::DialogData& line) {
    if (textDialog) textDialog->text = frame::GameUtils::GetTranslateText(line.dialogTranslationKey);
    ActivateCharacter(line.characterId, line.emotion);
    // Moves on even when the speaker was unknown and ActivateCharacter gave up, so a wrong
    // character number does not hold the dialog on that line.
    ++currentDialogIndex;
    PlayClip(nextDialogClip);
}

void DialogController::ActivateCharacter(int c, int emotion) {
    if (c < 0 || size_t(c) >= characterInfos.size()) {
        engine::Log::Warn("DialogController", "line of " + CurrentDialogId + " names no character " + std::to_string(c));
        return;
    }
    const CharacterInfo& info = characterInfos[size_t(c)];
    if (imageCharacter) imageCharacter->gameObject().SetActive(false);
    if (skeletonCharacter) skeletonCharacter->gameObject().SetActive(false);
    engine::GameObject* portrait = nullptr;
    // A speaker with a skeleton uses it if the scene has the part, and otherwise falls back to the
    // still picture.
    if (!info.skeletonDataAssets.empty() && skeletonCharacter)
        portrait = &skeletonCharacter->gameObject();
    else if (imageCharacter)
        portrait = &imageCharacter->gameObject();
    if (!portrait) return;
    // A portrait without a picture of its own shows the speaker's character picture.
    if (imageCharacter && portrait == &imageCharacter->gameObject() &&
        (!imageCharacter->sprite || imageCharacter->spriteKey().rfind(PORTRAIT_FOLDER, 0) == 0))
        imageCharacter->SetSprite(engine::Sprite{PORTRAIT_FOLDER + info.name, imageCharacter->nativeSize()});
    character = engine::Ref<engine::GameObject>(portrait);
    // Ends a slide or pulse still running from the line before, which would otherwise work against
    // the new one.
    engine::Tweens::Kill(portrait);
    // The same speaker pulses and a new one slides in. The scale goes back to one first because
    // the last pulse left it at 1.05, and there would be nothing to see.
    if (c == currentCharID) {
        portrait->transform().localScale = engine::Vec3::One();
        engine::Tweens::Scale(*portrait, 1.05f, 0.2f).SetEase(engine::Ease::OutBack);
    } else {
        currentCharID = c;
        auto p = portrait->transform().localPosition;
        portrait->transform().localPosition = {p.x - SLIDE_FROM, p.y, 0};
        // Without a posCharacter the portrait slides back to the x it had before the shift.
        const float x = posCharacter ? posCharacter->transform().localPosition.x : p.x;
        engine::Tweens::LocalMoveX(*portrait, x, 0.5f).SetEase(engine::Ease::OutExpo);
    }
    portrait->SetActive(true);
    if (portrait == (skeletonCharacter ? &skeletonCharacter->gameObject() : nullptr)) {
        skeletonCharacter->animations = info.skeletonDataAssets;
        // The emotion picks the animation by name: 2 plays "anim_2", looped.
        skeletonCharacter->SetAnimation(0, "anim_" + std::to_string(emotion), true);
    } else if (size_t(emotion) < info.sprites.size()) {
        // A negative emotion turns into a huge size_t and fails the range test above, so the
        // picture then stays as it is.
        imageCharacter->SetSprite(info.sprites[size_t(emotion)]);
        imageCharacter->SetNativeSize();
    }
    if (textNameCharacter) textNameCharacter->text = info.name;
}

// Brings the last portrait back with the slide of a new speaker. It starts from the still
// picture's position when there is one, even if the portrait is the skeleton. Storing the id makes
// that speaker's next line pulse and not slide again.
void DialogController::ReactivateCharacter(int characterId) {
    if (auto* portrait = character.get()) {
        const auto from = imageCharacter ? imageCharacter->gameObject().transform().localPosition
                                         : portrait->transform().localPosition;
        portrait->transform().localPosition = {from.x - SLIDE_FROM, from.y, 0};
        portrait->SetActive(true);
        const float x = posCharacter ? posCharacter->transform().localPosition.x : from.x;
        engine::Tweens::LocalMoveX(*portrait, x, 0.5f).SetEase(engine::Ease::OutExpo);
    }
    currentCharID = characterId;
}

void DialogController::SetCinematicUI(bool isActive) {
    if (bg) bg->SetActive(isActive);
    for (auto* bar : {botBar.get(), topBar.get()})
        if (bar) engine::Tweens::ScaleY(*bar, isActive ? 1.0f : 0.0f, 0.5f);
    // Forgetting the speaker makes the next line slide its portrait in, even if the same character
    // goes on talking.
    if (!isActive) currentCharID = -1;
}

// ---- the end -------------------------------------------------------------------------------------

void DialogController::EndDialog() {
    const std::string last = dialogsData.empty() ? std::string() : dialogsData.back().dialogTranslationKey;
    const std::string tutorial = TutorialAfterDialog(last);
    // Asked for ahead of CompleteDialog, so the request is made before the callback and the
    // OnCompleteDialog listeners run.
    if (!tutorial.empty() && !Skipped()) RequestTutorial(tutorial);
    CompleteDialog();
    PlayClip(nextDialogClip);
}

// Goes straight to CompleteDialog, so the tutorial that EndDialog would look up for the last line
// is not requested.
void DialogController::OnClickSkip() {
    PlayClip(skipDialogClip);
    if (auto* t = TutorialController::Instance()) t->BlockScreen(false);
    CompleteDialog();
}

void DialogController::CompleteDialog() {
    currentCharID = -1;
    SetCinematicUI(false);
    // Until HUD_TUTORIAL has been played the HUD stays hidden after a dialog.
    if (DataWrapperTutorialDialog::HasTutorialPlayed(HUD_TUTORIAL)) SetHud(true);
    struct Hide {
        static engine::Task Run(DialogController* c) {
            // The panel stays up while the bars close, and touch remains blocked until the panel
            // is gone.
            co_await engine::WaitSeconds{HIDE_DELAY};
            if (auto* portrait = c->character.get()) portrait->SetActive(false);
            if (c->popup) c->popup->SetActive(false);
            engine::TouchInputGate::Current().RemoveBlocker(&c->gameObject());
        }
    };
    StartCoroutine(Hide::Run(this));
    // Recorded before the callback runs, and while CurrentDialogId still holds the name.
    DataWrapperTutorialDialog::CompleteDialog(CurrentDialogId);
    // A forced dialog holds back only the others asked for before it has ended.
    if (dialogForceShow == CurrentDialogId) dialogForceShow.clear();
    // Cleared before the callback, which may ask for the next dialog; clearing afterwards would
    // wipe the id that Gate has just stored for it.
    CurrentDialogId.clear();
    RunPendingCallback();
    SendMessage(frame::Message(QenMessageType::OnCompleteDialog));
}

void DialogController::RunPendingCallback() {
    // Takes the callback out before calling it, so it runs once, and a new callback stored during
    // the call is kept.
    auto callback = std::exchange(onComplete, nullptr);
    if (callback) callback();
}

void DialogController::Handle(const frame::Message& message) {
    if (message.type != QenMessageType::OnCompleteTutorial || !waitForTutFinish) return;
    struct Retry {
        static engine::Task Run(DialogController* c) {
            co_await engine::NextFrame{};
            // Reset before Show, because Gate sets it again if another tutorial has become active
            // by then.
            c->waitForTutFinish = false;
            c->Show(c->CurrentDialogId);
        }
    };
    StartCoroutine(Retry::Run(this));
}

// Looks once a second for a HUD that is hidden while no dialog panel is open, then shows it and
// lifts this controller's touch blocker. It works from WATCHDOG_MIN_LEVEL up and ends when the
// current map changes.
engine::Task DialogController::Watchdog() {
    auto island = data::DataWrapperInfo::CurrentMap();
    while (data::DataWrapperInfo::CurrentMap() == island) {
        auto* holder = ui::UIHolder::Instance();
        if (!(popup && popup->activeInHierarchy()) && holder && !holder->IsUIActive() &&
            data::DataWrapperInfo::Level() >= WATCHDOG_MIN_LEVEL) {
            holder->SetUIActive(true);
            engine::TouchInputGate::Current().RemoveBlocker(&gameObject());
        }
        co_await engine::WaitSeconds{1};
    }
}

}  // namespace isle::quests
