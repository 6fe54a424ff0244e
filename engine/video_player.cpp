// Headless video player fields.
#include "engine/video_player.h"

#include "engine/scene.h"

namespace isle::engine {

void VideoPlayer::ReadFields(const nlohmann::json& f) {
    ReadField(f, "clip", clip);
    ReadField(f, "playOnAwake", playOnAwake);
}

}  // namespace isle::engine
