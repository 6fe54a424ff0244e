/*
 * Animates the settings panels and builds their common parts. PopIn and PopOut both begin by
 * killing the popup's running tween, so the latest call decides where the popup ends up. The HUD
 * variants wrap them and switch the play HUD and the quest list together. The builders rest on
 * Place for their rectangles, and they translate a label's key once, when the label is built, so a
 * later language change does not reach that text by itself.
 */
#include "ui/settings/panel_motion.h"

#include <algorithm>

#include "data/data_links.h"
#include "engine/ref.h"
#include "engine/tween.h"
#include "frame/audio_manager.h"
#include "frame/game_utils.h"
#include "frame/manager_container.h"
#include "ui/hud/ui_play.h"
#include "ui/settings/settings_services.h"
#include "ui/theme/ui_theme.h"

namespace isle::ui {

namespace {
// The family's look: a light plate, darker buttons on it, dark words.
// The settings family stands on the theme's plate like every other panel.
constexpr engine::Color PLATE_COLOUR = UiTheme::PLATE;
constexpr engine::Color BUTTON_PLATE{0.42f, 0.66f, 0.86f, 1};
constexpr engine::Color LABEL_COLOUR{0.18f, 0.13f, 0.09f, 1};
}  // namespace

// `panel` and `popup` may be the same object. The old tween is killed first so that an unfinished
// shrink cannot fight the growth over the same scale, and the scale is zeroed before activation so
// that the popup never shows at full size.
void PopIn(engine::GameObject& panel, engine::GameObject& popup, float seconds, std::function<void()> then) {
    engine::TweenManager::Current().Kill(&popup);
    popup.transform().localScale = {0, 0, 0};
    panel.SetActive(true);
    auto tween = engine::Tweens::Scale(popup, 1.0f, seconds).SetEase(engine::Ease::OutBack);
    if (then) tween.OnComplete(std::move(then));
}

void PopOut(engine::GameObject& panel, engine::GameObject& popup, std::function<void()> then, float seconds) {
    engine::TweenManager::Current().Kill(&popup);
    engine::Tweens::Scale(popup, 0.0f, seconds)
        .SetEase(engine::Ease::InBack)
        .OnComplete([panel = engine::Ref<engine::GameObject>(&panel), then = std::move(then)] {
            // The panel is hidden before `then` runs, so `then` may open this panel again without
            // having it hidden afterwards. `then` runs even if the panel has been destroyed
            // meanwhile.
            if (auto* p = panel.get()) p->SetActive(false);
            if (then) then();
        });
}

void PopInOverHud(engine::GameObject& panel, engine::GameObject& popup, std::function<void()> then) {
    PopIn(panel, popup, 0.5f, std::move(then));
    // The HUD goes as soon as the growth starts, not when it ends.
    SetHudShown(false);
}

void PopOutToHud(engine::GameObject& panel, engine::GameObject& popup, std::function<void()> then) {
    // The HUD returns only after the shrink has ended and the panel is hidden, and before the
    // caller's `then`, which may therefore hide it again.
    PopOut(panel, popup, [then = std::move(then)] {
        SetHudShown(true);
        if (then) then();
    });
}

void SetUIPlayShown(bool shown) {
    if (auto* hud = UIPlay::Instance()) shown ? hud->Show() : hud->Hide();
}

void SetHudShown(bool shown) {
    SetUIPlayShown(shown);
    auto& s = SettingsServices::Get();
    SettingsServices::Call(shown ? s.QuestPanelShow : s.QuestPanelHide);
}

void SetShown(const engine::Ref<engine::GameObject>& part, bool shown) {
    if (auto* go = part.get()) go->SetActive(shown);
}

void ShowToast(const std::string& key) {
    // Without a registered handler the toast is dropped silently.
    if (auto& notify = data::DataLinks::Get().NotifyShow) notify(frame::GameUtils::GetTranslateText(key));
}

void PlayAppear(const std::string& clip) {
    // An empty clip name gives a silent panel.
    if (clip.empty()) return;
    if (auto* audio = frame::ManagerContainer::GetManager<frame::AudioManager>()) audio->PlayOneShot(clip);
}

// Reuses a rectangle the part already has, so a placed part can be placed again.
engine::GameObject& Place(engine::GameObject& part, engine::Vec2 size, engine::Vec2 at) {
    auto* rect = part.GetComponent<engine::RectTransform>();
    if (!rect) rect = part.AddComponent<engine::RectTransform>();
    rect->SetSize(size);
    rect->SetAnchoredPosition(at);
    return part;
}

engine::Button* AddButton(engine::GameObject& parent, const std::string& name, std::function<void()> onClick) {
    auto* button = AddChild<engine::Button>(parent, name);
    button->onClick.AddListener(std::move(onClick));
    return button;
}

engine::Button* AddButton(engine::GameObject& parent, const std::string& name, std::function<void()> onClick,
                          engine::Vec2 size, engine::Vec2 at, const std::string& sprite, const std::string& labelKey) {
    auto* go = engine::GameObject::Create(name, &parent);
    Place(*go, size, at);
    auto* image = go->AddComponent<engine::Image>();
    if (sprite.empty()) image->color = BUTTON_PLATE;
    else image->SetSprite(engine::Sprite{sprite, size});
    auto* button = go->AddComponent<engine::Button>();
    button->onClick.AddListener(std::move(onClick));
    // The label covers the whole button and its font follows the height: 90 high gives 36, while
    // 110 would give 44 and is capped at 40.
    if (!labelKey.empty()) AddLabel(*go, "Label", size, {}, labelKey, std::min(40.f, size.y * 0.4f));
    return button;
}

engine::Button* AddCloseButton(engine::GameObject& plate, std::function<void()> onClick) {
    const auto* rect = plate.GetComponent<engine::RectTransform>();
    // Positions count from the centre, so the corner lies half the size away. A plate of 860 x
    // 1000 puts the button at {360, 430}, and its 100 units end 20 short of both edges. A plate
    // without a rectangle is taken to be PLATE_SIZE.
    const engine::Vec2 half = rect ? rect->size() / 2 : PLATE_SIZE / 2;
    return AddButton(plate, "Close", std::move(onClick), {100, 100}, {half.x - 70, half.y - 70}, "UI/Popup/btnClose");
}

engine::Text* AddLabel(engine::GameObject& parent, const std::string& name, engine::Vec2 size, engine::Vec2 at,
                       const std::string& key, float fontSize) {
    auto* go = engine::GameObject::Create(name, &parent);
    Place(*go, size, at);
    auto* label = go->AddComponent<engine::Text>();
    // Labels lie on top of buttons; if they took touches, they would keep them from the button
    // beneath.
    label->raycastTarget = false;
    label->fontSize = fontSize;
    label->color = LABEL_COLOUR;
    if (!key.empty()) label->SetText(frame::GameUtils::GetTranslateText(key));
    return label;
}

void MakeBackdrop(engine::GameObject& panel) {
    auto* rect = panel.GetComponent<engine::RectTransform>();
    if (!rect) rect = panel.AddComponent<engine::RectTransform>();
    // Anchors at opposite corners with no extra size stretch the shade over its parent, whatever
    // the screen's size.
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
    panel.AddComponent<engine::Image>()->color = engine::Color{0, 0, 0, 0.55f};
}

void MakePlate(engine::GameObject& popup, engine::Vec2 size) {
    Place(popup, size, {});
    popup.AddComponent<engine::Image>()->color = PLATE_COLOUR;
}

}  // namespace isle::ui
