#include "ui/settings/panel_motion.h"

#include "data/data_links.h"
#include "engine/ref.h"
#include "engine/tween.h"
#include "frame/audio_manager.h"
#include "frame/game_utils.h"
#include "frame/manager_container.h"
#include "ui/hud/ui_play.h"
#include "ui/settings/settings_services.h"

namespace isle::ui {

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
            if (auto* p = panel.get()) p->SetActive(false);
            if (then) then();
        });
}

void PopInOverHud(engine::GameObject& panel, engine::GameObject& popup, std::function<void()> then) {
    PopIn(panel, popup, 0.5f, std::move(then));
    SetHudShown(false);
}

void PopOutToHud(engine::GameObject& panel, engine::GameObject& popup, std::function<void()> then) {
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
    if (auto& notify = data::DataLinks::Get().NotifyShow) notify(frame::GameUtils::GetTranslateText(key));
}

void PlayAppear(const std::string& clip) {
    if (clip.empty()) return;
    if (auto* audio = frame::ManagerContainer::GetManager<frame::AudioManager>()) audio->PlayOneShot(clip);
}

engine::Button* AddButton(engine::GameObject& parent, const std::string& name, std::function<void()> onClick) {
    auto* button = AddChild<engine::Button>(parent, name);
    button->onClick.AddListener(std::move(onClick));
    return button;
}

}  // namespace isle::ui
