// What the developer panel calls of the quest list, the tutorial, the dialogs and the ad hub, which
// come later. Those subsystems fill these per-runtime hooks at start-up; tests fill recording fakes.
// An unset hook is skipped (an unset ad hub answers not ready).
#pragma once
#include <functional>

#include "engine/runtime.h"

namespace isle::ui {

struct CheatServices {
    std::function<void()> RecycleAllElements;              // QuestPanel.RecycleAllElements()
    std::function<void(bool atStart)> SpawnAllQuestIcons;  // QuestPanel.SpawnAllQuestIcons(bool)
    std::function<void()> SkipTutorial;                    // TutorialController.SkipTutorial()
    std::function<void()> OnClickSkip;                     // DialogController.OnClickSkip()
    std::function<bool()> IsInterstitialAdsReady;          // AdsController.IsInterstitialAdsReady()

    static CheatServices& Get() { return engine::Runtime::Current().Get<CheatServices>(); }
};

}  // namespace isle::ui
