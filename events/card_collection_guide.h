// The card event's start and end previews, and the guide: a few sliding pages that explain the album,
// with their captions fading in one after another.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/task.h"
#include "engine/tween.h"
#include "engine/ui_widgets.h"

namespace isle::events {

class CardCollectionPreviewPopup : public engine::Clonable<CardCollectionPreviewPopup> {
public:
    static constexpr float SCALE_SECONDS = 0.3f;
    engine::Ref<engine::GameObject> popup;
    engine::Ref<engine::Text> textCountDown;
    engine::TaskId countdown = 0;

    void Show();
    void OnClose(std::function<void()> action);
    void StartCountdown();
    void StopCountdown();
    void OnDisable() override;
    // "1d 01h", "00h 59m"; "0d00h" at 0.
    static std::string CountdownText(int remaining);

private:
    engine::Task Countdown();
};

struct TutorialTextData {
    int textCount = 0;
    std::vector<std::string> localizeKeys;
};

class CardCollectionTutorialManager : public engine::Clonable<CardCollectionTutorialManager> {
public:
    static constexpr const char* LOG = "CardCollectionTutorialManager";
    static constexpr float FIRST_PAGE_SPACING = 150, PAGE_SPACING = 90;

    // Page templates, in page order; a null builder is skipped.
    std::vector<std::function<engine::GameObject*(engine::GameObject* parent)>> tutorialTemplates;
    engine::Ref<engine::GameObject> tutorialContainer;
    engine::Ref<engine::HorizontalLayoutGroup> captionRow;
    float animationDuration = 0.5f;
    engine::Ease animationEase = engine::Ease::OutCubic;
    std::string skeletonAnimationName = "start";
    engine::Ref<engine::Text> text1, text2, text3;
    std::map<int, TutorialTextData> tutorialTextData;
    int currentTutorialIndex = 0;
    engine::Ref<engine::GameObject> currentTutorialInstance;
    bool isAnimating = false;
    std::optional<engine::Rect> containerRect;
    std::vector<engine::Ref<engine::GameObject>> tutorialInstances;
    std::vector<engine::Tween> activeSlides;
    // Runs when the guide closes (the album's OnShowPopupAfterTut).
    std::function<void()> onClosed;

    void Awake() override;
    void OnDestroy() override;
    void Initialize();
    void ShowTutorial(int index);
    void OnClickLeft();
    void OnClickRight();
    void NavigateToTutorial(int target, bool movingLeft);
    void Close();
    bool IsAnimating() const { return isAnimating; }
    void UpdateButtons() {}
    void UpdateTutorialTexts(int index);

private:
    void StopSlides();
    void DestroyPages();
    void PlayPageAnimation(engine::GameObject& page);
    int slidesRunning_ = 0;
};

}  // namespace isle::events
