// The friends window: three tabs (the players followed, the followers, and the social tab with the
// player's own account id and the search), opened from the HUD's friends button.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/event.h"
#include "engine/ui_widgets.h"
#include "frame/popup/base_popup.h"
#include "social/friends/friend_scroll_view.h"

namespace isle::social {

// Declared only, because this header just holds a Ref to it; code that calls its methods includes
// the full header.
class SearchPopup;

// Lets FriendUI::Initialize() fill the tabs without knowing their types.
class ITabFriend {
public:
    virtual ~ITabFriend() = default;
    virtual void SpawnItems() = 0;
};

// The window itself. Its object is switched on and off as a whole, while the opening and closing
// tweens scale only the popup body inside it.
class FriendUI : public frame::BasePopup<FriendUI> {
public:
    // One tab's parts. Tab() switches btnActive, the highlight, together with tab, the content;
    // btnInActive is the button itself and stays as it is.
    struct FriendUIGroup {
        engine::Ref<engine::GameObject> btnActive, btnInActive, tab;
    };
    engine::Ref<engine::GameObject> popup;
    // The position in this vector is the index Tab() takes, so the order must match the buttons.
    std::vector<FriendUIGroup> friendUIGroups;
    std::string appearClip = "popup_appear";
    engine::Ref<engine::GameObject> globalLoadingIndicator;

    void Show();
    void Close();
    void Hide();
    void ShowPopup();
    void Tab(int index);
    void ShowLoading(bool show);
    void Initialize() override;
    void UpdateFriendIconNotification();
    void OnEnable() override;

    static engine::GameObject* BuildTemplate(engine::GameObject* parent);
};

// The two player tabs share their shape; the following tab adds the count and the edit mode.
class TabPlayers : public engine::Component, public ITabFriend {
public:
    // Set by the template; if empty, InitializeScrollView() looks for a list among the children.
    engine::Ref<FriendScrollView> friendScrollView;
    engine::Ref<engine::Text> textTitile;

    void SpawnItems() override { LoadData(); }
    void RefreshTabData() { LoadData(); }
    void OnFollowDataUpdated() { LoadData(); }
    void OnFollowStateChanged(const std::string& userId, bool isFollowing);
    void RefreshItems();
    void UpdateUserItem(const std::string& userId);
    void AddNewUser(const std::string& userId);
    void OnFriendItemClick(const ProfilePtr& profile);
    void OnVisitFailed(const std::string& error);
    void InitializeScrollView();

    void OnEnable() override;
    void OnDisable() override;

protected:
    // The hooks a concrete tab supplies: the translation key of its title, the name put before its
    // log errors, and the players to list. AfterEnable() runs last in OnEnable(), when the list is
    // already loaded.
    virtual const char* TitleKey() const = 0;
    virtual const char* LogName() const = 0;
    virtual std::vector<ProfilePtr> Profiles() const = 0;
    virtual void AfterEnable() {}
    void LoadData();

private:
    // Set only while the tab is enabled and subscribed; OnDisable() needs them to unsubscribe.
    std::optional<engine::EventToken> updated_, failed_;
};

class TabFollowing : public TabPlayers {
public:
    // The template gives this same label to the list, so both write to it.
    engine::Ref<engine::Text> followingCountText;
    // The tab's own record, which OnEditModeClick() flips; SetEditMode() passes it on to the list.
    bool isEditMode = false;

    void LoadFollowingData() { LoadData(); }
    void AddNewFollowingUser(const std::string& userId) { AddNewUser(userId); }
    void UpdateFollowingCountDisplay();
    void OnEditModeClick() { SetEditMode(!isEditMode); }
    void SetEditMode(bool editMode);

protected:
    const char* TitleKey() const override { return "following"; }
    const char* LogName() const override { return "TabFollowing"; }
    std::vector<ProfilePtr> Profiles() const override;
    void AfterEnable() override { UpdateFollowingCountDisplay(); }
};

class TabFollower : public TabPlayers {
public:
    void LoadFollowerData() { LoadData(); }
    void AddNewFollowerUser(const std::string& userId) { AddNewUser(userId); }

protected:
    const char* TitleKey() const override { return "follower"; }
    const char* LogName() const override { return "TabFollowerNew"; }
    std::vector<ProfilePtr> Profiles() const override;
};

class TabInviteFriend : public engine::Component, public ITabFriend {
public:
    engine::Ref<engine::Text> accountId;
    engine::Ref<engine::GameObject> elementHolder, refreshButton, randomUserButton;
    engine::Ref<SearchPopup> searchPopup;
    engine::Ref<engine::Text> textTitile;

    // There are no rows to make here; OnEnable() sets the texts.
    void SpawnItems() override {}
    void OnEnable() override;
    void OnClickAddFriend();
    void OnClickCopyAccountId();
};

}  // namespace isle::social
