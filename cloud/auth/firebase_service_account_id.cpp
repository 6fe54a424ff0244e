// The signed-in player's short account id: computed from the user id and kept in the save, in
// "original_user_account_id" beside it, or in "temp_account_id" while the save does not exist yet.
#include "cloud/auth/account_id_generator.h"
#include "cloud/firebase_service_controller.h"
#include "data/save/data_controller.h"
#include "engine/log.h"

namespace isle::cloud {
namespace {
constexpr const char* CLS = "FirebaseServiceController";
}

std::string FirebaseServiceController::GenerateAccountIdFromFirebaseUid(const std::string& firebaseUid) const {
    if (firebaseUid.empty()) return {};
    try {
        return AccountIdGenerator::GenerateAccountId(firebaseUid);
    } catch (const std::exception& e) {
        engine::Log::Error(CLS, std::string("Error generating AccountID: ") + e.what());
        return {};
    }
}

void FirebaseServiceController::GenerateAccountIdIfNeeded() {
    if (!firebaseUser) return;
    const std::string id = GenerateAccountIdFromFirebaseUid(*firebaseUser);
    if (id.empty()) return;
    auto* dc = data::DataController::Self();
    if (dc && dc->gameData && dc->gameData->accountId == id) return;
    auto& prefs = engine::Runtime::Current().prefs();
    prefs.SetString(TEMP_ACCOUNT_ID, id);
    prefs.Save();
    if (!dc || !dc->gameData) return;  // the save controller takes it in when it starts
    dc->gameData->accountId = id;
    dc->SaveData(true);
    prefs.DeleteKey(TEMP_ACCOUNT_ID);
    prefs.SetString(ORIGINAL_USER_ACCOUNT_ID, id);
    prefs.Save();
}

}  // namespace isle::cloud
