// The player search inside the friends window's social tab: an account id (or user id) typed in, the
// found player's card, and follow, unfollow and visit from it.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/event.h"
#include "engine/ui_widgets.h"
#include "ui/user_profile_data.h"

namespace isle::social {

using SearchedProfile = std::shared_ptr<ui::UserProfileData>;

// State and handlers of the search popup. The searched profile and the follow flag sit beside the
// widgets they drive, and the private event tokens mark which subscriptions the popup holds.
class SearchPopup : public engine::Component {
public:
    // The result body keeps the width and is 90 units taller than the empty one: 700 against 610.
    static constexpr engine::Vec2 EMPTY_SIZE{865, 610};
    static constexpr engine::Vec2 RESULT_SIZE{865, 700};

    engine::Ref<engine::GameObject> popup, infoFriend;
    engine::Ref<engine::Button> followButton, visitButton, unfollowButton, visitingButton;
    engine::Ref<engine::InputField> searchInputField;
    engine::Ref<engine::Button> searchButton;
    engine::Ref<engine::Image> avatarImage;
    engine::Ref<engine::Text> textName, textLevel;
    std::string grayMaterial = "gray";
    std::string appearClip = "popup_appear";
    engine::Ref<engine::GameObject> loadingIndicator;
    // Null until a search stores a player here, so test it before reading an id from it.
    SearchedProfile currentSearchedUser;
    bool isFollowing = false;

    void SetupButtons();
    void Show();
    // The button's click and the field's submit both end in SearchUser, which takes no text; the
    // submitted string is dropped here.
    void OnSearchButtonClick() { SearchUser(); }
    void OnSearchInputSubmit(const std::string&) { SearchUser(); }
    void SearchUser();
    void DisplaySearchResult(const SearchedProfile& userProfile);
    void CheckFollowStatus(const SearchedProfile& userProfile);
    void UpdateFollowButtons(const SearchedProfile& userProfile);
    void UpdateButtonVisibility(const SearchedProfile& userProfile);
    void OnFollowButtonClick();
    void OnUnfollowButtonClick();
    void OnVisitButtonClick();
    void OnVisitFailed(const std::string& error);
    void SetLoadingState(bool loading);
    void ShowMessage(const std::string& message);
    void ClearSearch();
    void Close();

    void OnDestroy() override;

private:
    void SetBodySize(engine::Vec2 size);
    void StopListening();
    // Empty while nothing is subscribed, so a token's presence tells whether there is something to
    // undo.
    std::optional<engine::EventToken> visitFailed_;
    // Each token stays paired with its button, because a token alone does not say which button it
    // came from.
    std::vector<std::pair<engine::Ref<engine::Button>, engine::EventToken>> bound_;
    std::optional<engine::EventToken> submitted_;
};

}  // namespace isle::social
