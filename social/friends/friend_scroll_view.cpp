/*
 * Shows a list of player profiles as scrolling rows and carries out the follow, unfollow and visit
 * clicks on them. FriendScrollView owns the list, and each change to it is handed to the scroller
 * through UpdateContents or Refresh. A FriendElementController keeps a copy of the element it was
 * last given and picks its buttons from follow state, edit mode and the current visit. Clicks
 * travel back through the row's view to the callbacks set there, so a row never edits the list
 * itself.
 */
#include "social/friends/friend_scroll_view.h"

#include <algorithm>

#include "engine/text_format.h"
#include "frame/constants.h"
#include "frame/game_utils.h"
#include "social/follow_controller.h"
#include "social/follow_rules.h"
#include "social/friends/friends_common.h"
#include "ui/settings/avatar_panel.h"

namespace isle::social {

namespace {
// An empty ref is skipped, so a layout that lacks one of the optional objects still works.
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
    if (auto* g = go.get()) g->SetActive(on);
}
template <class T>
void Show(const engine::Ref<T>& c, bool on) {
    if (auto* p = c.get()) p->gameObject().SetActive(on);
}
bool IsDefaultFriend(const std::string& id) { return id == frame::Constants::SpecialID::FRIEND_ID; }
// Following 3 with a limit of 50 gives "3/50".
std::string CountText(const FollowController& f) {
    return std::to_string(f.CurrentFollowingCount()) + "/" + std::to_string(f.FollowingLimit());
}
}  // namespace

// ---- FriendScrollView ---------------------------------------------------------------------------

void FriendScrollView::Initialize() {
    if (auto* s = GetScroller()) {
        engine::Ref<FriendScrollView> self(this);
        s->onSelectionChanged.AddListener([self](int index) {
            if (auto* v = self.get()) v->UpdateSelection(index);
        });
    }
}

// The index is not used: a new selection only redraws the rows from the data already held.
void FriendScrollView::UpdateSelection(int) { Refresh(); }

// The scroll count is passed in because it can differ from the number of items: UpdateData asks
// ScrollCountFor, while adding and removing use the plain item count.
void FriendScrollView::HandOver(int scrollCount) {
    UpdateContents(currentData);
    if (auto* s = GetScroller()) s->SetTotalCount(scrollCount);
    UpdateFollowingCount();
}

void FriendScrollView::UpdateData(const std::vector<ProfilePtr>& userProfiles) {
    currentData.clear();
    for (const auto& p : userProfiles) currentData.push_back({p, false});
    SetEmptyState(userProfiles.empty());
    HandOver(ScrollCountFor(GetItemCount()));
}

void FriendScrollView::AddItem(const ProfilePtr& userProfile) {
    currentData.push_back({userProfile, false});
    HandOver(GetItemCount());
}

void FriendScrollView::RemoveItem(const std::string& userId) {
    // Searches from the end, so of two entries with the same id the later one goes: removing a
    // from a, b, a leaves a, b. Entries without a profile are passed over.
    auto last = std::find_if(currentData.rbegin(), currentData.rend(),
                             [&](const FriendElementData& e) { return e.userProfile && e.userProfile->userId == userId; });
    // A reverse iterator's base is one place past its element, so it is advanced by one first. For
    // the last of three entries base() would be end(), and next(last).base() is index 2, the entry
    // itself. An unknown id erases nothing.
    if (last != currentData.rend()) currentData.erase(std::next(last).base());
    HandOver(GetItemCount());
}

// No new values are passed in: the caller has already changed the profile that the element points
// to, and the redraw reads it again.
void FriendScrollView::UpdateItem(const std::string& userId) {
    if (GetItem(userId)) Refresh();
}

void FriendScrollView::SetEditMode(bool editMode) {
    isEditMode = editMode;
    // A row sees only its own element, so the flag is written into each one and the contents are
    // handed out again.
    for (auto& e : currentData) e.isEditMode = editMode;
    UpdateContents(currentData);
}

