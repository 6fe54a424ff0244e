// The hook that sweeps the catch bar and the green zone a tap must hit. All positions are local x on
// the bar.
#pragma once
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/ui_widgets.h"

namespace isle::panels {

class Hook : public engine::Component {
public:
    float moveSpeedPercent = 0.2f;
    bool isReversed = false;
    float direction = 1;
    engine::Ref<engine::GameObject> minXPos, maxXPos;
    engine::Ref<engine::RectTransform> greenZone;
    engine::Ref<engine::GameObject> hookRect;
    float minX = 0, maxX = 0;
    float greenZoneLeft = 0, greenZoneRight = 0;
    bool startFishing = false;
    float moveAreaWidth = 0;
    bool hasStoppedForTutorial = false;
    int count = 0;

    void Start() override { InitBounds(); }
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<Hook>(*this); }
    void Update() override;
    void StartFishing();
    void RandomizeGreenZone();
    bool IsHookInGreenZone() const;
    void StopForTut() { startFishing = false; }
    void ContinueAction() { startFishing = true; }
    float HookX() const;
    float ZoneWidth() const { return greenZone ? greenZone->sizeDelta.x : 0; }

private:
    void InitBounds();
    void SetRandomPositionForGreenZone();
    void UpdateEdges();
};

// While the fishing tutorial runs, the zone sits at fixed places and the hook stops on it.
bool FishingTutorialGuided();

}  // namespace isle::panels
