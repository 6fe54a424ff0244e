// What the cloud save and the account code ask of the save controller: keeping the record's short
// account id in step with the signed-in account.
#include "data/save/data_controller.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "frame/player_pref_controller.h"

namespace isle::data {
namespace {
using frame::PlayerPrefController;
}

void DataController::SyncAccountIdFromPlayerPrefsToGameData(const std::string& expectedAccountId,
                                                            const std::function<void()>& generateAccountIdIfNeeded) {
    if (!gameData || expectedAccountId.empty()) return;
    auto& prefs = engine::Runtime::Current().prefs();
    const std::string temp = prefs.GetString(TEMP_ACCOUNT_ID);
    if (!temp.empty() && temp == expectedAccountId) {
        if (gameData->accountId != temp) {
            gameData->accountId = temp;
            SaveData(true);
            PlayerPrefController::SetOriginalUserAccountId(temp);
            prefs.Save();
        }
        prefs.DeleteKey(TEMP_ACCOUNT_ID);
        return;
    }
    if (!temp.empty()) {
        // Made for another account (signed out and in as someone else before the save existed).
        prefs.DeleteKey(TEMP_ACCOUNT_ID);
    } else if (gameData->accountId == expectedAccountId) {
        if (PlayerPrefController::OriginalUserAccountId().empty()) {
            PlayerPrefController::SetOriginalUserAccountId(gameData->accountId);
            prefs.Save();
        }
        return;
    }
    if (generateAccountIdIfNeeded) generateAccountIdIfNeeded();
    StartTask(SyncAccountIdAfterGeneration());
}

engine::Task DataController::SyncAccountIdAfterGeneration() {
    co_await engine::NextFrame{};
    auto& prefs = engine::Runtime::Current().prefs();
    const std::string temp = prefs.GetString(TEMP_ACCOUNT_ID);
    if (temp.empty() || !gameData || !gameData->accountId.empty()) co_return;
    gameData->accountId = temp;
    SaveData(true);
    prefs.DeleteKey(TEMP_ACCOUNT_ID);
    PlayerPrefController::SetOriginalUserAccountId(temp);
    prefs.Save();
}

}  // namespace isle::data
