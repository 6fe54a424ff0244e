// The shared reward popup: shows a list of rewards (after a gift-box opening, or at once), waits for the
// claim, grants the list, logs it under the caller's source, flies the icons to the HUD, saves and runs
// the caller's completion. Card packs of the list are drawn (and so granted) at the claim with the rest,
// then shown in the same popup one after another, each after its pack animation, and their contents are
// claimed in a step of their own.
//
// Rewards are never lost or paid twice: a list is granted once whether by the claim or by an application
// pause, packs that cannot be opened are logged and skipped, and the completion runs once per Show.
//
// Index: fields · Show and claim · grant · pack opening · contents · card flight · pause grant
#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/skeleton_graphic.h"
#include "engine/ui_widgets.h"
#include "frame/popup/base_popup.h"
#include "frame/popup/popup_gift_element.h"
#include "frame/popup/popup_gift_services.h"

namespace isle::frame {

class PopupGift : public BasePopup<PopupGift> {
public:
    static constexpr float BOX_APPEAR_DELAY = 2.5f;
    static constexpr float CLAIM_DELAY = 3.0f;
    static constexpr float NO_BOX_HEAD_START = 2.0f;  // the claim opens 1 s after a Show without the box
    static constexpr float PACK_OPEN_SECONDS = 2.2f;
    static constexpr float CARD_GAP = 50;
    static constexpr float CARD_FALLBACK_WIDTH = 200;
    static constexpr const char* CARD_EXCHANGE_SOURCE = "card_exchange";

    // ---- fields: the template's parts (the optional ones may be empty) ----
    engine::Ref<engine::GameObject> elementHolder;
    engine::Ref<engine::GameObject> cardElementHolder;   // optional
    engine::Ref<PopupGiftElement> elementPrefab;
    engine::Ref<engine::GameObject> cardElementPrefab;   // a card tile of the album
    engine::Ref<engine::GameObject> congratulationPanel; // optional
    engine::Ref<engine::GameObject> continueText;        // optional
    engine::Ref<engine::Text> title;                     // optional
    std::string openClip;
    std::string rewardClip;
    bool clickNormal = false;  // false: a press anywhere claims; true: only the claim button does
    engine::Ref<engine::SkeletonGraphic> boxReward;
    engine::Ref<engine::SkeletonGraphic> cardPackReward;  // optional
    std::vector<engine::Ref<PopupGiftElement>> elements;
    std::vector<engine::Ref<engine::GameObject>> cardElements;

    // ---- Show and claim ----
    // `onGrant` runs once, inside the claim (or the pause grant) that adds the list, before the popup's
    // save; `beforeGrant` in the same step just before the list is added; `onComplete` runs when the
    // popup closes. A Show while an unclaimed list is on show waits, with its callbacks, until that one
    // closes.
    void Show(std::vector<GiftReward> rewards, int boxId, const std::string& source, const std::string& sourceSub,
              std::function<void()> onComplete, bool isShowBox = true, bool isCardPack = false,
              std::function<void()> onGrant = {}, std::function<void()> beforeGrant = {});
    void OnClickClaim();
    // Grants the list on show now when it came from `source` / `sourceSub` and is not granted yet (a
    // reward that must not wait for the tap); the tap then only closes the popup. False when another
    // list is on show.
    bool GrantShown(const std::string& source, const std::string& sourceSub);
    static bool IsCardId(const std::string& id);

    // State of the showing, for the HUD and tests.
    const std::vector<GiftReward>& rewards() const { return rewards_; }
    bool hasRewarded() const { return hasRewarded_; }
    const std::string& source() const { return source_; }
    const std::string& sourceSub() const { return sub_; }
    double appearTimeStamp() const { return appearTimeStamp_; }

    void Update() override;
    void OnApplicationPause(bool paused) override;

    // The standard template: holders, tile templates, panels, box and pack animations, claim button.
    static engine::GameObject* BuildTemplate(engine::GameObject* parent);

private:
    bool DelayPassed() const;
    void Claim();
    void Close();
    void RunCompletion();
    void RunGrant();
    void ShowTiles(size_t count);
    // ---- grant ----
    bool ProcessRewards();
    void FlyOut(const GiftReward& r, size_t tileIndex);
    // ---- pack opening ----
    struct DrawnPack {
        int rarity = 0;
        std::vector<GiftReward> contents;  // already the player's
        bool isCards = false;
    };
    void DrawPacks(const std::vector<std::string>& packIds);
    bool OpenNextPack();
    void StartCardPackAnimation();
    engine::Task OpenPackAfterAnimation();
    void ShowOpenedPack();
    std::optional<std::vector<GiftReward>> DrawPack(int rarity, bool& isCards);
    // ---- contents ----
    void ShowRewardContents();
    void ShowCardContents();
    engine::Task OpenCongratulation(float delay);
    engine::Task ContentsSequence(bool rewardTiles);
    void ScaleInVisibleTiles(bool rewardTiles, bool cardTiles);
    float CardStep() const;
    // ---- card flight ----
    void AnimateCardElementToIcon(engine::GameObject* cardElement, float delay);
    // ---- pause grant ----
    void GrantOwedPacks();
    void LogContents(const std::vector<GiftReward>& list);

    struct Queued {
        std::vector<GiftReward> rewards;
        int boxId;
        std::string source, sourceSub;
        std::function<void()> onComplete, onGrant, beforeGrant;
        bool isShowBox, isCardPack;
    };
    std::deque<Queued> queued_;
    std::vector<GiftReward> rewards_;
    std::string source_;
    std::string sub_;
    std::function<void()> onClickContinue_;
    std::function<void()> onGrant_;
    std::function<void()> beforeGrant_;
    bool completionDone_ = false;
    bool hasRewarded_ = false;
    bool addedByPack_ = false;      // the list on show was added to the player's data by its pack
    double appearTimeStamp_ = 0;
    std::deque<DrawnPack> packsToShow_;  // packs drawn at the claim and not shown yet, in list order
    std::optional<DrawnPack> opening_;   // the pack whose animation is running
    engine::TaskId openCongratulationCoroutine_ = 0;
    engine::TaskId packTask_ = 0;
    engine::TaskId contentsTask_ = 0;
};

}  // namespace isle::frame
