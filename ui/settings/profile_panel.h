// A player's card: the own one with an edit button that leads to renaming, or, during a visit, the
// visited player's. Likes, followers and story progress follow the social layer's updates while open.
#pragma once
#include <optional>

#include "engine/event.h"
#include "engine/ui_widgets.h"
#include "frame/popup/base_popup.h"

namespace isle::ui {

class ProfilePanel : public frame::BasePopup<ProfilePanel> {
public:
    static constexpr int DEFAULT_FRIEND_FOLLOWERS = 9999;
    static constexpr int DEFAULT_FRIEND_STORY = 16;

    engine::Ref<engine::Image> avatarImage;
    engine::Ref<engine::Text> textName, textDecors, textLikes, textFollowers, textStoryProgress, textLevel;
    engine::Ref<engine::GameObject> btnEdit, popup;

    void Show();
    void OnClickEditName();
    void OnClickClose();
    // Handler of the social layer's OnFollowDataUpdated while the card is open.
    void UpdateProfileData();

    static engine::GameObject* BuildTemplate(engine::GameObject* parent);

private:
    void FillOwn();
    void FillVisited();
    void FillCounts();
    void StopListening();
    std::optional<engine::EventToken> listening_;
};

}  // namespace isle::ui
