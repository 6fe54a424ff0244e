/*
 * Drives the island HUD: it finds the HUD's parts in the scene, keeps the counters and icons in
 * step with the player data, and turns taps into calls on the hook structs of the layers above.
 * Parts are resolved once, before the first enable work; enabling then picks the visitor layout or
 * the own layout, and only the own layout starts the countdown, the message subscriptions and the
 * pop-up queue. Afterwards bus messages arrive in Handle, which redraws counters, reveals icons or
 * offers the energy ad. Labels double as state, since each counter animation starts from the
 * number currently shown.
 */
#include "ui/hud/ui_play.h"

#include <algorithm>
#include <cstdlib>

#include "data/config/config_wrapper_level.h"
#include "data/config/config_wrapper_map.h"
#include "data/config/config_wrapper_quest.h"
#include "data/data_links.h"
#include "data/save/data_controller.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_item.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "data/wrappers/follow_controller_hook.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "frame/game_utils.h"
#include "frame/manager_extension.h"
#include "frame/message_manager.h"
#include "frame/popup/base_popup.h"
#include "frame/time_manager.h"
#include "frame/utils.h"
#include "ui/fly/item_prop.h"
#include "ui/hud/hud_seams.h"
#include "ui/popup/ui_holder.h"
#include "ui/ui_parts.h"

namespace isle::ui {
namespace {
constexpr const char* CLS = "UIPlay";
using frame::QenMessageType;
using engine::GameObject;

// Can be null, so callers test the result before they subscribe or send.
frame::MessageManager* Bus() { return frame::ManagerExtension::GetManager<frame::MessageManager>(); }
// Subscribing and unsubscribing both walk this list, so they always match. A type added here also
// needs a case in Handle, where unknown types are dropped.
constexpr QenMessageType SUBSCRIBED[] = {QenMessageType::OnDataChange, QenMessageType::OnLevelUp,
                                         QenMessageType::OnSpawnNewQuest, QenMessageType::OnClosePopup,
                                         QenMessageType::OnCompleteQuest};

// Scenes may lack some parts, so an empty reference is skipped and callers need no test of their
// own.
void SetActive(const engine::Ref<GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}

// The number a label shows (the part before "/" for "n/max" labels); 0 for anything else.
int Shown(const engine::Ref<engine::Text>& text) {
    // "12/30" gives 12. Without a slash, find returns npos and substr keeps the whole text, so
    // "250" gives 250. Text that does not start with a number makes atoi return 0.
    if (!text) return 0;
    const std::string& s = text->text;
    return std::atoi(s.substr(0, s.find('/')).c_str());
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& s) {
    if (text) text->SetText(s);
}

// Sets the fraction without raising the slider's change event: 15 of 60 gives 0.25. A maximum of
// 0, as for a level with no config row, gives an empty bar instead of a division by zero.
void SetBar(const engine::Ref<engine::Slider>& slider, int value, int max) {
    if (slider) slider->SetValueWithoutNotify(max > 0 ? static_cast<float>(value) / static_cast<float>(max) : 0);
}

// A tenth of a second per unit, capped at COUNTER_MAX_SECONDS: a gain of 3 takes 0.3 s if the cap
// allows it. A negative difference gives 0 rather than a negative duration.
float CounterSeconds(int delta) {
    float d = 0.1f * static_cast<float>(delta);
    return d < 0 ? 0 : std::min(d, UIPlay::COUNTER_MAX_SECONDS);
}

// A level without a config row answers 0, which SetBar shows as an empty bar.
int ExpNeed(int level) {
    const data::LevelData* row = data::ConfigWrapperLevel::GetLevelData(level);
    return row ? row->expNeed : 0;
}

// A quest id that is not in the config counts as locked.
bool QuestCanUnlock(const char* id) {
    const data::QuestData* q = data::ConfigWrapperQuest::GetQuestData(id);
    return q && data::DataWrapperQuest::CanQuestUnlock(*q);
}

// With no current map the answer is 0, the same as on the home island, so the home button stays
// hidden then unless a visit is on.
int CurrentIsland() {
    auto& map = data::DataWrapperInfo::CurrentMap();
    return map ? map->id : 0;
}

bool Visiting() { return data::FollowControllerHook::IsVisitorMode(); }

// Index i here belongs to index i of the parts array in ResolveSceneFields. The two lists must
// keep the same order and length, or a field would receive another part's object.
const char* const PART_NAMES[] = {"bag", "gemIcon", "coinIcon", "energyIcon", "expIcon", "btnMap", "eventPassIcon",
                                  "buildIcon", "bombIcon", "homeIcon", "likeIcon", "friendIcon", "followButton",
                                  "unfollowButton", "whaleButton", "socialButton", "friendInfo",
                                  "cardCollectionIcon", "panelEnergyCountDown", "btnAds", "notiEnergy",
                                  "leaderboardIcons",
                                  "energyBankIcon", "piggyBankIcon", "chainPackIcon",
                                  "btnDailyReward", "notiDailyReward"};
// The HUD's controls and what a tap on each does; the document gives these parts their Button.
struct ButtonBinding {
    const char* name;
    // Pointers to members let one constant table serve every HUD instance; BindButtons applies
    // them to its own object.
    engine::Ref<GameObject> UIPlay::*part;
    void (UIPlay::*onClick)();
};
// Each name must also stand in PART_NAMES: BuildTemplate looks the part up by this name and uses
// the result without a null test.
const ButtonBinding BUTTONS[] = {
    {"bag", &UIPlay::bag, &UIPlay::OnClickStorageIcon},
    {"gemIcon", &UIPlay::gemIcon, &UIPlay::OnClickAddGem},
    {"coinIcon", &UIPlay::coinIcon, &UIPlay::OnClickAddCoin},
    {"energyIcon", &UIPlay::energyIcon, &UIPlay::OnClickAddEnergy},
    {"btnMap", &UIPlay::btnMap, &UIPlay::OnClickMapIcon},
    {"buildIcon", &UIPlay::buildIcon, &UIPlay::OnClickBuildingIcon},
    {"bombIcon", &UIPlay::bombIcon, &UIPlay::OnClickAddBomb},
    {"homeIcon", &UIPlay::homeIcon, &UIPlay::OnClickHome},
    {"likeIcon", &UIPlay::likeIcon, &UIPlay::OnClickLikeButton},
    {"followButton", &UIPlay::followButton, &UIPlay::OnClickFollowButton},
    {"unfollowButton", &UIPlay::unfollowButton, &UIPlay::OnClickUnfollowButton},
    {"whaleButton", &UIPlay::whaleButton, &UIPlay::OnClickWhaleButton},
    {"btnAds", &UIPlay::btnAds, &UIPlay::OnClickWatchAdsBtn},
    // The player's level badge opens the own card; during a visit the visited player's name tag does.
    {"expIcon", &UIPlay::expIcon, &UIPlay::OnClickProfile},
    {"friendInfo", &UIPlay::friendInfo, &UIPlay::OnClickProfile},
};
// Same order as the texts array in ResolveSceneFields, which pairs the two by index.
const char* const TEXT_NAMES[] = {"textGem",  "textCoin", "textLevel", "textExp", "textEnergy",
                                  "textEnergyCountdown", "textNameFriend"};
// Same order as the groups array in ResolveSceneFields.
const char* const GROUP_NAMES[] = {"panelTop", "panelBot", "saleCollection"};
}  // namespace

// ---- fields ----

void UIPlay::ReadFields(const nlohmann::json& fields) {
    // Only records where the parts are; nothing is looked up until ResolveSceneFields. Any string
    // field becomes a pair of field name and path, while values of other types that have no branch
    // of their own are ignored.
    if (!fields.is_object()) return;
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        if (it.key() == "delayBetweenPopups") {
            engine::ReadField(fields, "delayBetweenPopups", delayBetweenPopups);
        } else if (it.key() == "grayMaterial") {
            engine::ReadField(fields, "grayMaterial", grayMaterial);
        } else if (it.key() == "visitorModeDisabledUI") {
            std::vector<std::string> paths;
            engine::ReadField(fields, "visitorModeDisabledUI", paths);
            // The list is flattened to one entry per path under the same key: two paths give two
            // "visitorModeDisabledUI" entries, which ResolveSceneFields later collects again.
            for (auto& p : paths) fieldPaths_.emplace_back("visitorModeDisabledUI", p);
        } else if (it->is_string()) {
            fieldPaths_.emplace_back(it.key(), it->get<std::string>());
        }
    }
}

