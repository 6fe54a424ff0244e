// The cloud cover of island changes: `In` closes the clouds before a scene change; the next island's own
// cover starts closed and parts, while the camera zooms in, once that island has loaded its objects.
#pragma once
#include <functional>
#include <string>

#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/task.h"
#include "frame/message_manager.h"

namespace isle::ui {

class CloudOpenScene : public engine::Clonable<CloudOpenScene>, public frame::IMessageHandle {
public:
    static constexpr float COVER_SECONDS = 1.3f;
    static constexpr float START_SIZE = 15;
    static constexpr float END_SIZE = 5;
    static constexpr float ZOOM_SECONDS = 3.55f;
    static constexpr float SHORT_ZOOM_SECONDS = 2;
    static constexpr const char* SHORT_ZOOM_TUTORIAL = "tt0_1_6";

    std::string cloudAnimation = "cloud";  // the child holding the clouds' animation controller
    std::string openCloudSound;
    bool isZooming = true;
    engine::Event<> OnZoomComplete;

    // The cover of the scene made last; null once it is gone.
    static CloudOpenScene* Instance();

    // Closes the clouds, then runs `onComplete` (may be empty) 1.3 s of real time later.
    void In(std::function<void()> onComplete);
    // `f` once, when the current cover has opened; at once when there is no cover.
    static void AddOnZoomCompleteOnce(std::function<void()> f);
    void Handle(const frame::Message& message) override;

    void Awake() override;
    void OnDestroy() override;
    void ReadFields(const nlohmann::json& fields) override;

private:
    engine::GameObject* Clouds();
    void Play(const std::string& animation);
    void SetListening(bool on);
    engine::Task Opening();
    bool listening_ = false;
};

}  // namespace isle::ui
