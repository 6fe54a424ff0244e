/*
 * Covers an island with clouds while it loads and opens them with a camera zoom. Awake puts the
 * cover up and waits for OnDoneLoadMap; Handle answers the first such message and starts Opening,
 * which parts the clouds, zooms and reports through OnZoomComplete. In runs the other way, closing
 * the clouds before a scene change. The current cover is kept in a slot of the runtime, where
 * other code finds it through Instance.
 */
#include "ui/worldmap/cloud_open_scene.h"

#include <memory>

#include "data/wrappers/data_wrapper_tutorial_dialog.h"
#include "frame/animation/spine_graphic_animation_controller.h"
#include "frame/audio_manager.h"
#include "frame/manager_container.h"
#include "frame/manager_extension.h"
#include "world/camera_controller.h"

namespace isle::ui {
namespace {

// The newest cover wins: during a change the old island's may still be alive when the new one wakes.
struct CurrentCloud {
    engine::Ref<CloudOpenScene> ref;
};

frame::MessageManager* Bus() { return frame::ManagerContainer::GetManager<frame::MessageManager>(); }

void Zoom(float size, float seconds) {
    if (auto* camera = world::CameraController::Instance()) camera->Zoom(size, seconds);
}

}  // namespace

// Only looks the slot up and does not create it, so it gives null without a runtime, before a
// first cover wakes and after the cover is gone.
CloudOpenScene* CloudOpenScene::Instance() {
    auto* rt = engine::Runtime::TryCurrent();
    auto* slot = rt ? rt->Find<CurrentCloud>() : nullptr;
    return slot ? slot->ref.get() : nullptr;
}

void CloudOpenScene::ReadFields(const nlohmann::json& fields) {
    engine::ReadField(fields, "cloudAnimation", cloudAnimation);
    engine::ReadField(fields, "openCloudSound", openCloudSound);
}

engine::GameObject* CloudOpenScene::Clouds() { return engine::FindBelow(gameObject(), cloudAnimation); }

void CloudOpenScene::Play(const std::string& animation) {
    engine::GameObject* clouds = Clouds();
    if (!clouds) return;
    // Opening switches the clouds off when it is done, so they must be switched on again before
    // another animation can show.
    clouds->SetActive(true);
    if (auto* anim = clouds->GetComponent<frame::SpineGraphicAnimationController>()) anim->PlayAnimationDuplicate(animation);
}

void CloudOpenScene::Awake() {
    isZooming = true;
    engine::Runtime::Current().Get<CurrentCloud>().ref = engine::Ref<CloudOpenScene>(this);
    Play("idle");
    SetListening(true);
}

void CloudOpenScene::OnDestroy() { SetListening(false); }

// The flag changes only when a bus was there to act on, so subscribing and unsubscribing stay
// paired and a repeated call does nothing. OnDestroy can therefore call it after Handle already
// has.
void CloudOpenScene::SetListening(bool on) {
    if (on == listening_) return;
    auto* bus = Bus();
    if (!bus) return;
    listening_ = on;
    if (on) bus->AddSubscriber(frame::QenMessageType::OnDoneLoadMap, this);
    else bus->RemoveSubscriber(frame::QenMessageType::OnDoneLoadMap, this);
}

void CloudOpenScene::In(std::function<void()> onComplete) {
    Play("start");
    if (!onComplete) return;
    // On the persistent host: the scene change it starts must not cancel it.
    frame::ManagerExtension::DelayInvoke(engine::Ref<engine::Object>(), std::move(onComplete), COVER_SECONDS);
}

// Without a cover there is no zoom to wait for, so `f` runs at once.
void CloudOpenScene::AddOnZoomCompleteOnce(std::function<void()> f) {
    CloudOpenScene* cloud = Instance();
    if (!cloud) {
        if (f) f();
        return;
    }
    // The handler needs the token that Subscribe returns only after the handler is made, so both
    // share it through a pointer filled in afterwards.
    auto token = std::make_shared<engine::EventToken>(0);
    engine::Ref<CloudOpenScene> ref(cloud);
    *token = cloud->OnZoomComplete.Subscribe([ref, token, f = std::move(f)] {
        if (ref) ref->OnZoomComplete.Unsubscribe(*token);
        if (f) f();
    });
}

void CloudOpenScene::Handle(const frame::Message& message) {
    if (message.type != frame::QenMessageType::OnDoneLoadMap) return;
    // Once per scene: a later load message finds nobody listening.
    SetListening(false);
    isZooming = true;
    // Zero seconds puts the camera at the start size at once, while the clouds still hide the
    // jump.
    Zoom(START_SIZE, 0);
    StartCoroutine(Opening());
}

engine::Task CloudOpenScene::Opening() {
    const float time = data::DataWrapperTutorialDialog::IsCompleteTutorial(SHORT_ZOOM_TUTORIAL) ? SHORT_ZOOM_SECONDS : ZOOM_SECONDS;
    co_await engine::WaitSeconds{0.3f};
    Play("end");
    if (auto* audio = frame::ManagerContainer::GetManager<frame::AudioManager>(); audio && !openCloudSound.empty())
        audio->PlaySfx(openCloudSound);
    co_await engine::WaitSeconds{0.6f};
    Zoom(END_SIZE, time);
    if (auto* clouds = Clouds()) clouds->SetActive(false);
    // The waits add up to time + 0.3 s from the start of the coroutine: with a time of 2, the
    // camera starts at 0.9 s and completion is reported at 2.3 s.
    co_await engine::WaitSeconds{time - 0.6f};
    // Cleared before the event, so handlers that read the flag see the zoom as finished.
    isZooming = false;
    OnZoomComplete.Invoke();
}

}  // namespace isle::ui
