/*
 * Drives a menu that slides between CLOSED_X and OPEN_X, with isScroll as the one record of which
 * way it is heading. The dot is the OR of two remembered states: the friends' state arrives by
 * event, the mailbox's is polled, and both go through ForceUpdateNotification. OnEnable resets the
 * menu to closed and starts both sources, and OnDisable stops them, so the two must stay paired.
 * Build creates the objects while inactive and enables them last.
 */
#include "ui/settings/setting_area.h"

#include "engine/tween.h"
#include "engine/ui_widgets.h"
#include "frame/popup/base_popup.h"
#include "ui/settings/panel_motion.h"
#include "ui/settings/setting_panel.h"
#include "ui/settings/settings_services.h"

namespace isle::ui {

// The event token is left out on purpose of ownership: it belongs to the source's subscription,
// and a copy holding it would cancel that one in its own OnDisable. The copy gets its own token,
// and fresh notification states, in OnEnable.
SettingArea::SettingArea(const SettingArea& o)
    : engine::Clonable<SettingArea>(o),
      buttonArrow(o.buttonArrow),
      arrowIcon(o.arrowIcon),
      bgSetting(o.bgSetting),
      noti(o.noti),
      isScroll(o.isScroll) {}

void SettingArea::OnEnable() {
    isScroll = false;
    if (auto* icon = arrowIcon.get()) icon->transform().localRotationZ = 180;
    if (auto* bg = bgSetting.get()) {
        bg->transform().localPosition.x = CLOSED_X;
        bg->SetActive(false);
    }
    auto& s = SettingsServices::Get();
    friendToken_ = s.OnNotificationStateChanged.Subscribe([self = engine::Ref<SettingArea>(this)](bool on) {
        if (auto* a = self.get()) a->OnFriendNotificationChanged(on);
    });
    // The event and the poll react to changes only, so the current states are asked for here;
    // otherwise news that was already waiting would not light the dot.
    previousFriendNotification = SettingsServices::Ask(s.FriendIconHasNotification);
    previousMailboxNotification = SettingsServices::Ask(s.MailBoxHasNotification);
    StartCoroutine(PollMailbox(engine::Ref<SettingArea>(this)));
    ForceUpdateNotification();
}

void SettingArea::OnDisable() {
    if (friendToken_) SettingsServices::Get().OnNotificationStateChanged.Unsubscribe(*friendToken_);
    friendToken_.reset();
    // Ends the polling loop, which has no other exit while the area exists. Left running, it would
    // be joined by a second one at the next OnEnable.
    StopAllCoroutines();
}

// Static and given a Ref instead of using this, since the area can disappear during a wait; the
// Ref is looked up anew after each one. A change in the mailbox shows after about half a second at
// most.
engine::Task SettingArea::PollMailbox(engine::Ref<SettingArea> self) {
    while (true) {
        co_await engine::WaitSeconds{MAILBOX_POLL_SECONDS};
        auto* area = self.get();
        if (!area) co_return;
        const bool now = SettingsServices::Ask(SettingsServices::Get().MailBoxHasNotification);
        if (now != area->previousMailboxNotification) {
            area->previousMailboxNotification = now;
            area->ForceUpdateNotification();
        }
    }
}

void SettingArea::OnFriendNotificationChanged(bool hasNotification) {
    // Repeated reports of the same state are dropped before they reach the dot.
    if (hasNotification == previousFriendNotification) return;
    previousFriendNotification = hasNotification;
    ForceUpdateNotification();
}

void SettingArea::ForceUpdateNotification() {
    // Either source is enough: when the friends' news is read but mail is waiting, the dot stays
    // lit.
    if (auto* dot = noti.get()) dot->SetActive(previousFriendNotification || previousMailboxNotification);
}

void SettingArea::OnClickArrow() {
    // Flipped before any tween starts, so the branches below and a closing tween still under way
    // both see the new direction.
    isScroll = !isScroll;
    if (auto* button = buttonArrow.get()) {
        // Stops a pulse still running from a quick earlier tap, so two do not pull at the scale
        // together. The new one ends at 1.0 wherever the old one stopped.
        engine::TweenManager::Current().Kill(button);
        auto pulse = engine::Tweens::NewSequence();
        pulse.Append(engine::Tweens::Scale(*button, engine::Vec3{1.1f, 1.1f, 1}, 0.15f).SetEase(engine::Ease::OutQuad))
            .Append(engine::Tweens::Scale(*button, 1.0f, 0.12f).SetEase(engine::Ease::InQuad));
    }
    auto* icon = arrowIcon.get();
    auto* bg = bgSetting.get();
    if (isScroll) {
        if (icon) engine::Tweens::RotateZ(*icon, 0, 0.3f);
        if (bg) {
            // Must be active before it slides, as closing leaves it hidden.
            bg->SetActive(true);
            engine::Tweens::LocalMoveX(*bg, OPEN_X, 0.3f).SetEase(engine::Ease::OutQuad);
        }
    } else {
        if (icon) engine::Tweens::RotateZ(*icon, 180, 0.25f);
        if (bg)
            engine::Tweens::LocalMoveX(*bg, CLOSED_X, 0.3f).SetEase(engine::Ease::InQuad).OnComplete([ref = engine::Ref<engine::GameObject>(bg), self = engine::Ref<SettingArea>(this)] {
                // A tap during the 0.3 seconds of closing reopens the menu; without the isScroll
                // check, this callback could then hide the menu just opened.
                if (auto* b = ref.get(); b && self && !self->isScroll) b->SetActive(false);
            });
    }
}

void SettingArea::OnClickSetting() {
    auto& s = SettingsServices::Get();
    if (SettingsServices::Ask(s.IsAdFullActive)) {
        if (SettingsServices::Ask(s.IsPopupFirst)) {
            // The offer is a panel of the UI root and hides the HUD itself: fading the root would hide
            // the offer too, and nothing would bring the root back when no offer opened.
            if (s.ShowRemoveAdPanel) s.ShowRemoveAdPanel({});
            SettingsServices::Call(s.ShowRemoveAdButton);
        } else if (s.ShowInterstitial) {
            // The view is logged from the callback, not at the moment the ad is requested.
            s.ShowInterstitial([] {
                if (auto& log = SettingsServices::Get().LogAdsFullShow) log("setting");
            });
        }
    }
    // Reached on every path, so the settings open whether or not an offer or an ad was shown.
    if (auto* panel = SettingPanel::Instance()) panel->Show();
}

SettingArea* SettingArea::Build(engine::GameObject* parent) {
    auto* go = engine::GameObject::Create("SettingArea", parent);
    go->SetActive(false);  // enabled once its parts are in place
    // The menu stands in the top-right corner under the counters; its background slides in from beyond
    // the edge and is hidden while closed.
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->anchorMin = rect->anchorMax = rect->pivot = {1, 1};
    rect->sizeDelta = {100, 100};
    rect->SetAnchoredPosition({-15, -95});
    auto* area = go->AddComponent<SettingArea>();
    // Gives a part its size, position and image. Without a sprite name it becomes a translucent
    // black plate, as the menu's background does.
    auto place = [](engine::GameObject& part, engine::Vec2 size, engine::Vec3 at, const std::string& sprite) {
        part.AddComponent<engine::RectTransform>()->sizeDelta = size;
        part.transform().localPosition = at;
        auto* image = part.AddComponent<engine::Image>();
        if (sprite.empty()) image->color = engine::Color{0, 0, 0, 0.45f};
        else image->SetSprite(engine::Sprite{"UI/HUD/" + sprite, size});
    };
    auto* bg = engine::GameObject::Create("BgSetting", go);
    place(*bg, {600, 120}, {CLOSED_X, -50, 0}, "");
    bg->SetActive(false);
    area->bgSetting = bg;
    // The arrow and the dot are children of the area itself, so they stay visible while the
    // background, with the settings and mailbox buttons under it, is hidden.
    area->buttonArrow = &AddButton(*go, "ButtonArrow", OnPanel(area, &SettingArea::OnClickArrow))->gameObject();
    place(*area->buttonArrow, {100, 100}, {-50, -50, 0}, "ButtonArrow");
    area->arrowIcon = engine::GameObject::Create("ArrowIcon", area->buttonArrow.get());
    place(*area->arrowIcon, {60, 60}, {}, "ArrowIcon");
    area->noti = engine::GameObject::Create("Noti", go);
    place(*area->noti, {26, 26}, {-12, -12, 0}, "notiMail");
    place(AddButton(*bg, "Setting", OnPanel(area, &SettingArea::OnClickSetting))->gameObject(), {100, 100}, {-150, 0, 0},
          "Setting");
    // The mailbox's button: its controller (live events) binds the tap, the grey look and the dot.
    engine::Button* mail = AddButton(*bg, "MailBox", [] {});
    place(mail->gameObject(), {100, 100}, {-265, 0, 0}, "MailBox");
    // Separate from the area's own dot: it is not stored in noti, so ForceUpdateNotification never
    // changes it.
    auto* mailDot = engine::GameObject::Create("noti", &mail->gameObject());
    place(*mailDot, {26, 26}, {40, 40, 0}, "notiMail");
    mailDot->SetActive(false);
    // OnEnable needs the arrow, background and dot assigned above; it skips a missing one, which
    // would then miss its starting state.
    go->SetActive(true);
    return area;
}

}  // namespace isle::ui
