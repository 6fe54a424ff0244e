// Tutorial, dialog and hint lists of GameData.
#include "data/wrappers/data_wrapper_tutorial_dialog.h"

#include <algorithm>

#include "engine/log.h"

namespace isle::data {
namespace {
// Records finished tutorials, dialogs and passive hints in lists of GameData. Each query or change
// first asks Require for the data; without it the operation's name is logged, nothing changes and
// the answer is false or null. Tutorials and passive hints are stored once per id, dialogs once
// per completion.
constexpr const char* CLS = "DataWrapperTutorialDialog";

GameData* Require(const char* op) {
    GameData* d = DataWrapperTutorialDialog::Data();
    if (!d) engine::Log::Error(CLS, std::string(op) + ": the wrapper is not initialised");
    return d;
}

template <class T>
bool Holds(const std::vector<T>& list, const T& v) {
    return std::find(list.begin(), list.end(), v) != list.end();
}
}  // namespace

void DataWrapperTutorialDialog::Initialize(std::shared_ptr<GameData> data) {
    BaseDataWrapper::Initialize(std::move(data));
    SetInstance();
}

void DataWrapperTutorialDialog::CompleteTutorial(const std::string& id) {
    GameData* d = Require("CompleteTutorial");
    if (!d) return;
    // A replayed tutorial is not stored twice, but isPlayingTutorial is cleared on every
    // completion.
    if (!Holds(d->tutorials, id)) d->tutorials.push_back(id);
    d->isPlayingTutorial = false;
}

bool DataWrapperTutorialDialog::HasTutorialPlayed(const std::string& id) {
    GameData* d = Require("HasTutorialPlayed");
    return d && Holds(d->tutorials, id);
}

void DataWrapperTutorialDialog::RemoveCompletedTutorial(const std::string& id) {
    GameData* d = Require("RemoveCompletedTutorial");
    if (!d) return;
    // One erase is enough because CompleteTutorial stores an id once; an unknown id changes
    // nothing.
    auto it = std::find(d->tutorials.begin(), d->tutorials.end(), id);
    if (it != d->tutorials.end()) d->tutorials.erase(it);
}

void DataWrapperTutorialDialog::CompleteDialog(const std::string& id) {
    if (GameData* d = Require("CompleteDialog")) d->dialogs.push_back(id);
}

bool DataWrapperTutorialDialog::HasDialogPlayed(const std::string& id) {
    GameData* d = Require("HasDialogPlayed");
    return d && Holds(d->dialogs, id);
}

std::vector<std::string>* DataWrapperTutorialDialog::GetAllDialogs() {
    GameData* d = Require("GetAllDialogs");
    // The pointer leads into GameData, so a caller's changes to the list change the player's data.
    return d ? &d->dialogs : nullptr;
}

void DataWrapperTutorialDialog::CompletePassiveTutorial(int id) {
    GameData* d = Require("CompletePassiveTutorial");
    if (!d || Holds(d->passiveTutorialCompleted, id)) return;
    // Stored before the message goes out, so a receiver that asks IsPassiveTutorialCompleted
    // already gets true.
    d->passiveTutorialCompleted.push_back(id);
    SendMessage(frame::Message(frame::QenMessageType::OnCompletePassiveTutorial, id));
}

bool DataWrapperTutorialDialog::IsPassiveTutorialCompleted(int id) {
    GameData* d = Require("IsPassiveTutorialCompleted");
    return d && Holds(d->passiveTutorialCompleted, id);
}

}  // namespace isle::data
