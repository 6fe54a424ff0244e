/*
 * Fills one profile card from either of two sources: the player's own data, or the visited
 * friend's as given by SettingsServices. Show picks the source, fills the labels and subscribes to
 * follow updates, which refresh the counts while the card is open. Both ways out, closing and
 * renaming, end that subscription first. Renaming shrinks the card, opens the rename panel and
 * shows the card again from its callback, which reads everything afresh.
 */
#include "ui/settings/profile_panel.h"

#include "data/wrappers/data_wrapper_info.h"
#include "frame/constants.h"
#include "frame/player_pref_controller.h"
#include "ui/settings/avatar_panel.h"
#include "ui/settings/panel_motion.h"
#include "ui/settings/player_name.h"
#include "ui/settings/rename_panel.h"
#include "ui/settings/settings_services.h"

namespace isle::ui {

namespace {
// A label that is missing is skipped, so the fill methods need no checks of their own.
void Set(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (auto* l = label.get()) l->SetText(text);
}
void Set(const engine::Ref<engine::Text>& label, int value) { Set(label, std::to_string(value)); }
// A service that is not set counts as 0.
int Answer(const std::function<int()>& f) { return f ? f() : 0; }
// Empty both when the service is not set and when it has no profile to give, so callers treat the
// two alike.
std::optional<UserProfileData> Visited() {
    auto& s = SettingsServices::Get();
    return s.GetVisitedFriendProfile ? s.GetVisitedFriendProfile() : std::nullopt;
}
bool VisitingDefaultFriend() {
    auto& s = SettingsServices::Get();
    return s.GetVisitedUserId && s.GetVisitedUserId() == frame::Constants::SpecialID::FRIEND_ID;
}
}  // namespace

void ProfilePanel::Show() {
    auto& s = SettingsServices::Get();
    if (auto* p = popup.get()) PopInOverHud(gameObject(), *p);
    // Show can run while a subscription is still held. Dropping it first matters because assigning
    // listening_ would lose the old handle, and that listener could no longer be removed.
    StopListening();
    listening_ = s.OnFollowDataUpdated.Subscribe([self = engine::Ref<ProfilePanel>(this)] {
        if (auto* p = self.get()) p->UpdateProfileData();
    });
    std::string avatarId;
    if (SettingsServices::Get().Visiting()) {
        if (auto* edit = btnEdit.get()) edit->SetActive(false);
        FillVisited();
        const auto profile = Visited();
        // Without a profile the avatar falls back to id "1", matching the placeholder card that
        // FillVisited draws.
        avatarId = profile ? profile->avatarId : "1";
    } else {
        if (auto* edit = btnEdit.get()) edit->SetActive(true);
        FillOwn();
        avatarId = data::DataWrapperInfo::AvatarId();
    }
    if (auto* img = avatarImage.get()) AvatarIcon::Load(*img, AvatarIcon::KeyOf(avatarId));
}

void ProfilePanel::FillOwn() {
    Set(textName, frame::PlayerPrefController::PreferredUsername());
    Set(textDecors, data::DataWrapperInfo::DecorScore());
    Set(textLevel, data::DataWrapperInfo::Level());
    FillCounts();
}

void ProfilePanel::FillVisited() {
    auto& s = SettingsServices::Get();
    const auto profile = Visited();
    // Returns before FillCounts, which would leave the count labels untouched without a profile;
    // the zeros here clear what an earlier visit left.
    if (!profile) {
        Set(textName, "Unknown User");
        for (auto* label : {&textDecors, &textLikes, &textFollowers, &textStoryProgress, &textLevel}) Set(*label, 0);
        return;
    }
    // Another player's name is drawn without markup.
    Set(textName, PlayerName::Clean(s.GetDisplayName ? s.GetDisplayName() : profile->username));
    Set(textDecors, data::DataWrapperInfo::DecorScore());
    Set(textLevel, profile->level);
    FillCounts();
}

void ProfilePanel::FillCounts() {
    auto& s = SettingsServices::Get();
    // Checked at each call, not remembered from Show, because follow updates arrive later through
    // UpdateProfileData.
    if (!SettingsServices::Get().Visiting()) {
        Set(textLikes, Answer(s.currentUserLikes));
        Set(textFollowers, Answer(s.GetFollowerCount));
        Set(textStoryProgress, data::DataWrapperInfo::StoryProgress());
        return;
    }
    const auto profile = Visited();
    if (!profile) return;
    const bool defaultFriend = VisitingDefaultFriend();
    Set(textLikes, profile->likes);
    // For the default friend, the follower count and the story progress are fixed constants; the
    // likes still come from the profile.
    Set(textFollowers, defaultFriend ? DEFAULT_FRIEND_FOLLOWERS : Answer(s.GetVisitedFriendFollowerCount));
    Set(textStoryProgress, defaultFriend ? DEFAULT_FRIEND_STORY : profile->storyProgress);
}

void ProfilePanel::UpdateProfileData() { FillCounts(); }

// May be called repeatedly: the reset leaves nothing to unsubscribe the second time.
void ProfilePanel::StopListening() {
    if (listening_) SettingsServices::Get().OnFollowDataUpdated.Unsubscribe(*listening_);
    listening_.reset();
}

void ProfilePanel::OnClickEditName() {
    StopListening();
    auto* p = popup.get();
    if (!p) return;
    // Uses plain PopOut, so the HUD stays hidden while the rename panel is up. The callbacks look
    // both panels up when they run instead of holding pointers across the animations.
    PopOut(gameObject(), *p, [] {
        if (auto* rename = RenamePanel::Instance())
            rename->Show([] {
                if (auto* card = ProfilePanel::Instance()) card->Show();
            });
    });
}

void ProfilePanel::OnClickClose() {
    StopListening();
    // Brings back the HUD that PopInOverHud hid in Show.
    if (auto* p = popup.get()) PopOutToHud(gameObject(), *p);
}

engine::GameObject* ProfilePanel::BuildTemplate(engine::GameObject* parent) {
    auto* panel = BuildPlatePanel<ProfilePanel>(parent, "ProfilePanel");
    auto& body = *panel->popup;
    AddLabel(body, "Title", {560, 90}, {0, 420}, "title_profile", 56);
    panel->avatarImage = AddChild<engine::Image>(body, "Avatar");
    Place(panel->avatarImage->gameObject(), {200, 200}, {-240, 220});
    // The value labels are built without a key, since Show writes their text.
    panel->textName = AddLabel(body, "TextName", {380, 80}, {120, 260}, {}, 44);
    panel->btnEdit = &AddButton(body, "Edit", OnPanel(panel, &ProfilePanel::OnClickEditName), {100, 100}, {340, 170},
                                "UI/Setting/Edit")->gameObject();
    // Spans x from -110 to 270, ending 20 short of the edit button, which begins at 290.
    panel->textLevel = AddLabel(body, "TextLevel", {380, 60}, {80, 170}, {}, 36);
    panel->textDecors = AddLabel(body, "TextDecors", {700, 60}, {0, 30}, {}, 36);
    panel->textLikes = AddLabel(body, "TextLikes", {700, 60}, {0, -60}, {}, 36);
    panel->textFollowers = AddLabel(body, "TextFollowers", {700, 60}, {0, -150}, {}, 36);
    panel->textStoryProgress = AddLabel(body, "TextStoryProgress", {700, 60}, {0, -240}, {}, 36);
    AddCloseButton(body, OnPanel(panel, &ProfilePanel::OnClickClose));
    return &panel->gameObject();
}

}  // namespace isle::ui
