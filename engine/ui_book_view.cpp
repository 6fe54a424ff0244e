// Book view turns: one page at a time, never two at once, within the turnable range.
#include "engine/ui_book_view.h"

#include <algorithm>

#include "engine/runtime.h"

namespace isle::engine {

void BookView::SetCurrentPaper(int paper) {
    // The upper bound is the number of papers, not the last index: with four papers, 4 is the
    // fully turned book, whose right page is null.
    currentPaper_ = std::clamp(paper, 0, static_cast<int>(papers.size()));
    UpdatePages();
}

void BookView::UpdatePages() { ++redraws_; }

GameObject* BookView::leftPage() const {
    int i = currentPaper_ - 1;
    return i >= 0 && i < static_cast<int>(papers.size()) ? papers[i].Back.get() : nullptr;
}

GameObject* BookView::rightPage() const {
    int i = currentPaper_;
    return i >= 0 && i < static_cast<int>(papers.size()) ? papers[i].Front.get() : nullptr;
}

// The range applies to the paper being moved, which differs by direction. With papers 1 to 2
// turnable, current paper 1 cannot go back (it would move paper 0) and current paper 3 cannot go
// forward.
bool BookView::CanFlip(FlipMode mode) const {
    if (mode == FlipMode::RightToLeft)  // turns the current paper to the left
        return currentPaper_ < static_cast<int>(papers.size()) && currentPaper_ <= EndFlippingPaper &&
               currentPaper_ >= StartFlippingPaper;
    int turned = currentPaper_ - 1;  // turns the paper on the left back to the right
    return turned >= 0 && turned >= StartFlippingPaper && turned <= EndFlippingPaper;
}

bool BookView::AutoFlip(FlipMode mode, float duration, std::function<void()> onComplete) {
    if (flipping_ || !CanFlip(mode)) return false;
    flipping_ = true;
    mode_ = mode;
    duration_ = duration;
    elapsed_ = 0;
    onComplete_ = std::move(onComplete);
    // Without a duration the turn finishes inside this call, so onComplete has already run when
    // true is returned.
    if (duration <= 0) Update();
    return true;
}

bool BookView::DragFlip(FlipMode mode, bool complete) {
    if (flipping_) return false;
    // A drag that falls back moves no paper, so it is not checked against the range.
    if (complete) {
        if (!CanFlip(mode)) return false;
        SetCurrentPaper(currentPaper_ + (mode == FlipMode::RightToLeft ? 1 : -1));
    }
    OnFlip.Invoke();
    return true;
}

void BookView::Update() {
    if (!flipping_) return;
    elapsed_ += Runtime::Current().time().unscaledDeltaTime;
    if (elapsed_ < duration_) return;
    flipping_ = false;
    SetCurrentPaper(currentPaper_ + (mode_ == FlipMode::RightToLeft ? 1 : -1));
    // The callback is moved out after the turn is fully settled, so it may start the next AutoFlip
    // and store a new one.
    auto done = std::move(onComplete_);
    onComplete_ = nullptr;
    if (done) done();
}

// The copy takes over the turnable range but starts without papers, at paper 0 and with no turn
// running.
std::unique_ptr<Component> BookView::Clone() const {
    auto c = std::make_unique<BookView>();
    c->StartFlippingPaper = StartFlippingPaper;
    c->EndFlippingPaper = EndFlippingPaper;
    return c;
}

}  // namespace isle::engine