// The pointer leads into currentData and lasts only until the list is next rebuilt, added to or
// removed from. An index outside the list gives null.
const FriendElementData* FriendScrollView::GetItem(int index) const {
    if (index < 0 || index >= GetItemCount()) return nullptr;
    return &currentData[static_cast<size_t>(index)];
}

const FriendElementData* FriendScrollView::GetItem(const std::string& userId) const {
    // Takes the first match from the top, whereas RemoveItem takes the last; the two differ only
    // when an id is in the list twice.
    for (const auto& e : currentData)
        if (e.userProfile && e.userProfile->userId == userId) return &e;
    return nullptr;
}

void FriendScrollView::SetLoadingState(bool loading) { Show(loadingIndicator, loading); }
void FriendScrollView::SetEmptyState(bool isEmpty) { Show(emptyStateIndicator, isEmpty); }

void FriendScrollView::UpdateFollowingCount() {
    auto* label = followingCountText.get();
    auto* f = FollowController::Registered();
    if (label && f) label->SetText(CountText(*f));
}

int FriendScrollView::TotalCount() const {
    auto* s = GetScroller();
    return s ? s->totalCount() : 0;
}

// ---- FriendElementController --------------------------------------------------------------------

void FriendElementController::Awake() {
    // Parts are found by child name. A missing child or component leaves an empty ref, which the
    // later code checks before use, and a missing button simply gets no listener.
    auto& go = gameObject();
    auto text = [&go](const char* name) {
        auto* o = go.Find(name);
        return engine::Ref<engine::Text>(o ? o->GetComponent<engine::Text>() : nullptr);
    };
    auto button = [&go](const char* name) {
        auto* o = go.Find(name);
        return engine::Ref<engine::Button>(o ? o->GetComponent<engine::Button>() : nullptr);
    };
    usernameText = text("TextName");
    levelText = text("TextLevel");
    decorScoreText = text("TextDecor");
    visitingText = engine::Ref<engine::GameObject>(go.Find("Visiting"));
    visitButton = button("BtnVisit");
    followButton = button("BtnFollow");
    unfollowButton = button("BtnUnfollow");
    auto* avatar = go.Find("Avatar");
    avatarImage = engine::Ref<engine::Image>(avatar ? avatar->GetComponent<engine::Image>() : nullptr);
    animator = engine::Ref<engine::Animator>(go.GetComponent<engine::Animator>());
    engine::Ref<FriendElementController> self(this);
    auto bind = [&self](const engine::Ref<engine::Button>& b, void (FriendElementController::*fn)()) {
        if (auto* btn = b.get())
            btn->onClick.AddListener([self, fn] {
                if (auto* c = self.get()) (c->*fn)();
            });
    };
    bind(visitButton, &FriendElementController::OnVisitButtonClick);
    bind(followButton, &FriendElementController::OnFollowButtonClick);
    bind(unfollowButton, &FriendElementController::OnUnfollowButtonClick);
}

// Null when the row is not inside a FriendScrollView, so each caller checks before using a
// callback.
FriendScrollView* FriendElementController::View() const { return dynamic_cast<FriendScrollView*>(view()); }

void FriendElementController::UpdateContent(const FriendElementData& itemData) {
    // Copied before the check for a profile, so that a reused row forgets its former player: with
    // no profile, GetUserId is empty and clicks do nothing.
    currentData = itemData;
    // Rows are named by their place in the list, as a player reads them from the top.
    gameObject().name = "Row" + std::to_string(index());
    if (!itemData.userProfile) {
        gameObject().SetActive(false);
        return;
    }
    // Needed because the row may have been hidden by an earlier element without a profile.
    gameObject().SetActive(true);
    UpdateUI(itemData);
    UpdateButtonVisibility(itemData);
}

void FriendElementController::UpdatePosition(float position) {
    auto* a = animator.get();
    if (!a) return;
    currentPosition = position;
    // The clip is sampled at the row's place, not played.
    if (a->isActiveAndEnabled()) a->Play("scroll", -1, position);
    // Also done while the animator is not enabled, so the clip doesn't run on by itself later.
    a->SetSpeed(0);
}

