// Helpers of the harvestable objects.
#include "objects/harvest_helpers.h"

#include <algorithm>

#include "engine/runtime.h"
#include "frame/audio_manager.h"
#include "frame/manager_container.h"

namespace isle::objects {

engine::Task Bounce(engine::Ref<engine::GameObject> body, float scale, float seconds) {
    for (float dir : {1.f, -1.f}) {
        float t = 0;
        while (t < seconds) {
            co_await engine::NextFrame{};
            engine::GameObject* go = body.get();
            if (!go) co_return;
            t = std::min(seconds, t + engine::Runtime::Current().time().deltaTime);
            const float k = dir > 0 ? t / seconds : 1 - t / seconds;
            const float s = 1 + (scale - 1) * k;
            go->transform().localScale = {s, s, 1};
        }
    }
}

void PlaySfx(const std::string& clip) {
    if (clip.empty()) return;
    if (auto* audio = frame::ManagerContainer::GetManager<frame::AudioManager>()) audio->PlaySfx(clip);
}

bool FindRingPath(Character& character, const world::GridBound& area, std::vector<Cell>& path) {
    for (Cell c : area.AllPositionNextTo())
        if (character.CanMoveTo(c, path)) return true;
    path.clear();
    return false;
}

}  // namespace isle::objects
