// Headless video player fields.
#include "engine/video_player.h"

#include "engine/runtime.h"
#include "engine/scene.h"

namespace isle::engine {

void VideoPlayer::ReadFields(const nlohmann::json& f) {
    ReadField(f, "clip", clip);
    ReadField(f, "playOnAwake", playOnAwake);
    ReadField(f, "length", length);
}

void VideoPlayer::Update() {
    if (!isPlaying || length <= 0) return;
    // Unscaled time lets the clip run to its end even while game time is slowed or stopped.
    played_ += Runtime::Current().time().unscaledDeltaTime;
    // FireEnd clears isPlaying before raising the event, so later updates stop at the guard above
    // unless a listener plays the clip again.
    if (played_ >= length) FireEnd();
}

}  // namespace isle::engine