// Copies just the authored settings. Resolved references, tasks, subscriptions and listeners stay
// behind, because they belong to the source's own object tree; the copy looks up its parts below
// itself.
std::unique_ptr<engine::Component> UIPlay::Clone() const {
    auto c = std::make_unique<UIPlay>();
    c->grayMaterial = grayMaterial;
    c->delayBetweenPopups = delayBetweenPopups;
    c->fieldPaths_ = fieldPaths_;
    return c;
}

void UIPlay::ResolveSceneFields() {
    // Both OnRegistration and OnEnable come through here, and OnEnable runs again after each
    // disable. The flag keeps the click listeners from being added twice, which would run each
    // handler twice per tap.
    if (resolved_) return;
    resolved_ = true;
    GameObject& self = gameObject();
    // Gives the recorded path of a field, or the field's own name when none was recorded. That
    // fallback is what lets the children made by BuildTemplate be found without any field data.
    auto pathOf = [this](const std::string& name) {
        for (auto& [field, path] : fieldPaths_)
            if (field == name) return path;
        return name;
    };
    auto find = [&](const std::string& name) { return engine::FindBelow(self, pathOf(name)); };
    engine::Ref<GameObject>* parts[] = {&bag, &gemIcon, &coinIcon, &energyIcon, &expIcon, &btnMap, &eventPassIcon,
                                        &buildIcon, &bombIcon, &homeIcon, &likeIcon, &friendIcon, &followButton,
                                        &unfollowButton, &whaleButton, &socialButton, &friendInfo,
                                        &cardCollectionIcon, &panelEnergyCountDown, &btnAds, &notiEnergy,
                                        &leaderboardIcons,
                                        &energyBankIcon, &piggyBankIcon, &chainPackIcon,
                                        &btnDailyReward, &notiDailyReward};
    // A reference that is already set is kept; only empty ones are looked up. A part that is not
    // found stays empty, and the code that uses it has to allow for that.
    for (size_t i = 0; i < std::size(parts); ++i)
        if (!*parts[i]) *parts[i] = find(PART_NAMES[i]);
    engine::Ref<engine::Text>* texts[] = {&textGem, &textCoin, &textLevel, &textExp, &textEnergy, &textEnergyCountdown,
                                          &textNameFriend};
    auto part = [&]<class T>(engine::Ref<T>& field, const std::string& name) {
        if (!field) field = FindPart<T>(self, pathOf(name));
    };
    for (size_t i = 0; i < std::size(texts); ++i) part(*texts[i], TEXT_NAMES[i]);
    part(sliderExp, "sliderExp");
    part(sliderEnergy, "sliderEnergy");
    engine::Ref<engine::CanvasGroup>* groups[] = {&panelTop, &panelBot, &saleCollection};
    for (size_t i = 0; i < std::size(groups); ++i) part(*groups[i], GROUP_NAMES[i]);
    if (!canvasGroup) canvasGroup = self.GetComponent<engine::CanvasGroup>();
    part(adsCooldown, "adsCooldown");
    for (auto& [field, path] : fieldPaths_)
        if (field == "visitorModeDisabledUI")
            if (GameObject* go = engine::FindBelow(self, path)) visitorModeDisabledUI.emplace_back(go);
    // Must come after the lookups, since it reads the part references they fill.
    BindButtons();
}

