// Helpers of the harvestable objects.
#include "objects/harvest_helpers.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime.h"
#include "engine/ui_widgets.h"
#include "frame/game_utils.h"
#include "frame/utils.h"
#include "frame/audio_manager.h"
#include "frame/manager_container.h"

namespace isle::objects {

// Small helpers for objects that are tapped and harvested: a scale coroutine, a sound call, the
// price of a timer with its panel, and a path search. They keep no state between calls.
// ShowCountdown takes its price from SkipPrice, so the icon and the label follow one rule.
engine::Task Bounce(engine::Ref<engine::GameObject> body, float scale, float seconds) {
    for (float dir : {1.f, -1.f}) {
        float t = 0;
        while (t < seconds) {
            co_await engine::NextFrame{};
            engine::GameObject* go = body.get();
            // The object may be destroyed while the coroutine waits, so the reference is read
            // again after each frame.
            if (!go) co_return;
            t = std::min(seconds, t + engine::Runtime::Current().time().deltaTime);
            // With scale 1.15, k runs 0 to 1 and the size 1 to 1.15; the second pass runs both
            // back.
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

int SkipPrice(int64_t remaining) {
    if (remaining <= 30) return 0;
    // 31 s and 300 s both cost 1 gem, 301 s costs 2.
    return int(std::ceil(float(remaining) / 300.f));
}

void ShowCountdown(engine::GameObject* timeLabel, engine::GameObject* priceLabel, engine::GameObject* gemIcon, int64_t remaining) {
    const int price = SkipPrice(remaining);
    if (gemIcon) gemIcon->SetActive(price > 0);
    if (auto* t = timeLabel ? timeLabel->GetComponent<engine::Text>() : nullptr) t->SetText(frame::Utils::FormatTimeSecond(remaining));
    if (auto* t = priceLabel ? priceLabel->GetComponent<engine::Text>() : nullptr)
        t->SetText(price > 0 ? std::to_string(price) : frame::GameUtils::GetTranslateText("Free"));
}

bool FindRingPath(Character& character, const world::GridBound& area, std::vector<Cell>& path) {
    for (Cell c : area.AllPositionNextTo())
        if (character.CanMoveTo(c, path)) return true;
    path.clear();
    return false;
}

}  // namespace isle::objects
