/*
 * Queues tutorials by id and runs each as a state object of stateMachine. Show fills queueTut,
 * Starter's loop empties it while no tutorial is active, and ActivateTut takes a data snapshot,
 * switches the state and blocks touch input. The OnCompleteTutorial message ends the run through
 * Handle, which drops the snapshot after a delay, whereas SkipTutorial drops it at once. A
 * nonempty ActiveTutorial marks a running tutorial, and a nonzero delayEmptyBackupDataTask marks a
 * drop still pending.
 */
#include "quests/tutorial/tutorial_controller.h"

#include "data/save/data_controller.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "data/wrappers/data_wrapper_tutorial_dialog.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/ui_widgets.h"
#include "engine/touch_input_gate.h"
#include "frame/player_pref_controller.h"
#include "quests/quest_links.h"
#include "quests/tutorial/tutorial_services.h"

namespace isle::quests {
namespace {
constexpr const char* CLS = "TutorialController";
using frame::QenMessageType;
using data::DataWrapperTutorialDialog;

bool Skipped() { return frame::PlayerPrefController::SkipTutorial(); }
bool Visiting() { return data::DataController::IsVisiting(); }
}  // namespace

// Stores only the paths; OnRegistration resolves them to objects below this one.
void TutorialController::ReadFields(const nlohmann::json& fields) {
    engine::ReadField(fields, "stateMachine", stateMachinePath_);
    engine::ReadField(fields, "blockScreenCanvas", blockScreenPath_);
}

void TutorialController::OnRegistration() {
    // A reference that is already set wins over the path.
    if (!blockScreenCanvas && !blockScreenPath_.empty()) {
        blockScreenCanvas = engine::Ref<engine::GameObject>(engine::FindBelow(gameObject(), blockScreenPath_));
        if (!blockScreenCanvas) engine::Log::Error(CLS, "no canvas at " + blockScreenPath_ + " below " + gameObject().Path());
    }
    if (!stateMachine) {
        // An empty path means the machine is looked for on this very object, and its absence is
        // then not logged as an error.
        auto* machine = stateMachinePath_.empty() ? &gameObject() : engine::FindBelow(gameObject(), stateMachinePath_);
        stateMachine = engine::Ref<engine::ChildStateMachine>(machine ? machine->GetComponent<engine::ChildStateMachine>() : nullptr);
        if (!stateMachine && !stateMachinePath_.empty())
            engine::Log::Error(CLS, "no state machine at '" + stateMachinePath_ + "' below " + gameObject().Path());
    }
    if (tutorials.empty() && stateMachine) {
        auto& machine = stateMachine->gameObject();
        // Starts at 1, so child 0 gets no holder; each later child becomes a tutorial with its
        // name as the id.
        for (size_t i = 1; i < machine.childCount(); ++i) {
            auto* child = machine.GetChild(i);
            tutorials.push_back({child->name, engine::Ref<engine::GameObject>(child)});
        }
    }
    SetSubscribed(subscribed_, true, QenMessageType::OnCompleteTutorial, this);
    // Has to come after the list is filled, since it records every listed tutorial as complete.
    if (Skipped())
        for (const auto& holder : tutorials) DataWrapperTutorialDialog::CompleteTutorial(holder.id);
}

void TutorialController::OnDestroy() {
    SetSubscribed(subscribed_, false, QenMessageType::OnCompleteTutorial, this);
    // The drop task dies with the scene: a snapshot still held would otherwise be written forever after.
    if (!ActiveTutorial.empty() || delayEmptyBackupDataTask) {
        TutorialServices::Call(TutorialServices::Get().ClearDataBackUp);
        engine::TouchInputGate::Current().RemoveBlocker(&gameObject());
    }
}

void TutorialController::Start() { StartCoroutine(Starter()); }

// Starts at most one tutorial per frame. A finished crop quest marks the crop tutorial as played
// before the loop begins, so a queued request for it is thrown away.
engine::Task TutorialController::Starter() {
    if (data::DataWrapperQuest::IsQuestCompleted(CROP_QUEST)) DataWrapperTutorialDialog::CompleteTutorial(CROP_TUTORIAL);
    while (true) {
        if (!queueTut.empty() && ActiveTutorial.empty() && !Visiting()) {
            TutorialInfo info = std::move(queueTut.front());
            queueTut.pop_front();
            // Checked again here because Show does not look for duplicates: if an id was queued
            // twice, the second entry is dropped once the first has been recorded as played.
            if (!DataWrapperTutorialDialog::HasTutorialPlayed(info.id)) ActivateTut(info.id);
        }
        co_await engine::NextFrame{};
    }
}

void TutorialController::Show(const std::string& id) {
    if (Visiting()) return;
    // During a zoom any tutorial but the first is put off by calling Show again when the zoom
    // completes, which repeats all the checks. Without an AddOnZoomComplete service the request is
    // dropped.
    if (id != FIRST_TUTORIAL && TutorialServices::Zooming()) {
        auto& services = TutorialServices::Get();
        if (services.AddOnZoomComplete) {
            // The zoom may outlast this controller, so the callback holds a Ref and tests it.
            engine::Ref<TutorialController> self(this);
            services.AddOnZoomComplete([self, id] {
                if (self) self->Show(id);
            });
        }
        return;
    }
    if (id.empty() || DataWrapperTutorialDialog::HasTutorialPlayed(id) || Skipped()) return;
    queueTut.push_back({id});
}

// Only answers and queues nothing. It also asks for a holder, which Show does not: an id without
// one can be queued and is turned away in ActivateTut.
bool TutorialController::WillRun(const std::string& id) const {
    return !Visiting() && !Skipped() && FindHolder(id) && !DataWrapperTutorialDialog::HasTutorialPlayed(id);
}

// Bypasses the queue, the played record and the skip setting, and does not wait for an active
// tutorial to end.
void TutorialController::ForceShow(const std::string& id) {
    if (Visiting()) return;
    ActivateTut(id);
}

// The result points into tutorials and is valid only until that vector changes.
const TutorialHolder* TutorialController::FindHolder(const std::string& id) const {
    for (const auto& holder : tutorials)
        if (holder.id == id) return &holder;
    return nullptr;
}

void TutorialController::ActivateTut(const std::string& id) {
    if (Visiting()) return;
    const TutorialHolder* holder = FindHolder(id);
    if (!holder || !holder->stateObject) {
        engine::Log::Warn(CLS, "no tutorial " + id + " in this scene");
        return;
    }
    if (id == CROP_TUTORIAL) {
        auto& prefs = engine::Runtime::Current().prefs();
        // A plant count above 0 keeps the crop tutorial from starting; otherwise both counters
        // begin at 0.
        if (prefs.GetInt(COUNT_PLANT) > 0) return;
        prefs.SetInt(COUNT_PLANT, 0);
        prefs.SetInt(COUNT_CROP, 0);
    }
    // A drop still pending from the last tutorial would otherwise take this tutorial's snapshot away.
    StopSnapshotDrop();
    // Taken before the state changes, so the snapshot cannot contain anything the tutorial's state
    // does on entry.
    TutorialServices::Call(TutorialServices::Get().SaveBackUp);
    if (stateMachine) stateMachine->ChangeState(holder->stateObject.get());
    ActiveTutorial = id;
    engine::TouchInputGate::Current().AddBlocker(&gameObject());
    SendMessage(frame::Message(QenMessageType::OnOpenTutorial));
}

void TutorialController::SkipTutorial() {
    // Read before ActiveTutorial is cleared, as it would be false afterwards. With no tutorial
    // running, a pending drop is left to run its course.
    const bool running = !ActiveTutorial.empty();
    ActiveTutorial.clear();
    engine::TouchInputGate::Current().RemoveBlocker(&gameObject());
    if (stateMachine) stateMachine->ChangeState(0);
    // Nothing of the aborted tutorial is recorded, so the live state is what later saves must write.
    if (running) {
        StopSnapshotDrop();
        TutorialServices::Call(TutorialServices::Get().ClearDataBackUp);
    }
}

// Drops the snapshot now instead of later, and does nothing if no tutorial is active and no drop
// is pending. A running tutorial goes on, since ActiveTutorial and the state are left alone.
void TutorialController::ReleaseSnapshot() {
    auto* self = Instance();
    if (!self || (self->ActiveTutorial.empty() && !self->delayEmptyBackupDataTask)) return;
    self->StopSnapshotDrop();
    TutorialServices::Call(TutorialServices::Get().ClearDataBackUp);
}

void TutorialController::BlockScreen(bool block) {
    if (blockScreenCanvas) blockScreenCanvas->SetActive(block);
}

// Matches only a direct child of a tutorial's state object; a deeper element gives an empty
// string.
std::string TutorialController::GetTutorialIdOfElement(const engine::GameObject& element) const {
    for (const auto& holder : tutorials)
        if (holder.stateObject && holder.stateObject.get() == element.parent()) return holder.id;
    return {};
}

void TutorialController::Handle(const frame::Message& message) {
    if (message.type != QenMessageType::OnCompleteTutorial) return;
    engine::TouchInputGate::Current().RemoveBlocker(&gameObject());
    // Lets Starter take the next queued tutorial.
    ActiveTutorial.clear();
    if (stateMachine) stateMachine->ChangeState(0);
    TutorialServices::Call(TutorialServices::Get().EndDataBackUp);
    DropSnapshotLater();
}

// May be called with nothing pending; the handle is 0 then and stays 0.
void TutorialController::StopSnapshotDrop() {
    if (delayEmptyBackupDataTask) StopCoroutine(delayEmptyBackupDataTask);
    delayEmptyBackupDataTask = 0;
}

// Cancels an earlier drop first, so the delay counts from the latest completion and a single task
// is pending.
void TutorialController::DropSnapshotLater() {
    StopSnapshotDrop();
    struct Drop {
        static engine::Task Run(TutorialController* self) {
            co_await engine::WaitRealtime{SNAPSHOT_DROP_SECONDS};
            // Reset by the task itself, because OnDestroy and ReleaseSnapshot read a nonzero
            // handle as a snapshot still held.
            self->delayEmptyBackupDataTask = 0;
            TutorialServices::Call(TutorialServices::Get().ClearDataBackUp);
        }
    };
    delayEmptyBackupDataTask = StartCoroutine(Drop::Run(this));
}

}  // namespace isle::quests