// Parts that are missing or have no Button component are passed over, so a scene may leave out
// controls.
void UIPlay::BindButtons() {
    for (const ButtonBinding& b : BUTTONS) {
        GameObject* go = (this->*b.part).get();
        engine::Button* button = go ? go->GetComponent<engine::Button>() : nullptr;
        if (!button) continue;
        // The listener holds a checked handle instead of a bare pointer, so a click that arrives
        // after the HUD is gone does nothing.
        button->onClick.AddListener([self = engine::Ref<UIPlay>(this), onClick = b.onClick] {
            if (UIPlay* hud = self.get()) (hud->*onClick)();
        });
    }
}

void UIPlay::OnRegistration() {
    // Resolving first is required: the next line publishes the icon reference, which would still
    // be empty otherwise.
    ResolveSceneFields();
    frame::UIPlay::Get().cardCollectionIcon = cardCollectionIcon;
}

// Builds a bare HUD whose children carry the default names that ResolveSceneFields falls back to.
// No paths are recorded, so visitorModeDisabledUI stays empty on it.
GameObject* UIPlay::BuildTemplate(GameObject* parent) {
    auto* go = GameObject::Create("UIPlay", parent);
    go->AddComponent<engine::RectTransform>();
    go->AddComponent<engine::CanvasGroup>();
    for (const char* name : GROUP_NAMES) {
        auto* g = GameObject::Create(name, go);
        g->AddComponent<engine::RectTransform>();
        g->AddComponent<engine::CanvasGroup>();
    }
    for (const char* name : PART_NAMES) {
        auto* p = GameObject::Create(name, go);
        p->AddComponent<engine::RectTransform>();
        p->AddComponent<engine::Image>();
    }
    // Runs after the loop that creates the parts, because it has to find each of them by name.
    for (const ButtonBinding& b : BUTTONS) engine::FindBelow(*go, b.name)->AddComponent<engine::Button>();
    for (const char* name : TEXT_NAMES) GameObject::Create(name, go)->AddComponent<engine::Text>();
    GameObject::Create("sliderExp", go)->AddComponent<engine::Slider>();
    GameObject::Create("sliderEnergy", go)->AddComponent<engine::Slider>();
    GameObject::Create("adsCooldown", go)->AddComponent<engine::Image>();
    // Added last, when the children that the component looks up already exist.
    go->AddComponent<UIPlay>();
    return go;
}

// ---- enable and bus ----

