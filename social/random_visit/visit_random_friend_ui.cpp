/*
 * Runs the panel that sends the player to a random player's island, counts down the visit
 * allowance and sells a new one for gems. A press on the go button asks the lookup for a profile,
 * takes one visit from the stored count, announces the new count on the message bus and hands over
 * to visitor mode. During a visit the live record is the visited player's, so the paid reset then
 * reads and spends gems in the backup of the player's own record. Show subscribes to the follow
 * controller's failure event and hides the HUD, and closing undoes both.
 */
#include "social/random_visit/visit_random_friend_ui.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "data/data_links.h"
#include "data/save/count_object.h"
#include "data/save/data_controller.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_item.h"
#include "data/wrappers/follow_controller_hook.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/tween.h"
#include "frame/constants.h"
#include "frame/game_utils.h"
#include "frame/manager_container.h"
#include "frame/message_manager.h"
#include "frame/player_pref_controller.h"
#include "quests/tutorial/tutorial_panel_presses.h"
#include "social/follow_controller.h"
#include "social/follow_profiles.h"
#include "social/player_lookup.h"
#include "social/visitor_mode.h"
#include "ui/hud/hud_seams.h"
#include "ui/settings/panel_motion.h"
#include "ui/ui_parts.h"

namespace isle::social {
namespace {
constexpr const char* CLS = "VisitRandomFriendUI";

std::string Translate(const std::string& key) { return frame::GameUtils::GetTranslateText(key); }

void SendVisitCount(int count) {
    if (auto* bus = frame::ManagerContainer::GetManager<frame::MessageManager>())
        bus->SendMessage(frame::Message(frame::QenMessageType::OnWhaleVisitCountChanged, count));
}

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (auto* l = label.get()) l->SetText(text);
}

// A null object is accepted, which UpdateUI relies on for unbound buttons. The state is compared
// first, so repeated refreshes do not set an object to the state it already has.
void SetShown(engine::GameObject* go, bool shown) {
    if (go && go->activeSelf() != shown) go->SetActive(shown);
}

// The gem entry of a saved record's inventory, or null.
nlohmann::ordered_json* GemEntry(nlohmann::ordered_json& record) {
    auto inventory = record.find("inventory");
    if (inventory == record.end() || !inventory->is_array()) return nullptr;
    // The result points into the caller's record, so an edit through it changes what that record
    // later writes out. It is valid only while the record lives and its inventory is not
    // rearranged. The first match wins.
    for (auto& item : *inventory)
        if (item.is_object() && item.value("id", "") == VisitRandomFriendUI::GEM) return &item;
    return nullptr;
}

int GemsOf(const nlohmann::ordered_json& entry) {
    const auto count = entry.find("count");
    // Counts are stored as text. A missing count, one of another type or one that cannot be read
    // counts as no gems.
    if (count == entry.end() || !count->is_string()) return 0;
    return data::TryReadStoredCount(count->get<std::string>()).value_or(0);
}

// While visiting, the record in use is the visited player's and the return home drops it: the player's
// own gems are those of the visit's backup, kept in memory and in the preference store alike.
std::optional<nlohmann::ordered_json> OwnBackup() {
    auto* saves = data::DataController::Self();
    if (!saves || !saves->HasOriginalUserDataBackup() || saves->originalUserDataBackup.empty()) return std::nullopt;
    // With exceptions turned off, malformed text yields a discarded value instead of a throw,
    // hence the test that follows. The ordered type keeps the members in their stored order when
    // the record is written back.
    auto record = nlohmann::ordered_json::parse(saves->originalUserDataBackup, nullptr, false);
    if (record.is_discarded() || !record.is_object()) {
        engine::Log::Error(CLS, "VisitRandomFriendUI: the visit's backup of the player's record cannot be read");
        return std::nullopt;
    }
    return record;
}

// Returns true only once the gems are taken from both copies of the backup. With 12 gems and an
// amount of 5 the entry becomes "7"; with 4 gems, no backup or no gem entry it returns false and
// changes nothing.
bool SpendOwnGemsWhileVisiting(int amount) {
    auto record = OwnBackup();
    if (!record) return false;
    auto* entry = GemEntry(*record);
    if (!entry) return false;
    const int gems = GemsOf(*entry);
    if (gems < amount) return false;
    (*entry)["count"] = std::to_string(gems - amount);
    std::string text;
    try {
        // Writing the record out can throw, for instance on text that is not valid UTF-8. It
        // happens before either copy is touched, so a failure leaves both as they were.
        text = record->dump();
    } catch (const std::exception& e) {
        engine::Log::Error(CLS, std::string("VisitRandomFriendUI: the player's record cannot be written back: ") + e.what());
        return false;
    }
    auto* saves = data::DataController::Self();
    // OwnBackup has already found the controller, so it is not tested again. The copy in memory
    // and the stored one must get the same text, or the two would disagree about the gems spent.
    saves->originalUserDataBackup = text;
    auto& prefs = engine::Runtime::Current().prefs();
    prefs.SetString(data::DataController::VISIT_BACKUP_DATA_KEY, text);
    prefs.Save();
    return true;
}
}  // namespace

