// Which scripted tutorials, character dialogs and passive hints the player has finished.
#pragma once
#include <string>
#include <vector>

#include "data/wrappers/base_data_wrapper.h"

namespace isle::data {

class DataWrapperTutorialDialog : public DataWrapperInstance<DataWrapperTutorialDialog> {
public:
    void Initialize(std::shared_ptr<GameData> gameData) override;

    static void CompleteTutorial(const std::string& id);  // also ends isPlayingTutorial
    static bool HasTutorialPlayed(const std::string& id);
    static bool IsCompleteTutorial(const std::string& id) { return HasTutorialPlayed(id); }
    static void RemoveCompletedTutorial(const std::string& id);

    static void CompleteDialog(const std::string& id);  // repeats are kept
    static bool HasDialogPlayed(const std::string& id);
    static std::vector<std::string>* GetAllDialogs();  // the live list; null before Initialize

    // Sends OnCompletePassiveTutorial [id] the first time only.
    static void CompletePassiveTutorial(int id);
    static bool IsPassiveTutorialCompleted(int id);
};

}  // namespace isle::data