void UIPlay::OnEnable() {
    ResolveSceneFields();
    // A HUD enabled during a visit stops here: no energy countdown, no bus subscription and no
    // start-up pop-ups. OnDisable copes with this because it undoes only what the flags say was
    // set up.
    if (Visiting()) {
        SetVisitorLayout();
        return;
    }
    SetOwnLayout();
    countdownTask_ = StartCoroutine(EnergyCountdown());
    UpdateText();
    if (frame::MessageManager* bus = Bus()) {
        for (auto type : SUBSCRIBED) bus->AddSubscriber(type, this);
        subscribed_ = true;
    }
    // OnDisable leaves this subscription in place, so the flag prevents a second one on the next
    // enable. OnDestroy releases it.
    if (!hadNewDayToken_) {
        engine::Ref<UIPlay> self(this);
        newDayToken_ = frame::TimeManager::SubscribeNewDayEvent([self] {
            if (self) self->OnNewDay();
        });
        hadNewDayToken_ = true;
    }
    // Unlike the new-day subscription, this one is dropped on every disable and made again here.
    if (data::FollowControllerHook::IsRegistered() && !visitListening_) {
        engine::Ref<UIPlay> self(this);
        visitToken_ = FollowLinks::Get().OnVisitUserChanged.Subscribe([self](std::string name) {
            if (self) self->OnVisitUserChanged(name);
        });
        visitListening_ = true;
    }
    // Disabling ended the task that would have hidden the button, so it is switched off before the
    // ad conditions decide whether to start a new countdown.
    SetActive(btnAds, false);
    // Has to follow SetOwnLayout, which switches on everything in the visitor list without regard
    // to progress; this call then sets the progress-bound icons by quest, level and island.
    SetButtons();
    auto& ads = AdsLinks::Get();
    // An unset CanShowAds or IsRewardVideoAdsReady means no offer, while an unset cooldown
    // question counts as no cooldown. The remote always-show flag is not consulted here, only in
    // MaybeOfferEnergyAd.
    if (data::DataWrapperItem::Energy() <= ENERGY_AD_LIMIT && ads.CanShowAds && ads.CanShowAds(ENERGY_PLACEMENT) &&
        (!ads.GetAdsCooldownSecond || ads.GetAdsCooldownSecond(ENERGY_PLACEMENT) <= 0) && Ask(ads.IsRewardVideoAdsReady))
        RestartEnergyAdButton();
    // The dot is kept in the preferences: OnNewDay stores "true" and a tap on the energy icon
    // stores "false". A missing entry leaves it hidden.
    SetActive(notiEnergy, engine::Runtime::Current().prefs().GetString(NOTI_ENERGY_KEY) == "true");
    RequestOfferIconsRefresh();
    // While a tutorial runs the queue is not started here, and startUpRun_ keeps its value.
    if (TutorialLinks::Active().empty()) {
        StartPopupSequence();
        startUpRun_ = true;
    }
}

void UIPlay::OnDisable() {
    // The flags make this right for an enable that ended early in visitor mode, where neither
    // subscription was made.
    if (subscribed_)
        if (frame::MessageManager* bus = Bus())
            for (auto type : SUBSCRIBED) bus->RemoveSubscriber(type, this);
    subscribed_ = false;
    if (visitListening_) FollowLinks::Get().OnVisitUserChanged.Unsubscribe(visitToken_);
    visitListening_ = false;
    StopPopupSequence();
    countdownTask_ = energyAdTask_ = offerIconsTask_ = 0;  // the object's tasks stop with it
}

void UIPlay::OnDestroy() {
    // The clock outlives the island scene: a HUD that is gone must not hear its next new day.
    if (hadNewDayToken_) frame::TimeManager::UnsubscribeNewDayEvent(newDayToken_);
    hadNewDayToken_ = false;
}

void UIPlay::Handle(const frame::Message& m) {
    switch (m.type) {
        case QenMessageType::OnDataChange: {
            // A first argument of true asks for the values at once. Without the argument, as in
            // the message EnergyAdReward sends, the counters run up to the new values.
            if (m.GetOr<bool>(0, false))
                UpdateText();
            else
                AnimateText();
            // The change may have brought energy down to the limit at which the ad is offered.
            MaybeOfferEnergyAd();
            break;
        }
        case QenMessageType::OnSpawnNewQuest:
        case QenMessageType::OnCompleteQuest:
            SetQuestButtons();
            // The quest that opens the map shows it at once; no quest takes it away.
            if (MapButtonUnlocked()) SetActive(btnMap, true);
            break;
        case QenMessageType::OnLevelUp:
            if (data::DataWrapperInfo::Level() > 1 && btnMap && !btnMap->activeSelf()) btnMap->SetActive(true);
            // The event pass icon appears from level 5: level 4 hides it, level 5 shows it.
            // SetButtons applies the same limit.
            SetActive(eventPassIcon, data::DataWrapperInfo::Level() > 4);
            break;
        case QenMessageType::OnClosePopup: OnClosePopup(); break;
        default: break;
    }
}

// ---- counters ----

void UIPlay::StopCounterAnimations() {
    energyAnim_.Kill();
    gemAnim_.Kill();
    coinAnim_.Kill();
    expAnim_.Kill();
}

void UIPlay::UpdateText() {
    // A tween still running would write its next step over the values set below.
    StopCounterAnimations();
    int level = data::DataWrapperInfo::Level(), exp = data::DataWrapperInfo::Exp();
    int need = ExpNeed(level), energy = data::DataWrapperItem::Energy(), maxEnergy = data::DataWrapperInfo::MaxEnergy();
    SetText(textLevel, std::to_string(level));
    SetText(textExp, std::to_string(exp) + "/" + std::to_string(need));
    SetText(textEnergy, std::to_string(energy) + "/" + std::to_string(maxEnergy));
    SetBar(sliderEnergy, energy, maxEnergy);
    SetText(textGem, std::to_string(data::DataWrapperItem::Gem()));
    SetText(textCoin, std::to_string(data::DataWrapperItem::Coin()));
    SetBar(sliderExp, exp, need);
}