void FriendElementController::UpdateUI(const FriendElementData& itemData) {
    const auto& p = *itemData.userProfile;
    if (auto* l = usernameText.get()) l->SetText(p.username);
    if (auto* l = levelText.get()) l->SetText(std::to_string(p.level));
    if (auto* l = decorScoreText.get()) l->SetText(std::to_string(p.decorScore));
    if (auto* img = avatarImage.get()) ui::AvatarIcon::Load(*img, ui::AvatarIcon::KeyOf(p.avatarId));
}

void FriendElementController::UpdateButtonVisibility(const FriendElementData& itemData) {
    if (!itemData.userProfile) return;
    const std::string& id = itemData.userProfile->userId;
    // Without a controller nobody counts as followed or visited, so outside edit mode the row
    // offers both Follow and Visit.
    auto* fc = FollowController::Registered();
    const bool f = fc && fc->IsFollowingUser(id);
    const bool d = IsDefaultFriend(id);
    const bool e = itemData.isEditMode;
    const bool v = fc && friends::IsVisiting(*fc, id);
    // The visited player's row shows only the Visiting mark. Otherwise, a followed player has
    // Visit in normal mode and Unfollow in edit mode, and one not followed has Follow and Visit in
    // normal mode. The default friend never gets Unfollow, so when followed that row has no button
    // in edit mode.
    Show(visitingText, v);
    Show(followButton, !f && !e && !v);
    Show(unfollowButton, f && e && !v && !d);
    Show(visitButton, !e && !v);
}

void FriendElementController::SetEditMode(bool editMode) {
    // Changes this row's copy alone; the list's own flags are set by the view's SetEditMode.
    currentData.isEditMode = editMode;
    UpdateButtonVisibility(currentData);
}

std::string FriendElementController::GetUserId() const {
    return currentData.userProfile ? currentData.userProfile->userId : std::string();
}

void FriendElementController::OnVisitButtonClick() {
    const ProfilePtr profile = currentData.userProfile;
    if (!profile) return;
    // The button was shown or hidden when the row was last filled, and the visit may have changed
    // since, so this is asked again at the click.
    if (auto* fc = FollowController::Registered(); fc && friends::IsVisiting(*fc, profile->userId))
        return friends::Toast("already_visiting_this_friend");
    if (auto* v = View(); v && v->OnUserItemClick) v->OnUserItemClick(profile);
}

void FriendElementController::OnFollowButtonClick() {
    const ProfilePtr profile = currentData.userProfile;
    auto* fc = FollowController::Registered();
    if (!profile || !fc) return;
    // The answer can come after the row has been reused or destroyed. The profile is captured so
    // that the toast names the player who was clicked, and the view is told only if the row still
    // exists.
    engine::Ref<FriendElementController> self(this);
    FollowRules::FollowUser(
        *fc, profile->userId,
        [self, profile](const std::string&) {
            friends::ToastText(frame::GameUtils::GetTranslateText("followed_user_success") + " " + profile->username + "!");
            if (auto* c = self.get())
                if (auto* v = c->View(); v && v->OnFollowStateChanged) v->OnFollowStateChanged(profile->userId, true);
        },
        [](const std::string& error) { friends::ToastText(friends::FollowFailure("follow_failed", error)); });
}

void FriendElementController::OnUnfollowButtonClick() {
    const ProfilePtr profile = currentData.userProfile;
    auto* fc = FollowController::Registered();
    if (!profile || !fc) return;
    // The button is already hidden for this friend; the check here keeps the rule even if the
    // click arrives another way.
    if (IsDefaultFriend(profile->userId)) return friends::Toast("cant_unfollow_default_friend");
    engine::Ref<FriendElementController> self(this);
    FollowRules::UnfollowUser(
        *fc, profile->userId,
        [self, profile](const std::string&) {
            friends::ToastText(frame::GameUtils::GetTranslateText("unfollowed_user_success") + " " + profile->username);
            if (auto* c = self.get())
                if (auto* v = c->View(); v && v->OnFollowStateChanged) v->OnFollowStateChanged(profile->userId, false);
        },
        [](const std::string& error) {
            friends::ToastText(frame::GameUtils::GetTranslateText("unfollow_failed") + ": " + error);
        });
}

}  // namespace isle::social
