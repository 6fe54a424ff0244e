// The random-visit panel the whale opens: the owner's visits left of the day's five, a visit to a
// random player (or, for the whale tutorial, to the default friend) that takes one, and five gems for a
// new allowance once none is left.
#pragma once
#include <optional>
#include <string>

#include "engine/event.h"
#include "engine/ref.h"
#include "engine/ui_widgets.h"
#include "frame/popup/base_popup.h"
#include "ui/user_profile_data.h"

namespace isle::social {

class VisitRandomFriendUI : public frame::BasePopup<VisitRandomFriendUI> {
public:
    static constexpr const char* TYPE_NAME = "VisitRandomFriendUI";
    static constexpr int RESET_COST = 5;
    static constexpr const char* GEM = "ss_001";
    static constexpr float SHOW_SECONDS = 0.5f;
    static constexpr float START_SCALE = 0.6f;

    engine::Ref<engine::GameObject> popup;
    engine::Ref<engine::Text> textLimitTime;
    engine::Ref<engine::GameObject> loadingIndicator;
    engine::Ref<engine::Button> buttonGoNow;
    engine::Ref<engine::Button> buttonResetVisits;
    engine::Ref<engine::Text> textResetCost;
    std::optional<ui::UserProfileData> currentSearchedUser;

    void Awake() override;
    void Initialize() override;
    void OnDestroy() override;

    void Show();
    void UpdateUI();
    void OnClickGoNow();
    void GetRandomUser();
    void OnClickGoNowTut() { VisitDefaultFriend(); }
    void VisitDefaultFriend();
    void VisitRandomUser(const std::optional<ui::UserProfileData>& userProfile);
    void OnClickResetVisits();
    static void UpdateOriginalUserWhaleData(int newVisitCount);
    void SetLoadingState(bool loading);
    void OnVisitFailed(const std::string& error);
    static void ShowMessage(const std::string& message);
    void OnClickClose();

    // The visits the owner has left today (5 when nothing is stored yet).
    static int RemainingVisits();
    // The owner's gems: the record in use at home, the visit's backup of the own record while visiting.
    static int OwnGems();

    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<VisitRandomFriendUI>(); }

private:
    void Bind();
    void Unsubscribe();
    std::string LimitText() const;
    engine::EventToken visitFailed_{};
    bool subscribed_ = false;
    bool bound_ = false;
};

// Registers the panel and fills the HUD's and the tutorial's hooks that open and press it.
void InstallRandomVisit();

}  // namespace isle::social
