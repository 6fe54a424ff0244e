// What the growth fund calls of the shop and the analytics above the UI layer. Unset: no purchase, no report.
#pragma once
#include <functional>
#include <string>

#include "engine/game_object.h"
#include "engine/runtime.h"

namespace isle::ui {

struct GrowthPackLinks {
    // CustomPack.SetupPack(packName) on the pack button `button`; its onPurchaseCompleted runs `onComplete`.
    std::function<void(engine::GameObject& button, const std::string& packName, std::function<void()> onComplete)>
        SetupPack;
    // FirebaseServiceController.LogShowIAPPopup(name).
    std::function<void(const std::string& name)> LogShowIAPPopup;
    static GrowthPackLinks& Get() { return engine::Runtime::Current().Get<GrowthPackLinks>(); }
};

}  // namespace isle::ui