// ---- opening and closing --------------------------------------------------------------------------

// Every copy of the template is bound, not only the one instance, whichever comes first.
void VisitRandomFriendUI::Awake() { Bind(); }

void VisitRandomFriendUI::Bind() {
    // Both Awake and Initialize come here. Without the flag the second pass would add every
    // listener again and one press would run its handler twice.
    if (bound_) return;
    bound_ = true;
    engine::GameObject& self = gameObject();
    ui::BindPart(self, "popup", popup);
    ui::BindPart(self, "popup/textLimitTime", textLimitTime);
    ui::BindPart(self, "popup/loadingIndicator", loadingIndicator);
    ui::BindPart(self, "popup/buttonGoNow", buttonGoNow);
    ui::BindPart(self, "popup/buttonResetVisits", buttonResetVisits);
    ui::BindPart(self, "popup/buttonResetVisits/textResetCost", textResetCost);
    if (auto* go = buttonGoNow.get()) go->onClick.AddListener(ui::OnPanel(this, &VisitRandomFriendUI::OnClickGoNow));
    if (auto* reset = buttonResetVisits.get())
        reset->onClick.AddListener(ui::OnPanel(this, &VisitRandomFriendUI::OnClickResetVisits));
    if (auto* close = ui::FindPart<engine::Button>(self, "popup/buttonClose"))
        close->onClick.AddListener(ui::OnPanel(this, &VisitRandomFriendUI::OnClickClose));
}

void VisitRandomFriendUI::Initialize() {
    Bind();
    SetShown(loadingIndicator.get(), false);
}

void VisitRandomFriendUI::OnDestroy() { Unsubscribe(); }

void VisitRandomFriendUI::Show() {
    if (auto* body = popup.get()) {
        // A closing animation still under way would work on the same scale as the opening one, so
        // it is stopped before the start size is set.
        engine::TweenManager::Current().Kill(body);
        body->transform().localScale = {START_SCALE, START_SCALE, 1};
        gameObject().SetActive(true);
        engine::Tweens::Scale(*body, 1.0f, SHOW_SECONDS).SetEase(engine::Ease::OutBack);
    } else {
        gameObject().SetActive(true);
    }
    SetText(textLimitTime, LimitText());
    UpdateUI();
    // The flag allows one subscription at a time. Showing an open panel again would otherwise
    // overwrite the token, and Unsubscribe could no longer reach the first subscription.
    if (auto* follow = FollowController::Registered(); follow && !subscribed_) {
        engine::Ref<VisitRandomFriendUI> self(this);
        visitFailed_ = follow->OnVisitFailed.Subscribe([self](const std::string& error) {
            if (self) self->OnVisitFailed(error);
        });
        subscribed_ = true;
    }
    ui::SetHudShown(false);
}

void VisitRandomFriendUI::OnClickClose() {
    // Listening stops as the close begins, not when the animation ends, so a failure reported
    // while the panel shrinks is no longer handled here.
    Unsubscribe();
    engine::GameObject* body = popup.get();
    if (!body) {
        ui::SetHudShown(true);
        gameObject().SetActive(false);
        return;
    }
    engine::TweenManager::Current().Kill(body);
    // The end of the animation comes half a second later, so it holds a ref to the object and
    // tests it. The HUD comes back even if the panel is gone by then.
    engine::Ref<engine::GameObject> panel(&gameObject());
    engine::Tweens::Scale(*body, 0.0f, SHOW_SECONDS).SetEase(engine::Ease::InBack).OnComplete([panel] {
        ui::SetHudShown(true);
        if (auto* p = panel.get()) p->SetActive(false);
    });
}

