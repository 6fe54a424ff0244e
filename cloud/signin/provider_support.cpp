/*
 * Gives the sign-in controllers one way to reach the overlay, the user properties, the avatar and
 * the save. Each function looks its target up at the time of the call and keeps no state, so the
 * controllers need not know whether an overlay, a save or a cloud service exists at that moment.
 */
#include "cloud/signin/provider_support.h"

#include "cloud/firebase_service_controller.h"
#include "cloud/signin/account_transaction_controller.h"
#include "cloud/tovi_controller.h"
#include "data/save/data_controller.h"
#include "data/wrappers/data_wrapper_info.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "frame/manager_container.h"
#include "frame/message_manager.h"
#include "frame/player_pref_controller.h"

namespace isle::cloud {

hosted::SignInClients& Clients() { return engine::Runtime::Current().Get<hosted::SignInClients>(); }

// Without an overlay the text is dropped, not queued.
void ShowOnOverlay(const std::string& title, const std::string& message) {
    if (auto* overlay = AccountTransactionController::Instance()) overlay->ShowStatus(title, message);
}
void OpenOverlay() {
    if (auto* overlay = AccountTransactionController::Instance()) overlay->OpenTransactionOverlay();
}
void CloseOverlay() {
    if (auto* overlay = AccountTransactionController::Instance()) overlay->Close();
}

void SetUserProperty(sdk::PropertyPreset preset, const std::string& value) {
    if (auto* tovi = ToviController::Instance()) tovi->SetUserProperties(static_cast<int>(preset), value);
}

// Index 0 selects the provider's picture. It goes to the preferences in any case and to the save
// only when one is loaded, and the message is sent last so that listeners find the new index in
// place.
void ChangeAvatar() {
    frame::PlayerPrefController::SetAvatarIndex(0);
    if (data::DataController::Self() && data::DataController::Self()->gameData) data::DataWrapperInfo::SetAvatarId("0");
    if (auto* bus = frame::ManagerContainer::GetManager<frame::MessageManager>())
        bus->SendMessage(frame::Message(frame::QenMessageType::OnChangeAvatar));
}

// The caller's class name is passed in so that the warning appears under the provider that asked.
void SyncUserDataToSave(const char* cls) {
    if (!data::DataController::Self() || !data::DataController::Self()->gameData) {
        engine::Log::Warn(cls, "the save is not ready; the name and avatar reach it with its next sync");
        return;
    }
    data::DataWrapperInfo::SyncUserDataFromPlayerPrefs();
}

// Returns a copy, so the result stays valid after the user signs out.
std::string CloudUserId() {
    auto* cloud = FirebaseServiceController::Instance();
    return cloud && cloud->firebaseUser ? *cloud->firebaseUser : std::string();
}

}  // namespace isle::cloud
