// The stand-alone mailbox scene: a loading scene whose LoadingController fetches the SDK's
// configuration, logs in and then loads "MailBoxScene", a scene document holding the mailbox button
// (MailBoxController, its parts named by path) under a UI root where the mailbox panel opens.
#pragma once
#include <string>

#include "engine/event.h"
#include "engine/game_object.h"

namespace isle::events {

constexpr const char* MAIL_BOX_SCENE = "MailBoxScene";
constexpr const char* MAIL_BOX_LOADING_SCENE = "MailBoxLoadingScene";

class LoadingController : public engine::Component {
public:
    void Start() override;

private:
    engine::ScopedSubscription<> onLogin_;
};

// The component types of the two scene documents and the panel's template.
void InstallMailBoxScene();

}  // namespace isle::events