void VisitRandomFriendUI::Unsubscribe() {
    if (!subscribed_) return;
    subscribed_ = false;
    if (auto* follow = FollowController::Registered()) follow->OnVisitFailed.Unsubscribe(visitFailed_);
}

// Read from the store at each call and not kept in the panel, so the label, the buttons and the
// spending all start from the same number.
int VisitRandomFriendUI::RemainingVisits() { return data::DataWrapperInfo::GetOriginalUserWhaleVisitCount(); }

std::string VisitRandomFriendUI::LimitText() const {
    return Translate("des_visit_limit_time") + " " + std::to_string(RemainingVisits()) + "/" +
           std::to_string(frame::Constants::Value::WHALE_VISIT_COUNT);
}

void VisitRandomFriendUI::UpdateUI() {
    const int n = RemainingVisits();
    // The two buttons exclude each other: with one visit left only the go button shows, and at
    // zero or below only the reset button does.
    SetShown(buttonGoNow ? &buttonGoNow->gameObject() : nullptr, n > 0);
    SetShown(buttonResetVisits ? &buttonResetVisits->gameObject() : nullptr, n <= 0);
    SetText(textLimitTime, LimitText());
    SetText(textResetCost, std::to_string(RESET_COST));
}

void VisitRandomFriendUI::SetLoadingState(bool loading) {
    SetShown(loadingIndicator.get(), loading);
    // Only the go button is locked. The close button still works, so the player can leave while a
    // lookup is running.
    if (auto* go = buttonGoNow.get()) go->SetInteractable(!loading);
}

void VisitRandomFriendUI::OnVisitFailed(const std::string&) { SetLoadingState(false); }

void VisitRandomFriendUI::ShowMessage(const std::string& message) {
    if (auto& notify = data::DataLinks::Get().NotifyShow) notify(message);
}

// ---- visits ---------------------------------------------------------------------------------------

void VisitRandomFriendUI::OnClickGoNow() { GetRandomUser(); }

void VisitRandomFriendUI::GetRandomUser() {
    auto* follow = FollowController::Registered();
    // A missing controller is let through here. VisitRandomUser reports it after the lookup,
    // before any visit is taken.
    if (follow && !follow->IsEnableSocial()) {
        ShowMessage(Translate("social_feature_unavailable"));
        return;
    }
    SetLoadingState(true);
    std::optional<std::string> exclude;
    // Only the last player found is passed on for exclusion. After A and then B, the next search
    // excludes B, while A may come up again.
    if (currentSearchedUser) exclude = currentSearchedUser->userId;
    engine::Ref<VisitRandomFriendUI> self(this);
    social::GetRandomUser(
        [self](const ui::UserProfileData& profile) {
            // An answer that arrives after the panel is gone is dropped here, before it can cost a
            // visit.
            if (!self) return;
            self->currentSearchedUser = profile;
            self->VisitRandomUser(profile);
        },
        [self](const std::string& error) {
            // ShowMessage is static and needs no panel, so the player is told of the failure even
            // if the panel has gone in the meantime.
            ShowMessage(Translate("cant_get_random_user") + ": " + error);
            if (self) self->SetLoadingState(false);
        },
        exclude);
}

void VisitRandomFriendUI::VisitDefaultFriend() {
    SetLoadingState(true);
    try {
        VisitRandomUser(DefaultFriendProfile());
    } catch (const std::exception& e) {
        SetLoadingState(false);
        engine::Log::Error(CLS, std::string("VisitRandomFriendUI: Error visiting default friend: ") + e.what());
        ShowMessage(Translate("error") + ": " + e.what());
    }
}

