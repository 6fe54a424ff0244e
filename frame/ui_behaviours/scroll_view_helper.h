// A scroll view that shrinks to short content (and stops scrolling then), and scrolls a chosen element
// into sight over a few frames.
#pragma once
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/task.h"
#include "engine/ui_widgets.h"

namespace isle::frame {

class ScrollViewHelper : public engine::Clonable<ScrollViewHelper> {
public:
    static constexpr float VISIBLE_ALLOWANCE_SECONDS = 3;

    bool horizontal = false;
    bool vertical = false;
    float timeToVisible = 0.5f;
    engine::Ref<engine::RectTransform> content;
    bool resize = false;
    engine::Ref<engine::ScrollRect> scroll;
    int height = 0;
    int originScrollViewHeight = 0;

    // Callers start it; it scrolls until `element` lies inside the viewport, for at most 3 s.
    engine::Task MakeElementVisible(engine::Ref<engine::RectTransform> element);

    void Awake() override;
    void Start() override;
    void Update() override;
    void ReadFields(const nlohmann::json& f) override;

private:
    engine::Task MeasureOrigin();
};

}  // namespace isle::frame
