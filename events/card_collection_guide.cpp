// Card event previews and guide.
#include "events/card_collection_guide.h"

#include <cstdio>

#include "engine/camera.h"
#include "engine/log.h"
#include "events/data_wrapper_card.h"
#include "frame/animation/spine_graphic_animation_controller.h"
#include "frame/game_utils.h"
#include "frame/manager_extension.h"
#include "frame/utils.h"

namespace isle::events {

// ---- preview ------------------------------------------------------------------------------------

std::string CardCollectionPreviewPopup::CountdownText(int remaining) {
    if (remaining <= 0) return "0d00h";
    const float t = static_cast<float>(remaining);
    const int days = frame::Utils::GetDays(t);
    char text[32];
    // From one day up the text shows days and hours, below that hours and minutes: 90000 seconds
    // gives "1d 01h" and 3900 gives "01h 05m".
    if (days != 0) std::snprintf(text, sizeof text, "%dd %02dh", days, frame::Utils::GetHoursInDay(t));
    else std::snprintf(text, sizeof text, "%02dh %02dm", frame::Utils::GetHoursInDay(t), frame::Utils::GetMinutes(t) % 60);
    return text;
}

void CardCollectionPreviewPopup::Show() {
    gameObject().SetActive(true);
    if (engine::GameObject* part = popup.get()) {
        // Drops a closing tween that is still running, since its end would deactivate the popup
        // just shown.
        engine::Tweens::Kill(part);
        part->transform().localScale = engine::Vec3{0, 0, 0};
        engine::Tweens::Scale(*part, 1.0f, SCALE_SECONDS).SetEase(engine::Ease::OutBack);
    }
    if (textCountDown) StartCountdown();
}

// Shrinks the popup, then deactivates it and runs the action. The action runs even if the popup
// itself is gone by then.
void CardCollectionPreviewPopup::OnClose(std::function<void()> action) {
    StopCountdown();
    engine::Ref<CardCollectionPreviewPopup> self(this);
    auto done = [self, action = std::move(action)] {
        if (auto* p = self.get()) p->gameObject().SetActive(false);
        if (action) action();
    };
    engine::GameObject* part = popup.get();
    // With no part to animate, the popup closes and the action runs before this call returns.
    if (!part) return done();
    engine::Tweens::Kill(part);
    engine::Tweens::Scale(*part, engine::Vec3{0.3f, 0.3f, 1}, SCALE_SECONDS).SetEase(engine::Ease::InBack).OnComplete(done);
}

void CardCollectionPreviewPopup::StartCountdown() {
    // Ends an earlier run first, so showing the popup twice does not leave two loops writing the
    // same label.
    StopCountdown();
    if (textCountDown) countdown = StartCoroutine(Countdown());
}

void CardCollectionPreviewPopup::StopCountdown() {
    StopCoroutine(countdown);
    countdown = 0;
}

// Covers the popup being disabled by other means than OnClose.
void CardCollectionPreviewPopup::OnDisable() { StopCountdown(); }

engine::Task CardCollectionPreviewPopup::Countdown() {
    while (true) {
        // Asks for the remaining time on each pass instead of counting down a local value, so
        // delays between passes do not add up to an error.
        const int remaining = DataWrapperCard::GetEventTimeRemaining();
        if (auto* label = textCountDown.get()) label->SetText(CountdownText(remaining));
        // Tested after the label is written, so the final "0d00h" stays visible.
        if (remaining <= 0) break;
        co_await engine::WaitRealtime{1};
    }
    // The loop ended by itself, so the handle is cleared and StopCountdown will not act on a
    // finished coroutine.
    countdown = 0;
}

// ---- guide --------------------------------------------------------------------------------------

void CardCollectionTutorialManager::Awake() {
    // Measured once for the slide distance; without it NavigateToTutorial uses the screen width.
    if (auto* c = tutorialContainer.get())
        if (auto* r = c->GetComponent<engine::RectTransform>()) containerRect = r->rect();
    // Maps a page index to its caption count and text keys. A page added to the templates needs an
    // entry here, or it shows no captions and logs a warning.
    tutorialTextData = {
        {0, {3, {"tut_card_collection_1", "tut_card_collection_2", "tut_card_collection_3"}}},
        {1, {1, {"tut_card_collection_4"}}},
        {2, {3, {"tut_card_collection_5", "tut_card_collection_6", "tut_card_collection_7"}}},
    };
}

void CardCollectionTutorialManager::OnDestroy() {
    // Slides must stop before the pages go, because their getters and setters hold plain pointers
    // to the pages' rectangles.
    StopSlides();
    DestroyPages();
}

void CardCollectionTutorialManager::StopSlides() {
    for (auto& t : activeSlides) t.Kill();
    activeSlides.clear();
    // Reset by hand so the next pair of slides counts from zero.
    slidesRunning_ = 0;
}

void CardCollectionTutorialManager::DestroyPages() {
    for (auto& page : tutorialInstances)
        if (auto* p = page.get()) engine::GameObject::Destroy(p);
    tutorialInstances.clear();
    currentTutorialInstance = nullptr;
}

void CardCollectionTutorialManager::Initialize() {
    if (tutorialTemplates.empty()) {
        engine::Log::Warn(LOG, "CardCollectionTutorialManager: No tutorial templates assigned");
        return;
    }
    // Starts from a clean list, so calling Initialize again replaces the pages instead of adding
    // to them.
    StopSlides();
    DestroyPages();
    if (engine::GameObject* container = tutorialContainer.get())
        for (auto& tpl : tutorialTemplates) {
            // Empty templates and templates that make no page are skipped. Page indexes therefore
            // count the pages actually made, and the captions follow those indexes.
            if (!tpl) continue;
            engine::GameObject* page = tpl(container);
            if (!page) continue;
            page->SetActive(false);
            tutorialInstances.emplace_back(page);
        }
    currentTutorialIndex = 0;
    ShowTutorial(0);
}

void CardCollectionTutorialManager::ShowTutorial(int index) {
    if (index < 0 || index >= static_cast<int>(tutorialInstances.size())) return;
    if (auto* shown = currentTutorialInstance.get()) shown->SetActive(false);
    engine::GameObject* page = tutorialInstances[index].get();
    currentTutorialInstance = page;
    if (!page) return;
    page->SetActive(true);
    // The centre is also where the slides in NavigateToTutorial bring a page to rest.
    if (auto* r = page->GetComponent<engine::RectTransform>()) r->SetAnchoredPosition({0, 0});
    PlayPageAnimation(*page);
    UpdateTutorialTexts(index);
}

void CardCollectionTutorialManager::PlayPageAnimation(engine::GameObject& page) {
    auto* anim = page.GetComponent<frame::SpineGraphicAnimationController>();
    // The controller may sit on the page or anywhere below it. A page without one is still shown,
    // with a warning.
    if (!anim) anim = page.GetComponentInChildren<frame::SpineGraphicAnimationController>(true);
    if (!anim) {
        engine::Log::Warn(LOG, "CardCollectionTutorialManager: SpineGraphicAnimationController not found in tutorial instance: " +
                                   page.name);
        return;
    }
    anim->PlayAnimationDuplicate(skeletonAnimationName, false);
}

void CardCollectionTutorialManager::UpdateTutorialTexts(int index) {
    engine::Text* texts[] = {text1.get(), text2.get(), text3.get()};
    // All three labels are hidden first, so a page with one caption shows none left over from a
    // page with three.
    for (auto* t : texts)
        if (t) t->gameObject().SetActive(false);
    auto it = tutorialTextData.find(index);
    if (it == tutorialTextData.end()) {
        engine::Log::Warn(LOG, "CardCollectionTutorialManager: No text data for tutorial index " + std::to_string(index));
        return;
    }
    if (auto* row = captionRow.get()) row->spacing = index == 0 ? FIRST_PAGE_SPACING : PAGE_SPACING;
    const TutorialTextData& data = it->second;
    // k counts from 1 because it also sets the delay below; the label and key arrays use k - 1.
    for (int k = 1; k <= 3 && k <= data.textCount && k <= static_cast<int>(data.localizeKeys.size()); ++k) {
        engine::Text* t = texts[k - 1];
        if (!t) continue;
        // Ends a fade left from the previous page, which would otherwise keep writing the alpha
        // that is reset on the next line.
        engine::Tweens::Kill(t);
        t->color.a = 0;
        t->SetText(frame::GameUtils::GetTranslateText(data.localizeKeys[k - 1]));
        t->gameObject().SetActive(true);
        engine::Ref<engine::Text> ref(t);
        // Captions appear one after another: they start at 0.2, 0.4 and 0.6 seconds and fade in
        // over 0.4, so the third is complete after 1 second. The label is held by reference
        // because it may be gone when the delay ends.
        frame::ManagerExtension::DelayInvoke(
            engine::Ref<engine::Object>(this),
            [ref] {
                if (auto* text = ref.get())
                    engine::Tweens::To(
                        text, [ref] { return ref ? ref->color.a : 1.0f; },
                        [ref](float a) {
                            if (auto* t = ref.get()) t->color.a = a;
                        },
                        1.0f, 0.4f);
            },
            0.2f * static_cast<float>(k), true);
    }
}

void CardCollectionTutorialManager::OnClickLeft() {
    const int n = static_cast<int>(tutorialInstances.size());
    // Clicks during a slide are ignored, and a single page has nowhere to go.
    if (isAnimating || n <= 1) return;
    // Wraps round: with three pages, left from page 0 goes to page 2. The direction flag follows
    // the button, not the index, so a wrapped move slides the same way as an ordinary one.
    NavigateToTutorial(currentTutorialIndex == 0 ? n - 1 : currentTutorialIndex - 1, true);
}

void CardCollectionTutorialManager::OnClickRight() {
    const int n = static_cast<int>(tutorialInstances.size());
    if (isAnimating || n <= 1) return;
    NavigateToTutorial(currentTutorialIndex == n - 1 ? 0 : currentTutorialIndex + 1, false);
}

void CardCollectionTutorialManager::NavigateToTutorial(int target, bool movingLeft) {
    if (target < 0 || target >= static_cast<int>(tutorialInstances.size()) || target == currentTutorialIndex) return;
    engine::GameObject* page = tutorialInstances[target].get();
    if (!page) {
        engine::Log::Error(LOG, "CardCollectionTutorialManager: Tutorial instance at index " + std::to_string(target) +
                                    " is null!");
        return;
    }
    StopSlides();
    isAnimating = true;
    const float width = containerRect ? containerRect->width : engine::Screen::Current().width;
    auto* rect = page->GetComponent<engine::RectTransform>();
    if (!rect) {
        engine::Log::Warn(LOG, "CardCollectionTutorialManager: the tutorial page has no rectangle");
        // Releases the flag set above; otherwise both buttons would stay blocked.
        isAnimating = false;
        return;
    }
    page->SetActive(true);
    PlayPageAnimation(*page);
    UpdateTutorialTexts(target);
    // The new page enters from the side of the button pressed and the old one leaves on the other.
    // Moving left with a width of 1000, the new page goes from -1000 to 0 and the old one from 0
    // to 1000.
    rect->SetAnchoredPosition({movingLeft ? -width : width, 0});
    engine::GameObject* shown = currentTutorialInstance.get();
    engine::Ref<CardCollectionTutorialManager> self(this);
    engine::Ref<engine::GameObject> previous(shown), next(page);
    auto ended = [self, previous, next, target] {
        auto* m = self.get();
        // Both slides share this callback, and only the last to finish does the work: two slides
        // count 2, 1, 0.
        if (!m || --m->slidesRunning_ > 0) return;
        if (auto* p = previous.get(); p && p != next.get()) p->SetActive(false);
        m->currentTutorialInstance = next;
        m->isAnimating = false;
        // The index changes only here, so until the slides are done it still names the page being
        // left.
        m->currentTutorialIndex = target;
        m->activeSlides.clear();
    };
    auto slide = [&](engine::GameObject& go, float x) {
        // A page without a rectangle still gets a tween that moves nothing, so its end is counted
        // like the other's.
        auto* r = go.GetComponent<engine::RectTransform>();
        ++slidesRunning_;
        activeSlides.push_back(engine::Tweens::To(
                                   &go, [r] { return r ? r->anchoredPosition() : engine::Vec2{}; },
                                   [r](engine::Vec2 p) {
                                       if (r) r->SetAnchoredPosition(p);
                                   },
                                   engine::Vec2{x, 0}, animationDuration)
                                   .SetEase(animationEase)
                                   .OnComplete(ended));
    };
    slide(*page, 0);
    if (shown && shown != page) slide(*shown, movingLeft ? width : -width);
}

void CardCollectionTutorialManager::Close() {
    // Stopped first so that no slide finishes later and sets the current page again after the
    // reset below.
    StopSlides();
    if (auto* shown = currentTutorialInstance.get()) shown->SetActive(false);
    currentTutorialInstance = nullptr;
    currentTutorialIndex = 0;
    // Stopped slides do not reach the callback that normally clears this flag.
    isAnimating = false;
    // Runs while the guide object is still active; it is deactivated only afterwards.
    if (onClosed) onClosed();
    gameObject().SetActive(false);
}

}  // namespace isle::events