void VisitRandomFriendUI::VisitRandomUser(const std::optional<ui::UserProfileData>& userProfile) {
    // An unusable profile is turned away before the count is read, so it costs no visit.
    if (!userProfile || userProfile->userId.empty()) {
        SetLoadingState(false);
        ShowMessage(Translate("invalid_user_profile"));
        return;
    }
    try {
        auto* follow = FollowController::Registered();
        if (!follow) {
            SetLoadingState(false);
            ShowMessage(Translate("follow_controller_not_found"));
            return;
        }
        // The visit is taken before the island loads; a load that fails does not give it back.
        const int n = RemainingVisits();
        // With three visits left, 2 is stored and announced, and UpdateUI then reads the store
        // again. The controller is checked above this point so that its absence costs nothing.
        UpdateOriginalUserWhaleData(n - 1);
        SendVisitCount(n - 1);
        UpdateUI();
        // The loading state stays on past this call; OnVisitFailed is what clears it when the load
        // fails.
        VisitorMode::EnterVisitorMode(*follow, userProfile->userId, userProfile->username);
    } catch (const std::exception& e) {
        SetLoadingState(false);
        engine::Log::Error(CLS, std::string("VisitRandomFriendUI: Error visiting user: ") + e.what());
        ShowMessage(Translate("error") + ": " + e.what());
    }
}

void VisitRandomFriendUI::UpdateOriginalUserWhaleData(int newVisitCount) {
    try {
        frame::PlayerPrefController::SetOriginalUserWhaleVisitCount(newVisitCount);
        engine::Runtime::Current().prefs().Save();
    } catch (const std::exception& e) {
        engine::Log::Error(CLS, std::string("UpdateOriginalUserWhaleData: Failed to update whale count: ") + e.what());
    }
}

// ---- the paid reset -------------------------------------------------------------------------------

int VisitRandomFriendUI::OwnGems() {
    // At home the live record holds the player's own gems. While visiting, a missing backup or gem
    // entry gives 0, which makes the reset open the shop.
    if (!data::FollowControllerHook::IsVisitorMode()) return data::DataWrapperItem::Gem();
    auto record = OwnBackup();
    auto* entry = record ? GemEntry(*record) : nullptr;
    return entry ? GemsOf(*entry) : 0;
}

void VisitRandomFriendUI::OnClickResetVisits() {
    const bool visiting = data::FollowControllerHook::IsVisitorMode();
    // Exactly the cost is enough: 5 gems pass and leave 0, while 4 open the shop.
    if (OwnGems() < RESET_COST) {
        if (auto& shop = ui::PanelLinks::Get().ShopPanelShow) shop();
        return;
    }
    if (visiting) {
        // This can still fail after the check above, for example when the record cannot be written
        // out. Nothing has been taken then, so no allowance is given either.
        if (!SpendOwnGemsWhileVisiting(RESET_COST)) {
            if (auto& shop = ui::PanelLinks::Get().ShopPanelShow) shop();
            return;
        }
    } else {
        data::DataWrapperItem::RemoveItem(GEM, RESET_COST);
        // The allowance is stored at once: so are the gems that paid for it.
        if (auto& save = data::DataLinks::Get().SaveData) save(false);
    }
    // Reached only after one of the two branches has charged the player, so a refused reset is not
    // logged as a spend.
    frame::GameUtils::LogCurrencySpend(GEM, "reset_visits", RESET_COST, CLS);
    UpdateOriginalUserWhaleData(frame::Constants::Value::WHALE_VISIT_COUNT);
    // The count is read back from the store, so what listeners hear is what the panel will show.
    SendVisitCount(RemainingVisits());
    UpdateUI();
    OnClickClose();
}

// ---- start-up -------------------------------------------------------------------------------------

void InstallRandomVisit() {
    engine::ComponentRegistry::Register<VisitRandomFriendUI>(VisitRandomFriendUI::TYPE_NAME);
    VisitRandomFriendUI::AssignPrefab([](engine::GameObject* parent) {
        return engine::Runtime::Current().scenes().Instantiate(VisitRandomFriendUI::TYPE_NAME, parent);
    });
    // The hooks look the panel up at each press and hold no pointer to it. With no instance the
    // press does nothing.
    ui::PanelLinks::Get().VisitRandomFriendUIShow = [] {
        if (auto* panel = VisitRandomFriendUI::Instance()) panel->Show();
    };
    quests::TutorialPanelPresses::Get().VisitRandomFriendOnClickGoNowTut = [] {
        if (auto* panel = VisitRandomFriendUI::Instance()) panel->OnClickGoNowTut();
    };
}

}  // namespace isle::social