// Counts a label up from the number it shows to the target, moving the bar with it if one is
// given. With "12/30" and a target of 15, the tween runs from 0 to 3 and shows 13, 14 and 15 of
// 30. The captured handles are tested on each step, so a label destroyed meanwhile is harmless.
void UIPlay::AnimateCounter(engine::Tween& anim, engine::Text* text, int target, bool withMax, int max,
                            engine::Slider* slider) {
    engine::Ref<engine::Text> label(text);
    engine::Ref<engine::Slider> bar(slider);
    auto show = [label, bar, withMax, max](int value) {
        SetText(label, withMax ? std::to_string(value) + "/" + std::to_string(max) : std::to_string(value));
        if (bar) SetBar(bar, value, max);
    };
    int origin = Shown(label);
    // Drops and unchanged values are written without counting. Writing an equal value still
    // matters, because the maximum may have changed: "20/30" becomes "20/35".
    if (origin >= target) {
        show(target);
        return;
    }
    anim.Kill();
    anim = engine::Tweens::Int(0, target - origin, CounterSeconds(target - origin),
                               [show, origin](int v) { show(origin + v); })
               .SetDelay(COUNTER_DELAY)
               .SetEase(engine::Ease::Linear)
               .SetTarget(this);
}

// The level label tells whether a level-up still has to be shown. If it matches the data, the bar
// runs straight to the new value. Otherwise, say label 4 and "80/100" with data at level 5 and 20
// exp, it first runs from 80 to 100, then changes the label to 5 and counts from 0 to 20.
void UIPlay::AnimateExp() {
    int level = data::DataWrapperInfo::Level(), exp = data::DataWrapperInfo::Exp();
    engine::Ref<engine::Text> label = textExp;
    engine::Ref<engine::Slider> bar = sliderExp;
    int origin = Shown(textExp);
    expAnim_.Kill();
    if (Shown(textLevel) == level) {
        int maxExp = ExpNeed(level);
        expAnim_ = engine::Tweens::Int(0, exp - origin, CounterSeconds(exp - origin),
                                       [label, bar, origin, maxExp](int v) {
                                           SetText(label, std::to_string(origin + v) + "/" + std::to_string(maxExp));
                                           SetBar(bar, origin + v, maxExp);
                                       })
                       .SetDelay(COUNTER_DELAY)
                       .SetEase(engine::Ease::Linear)
                       .SetTarget(this);
        return;
    }
    // A level-up is pending on screen: fill the old level's bar, then show the new level from 0.
    int oldMax = ExpNeed(level - 1), amount = oldMax - origin;
    engine::Ref<UIPlay> self(this);
    // The level label stays old during this phase. If another data change interrupts it, the next
    // call takes this branch again and continues from the number on the label.
    expAnim_ = engine::Tweens::Int(0, amount, CounterSeconds(amount),
                                   [label, bar, origin, oldMax](int v) {
                                       SetText(label, std::to_string(origin + v) + "/" + std::to_string(oldMax));
                                       SetBar(bar, origin + v, oldMax);
                                   })
                   .SetDelay(COUNTER_DELAY)
                   .SetEase(engine::Ease::Linear)
                   .SetTarget(this)
                   .OnComplete([self, level, exp] {
                       if (!self) return;
                       // Changed only once the old bar is full. From here on AnimateExp finds
                       // label and data equal and takes its single-run branch.
                       SetText(self->textLevel, std::to_string(level));
                       int maxExp = ExpNeed(level);
                       engine::Ref<engine::Text> label = self->textExp;
                       engine::Ref<engine::Slider> bar = self->sliderExp;
                       // No start delay this time, so the new level's bar follows directly on the
                       // full one.
                       self->expAnim_ = engine::Tweens::Int(0, exp, CounterSeconds(exp),
                                                            [label, bar, maxExp](int v) {
                                                                SetText(label, std::to_string(v) + "/" +
                                                                                   std::to_string(maxExp));
                                                                SetBar(bar, v, maxExp);
                                                            })
                                            .SetEase(engine::Ease::Linear)
                                            .SetTarget(self.get());
                   });
}

void UIPlay::AnimateText() {
    int maxEnergy = data::DataWrapperInfo::MaxEnergy();
    AnimateCounter(energyAnim_, textEnergy.get(), data::DataWrapperItem::Energy(), true, maxEnergy, sliderEnergy.get());
    AnimateExp();
    AnimateCounter(gemAnim_, textGem.get(), data::DataWrapperItem::Gem(), false, 0, nullptr);
    AnimateCounter(coinAnim_, textCoin.get(), data::DataWrapperItem::Coin(), false, 0, nullptr);
}

// ---- buttons ----

void UIPlay::SetOwnLayout() {
    // Undoes the visitor layout: the parts hidden for a visit come back, and the controls for the
    // visited player go away.
    for (auto& go : visitorModeDisabledUI) SetActive(go, true);
    for (auto* go : {&followButton, &unfollowButton, &likeIcon, &whaleButton, &socialButton, &friendInfo})
        SetActive(*go, false);
}

void UIPlay::SetQuestButtons() {
    // Building is tied to the home island as well as to the quest, whereas the bomb icon depends
    // on its quest alone.
    SetActive(buildIcon, QuestCanUnlock("q_0_19") && CurrentIsland() == 0);
    SetActive(bombIcon, QuestCanUnlock("q_2_02"));
}

