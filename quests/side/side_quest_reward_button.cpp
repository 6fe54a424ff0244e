/*
 * Runs one milestone on the side-quest track, with a normal and a premium reward that share the
 * same drawing and claiming code. BindParts must come first, then InitData fills in the milestone,
 * and Init and SetLock redraw what depends on progress. A tap goes through OnClick, which either
 * claims the reward or asks the panel for its info bubble. A claim is recorded in the map's saved
 * state, the reward is handed over directly or through the gift popup, and both routes end in
 * OnSideQuestRewardComplete, which redraws, notifies, saves and logs.
 */
#include "quests/side/side_quest_reward_button.h"

#include "data/wrappers/data_wrapper_item.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "frame/game_utils.h"
#include "frame/manager_container.h"
#include "frame/popup/popup_gift.h"
#include "frame/popup/popup_gift_services.h"
#include "frame/sprites/sprite_controller.h"
#include "quests/quest_links.h"
#include "quests/side/side_quest_panel.h"
#include "quests/side/side_quest_parts.h"
#include "quests/side/side_quest_rules.h"
#include "ui/fly/item_prop.h"

namespace isle::quests {

using namespace side_parts;

namespace {
void LoadIcon(engine::Ref<engine::Image> image, const std::string& id) {
    if (!image) return;
    if (auto* sprites = frame::ManagerContainer::GetManager<frame::SpriteController>())
        sprites->GetIconSprite(id, [image](std::optional<engine::Sprite> s) {
            // The image is tested again here in case it has gone by the time the sprite is
            // delivered.
            if (image) image->SetSprite(std::move(s));
        });
}
}  // namespace

data::SideQuestState* SideQuestRewardButton::sideQuestState() const { return data::DataWrapperQuest::GetSideQuestByMap(mapId); }

// The saved milestone acts as a count of those passed: at 3, indexes 0, 1 and 2 are reached and 3
// is not. Without a saved state nothing is reached.
bool SideQuestRewardButton::Reached() const {
    const auto* s = sideQuestState();
    return s && index < s->currentMilestone;
}

// Only rewards with a special background carry a name. An id of "ss_000" with quantity 3 gives the
// translation of "name_ss_000" followed by " x 3"; a quantity of 1 adds no suffix.
void SideQuestRewardButton::SetName(RewardButtonGroup& g, const data::SideQuestRewardData& r) {
    if (!r.hasSpecialBackground || !g.textName) return;
    std::string name = frame::GameUtils::GetTranslateText("name_" + r.id);
    if (r.quantity > 1) name += " x " + std::to_string(r.quantity);
    g.textName->SetText(name);
}

void SideQuestRewardButton::SetUpGroup(RewardButtonGroup& g, const data::SideQuestRewardData& r) {
    if (g.specialBG) g.specialBG->SetActive(r.hasSpecialBackground);
    LoadIcon(g.iconReward, r.id);
    if (g.textQuantity) {
        g.textQuantity->SetText(std::to_string(r.quantity));
        if (r.hasSpecialBackground) g.textQuantity->gameObject().SetActive(false);
    }
    if (g.textName) g.textName->gameObject().SetActive(r.hasSpecialBackground);
    SetName(g, r);
}

// Needs the parts bound beforehand. The milestone is copied, so the caller's object need not
// outlive this call. Claimed and reached marks are not drawn here; Init does that from the index
// and map stored now.
void SideQuestRewardButton::InitData(int stateMapId, const data::SideQuestMilestoneData& milestone, int milestoneIndex,
                                     std::function<void(SideQuestRewardButton*, bool)> showInfo) {
    mapId = stateMapId;
    Data = milestone;
    index = milestoneIndex;
    auto* normal = normalGroup.buttonReward ? &normalGroup.buttonReward->gameObject() : nullptr;
    if (!SideQuestRules::HasNormalReward(milestone)) {
        // A milestone may lack a normal reward, and then its whole button is hidden. The premium
        // side has no such case and is filled in every time.
        if (normal) normal->SetActive(false);
    } else {
        if (normal) normal->SetActive(true);
        SetUpGroup(normalGroup, milestone.rewardNormal);
    }
    SetUpGroup(premiumGroup, milestone.rewardPremium);
    // Indexes start at 0 but the label starts at 1, so index 4 reads "5".
    if (textMilestone) textMilestone->SetText(std::to_string(index + 1));
    onShowInfo = std::move(showInfo);
}

// The key is the value looked up in the list of claimed rewards: the plain index for normal, the
// index plus PREMIUM_OFFSET for premium. A claimed reward is half transparent, ticked and not
// clickable, and its highlight stays off whatever the caller passes.
void SideQuestRewardButton::RefreshGroup(RewardButtonGroup& g, int key, bool highlightOn) {
    const auto* s = sideQuestState();
    const bool claimed = s && SideQuestRules::IsClaimed(*s, key);
    if (g.buttonReward) g.buttonReward->SetInteractable(!claimed);
    if (g.iconTick) g.iconTick->SetActive(claimed);
    if (g.highlight) g.highlight->SetActive(!claimed && highlightOn);
    if (g.canvasGroup) g.canvasGroup->alpha = claimed ? 0.5f : 1.0f;
}

void SideQuestRewardButton::Init(int count) {
    countMilestones = count;
    const bool reached = Reached();
    if (iconReachMilestone) iconReachMilestone->SetActive(reached);
    // The lock icon's active flag is the only record of the premium lock in this class, so SetLock
    // decides what this and OnClick read.
    const bool locked = iconLock && iconLock->activeSelf();
    RefreshGroup(normalGroup, index, reached);
    RefreshGroup(premiumGroup, index + SideQuestRules::PREMIUM_OFFSET, reached && !locked);
    if (normalGroup.textName && normalGroup.textName->gameObject().activeSelf()) SetName(normalGroup, Data.rewardNormal);
    if (premiumGroup.textName && premiumGroup.textName->gameObject().activeSelf()) SetName(premiumGroup, Data.rewardPremium);
}

// Works out the premium highlight again by the same rule as Init, so the lock can change without a
// full redraw.
void SideQuestRewardButton::SetLock(bool isLock) {
    if (iconLock) iconLock->SetActive(isLock);
    const auto* s = sideQuestState();
    const bool claimed = s && SideQuestRules::IsClaimed(*s, index + SideQuestRules::PREMIUM_OFFSET);
    if (premiumGroup.highlight) premiumGroup.highlight->SetActive(Reached() && !isLock && !claimed);
}

void SideQuestRewardButton::OnClick(bool isPremium) {
    const auto* s = sideQuestState();
    const bool locked = iconLock && iconLock->activeSelf();
    const int key = index + (isPremium ? SideQuestRules::PREMIUM_OFFSET : 0);
    // A claim needs a reached milestone, no earlier claim and, for premium only, an open lock. Any
    // other tap shows the info bubble instead.
    if (s && Reached() && !(isPremium && locked) && !SideQuestRules::IsClaimed(*s, key))
        OnClickComplete(isPremium);
    else if (onShowInfo)
        onShowInfo(this, isPremium);
    SideQuestController::ScrollToNewest();
}

void SideQuestRewardButton::OnClickComplete(bool isPremium) {
    auto* s = sideQuestState();
    if (!s) return;
    // Recorded before the reward is handed over, so a second tap while the gift popup is open
    // finds the key claimed and cannot pay out again.
    s->rewardReceived.push_back(index + (isPremium ? SideQuestRules::PREMIUM_OFFSET : 0));
    const data::SideQuestRewardData reward = isPremium ? Data.rewardPremium : Data.rewardNormal;
    const std::string source = SIDE_QUEST + std::to_string(s->mapId) + "_" + (isPremium ? "Premium" : "Normal");
    auto& group = isPremium ? premiumGroup : normalGroup;
    if (frame::CardCollectionServices::IsCardExchangePack(reward.id)) {
        const int box = frame::CardCollectionServices::ExtractRarityFromPackId(reward.id);
        if (auto* gift = frame::PopupGift::Instance()) {
            // The popup may outlast this button, so the callback holds a checked reference and its
            // own copies of the reward and source.
            engine::Ref<SideQuestRewardButton> self(this);
            gift->Show({{reward.id, reward.quantity}}, box, "Side_Quest", source,
                       [self, reward, source] {
                           if (self) self->OnSideQuestRewardComplete(reward, source);
                       },
                       true, true);
            // Completion is left to the popup's callback here; falling through would run it twice.
            return;
        }
        // With no popup available the pack is granted straight away, and completion follows below.
        SideQuestRules::Grant(reward.id, reward.quantity);
    } else {
        data::DataWrapperItem::AddItem(reward.id, reward.quantity);
        if (group.buttonReward) ui::ItemProp::Spawn(reward.id, reward.quantity, group.buttonReward->gameObject(), true);
    }
    OnSideQuestRewardComplete(reward, source);
}

// Runs once per claim, after the key is in the saved list, because Init reads that list to draw
// the tick.
void SideQuestRewardButton::OnSideQuestRewardComplete(const data::SideQuestRewardData& reward, const std::string& source) {
    Init(countMilestones);
    SendMessage(frame::Message(frame::QenMessageType::OnRewardProgressSideQuest));
    RequestSave();
    frame::GameUtils::LogCurrencyEarn(reward.id, source, reward.quantity, "Complete_Side_Quest");
    if (reward.id == "ss_000")
        if (auto& log = frame::PopupGiftServices::Get().LogRefillEnergy) log("Complete_Side_Quest");
    auto& prefs = engine::Runtime::Current().prefs();
    const std::string start = "log_side_quest_start" + std::to_string(mapId);
    const std::string end = "log_side_quest_end" + std::to_string(mapId);
    auto& track = QuestLinks::Get().TrackTask;
    const std::string task = "event_pass_" + std::to_string(mapId);
    // Start and end are each tracked once per map, with a stored flag as the guard, and a normal
    // or premium claim counts equally. With 10 milestones, index 0 marks the start and index 9 the
    // end. If there is only one, its first claim marks the start and its second the end.
    if (index == 0 && !prefs.HasKey(start)) {
        if (track) track(task, 0, "side_quest");
        prefs.SetInt(start, 1);
    } else if (index + 1 == countMilestones && !prefs.HasKey(end)) {
        if (track) track(task, 2, "side_quest");
        prefs.SetInt(end, 1);
    }
}

// Call once per button: each call adds another click listener, so a repeat would make one tap run
// OnClick twice.
void SideQuestRewardButton::BindParts() {
    const auto& go = gameObject();
    iconLock = PartObject(go, "IconLock");
    iconReachMilestone = PartObject(go, "IconReachMilestone");
    textMilestone = Part<engine::Text>(go, "TextMilestone");
    engine::Ref<SideQuestRewardButton> self(this);
    for (bool premium : {false, true}) {
        // Both sides use the same child names, so each search starts at its own side's root;
        // starting from the button would give both the first match.
        auto* root = FindDeep(go, premium ? "Premium" : "Normal");
        if (!root) continue;
        auto& g = premium ? premiumGroup : normalGroup;
        g.buttonReward = engine::Ref<engine::Button>(root->GetComponent<engine::Button>());
        g.canvasGroup = engine::Ref<engine::CanvasGroup>(root->GetComponent<engine::CanvasGroup>());
        g.textQuantity = Part<engine::Text>(*root, "TextQuantity");
        g.textName = Part<engine::Text>(*root, "TextName");
        g.iconTick = PartObject(*root, "IconTick");
        g.specialBG = PartObject(*root, "SpecialBG");
        g.highlight = PartObject(*root, "Highlight");
        g.iconReward = Part<engine::Image>(*root, "IconReward");
        if (g.buttonReward) g.buttonReward->onClick.AddListener([self, premium] {
            if (self) self->OnClick(premium);
        });
    }
}

}  // namespace isle::quests
