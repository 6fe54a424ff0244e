/*
 * Sweeps the hook back and forth along the catch bar and tells whether it is over the green zone.
 * StartFishing sets the bounds, places the zone and starts the motion that Update carries on each
 * frame. The panel asks IsHookInGreenZone on a tap and then moves the zone. The zone's edges are
 * stored, so each move must be followed by UpdateEdges.
 */
#include "panels/fishing/hook.h"

#include <cmath>

#include "data/wrappers/data_wrapper_tutorial_dialog.h"
#include "engine/runtime.h"
#include "frame/player_pref_controller.h"

namespace isle::panels {
namespace {
constexpr float BOUND_INSET = 30, ZONE_INSET = 50, TUTORIAL_STOP_SHARE = 0.05f;
float X(const engine::Ref<engine::GameObject>& go) { return go ? go->transform().localPosition.x : 0; }
}  // namespace

bool FishingTutorialGuided() {
    return !data::DataWrapperTutorialDialog::IsCompleteTutorial("tt0_1_17") && !frame::PlayerPrefController::SkipTutorial();
}

void Hook::InitBounds() {
    minX = X(minXPos) + BOUND_INSET;
    maxX = X(maxXPos) - BOUND_INSET;
    moveAreaWidth = maxX - minX;
}

float Hook::HookX() const { return X(hookRect); }

void Hook::StartFishing() {
    // A width of zero means the bounds were never worked out; later starts reuse them.
    if (moveAreaWidth == 0) InitBounds();
    SetRandomPositionForGreenZone();
    startFishing = true;
    hasStoppedForTutorial = false;
    UpdateEdges();
}

void Hook::RandomizeGreenZone() {
    SetRandomPositionForGreenZone();
    UpdateEdges();
}

void Hook::SetRandomPositionForGreenZone() {
    auto* zone = greenZone.get();
    if (!zone) return;
    float w = ZoneWidth();
    // With markers at -400 and 400 and a zone 120 wide, the centre stays between -290 and 290.
    float lo = X(minXPos) + ZONE_INSET + w / 2, hi = X(maxXPos) - ZONE_INSET - w / 2;
    float x;
    if (FishingTutorialGuided()) {
        x = count == 0 ? hi : lo;
        ++count;
    } else {
        x = engine::Runtime::Current().random().Range(lo, hi);
    }
    zone->transform().localPosition.x = x;
}

void Hook::UpdateEdges() {
    float x = greenZone ? greenZone->transform().localPosition.x : 0, w = ZoneWidth();
    greenZoneLeft = x - w / 2;
    greenZoneRight = x + w / 2;
}

bool Hook::IsHookInGreenZone() const {
    float x = HookX();
    return x >= greenZoneLeft && x <= greenZoneRight;
}

void Hook::Update() {
    auto* go = hookRect.get();
    if (!go) return;
    float& x = go->transform().localPosition.x;
    if (startFishing && !hasStoppedForTutorial && FishingTutorialGuided() &&
        std::abs(x - (greenZoneLeft + greenZoneRight) / 2) < TUTORIAL_STOP_SHARE * ZoneWidth()) {
        hasStoppedForTutorial = true;
        startFishing = false;
    }
    if (!startFishing) return;
    x += (isReversed ? -direction : direction) * moveSpeedPercent * moveAreaWidth *
         engine::Runtime::Current().time().deltaTime;
    // Besides turning round, the hook is put back on the bound; left outside, it could turn again
    // next frame and get stuck there.
    if (x < minX) {
        isReversed = !isReversed;
        x = minX;
    } else if (x > maxX) {
        isReversed = !isReversed;
        x = maxX;
    }
}

}  // namespace isle::panels