// The home island's last quest opens the next island: a restart must not take away the map a player
// travels by.
bool UIPlay::MapButtonUnlocked() {
    // Either condition is enough. If the home map has no row or names no final quest, only the
    // first quest check counts.
    const data::MapData* home = data::ConfigWrapperMap::GetMapDataById(0);
    return QuestCanUnlock("qs_daophu1") ||
           (home && !home->finalQuest.empty() && data::DataWrapperQuest::IsQuestCompleted(home->finalQuest));
}

void UIPlay::SetButtons() {
    SetActive(btnMap, MapButtonUnlocked());
    SetQuestButtons();
    SetActive(homeIcon, Visiting() || CurrentIsland() != 0);
    SetActive(eventPassIcon, data::DataWrapperInfo::Level() > 4);
}

void UIPlay::OnNewDay() {
    // The dot is both shown and stored, so that a later enable brings it back until the player
    // taps the energy icon.
    SetActive(notiEnergy, true);
    engine::Runtime::Current().prefs().SetString(NOTI_ENERGY_KEY, "true");
    StartPopupSequence();
}

// Loops until the task is stopped with the object. Each pass compares energy with the maximum
// again, so the panel follows both regeneration and spending within about a second. The wait uses
// real time, so a paused or slowed game clock does not hold it up.
engine::Task UIPlay::EnergyCountdown() {
    for (;;) {
        bool regenerating = data::DataWrapperItem::Energy() < data::DataWrapperInfo::MaxEnergy();
        SetActive(panelEnergyCountDown, regenerating);
        if (regenerating) SetText(textEnergyCountdown, frame::Utils::FormatTimeSecond(data::DataWrapperInfo::EnergyCoolDown()));
        co_await engine::WaitRealtime{1};
    }
}

void UIPlay::RequestOfferIconsRefresh() {
    // Replacing the pending task merges several requests made before the next frame into one
    // refresh. An inactive HUD starts none and stores 0, and its next own-layout enable asks
    // again.
    if (offerIconsTask_) StopCoroutine(offerIconsTask_);
    offerIconsTask_ = isActiveAndEnabled() ? StartCoroutine(RefreshOfferIconsNextFrame()) : 0;
}

engine::Task UIPlay::RefreshOfferIconsNextFrame() {
    co_await engine::NextFrame{};
    // Cleared before the checks run, so a check that itself requests a refresh schedules a new one
    // instead of stopping this running task.
    offerIconsTask_ = 0;
    auto& o = OfferLinks::Get();
    // An exception from one icon's check is logged and the remaining icons are still checked. An
    // unset step is skipped.
    auto guarded = [](const char* what, const std::function<void()>& step) {
        try {
            if (step) step();
        } catch (const std::exception& e) {
            engine::Log::Warn(CLS, std::string("Error checking ") + what + " icon: " + e.what());
        }
    };
    if (Ask(o.StarterPackExists)) guarded("StarterPack", o.StarterPackCheckIconActive);
    if (Ask(o.SaleCollectionExists)) guarded("SaleCollection", o.SaleCollectionCheckIconActive);
    guarded("ChainPack", o.ChainPackCheckIconActive);
}

void UIPlay::CheckAllPopupIcons() { RequestOfferIconsRefresh(); }

void UIPlay::OnClickAddGem() {
    if (auto& f = PanelLinks::Get().ShopPanelShow) f();
}
void UIPlay::OnClickAddCoin() {
    if (auto& f = PanelLinks::Get().ShopCoinPanelShow) f();
}
void UIPlay::OnClickAddEnergy() {
    // Opening the energy panel counts as having seen the dot, so both the dot and its stored value
    // are cleared until the next new day.
    SetActive(notiEnergy, false);
    engine::Runtime::Current().prefs().SetString(NOTI_ENERGY_KEY, "false");
    if (auto& f = PanelLinks::Get().EnergyPanelShow) f();
}
void UIPlay::OnClickAddBomb() {
    if (auto& f = PanelLinks::Get().BombPanelShow) f();
}
void UIPlay::OnClickBuildingIcon() {
    if (auto& f = PanelLinks::Get().BuildingUIShow) f(0);
}
void UIPlay::OnClickStorageIcon() {
    if (auto& f = PanelLinks::Get().InventoryUIShow) f();
}
void UIPlay::OnClickMapIcon() {
    if (auto& f = PanelLinks::Get().MapPopupShow) f();
    auto& prefs = engine::Runtime::Current().prefs();
    // The user properties are sent on the first map tap only; the stored flag blocks later ones,
    // also after a restart of the HUD.
    if (prefs.GetInt(LOG_USER_PROPERTIES_KEY, 0) == 0) {
        if (auto& f = AdsLinks::Get().SetUserProperties) f();
        prefs.SetInt(LOG_USER_PROPERTIES_KEY, 1);
    }
}
void UIPlay::OnClickSaleIcon() {
    if (auto& f = OfferLinks::Get().SaleCollectionShow) f();
}

