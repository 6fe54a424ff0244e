// The friends window's player lists: one entry per player, a recycling list that shows them through a few
// cells, and the cell with the player's card and its visit, follow and unfollow buttons.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animator.h"
#include "engine/ui_list_view.h"
#include "engine/ui_widgets.h"
#include "ui/user_profile_data.h"

namespace isle::social {

using ProfilePtr = std::shared_ptr<ui::UserProfileData>;

struct FriendElementData {
    ProfilePtr userProfile;  // the follow manager's own object, not a copy
    bool isEditMode = false;
};

class FriendScrollView : public engine::RecyclingListView {
public:
    // Rows a list shows at once: the scroll positions of n entries are n − 3.
    static constexpr int VISIBLE_ROWS = 4;

    engine::Ref<engine::GameObject> cellPrefab;
    engine::Ref<engine::Text> followingCountText;
    engine::Ref<engine::GameObject> loadingIndicator, emptyStateIndicator;
    std::vector<FriendElementData> currentData;
    bool isEditMode = false;
    std::function<void(const ProfilePtr&)> OnUserItemClick;
    std::function<void(const std::string& userId, bool isFollowing)> OnFollowStateChanged;

    void UpdateSelection(int index);
    void UpdateData(const std::vector<ProfilePtr>& userProfiles);
    void AddItem(const ProfilePtr& userProfile);
    void RemoveItem(const std::string& userId);
    void UpdateItem(const std::string& userId);
    void RefreshAllItems() { Refresh(); }
    void SetEditMode(bool editMode);
    bool GetEditMode() const { return isEditMode; }
    int GetItemCount() const { return static_cast<int>(currentData.size()); }
    const FriendElementData* GetItem(int index) const;
    const FriendElementData* GetItem(const std::string& userId) const;
    void SetLoadingState(bool loading);
    void SetEmptyState(bool isEmpty);
    void UpdateFollowingCount();
    int TotalCount() const;

    // The scroll positions of a list of n, as a rebuild sets them.
    static int ScrollCountFor(int n) { return n <= 1 ? n : std::max(1, n - 3); }

protected:
    engine::GameObject* CellTemplate() const override { return cellPrefab.get(); }
    void Initialize() override;

private:
    void HandOver(int scrollCount);
};

class FriendElementController : public engine::Clonable<FriendElementController, engine::ListViewCellOf<FriendElementData>> {
public:
    engine::Ref<engine::Text> usernameText, levelText, decorScoreText;
    engine::Ref<engine::GameObject> visitingText;
    engine::Ref<engine::Button> visitButton, followButton, unfollowButton;
    engine::Ref<engine::Image> avatarImage;
    engine::Ref<engine::Animator> animator;
    FriendElementData currentData;
    float currentPosition = 0;

    void UpdateContent(const FriendElementData& itemData) override;
    void UpdatePosition(float position) override;
    void UpdateUI(const FriendElementData& itemData);
    void UpdateButtonVisibility(const FriendElementData& itemData);
    void RefreshFollowStatus() { UpdateButtonVisibility(currentData); }
    void SetEditMode(bool editMode);
    std::string GetUserId() const;

    void OnVisitButtonClick();
    void OnFollowButtonClick();
    void OnUnfollowButtonClick();

    // A copy made from the cell template finds its own parts and binds its own buttons.
    void Awake() override;

private:
    FriendScrollView* View() const;
};

}  // namespace isle::social
