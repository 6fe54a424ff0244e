// Only a completed save check moves LocalDataTimeStamp, so once the interval is over the check runs
// every frame and a change made then is written on the next frame.
#include "data/save/data_controller_delay_saver.h"

#include "data/data_links.h"
#include "data/wrappers/follow_controller_hook.h"
#include "engine/ref.h"
#include "engine/runtime.h"
#include "frame/cloud_seams.h"

namespace isle::data {

void DataControllerDelaySaver::Init(std::function<void(bool force)> callback) {
    saveCallback = std::move(callback);
    auto& rt = engine::Runtime::Current();
    LocalDataTimeStamp = static_cast<float>(rt.time().time);
    // After the objects' own pauses, not among them: a reward popup or a level-up granted on leaving
    // asks for its save then, and a check run before it would leave the grant out of the file.
    if (!pauseToken_)
        pauseToken_ = rt.applicationPaused.Subscribe([self = engine::Ref<DataControllerDelaySaver>(this)](bool paused) {
            if (self) self->Paused(paused);
        });
}

void DataControllerDelaySaver::OnDestroy() {
    if (auto* rt = engine::Runtime::TryCurrent(); rt && pauseToken_) rt->applicationPaused.Unsubscribe(pauseToken_);
    pauseToken_ = 0;
}

void DataControllerDelaySaver::LateUpdate() {
    const auto now = static_cast<float>(engine::Runtime::Current().time().time);
    if (now - LocalDataTimeStamp > SAVE_INTERVAL_SECONDS && saveCallback) saveCallback(false);
}

void DataControllerDelaySaver::Paused(bool paused) {
    if (!paused) return;
    auto& links = DataLinks::Get();
    const bool visiting = FollowControllerHook::IsVisitorMode();
    if (frame::FirebaseServiceController::Get().exists && links.isFullyAuthenticated &&
        links.isFullyAuthenticated() && !visiting && links.postData)
        links.postData(false, true);
    if (saveCallback) saveCallback(true);
}

}  // namespace isle::data