void UIPlay::OnClickProfile() {
    auto& ads = AdsLinks::Get();
    // The ad step applies to the player's own card only; during a visit the tap goes straight to
    // the profile. In either case the profile panel is requested at once, without waiting for the
    // ad to close.
    if (Ask(ads.IsAdFullActive) && !Visiting()) {
        if (Ask(ads.IsPopupFirst)) {
            engine::Ref<UIHolder> holder(UIHolder::Instance());
            // Handed to the remove-ad panel as its close callback: the holder is made transparent
            // while that panel is up, and this brings it back. The handle is tested because the
            // holder may be gone by then.
            auto restore = [holder] {
                if (holder && holder->canvasGroup) holder->canvasGroup->alpha = 1;
            };
            if (auto& f = PanelLinks::Get().RemoveAdPanelShowPanel) f(restore, true);
            if (holder && holder->canvasGroup) holder->canvasGroup->alpha = 0;
            if (ads.RemoveAdShowBtn) ads.RemoveAdShowBtn();
        } else if (ads.ShowInterstitial) {
            ads.ShowInterstitial([] {
                if (auto& log = AdsLinks::Get().LogAdsFullShow) log("profile");
            });
        }
    }
    if (auto& f = PanelLinks::Get().ProfilePanelShow) f();
}

void UIPlay::OnClickHome() {
    // The same button has two meanings: during a visit it ends the visit, otherwise it travels to
    // the home island.
    if (Visiting()) {
        if (auto& f = FollowLinks::Get().ExitVisitorMode) f();
        return;
    }
    if (auto& f = PanelLinks::Get().MapPopupOnClickHome) f();
}

void UIPlay::HideBottomUI() {
    // Ending the earlier fade keeps a quick hide and show from leaving two tweens pulling the
    // alpha in opposite directions.
    bottomFade_.Kill();
    if (panelBot) bottomFade_ = FadeGroup(*panelBot, 0, BOTTOM_FADE_SECONDS);
}

void UIPlay::ShowBottomUI() {
    bottomFade_.Kill();
    if (panelBot) bottomFade_ = FadeGroup(*panelBot, 1, BOTTOM_FADE_SECONDS);
}

// ---- energy ad ----

void UIPlay::MaybeOfferEnergyAd() {
    auto& ads = AdsLinks::Get();
    // Above the limit there is no offer, unless the remote flag lifts the limit. The flag does not
    // lift the checks for permission, cooldown and readiness below.
    if (data::DataWrapperItem::Energy() > ENERGY_AD_LIMIT && !Ask(ads.ShouldEnergyAdsAlwaysShow)) return;
    // Data changes come often; without this test each one would start the visible button's
    // countdown afresh.
    if (btnAds && btnAds->activeSelf()) return;
    if (ads.CanShowAds && ads.CanShowAds(ENERGY_PLACEMENT) &&
        (!ads.GetAdsCooldownSecond || ads.GetAdsCooldownSecond(ENERGY_PLACEMENT) <= 0) && Ask(ads.IsRewardVideoAdsReady))
        RestartEnergyAdButton();
}

// Ends the countdown but leaves the button as it is; a caller that wants it gone must hide it too.
void UIPlay::StopEnergyAdButton() {
    if (energyAdTask_) StopCoroutine(energyAdTask_);
    energyAdTask_ = 0;
}

void UIPlay::RestartEnergyAdButton() {
    // One task at a time: two would both write the fill amount, and the older would hide the
    // button early.
    StopEnergyAdButton();
    energyAdTask_ = StartCoroutine(EnergyAdButton());
}

// Shows the button for ENERGY_AD_SECONDS while its ring empties from 1 to 0, at 0.5 when half the
// time is left. Only an offer that runs out reaches the cooldown call at the end; a rewarded one
// is stopped before it and reports through OnWatchAdsCompleted.
engine::Task UIPlay::EnergyAdButton() {
    SetActive(btnAds, true);
    if (auto& log = AdsLinks::Get().LogAdsShow) log(ENERGY_PLACEMENT);
    if (adsCooldown) adsCooldown->fillAmount = 1;
    float remaining = ENERGY_AD_SECONDS;
    auto& time = engine::Runtime::Current().time();
    while (remaining > 0) {
        if (adsCooldown) adsCooldown->fillAmount = remaining / ENERGY_AD_SECONDS;
        remaining -= time.deltaTime;
        co_await engine::NextFrame{};
    }
    SetActive(btnAds, false);
    if (auto& f = AdsLinks::Get().SetCoolDownAds) f(ENERGY_PLACEMENT);
    // Forgets the finished task, so that StopEnergyAdButton does not try to stop it later.
    energyAdTask_ = 0;
}

void UIPlay::OnClickWatchAdsBtn() {
    auto& ads = AdsLinks::Get();
    if (ads.LogAdsClick) ads.LogAdsClick(ENERGY_PLACEMENT);
    // Only hides the button; the countdown task goes on. If no reward arrives, it runs out as
    // usual and sets the cooldown.
    StartCoroutine(AfterFrames(1, [this] { SetActive(btnAds, false); }));
    engine::Ref<UIPlay> self(this);
    if (ads.ShowVideoReward) ads.ShowVideoReward([self] {
            if (self) self->EnergyAdReward();
        });
}

