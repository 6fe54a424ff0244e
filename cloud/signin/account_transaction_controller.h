// The processing overlay of a sign-in or a manual sync: a blocking panel with a title and a detail that
// reports the outcome, and closes by itself or on a double tap once armed. The sign-in providers sit on
// its children; it logs the player out through the first of them that holds a sign-in.
#pragma once
#include <string>

#include "engine/animator.h"
#include "engine/ref.h"
#include "engine/scene_singleton.h"
#include "engine/task.h"
#include "engine/ui_widgets.h"

namespace isle::cloud {

class ILoginController;

class AccountTransactionController : public engine::SceneSingleton<AccountTransactionController> {
public:
    static constexpr float ARM_DELAY_MS = 15'000;    // real time before a processing overlay may close
    static constexpr float AUTO_CLOSE_SECONDS = 60;  // game time after arming
    static constexpr float DOUBLE_TAP_SECONDS = 0.25f;
    static constexpr const char* CLOSE_HINT = "\n\nDouble tap to close";

    engine::Ref<engine::Text> transactionStatus, detailStatus;
    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Animator> animator;
    bool autoClose = false;
    bool isOverlayActive = false;
    float timeStamp = 0;
    float clickTimeStamp = 0;

    void OpenTransactionOverlay();
    void ShowStatus(const std::string& title, const std::string& message);
    void Close();
    bool IsLoggedIn() const;
    void LogOut();
    void Update() override;

    // The overlay's object with the three providers under it, in the persistent set's `parent`.
    static engine::GameObject* Build(engine::GameObject& parent);

private:
    engine::Task ArmLater();
    float Now() const;
};

}  // namespace isle::cloud
