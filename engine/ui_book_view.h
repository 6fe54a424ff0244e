// Page-curl book view as a state holder: papers with a front and a back page, the current paper, the
// turnable range, programmatic and dragged turns, and the redraw of the shown pages.
#pragma once
#include <functional>
#include <vector>

#include "engine/ui_widgets.h"

namespace isle::engine {

struct Paper {
    Ref<GameObject> Front;  // right-hand page while this paper is current
    Ref<GameObject> Back;   // left-hand page while the next paper is current
};

// With current paper c the left page is the back of paper c − 1 and the right page the front of paper c.
class BookView : public Component {
public:
    enum class FlipMode { RightToLeft, LeftToRight };  // forward, backward

    std::vector<Paper> papers;
    int StartFlippingPaper = 0;  // first and last paper that may be turned
    int EndFlippingPaper = 0;
    UiEvent<> OnFlip;            // after the player turns (or lets go of) a page by dragging

    int currentPaper() const { return currentPaper_; }
    // Clamped to 0 … papers.size(); redraws.
    void SetCurrentPaper(int paper);
    void UpdatePages();
    GameObject* leftPage() const;
    GameObject* rightPage() const;
    int redrawCount() const { return redraws_; }

    bool isFlipping() const { return flipping_; }
    bool CanFlip(FlipMode mode) const;
    // Turns one page over `duration` real seconds, then redraws and runs onComplete. False (nothing
    // happens) while a turn runs or when the page may not be turned.
    bool AutoFlip(FlipMode mode, float duration, std::function<void()> onComplete = {});
    // The player's drag: `complete` turns the page, otherwise it falls back. Either way OnFlip is raised.
    bool DragFlip(FlipMode mode, bool complete = true);

    void Update() override;
    std::unique_ptr<Component> Clone() const override;

private:
    int currentPaper_ = 0;
    int redraws_ = 0;
    bool flipping_ = false;
    FlipMode mode_ = FlipMode::RightToLeft;
    float duration_ = 0, elapsed_ = 0;
    std::function<void()> onComplete_;
};

}  // namespace isle::engine
