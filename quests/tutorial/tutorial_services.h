// What the tutorial and the dialogs call of code outside the quests or not built yet: the island-open
// cloud transition, the analytics step log, the save controller's snapshot and the level-up popup.
// Filled per runtime at start-up; tests fill recording fakes. Unset, a hook does nothing (or answers false).
#pragma once
#include <functional>
#include <string>

#include "engine/runtime.h"

namespace isle::quests {

struct TutorialServices {
    // CloudOpenScene.isZooming, and a one-shot handler on its OnZoomComplete.
    std::function<bool()> IsZooming;
    std::function<void(std::function<void()> onZoomComplete)> AddOnZoomComplete;
    // FirebaseServiceController.LogTutorial(step).
    std::function<void(const std::string& step)> LogTutorial;
    // DataController.SaveBackUp(), and the drop of its two snapshot texts.
    std::function<void()> SaveBackUp;
    std::function<void()> ClearDataBackUp;
    // DataController.EndDataBackUp(): the tutorial ended, its snapshots only wait to be dropped.
    std::function<void()> EndDataBackUp;
    // The level-up popup: whether it is open, and the replacement of its onClose.
    std::function<bool()> LevelUpPopupIsOpen;
    std::function<void(std::function<void()> onClose)> SetLevelUpPopupOnClose;

    // CloudOpenScene.In(onCovered), and MapPopup: every island entry stops reacting to taps.
    std::function<void(std::function<void()> onCovered)> CloudIn;
    std::function<void()> DisableWorldMapEntries;

    // WhaleController.OnWhaleClicked() of the island's whale.
    std::function<void()> OnWhaleClicked;

    static TutorialServices& Get() { return engine::Runtime::Current().Get<TutorialServices>(); }
    static bool Zooming() { return Get().IsZooming && Get().IsZooming(); }
    static void Call(const std::function<void()>& f) {
        if (f) f();
    }
};

}  // namespace isle::quests
