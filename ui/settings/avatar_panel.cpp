/*
 * Keeps the chosen picture as an index in the player preferences and redraws its views through a
 * broadcast. A tap on a tile runs a callback into the panel, which stores the index, copies it to
 * the player data and sends OnChangeAvatar. The tiles and the HUD button take nothing from that
 * message: they read the index back from the preferences, so it must be stored before the message
 * goes out.
 */
#include "ui/settings/avatar_panel.h"

#include <algorithm>

#include "data/data_links.h"
#include "data/wrappers/data_wrapper_info.h"
#include "frame/cloud_seams.h"
#include "frame/manager_container.h"
#include "frame/player_pref_controller.h"
#include "frame/sprites/sprite_controller.h"
#include "ui/settings/panel_motion.h"
#include "ui/settings/settings_services.h"

namespace isle::ui {

namespace {
// May be null; every caller checks, and then neither sends nor subscribes.
frame::MessageManager* Bus() { return frame::ManagerContainer::GetManager<frame::MessageManager>(); }
void SendChangeAvatar() {
    if (auto* bus = Bus()) bus->SendMessage(frame::Message(frame::QenMessageType::OnChangeAvatar));
}
}  // namespace

// ---- AvatarIcon -------------------------------------------------------------------------------------

std::string AvatarIcon::KeyOf(const std::string& avatarId) {
    // The empty check is needed because all_of is true for an empty range. Six digits at most keep
    // std::stoi below from overflowing and throwing.
    const bool plain = !avatarId.empty() && avatarId.size() <= 6 &&
                       std::all_of(avatarId.begin(), avatarId.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!plain || std::stoi(avatarId) == 0) return "avatar_1";
    // The trip through int drops leading zeros, so "007" gives "avatar_7".
    return "avatar_" + std::to_string(std::stoi(avatarId));
}

void AvatarIcon::Load(engine::Image& image, const std::string& key) {
    auto* sprites = frame::ManagerContainer::GetManager<frame::SpriteController>();
    if (!sprites) return;
    // The image may be destroyed before the sprite arrives, so the callback holds a Ref and tests
    // it. A missing sprite leaves the present picture in place.
    sprites->GetIconSprite(key, [ref = engine::Ref<engine::Image>(&image)](std::optional<engine::Sprite> sprite) {
        if (auto* img = ref.get(); img && sprite) img->SetSprite(std::move(sprite));
    });
}

// ---- AvatarElement ----------------------------------------------------------------------------------

void AvatarElement::Init(int i, std::function<void(int)> click) {
    index = i;
    onClick = std::move(click);
    // Tile 0 has no numbered picture: without a photo it hides and returns before the load below
    // could ask for "avatar_0".
    if (index == 0) {
        auto photo = SettingsServices::Get().SocialPhoto();
        gameObject().SetActive(photo.has_value());
        if (!photo) return;
        if (auto* img = icon.get()) img->SetSprite(photo);
    }
    // An icon that already has a sprite is left alone, so calling Init again does not request its
    // picture twice.
    if (auto* img = icon.get(); img && !img->sprite) AvatarIcon::Load(*img, "avatar_" + std::to_string(index));
}

void AvatarElement::UpdateAvatar() {
    const bool chosen = frame::PlayerPrefController::AvatarIndex() == index;
    if (auto* h = highlight.get()) h->SetActive(chosen);
    if (auto* t = tick.get()) t->SetActive(chosen);
}

void AvatarElement::OnClickSelected() {
    if (onClick) onClick(index);
}

// The subscription lasts only while the tile is enabled, so the direct update catches up on
// choices made while it was disabled.
void AvatarElement::OnEnable() {
    if (auto* bus = Bus()) bus->AddSubscriber(frame::QenMessageType::OnChangeAvatar, this);
    UpdateAvatar();
}

void AvatarElement::OnDisable() {
    if (auto* bus = Bus()) bus->RemoveSubscriber(frame::QenMessageType::OnChangeAvatar, this);
}

void AvatarElement::Handle(const frame::Message&) { UpdateAvatar(); }

// ---- PanelAvatar ------------------------------------------------------------------------------------

void PanelAvatar::Initialize() {
    const engine::Ref<PanelAvatar> self(this);
    // The position in the list becomes the avatar index, so the list must keep the order in which
    // BuildTemplate numbers the tiles.
    for (size_t i = 0; i < elements.size(); ++i)
        if (auto* e = elements[i].get()) e->Init(static_cast<int>(i), [self](int index) {
                if (auto* p = self.get()) p->SelectAvatar(index);
            });
}

void PanelAvatar::Show() {
    if (auto* p = popup.get()) PopIn(gameObject(), *p);
    // A sign-in since the panel was made brings the photo tile.
    if (SettingsServices::Get().SocialPhoto() && !elements.empty())
        if (auto* photo = elements[0].get()) photo->Init(0, photo->onClick);
}

void PanelAvatar::OnClickClose() {
    if (auto* p = popup.get()) PopOut(gameObject(), *p);
}

// Preferences come first, since the sync and the message's subscribers work from them. The panel
// is not closed, so the player can try several pictures in a row.
void PanelAvatar::SelectAvatar(int index) {
    frame::PlayerPrefController::SetAvatarIndex(index);
    data::DataWrapperInfo::SetAvatarId(std::to_string(index));
    data::DataWrapperInfo::SyncUserDataFromPlayerPrefs();
    SendChangeAvatar();
    frame::ToviController::Get().SetUserProperties(frame::ToviController::USER_PROPERTY_AVATAR, std::to_string(index));
    // The save hook may be unset and is then skipped.
    if (auto& save = data::DataLinks::Get().SaveData) save(false);
}

engine::GameObject* PanelAvatar::BuildTemplate(engine::GameObject* parent, int pictures) {
    auto* panel = BuildPlatePanel<PanelAvatar>(parent, "PanelAvatar");
    auto& body = *panel->popup;
    AddLabel(body, "Title", {560, 90}, {0, 420}, "title_avatar", 56);
    // The pictures in rows of four under the title.
    constexpr int PER_ROW = 4;
    constexpr float CELL = 170;
    // The bound is inclusive because tile 0 is the photo: 8 pictures make nine tiles, Avatar_0 to
    // Avatar_8.
    for (int i = 0; i <= pictures; ++i) {
        auto* tile = engine::GameObject::Create("Avatar_" + std::to_string(i), &body);
        // Subtracting 1.5 centres the four columns at -255, -85, 85 and 255. Tile 5 is column 1 of
        // row 1, so it sits at (-85, 80).
        Place(*tile, {CELL - 20, CELL - 20}, {(float(i % PER_ROW) - 1.5f) * CELL, 250 - float(i / PER_ROW) * CELL});
        tile->AddComponent<engine::Image>()->color = engine::Color{0.42f, 0.66f, 0.86f, 1};
        auto* element = tile->AddComponent<AvatarElement>();
        element->icon = AddChild<engine::Image>(*tile, "Icon");
        Place(element->icon->gameObject(), {CELL - 40, CELL - 40}, {});
        element->highlight = engine::GameObject::Create("Highlight", tile);
        Place(*element->highlight, {CELL - 10, 12}, {0, -(CELL - 20) / 2});
        element->highlight->AddComponent<engine::Image>()->color = engine::Color{1, 0.8f, 0.2f, 1};
        element->tick = engine::GameObject::Create("Tick", tile);
        Place(*element->tick, {50, 50}, {(CELL - 20) / 2 - 25, (CELL - 20) / 2 - 25});
        element->tick->AddComponent<engine::Image>()->SetSprite(engine::Sprite{"UI/Setting/Tick", {50, 50}});
        // Only the button is wired here; the tile's own callback stays empty until Initialize sets
        // it, hence the check in OnClickSelected.
        tile->AddComponent<engine::Button>()->onClick.AddListener(OnPanel(element, &AvatarElement::OnClickSelected));
        panel->elements.emplace_back(element);
    }
    AddCloseButton(body, OnPanel(panel, &PanelAvatar::OnClickClose));
    return &panel->gameObject();
}

// ---- SetAvatar --------------------------------------------------------------------------------------

void SetAvatar::Start() {
    if (auto* bus = Bus()) {
        bus->AddSubscriber(frame::QenMessageType::OnChangeAvatar, this);
        // Remembered so that OnDestroy removes only a subscription that Start really made. Unlike
        // a tile, the button stays subscribed while disabled.
        subscribed_ = true;
    }
    UpdateAvatar();
}

void SetAvatar::OnDestroy() {
    if (auto* bus = Bus(); bus && subscribed_) bus->RemoveSubscriber(frame::QenMessageType::OnChangeAvatar, this);
}

void SetAvatar::Handle(const frame::Message&) { UpdateAvatar(); }

void SetAvatar::UpdateAvatar() {
    auto& s = SettingsServices::Get();
    auto* img = avatarIcon.get();
    // A visit draws the friend's picture and returns before the code below can change the player's
    // own index.
    if (SettingsServices::Get().Visiting()) {
        if (auto* edit = iconEdit.get()) edit->SetActive(false);
        // With no hook or no profile, the id "1" stands in and gives "avatar_1".
        const auto profile = s.GetVisitedFriendProfile ? s.GetVisitedFriendProfile() : std::nullopt;
        if (img) AvatarIcon::Load(*img, AvatarIcon::KeyOf(profile ? profile->avatarId : "1"));
        return;
    }
    if (auto* edit = iconEdit.get()) edit->SetActive(true);
    // Index 0 holds only while there is a photo. Otherwise 1 is written to both stores, so the
    // tiles' next update agrees with the button.
    if (frame::PlayerPrefController::AvatarIndex() == 0) {
        if (auto photo = s.SocialPhoto()) {
            if (img) img->SetSprite(photo);
            return;
        }
        frame::PlayerPrefController::SetAvatarIndex(1);
        data::DataWrapperInfo::SetAvatarId("1");
    }
    if (img) AvatarIcon::Load(*img, "avatar_" + std::to_string(frame::PlayerPrefController::AvatarIndex()));
}

void SetAvatar::OnClickOpenAvatarPanel() {
    if (SettingsServices::Get().Visiting()) return;
    if (auto* panel = PanelAvatar::Instance()) panel->Show();
    // Nothing has changed yet, but the message makes the subscribed tiles and button read the
    // current state again, which also brings back the edit mark after a visit.
    SendChangeAvatar();
}

}  // namespace isle::ui