// Runs when the video has earned its reward. The energy is raised first, so that the save and the
// data-change message below both see the new amount.
void UIPlay::EnergyAdReward() {
    auto& ads = AdsLinks::Get();
    if (ads.LogAdsView) ads.LogAdsView(ENERGY_PLACEMENT, "");
    if (ads.LogAdViewed) ads.LogAdViewed(ENERGY_PLACEMENT, "");
    int reward = ads.GetAdsReward ? ads.GetAdsReward(ENERGY_PLACEMENT) : 1;
    // The reward is added without a cap here, so the label may read above its maximum, such as
    // "31/30".
    data::DataWrapperItem::SetEnergy(data::DataWrapperItem::Energy() + reward);
    frame::GameUtils::LogCurrencyEarn("ss_000", "ads_energy", reward, "Ads_Energy");
    if (auto& f = data::DataLinks::Get().logRefillEnergy) f("Ads_Energy");
    if (btnAds) ItemProp::Spawn("ss_000", reward, *btnAds, true);
    if (auto& save = data::DataLinks::Get().SaveData) save(true);
    if (frame::MessageManager* bus = Bus()) bus->SendMessage(frame::Message(QenMessageType::OnDataChange));
    if (ads.OnWatchAdsCompleted) ads.OnWatchAdsCompleted(ENERGY_PLACEMENT);
    // Kept last: the data change sent above leads Handle to consider a new offer, and this ends
    // any countdown running by now along with the button.
    StopEnergyAdButton();
    SetActive(btnAds, false);
}

// The action is taken by value, so it lives in the coroutine's own frame across the wait; a
// reference could outlast the caller's function object.
engine::Task UIPlay::AfterFrames(int frames, std::function<void()> action) {
    co_await engine::WaitFrames{frames};
    action();
}

// ---- hide/show ----

void UIPlay::KillSlides() {
    slideTop_.Kill();
    slideBot_.Kill();
    slideSale_.Kill();
}

// The root alpha serves as the hidden flag: 0 means there is nothing to do. The bottom panel
// slides down, the top one up and the sale group sideways, and the alpha drops only when the
// bottom slide has finished.
void UIPlay::Hide() {
    if (!canvasGroup || canvasGroup->alpha == 0) return;
    KillSlides();
    if (saleCollection)
        slideSale_ = engine::Tweens::LocalMoveX(saleCollection->gameObject(), SLIDE, HIDE_SECONDS)
                         .SetEase(engine::Ease::InBack, 0.8f);
    if (panelTop)
        slideTop_ =
            engine::Tweens::LocalMoveY(panelTop->gameObject(), SLIDE, HIDE_SECONDS).SetEase(engine::Ease::InBack, 0.8f);
    engine::Ref<UIPlay> self(this);
    auto done = [self] {
        if (!self) return;
        if (self->canvasGroup) self->canvasGroup->alpha = 0;
        // Once invisible, the groups go back to their resting places, so nothing stays displaced
        // while the HUD is hidden.
        for (auto* g : {&self->saleCollection, &self->panelTop, &self->panelBot})
            if (*g) (*g)->gameObject().transform().localPosition = {0, 0, 0};
    };
    // Only this slide carries the completion step; the others share its duration and so end with
    // it. Without a bottom panel the HUD is hidden at once.
    if (panelBot)
        slideBot_ = engine::Tweens::LocalMoveY(panelBot->gameObject(), -SLIDE, HIDE_SECONDS)
                        .SetEase(engine::Ease::InBack, 0.8f)
                        .OnComplete(done);
    else
        done();
}

void UIPlay::Show() {
    if (!canvasGroup || canvasGroup->alpha == 1) return;
    auto& p = PanelLinks::Get();
    // While one of these panels is open the HUD stays hidden, and the request is not remembered:
    // someone has to call Show again after the panel closes.
    if (Ask(p.BuildingUIActive) || Ask(p.ShopCoinPanelActive) || Ask(p.ShopPanelActive) || Ask(p.LevelupUIActive))
        return;
    KillSlides();
    // Hide left the groups at their resting places, so each is first moved out to the side it left
    // by. Without that the slides would run from 0 to 0 and show no movement.
    if (panelBot) panelBot->gameObject().transform().localPosition = {0, -SLIDE, 0};
    if (panelTop) panelTop->gameObject().transform().localPosition = {0, SLIDE, 0};
    if (saleCollection) saleCollection->gameObject().transform().localPosition = {SLIDE, 0, 0};
    canvasGroup->alpha = 1;
    if (panelBot)
        slideBot_ =
            engine::Tweens::LocalMoveY(panelBot->gameObject(), 0, SHOW_SECONDS).SetEase(engine::Ease::OutBack, 1.2f);
    if (panelTop)
        slideTop_ =
            engine::Tweens::LocalMoveY(panelTop->gameObject(), 0, SHOW_SECONDS).SetEase(engine::Ease::OutBack, 1.2f);
    if (saleCollection)
        slideSale_ = engine::Tweens::LocalMoveX(saleCollection->gameObject(), 0, SHOW_SECONDS)
                         .SetEase(engine::Ease::OutBack, 1.2f);
}

}  // namespace isle::ui
