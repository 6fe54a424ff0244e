// Cooking panel: bars, ingredient slots and the skip controls.
//
// A full bar pays out and stamps its cooldown in the same step that fed it and saved; the fill animation
// only shows the result, so closing the panel mid-fill loses neither ingredient nor product.
#include "panels/production/cooking_ui.h"

#include <algorithm>
#include <cmath>

#include "data/config/config_wrapper_building.h"
#include "data/config/config_wrapper_item.h"
#include "data/wrappers/data_wrapper_building.h"
#include "data/wrappers/data_wrapper_item.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "engine/input.h"
#include "engine/tween.h"
#include "frame/game_utils.h"
#include "frame/utils.h"
#include "panels/panel_links.h"
#include "panels/panel_widgets.h"
#include "panels/production/production_rules.h"

namespace isle::panels {
namespace {
using frame::GameUtils;
using frame::QenMessageType;

// Runs the cooking panel, where ingredients become bar energy and full bars become product. A slot
// press goes through the hold helper to CookingUI, which takes one item, adds its energy to the
// saved state and animates the matching SliderEnergy. Bars and panel share one BuildingState, and
// a bar's row there, energy plus time stamp, decides whether it can be fed or is cooling down. The
// end of a countdown and a skip both send OnAlterCooking; the panel's Handle then clears that row
// and sets the bar up again. CookingUI::Init must come first, as it sets that state.
void SendAlterCooking(SliderEnergy* bar) {
    data::wrapper::Send(frame::Message(QenMessageType::OnAlterCooking, engine::Ref<SliderEnergy>(bar)));
}
}  // namespace

// ---- bar ----

data::CookingState* SliderEnergy::CookingState() const {
    if (!building_ || index_ >= building_->cookingStates.size()) return nullptr;
    return &building_->cookingStates[index_];
}

int SliderEnergy::TimeComplete() const {
    auto* s = CookingState();
    // A bar stamped at 1000 is done at 1000 + 5 * 60 = 1300. Without a state the answer is the
    // current time, so nothing counts as cooling down.
    return s ? s->timeStampRefresh + timeRefresh * 60 : data::wrapper::Now();
}
int SliderEnergy::Remaining() const { return std::max(0, TimeComplete() - data::wrapper::Now()); }
bool SliderEnergy::IsInCountdown() const { return CookingState() && data::wrapper::Now() < TimeComplete(); }
bool SliderEnergy::RequiresAdsToSkip() const { return Remaining() > FREE_FINISH_SECONDS; }
bool SliderEnergy::IsFullEnergy() const { return fillImage && fillImage->fillAmount >= 1; }

void SliderEnergy::Init(std::shared_ptr<data::BuildingState> building, size_t index, int maxCraftPerTurn) {
    building_ = std::move(building);
    index_ = index;
    auto* s = CookingState();
    if (!s) return;
    StopCountdown();
    if (IsInCountdown()) {
        SetShown(icon, false);
        // With the clock set back before the stamp, more than the full five minutes would show,
        // for example 400 s at time 900 for a stamp of 1000, so the text stays hidden until the
        // clock catches up.
        SetShown(textCountDown, data::wrapper::Now() >= s->timeStampRefresh);
        countDown_ = StartCoroutine(CountDown());
        SetShown(iconAds, true);
    } else {
        SetShown(icon, true);
        // Full but no longer cooling means the five minutes ran out while no countdown was there
        // to report it. The product was paid when the bar filled, so the row is just emptied.
        if (s->currentEnergy >= COOKING_MAX_ENERGY) {
            *s = {};
            SaveData();
        }
        SetShown(textCountDown, false);
    }
    ShowSkip();
    // Read after the possible reset above, so an expired bar shows 0. A row with 6 energy fills 6
    // / 15 = 0.4, and a cooling bar still holds 15 and shows full.
    currentEnergy = s->currentEnergy;
    if (fillImage) fillImage->fillAmount = static_cast<float>(currentEnergy) / COOKING_MAX_ENERGY;
    SetText(textQuantity, "+" + std::to_string(maxCraftPerTurn));
}

void SliderEnergy::ShowSkip() {
    bool ads = RequiresAdsToSkip();
    SetText(textSkip, GameUtils::GetTranslateText(ads ? "skip" : "Free"));
    SetShown(iconAds, ads);
}

void SliderEnergy::StopCountdown() {
    if (countDown_) StopCoroutine(countDown_);
    countDown_ = 0;
}

engine::Task SliderEnergy::CountDown() {
    while (IsInCountdown()) {
        SetShown(textCountDown, data::wrapper::Now() >= CookingState()->timeStampRefresh);
        ShowSkip();
        SetText(textCountDown, frame::Utils::FormatTimeSecond(Remaining()));
        co_await engine::WaitRealtime{1};
    }
    // Cleared before the message goes out: the panel's handler calls Init, whose StopCountdown
    // would otherwise stop this very task while it is still running.
    countDown_ = 0;
    SendAlterCooking(this);
}

void SliderEnergy::UpdateProgress(int origin, int maxEnergy, std::function<void()> completeAnimation) {
    targetEnergy = std::clamp(origin, 0, maxEnergy);
    // Two fills at once would fight over fillAmount, so the old one goes first. GetIndexSlider
    // passes over a bar while its row is full, so more feeding does not replace the animation that
    // has to bring on its countdown.
    if (addEnergyAnimation_) StopCoroutine(addEnergyAnimation_);
    addEnergyAnimation_ = 0;
    float end = maxEnergy > 0 ? static_cast<float>(targetEnergy) / maxEnergy : 0;
    addEnergyAnimation_ = StartCoroutine(FillAnimation(end, std::move(completeAnimation)));
}

engine::Task SliderEnergy::FillAnimation(float end, std::function<void()> done) {
    float start = fillImage ? fillImage->fillAmount : 0;
    // A fill from 0.4 to 0.6 takes 0.5 + 0.2 * 0.05 = 0.51 s and a whole bar 0.55 s, so small and
    // large steps take nearly the same time.
    float duration = std::clamp(std::fabs(end - start) * 0.05f + 0.5f, 0.5f, 3.0f);
    float t = 0;
    while (t < duration) {
        co_await engine::NextFrame{};
        t += engine::Runtime::Current().time().deltaTime;
        if (fillImage) fillImage->fillAmount = start + (end - start) * std::min(1.0f, t / duration);
    }
    // Sets the exact end, since IsFullEnergy compares with 1 and the interpolated value can be off
    // by a rounding error.
    if (fillImage) fillImage->fillAmount = end;
    // Cleared before the callback, so Animating is already false there and a new fill started from
    // it keeps its own id.
    addEnergyAnimation_ = 0;
    if (done) done();
}

// Does not check whether an ad is due; that is left to the callers, and the skip-all also uses it
// once its ad was watched. Clearing the saved row is the panel's part, on the message.
void SliderEnergy::SkipWithoutAds() {
    if (!IsInCountdown()) return;
    StopCountdown();
    SendAlterCooking(this);
}

void SliderEnergy::OnClickSkip() {
    if (!IsInCountdown()) return;
    if (!RequiresAdsToSkip()) {
        SkipWithoutAds();
        return;
    }
    auto& shop = PanelShopLinks::Get();
    if (!shop.ShowVideoReward) return;
    // The ad can outlast the panel, so the callback holds a Ref; with the bar gone it neither
    // skips nor logs the ad.
    engine::Ref<SliderEnergy> self(this);
    shop.ShowVideoReward([self] {
        auto* bar = self.get();
        if (!bar) return;
        bar->StopCountdown();
        SendAlterCooking(bar);
        PanelCloudLinks::Get().LogWatched(COOKING_AD);
        auto& s = PanelShopLinks::Get();
        if (s.OnWatchAdsCompleted) s.OnWatchAdsCompleted(COOKING_AD);
    }, {});
}

// ---- ingredient slot ----

void Slot::Init(const std::string& itemId, std::function<void(Slot*)> action) {
    id = itemId;
    clickCook = std::move(action);
    UpdateText(data::DataWrapperItem::GetItem(id));
    PanelFrameLinks::Get().LoadIcon(id, icon.get());
    gameObject().SetActive(true);
}

void Slot::UpdateText(int quantity) {
    SetText(textQuantity, std::to_string(quantity));
    if (auto* i = icon.get()) i->materialKey = quantity == 0 ? grayMaterial : std::string();
}

void Slot::OnClickCook() {
    PanelFrameLinks::Get().Play(clickClip);
    if (clickCook) clickCook(this);
}

void Slot::OnTouchExchange() {
    // Hands over three callbacks: whether an item is left, cook one, and save. The count is asked
    // anew on each call, so it sees what earlier repeats have used up.
    hold.Press(*this, buttonSell.get(), [this] { return data::DataWrapperItem::GetItem(id) > 0; },
               [this] { OnClickCook(); }, [] { SaveData(); });
}

void Slot::OnReleaseExchange() { hold.Release(*this, buttonSell.get()); }

void Slot::OnExitExchange() { hold.Exit(*this, buttonSell.get()); }

// ---- panel ----

CookingUI* CookingUI::Existing() { return ExistingPopup<CookingUI>(); }

std::string CookingUI::Product() const {
    return buildingData && !buildingData->canCraft.empty() ? buildingData->canCraft[0] : std::string();
}

void CookingUI::Init(const std::string& buildingId) {
    const data::BuildingData* row = data::ConfigWrapperBuilding::GetBuildingData(buildingId, 1);
    if (!row) {
        engine::Log::Error("CookingUI", "no level-1 row for building " + buildingId);
        return;
    }
    buildingData = *row;
    state = data::DataWrapperBuilding::GetBuildingState(buildingId);
    maxCraftPerTurn = row->maxCraftPerTurn;
    auto building = PanelMapLinks::Get().Building(buildingId);
    activeClip = building ? building->craftingClip : std::string();
    while (state->cookingStates.size() < sliderEnergies.size()) state->cookingStates.emplace_back();
    // A cooling bar keeps its 15 energy, so the cooking sound also starts for a panel opened when
    // its bars are just counting down.
    if (AnyEnergy()) PanelFrameLinks::Get().Play(activeClip, true);

    gameObject().SetActive(true);
    std::string product = Product();
    for (auto& img : listIcons) PanelFrameLinks::Get().LoadIcon(product, img.get());
    for (size_t i = 0; i < listSlot.size(); ++i) {
        auto* slot = listSlot[i].get();
        if (!slot) continue;
        if (i < row->ingredient.size())
            slot->Init(row->ingredient[i], [this, product](Slot* s) { OnClickCook(s, product, true); });
        else
            slot->gameObject().SetActive(false);
    }
    PanelHudLinks::Get().HideHud();
    if (auto* body = popup.get()) {
        body->transform().localScale = engine::Vec3{};
        engine::Tweens::Scale(*body, 1, 0.5f).SetEase(engine::Ease::OutBack);
    }
    // The loop above has padded cookingStates to at least the number of bars, so each bar finds
    // its row. The bars get the panel's own shared state, not a copy.
    for (size_t i = 0; i < sliderEnergies.size(); ++i)
        if (auto* bar = sliderEnergies[i].get()) bar->Init(state, i, maxCraftPerTurn);
    RefreshProduct();
    UpdateSkipAllButton();
    // If Init runs again on an open panel, a second endless refresher would otherwise be left
    // running with no id to end it.
    if (updateSkipAllTask_) StopCoroutine(updateSkipAllTask_);
    updateSkipAllTask_ = StartCoroutine(SkipAllRefresher());
}

void CookingUI::RefreshProduct() {
    std::string product = Product();
    PanelFrameLinks::Get().LoadIcon(product, iconReward.get());
    SetText(textNameReward, GameUtils::GetTranslateText("name_" + product));
    SetText(textQuantityReward,
            GameUtils::GetTranslateText("own") + ": " + std::to_string(data::DataWrapperItem::GetItem(product)));
}

// Polls because a bar crossing into its free last half minute sends no message, yet changes the
// label and the ad icon. The loop has no end of its own; Close and a new Init stop it.
engine::Task CookingUI::SkipAllRefresher() {
    while (true) {
        UpdateSkipAllButton();
        co_await engine::WaitRealtime{1};
    }
}

bool CookingUI::AnyEnergy() const {
    if (!state) return false;
    return std::any_of(state->cookingStates.begin(), state->cookingStates.end(),
                       [](const data::CookingState& s) { return s.currentEnergy > 0; });
}

// Picks the fullest bar that still has room, the first one on a tie, so bars are finished one
// after another. Energies 15, 4, 9 give 2; 4, 4, 0 give 0; all at 15 give -1. Cooling bars stay at
// 15 and are thereby left out.
int CookingUI::GetIndexSlider() const {
    if (!state) return -1;
    int best = -1;
    size_t bars = std::min(state->cookingStates.size(), sliderEnergies.size());
    for (size_t i = 0; i < bars; ++i) {
        int e = state->cookingStates[i].currentEnergy;
        if (e >= maxEnergy) continue;
        if (best < 0 || e > state->cookingStates[static_cast<size_t>(best)].currentEnergy) best = static_cast<int>(i);
    }
    return best;
}

bool CookingUI::CanCook() const { return GetIndexSlider() >= 0; }

void CookingUI::OnClickCook(Slot* slot, const std::string& product, bool sound) {
    // Everything is checked before the item is taken, so no ingredient is spent when all bars are
    // full or cooling.
    if (!slot || data::DataWrapperItem::GetItem(slot->id) <= 0 || !CanCook()) return;
    if (sound) PanelFrameLinks::Get().Play(activeClip, true);
    idItem = slot->id;
    data::DataWrapperItem::RemoveItem(slot->id, 1);
    slot->UpdateText(data::DataWrapperItem::GetItem(slot->id));
    const data::MaterialData* m = data::ConfigWrapperItem::GetMaterialData(slot->id);
    AddEnergy(GetIndexSlider(), m ? m->energyPoint : 0, slot, product);
}

void CookingUI::OnClickTutCook(size_t index, const std::string& idCraft) {
    if (index >= listSlot.size() || !listSlot[index]) return;
    OnClickCook(listSlot[index].get(), idCraft, false);
}

void CookingUI::AddEnergy(int index, int amount, Slot* slot, const std::string& product) {
    if (!CanCook() || index < 0 || static_cast<size_t>(index) >= sliderEnergies.size()) return;
    auto& s = state->cookingStates[static_cast<size_t>(index)];
    // With 13 in the bar and 5 added, filled becomes 18: the bar keeps 15 and an overflow of 3 is
    // carried to another bar below.
    int filled = s.currentEnergy + amount;
    int overflow = 0;
    if (filled > maxEnergy) {
        overflow = filled - maxEnergy;
        filled = maxEnergy;
    }
    s.currentEnergy = filled;
    auto& objects = PanelObjectLinks::Get();
    if (objects.SpawnToTarget && slot) objects.SpawnToTarget(idItem, 1, &slot->gameObject(), popup.get(), nullptr, {});
    bool full = filled >= maxEnergy;
    if (full) OnCompleteCooking(index, product);
    engine::Ref<CookingUI> self(this);
    size_t bar = static_cast<size_t>(index);
    if (auto* b = sliderEnergies[bar].get()) {
        b->currentEnergy = filled;
        // The bar is set up again only at the end of the fill, because Init puts fillAmount
        // straight to its final value and turns on the countdown. Until then the saved row already
        // counts as cooling down.
        b->UpdateProgress(filled, maxEnergy, [self, bar, full] {
            auto* ui = self.get();
            if (!ui || !full) return;
            if (auto* shown = ui->sliderEnergies[bar].get()) shown->Init(ui->state, bar, ui->maxCraftPerTurn);
            ui->CheckTutorialEnd();
        });
    }
    // The bar just filled is out of the choice now, so the rest goes to the next fullest one, and
    // each round fills one more bar or ends. With no bar left the rest is dropped.
    if (overflow > 0 && CanCook()) AddEnergy(GetIndexSlider(), overflow, slot, product);
    SaveData();
}

void CookingUI::OnCompleteCooking(int index, const std::string& product) {
    // ss_000 is added to the energy count instead of the item store: 20 energy and a
    // maxCraftPerTurn of 5 give 25, with no cap applied here.
    if (product != "ss_000") {
        data::DataWrapperItem::AddItem(product, maxCraftPerTurn);
    } else {
        GameUtils::LogCurrencyEarn("ss_000", "cooking", maxCraftPerTurn, "Cooking");
        data::DataWrapperItem::SetEnergy(data::DataWrapperItem::Energy() + maxCraftPerTurn);
        auto& cloud = PanelCloudLinks::Get();
        if (cloud.LogRefillEnergy) cloud.LogRefillEnergy("Cooking");
    }
    RefreshProduct();
    auto& objects = PanelObjectLinks::Get();
    auto* bar = sliderEnergies[static_cast<size_t>(index)].get();
    if (objects.SpawnFromPoint && bar)
        objects.SpawnFromPoint(product, maxCraftPerTurn, bar->gameObject().transform().position(), true);
    // Energy stays at 15 and only the stamp is set. The stamp starts the cooldown, and the 15
    // keeps GetIndexSlider away from the bar until the row is cleared.
    state->cookingStates[static_cast<size_t>(index)].timeStampRefresh = data::wrapper::Now();
    // The count sent is 1 for each filled bar, however many items it paid.
    data::wrapper::Send(frame::Message(QenMessageType::OnCompleteCooking, state->id, 1));
    data::wrapper::Send(frame::Message(QenMessageType::OnDataChange));
    SaveData();
}

void CookingUI::CheckTutorialEnd() {
    if (sliderEnergies.size() < 3 || !state || state->cookingStates.size() < 3) return;
    auto* third = sliderEnergies[2].get();
    // Both the saved energy and the shown fill of the third bar must be full, so the panel does
    // not close before the fill has reached its end on screen.
    if (state->cookingStates[2].currentEnergy == maxEnergy && third && third->IsFullEnergy() &&
        data::DataWrapperInfo::Level() == 4 && !data::DataWrapperQuest::IsQuestCompleted(COOKING_TUTORIAL_QUEST))
        Close();
}

void CookingUI::UpdateSkipAllButton() {
    bool anyCooling = false, anyAds = false;
    for (auto& b : sliderEnergies) {
        if (!b || !b->IsInCountdown()) continue;
        anyCooling = true;
        // One bar over the free limit makes the whole button cost an ad: 20 s and 200 s left need
        // one, 20 s and 10 s do not.
        anyAds = anyAds || b->RequiresAdsToSkip();
    }
    SetShown(btnSkipAll, anyCooling);
    SetText(textSkipAll, GameUtils::GetTranslateText(anyAds ? "Skip_all" : "Free"));
    SetShown(iconAdsSkipAll, anyAds);
}

void CookingUI::OnClickSkipAll() {
    // Fixed at the click, so bars that fill during the ad are not skipped. SkipWithoutAds tests
    // the countdown again, so one that ran out meanwhile is left alone.
    std::vector<engine::Ref<SliderEnergy>> cooling;
    bool ads = false;
    for (auto& b : sliderEnergies)
        if (b && b->IsInCountdown()) {
            cooling.push_back(b);
            ads = ads || b->RequiresAdsToSkip();
        }
    if (cooling.empty()) return;
    if (!ads) {
        for (auto& b : cooling)
            if (auto* bar = b.get()) bar->SkipWithoutAds();
        return;
    }
    auto& shop = PanelShopLinks::Get();
    if (!shop.VideoReady() || !shop.ShowVideoReward) {
        PanelHudLinks::Get().Notify(GameUtils::GetTranslateText("ad_not_downloaded"));
        return;
    }
    shop.ShowVideoReward([cooling] {
        for (auto& b : cooling)
            if (auto* bar = b.get()) bar->SkipWithoutAds();
        PanelCloudLinks::Get().LogWatched(COOKING_AD);
        auto& s = PanelShopLinks::Get();
        if (s.OnWatchAdsCompleted) s.OnWatchAdsCompleted(COOKING_AD);
    }, {});
}

void CookingUI::Handle(const frame::Message& m) {
    switch (m.type) {
        case QenMessageType::OnCompleteQuest: {
            auto* id = m.Get<std::string>(0);
            if (id && *id == COOKING_TUTORIAL_QUEST) Close();
            break;
        }
        case QenMessageType::OnLevelUp: Close(); break;
        case QenMessageType::OnAlterCooking: {
            auto* ref = m.Get<engine::Ref<SliderEnergy>>(0);
            SliderEnergy* bar = ref ? ref->get() : nullptr;
            for (size_t i = 0; bar && i < sliderEnergies.size(); ++i) {
                if (sliderEnergies[i].get() != bar || !state || i >= state->cookingStates.size()) continue;
                // The row must be emptied before Init, which would otherwise find the old stamp
                // and go back to counting down after a skip.
                state->cookingStates[i] = {};
                bar->Init(state, i, maxCraftPerTurn);
            }
            if (!AnyEnergy()) PanelFrameLinks::Get().Stop(activeClip);
            SaveData();
            UpdateSkipAllButton();
            break;
        }
        default: break;
    }
}

void CookingUI::OnEnable() {
    Subscribe(this, {QenMessageType::OnAlterCooking, QenMessageType::OnDataChange, QenMessageType::OnLevelUp}, true);
    // Remembered, because the quest may be completed while the panel is open; asking again in
    // OnDisable would then leave the subscription behind.
    listensToQuest_ = !data::DataWrapperQuest::IsQuestCompleted(COOKING_TUTORIAL_QUEST);
    if (listensToQuest_) Subscribe(this, {QenMessageType::OnCompleteQuest}, true);
}

void CookingUI::OnDisable() {
    Subscribe(this, {QenMessageType::OnAlterCooking, QenMessageType::OnDataChange, QenMessageType::OnLevelUp}, false);
    if (listensToQuest_) Subscribe(this, {QenMessageType::OnCompleteQuest}, false);
    listensToQuest_ = false;
}

void CookingUI::Close() {
    PanelFrameLinks::Get().Stop(activeClip);
    if (updateSkipAllTask_) StopCoroutine(updateSkipAllTask_);
    updateSkipAllTask_ = 0;
    if (auto* body = popup.get()) {
        engine::Ref<CookingUI> self(this);
        // The object is switched off only when the shrinking has ended, so that it can be seen,
        // and the HUD returns at the same moment.
        engine::Tweens::Scale(*body, 0, 0.5f).SetEase(engine::Ease::InBack).OnComplete([self] {
            auto* ui = self.get();
            if (!ui) return;
            ui->gameObject().SetActive(false);
            PanelHudLinks::Get().ShowHud();
        });
    }
    PanelMapLinks::Get().Zoom(5, 1);
}

namespace {
// The panel fits the narrowest canvas a screen makes (942 x 1080 units): the product at the top, the
// three bars in rows with their skip at the right, the two ingredient slots and the skip-all under them.
constexpr engine::Vec2 BODY_SIZE{920, 1040};
constexpr engine::Vec2 BAR_SIZE{860, 130};

// A plate press of `size` at `at` that calls `click` while `owner` is there.
template <class C>
engine::GameObject* Press(engine::GameObject* parent, const std::string& name, engine::Vec2 size, engine::Vec2 at, C* owner,
                          void (C::*click)()) {
    auto* plate = MakePlate(parent, name, size, at, {0.2f, 0.45f, 0.7f, 1});
    plate->gameObject().AddComponent<engine::Button>()->onClick.AddListener([self = engine::Ref<C>(owner), click] {
        if (auto* o = self.get()) (o->*click)();
    });
    return &plate->gameObject();
}
// A picture that takes no tap.
engine::Image* Picture(engine::GameObject* parent, const std::string& name, const std::string& key, engine::Vec2 size, engine::Vec2 at) {
    auto* image = ShowPicture(*MakeNode(parent, name, size), key);
    image->raycastTarget = false;
    Place(image->gameObject(), at);
    return image;
}
}  // namespace

engine::GameObject* CookingUI::BuildTemplate(engine::GameObject* parent) {
    auto* root = MakeNode(parent, "CookingUI", {1080, 1920});
    root->AddComponent<engine::Canvas>();
    auto* ui = root->AddComponent<CookingUI>();
    auto* body = &MakePlate(root, "Popup", BODY_SIZE, {}, PANEL_PLATE)->gameObject();
    ui->popup = body;
    // Positions count from the body's middle, so top is 520 and the skip-all at -top + 90 lies 90
    // above the lower edge.
    const float top = BODY_SIZE.y / 2;
    // What a full bar pays.
    ui->listIcons.emplace_back(MakeIcon(body, "ProductIcon", {100, 100}, {-340, top - 90}));
    ui->textNameReward = MakeLabel(body, "TextNameReward", {360, 50}, 32, {-80, top - 90});
    ui->iconReward = MakeIcon(body, "IconReward", {70, 70}, {160, top - 90});
    ui->textQuantityReward = MakeLabel(body, "TextQuantityReward", {110, 50}, 28, {250, top - 90});
    for (int i = 0; i < 3; ++i) {
        // The rows sit at 270, 120 and -30; with a height of 130 there are 20 units between them.
        auto* go = &MakePlate(body, "Bar" + std::to_string(i), BAR_SIZE, {0, top - 250 - 150.0f * static_cast<float>(i)})->gameObject();
        auto* bar = go->AddComponent<SliderEnergy>();
        bar->icon = Picture(go, "Icon", "energyIcon", {80, 80}, {-370, 0});
        auto* track = MakePlate(go, "Track", {420, 40}, {-60, 20}, {0.1f, 0.1f, 0.14f, 1});
        track->raycastTarget = false;
        bar->fillImage = MakePlate(go, "Fill", {420, 40}, {-60, 20}, {0.35f, 0.75f, 0.3f, 1});
        bar->fillImage->raycastTarget = false;
        bar->fillImage->fillAmount = 0;
        bar->textQuantity = MakeLabel(go, "TextQuantity", {160, 40}, 28, {-190, -32});
        bar->textCountDown = MakeLabel(go, "TextCountDown", {200, 40}, 28, {60, -32});
        auto* skip = Press(go, "BtnSkip", {180, 80}, {320, 0}, bar, &SliderEnergy::OnClickSkip);
        bar->textSkip = MakeLabel(skip, "TextSkip", {120, 44}, 28, {-25, 0});
        bar->iconAds = &Picture(skip, "IconAds", "btnAds", {44, 44}, {60, 0})->gameObject();
        ui->sliderEnergies.emplace_back(bar);
    }
    // The ingredients: a tap cooks one, a hold keeps cooking.
    for (int i = 0; i < 2; ++i) {
        auto* go = &MakePlate(body, "Slot" + std::to_string(i), {150, 150}, {-120.0f + 240.0f * static_cast<float>(i), -260},
                              {0.16f, 0.17f, 0.23f, 1})->gameObject();
        // Slot handles the pointer events itself, for holds as well as taps, so its plate gets no
        // Button.
        auto* slot = go->AddComponent<Slot>();
        slot->buttonSell = go->GetComponent<engine::Image>();
        slot->icon = MakeIcon(go, "Icon", {90, 90}, {0, 15});
        slot->textQuantity = MakeLabel(go, "TextQuantity", {150, 36}, 26, {0, -52});
        ui->listSlot.emplace_back(slot);
    }
    ui->btnSkipAll = Press(body, "BtnSkipAll", {360, 90}, {0, -top + 90}, ui, &CookingUI::OnClickSkipAll);
    ui->textSkipAll = MakeLabel(ui->btnSkipAll.get(), "TextSkipAll", {260, 50}, 30, {-30, 0});
    ui->iconAdsSkipAll = &Picture(ui->btnSkipAll.get(), "IconAds", "btnAds", {50, 50}, {140, 0})->gameObject();
    // the player's way out; the kitchen's bars go on filling and counting down with the panel closed
    auto* closeImage = ShowPicture(*MakeNode(body, "BtnClose", {100, 100}), "btnClose");
    Place(closeImage->gameObject(), {BODY_SIZE.x / 2 - 60, top - 60});
    engine::Ref<CookingUI> self(ui);
    closeImage->gameObject().AddComponent<engine::Button>()->onClick.AddListener([self] {
        if (auto* kitchen = self.get()) kitchen->Close();
    });
    return root;
}

}  // namespace isle::panels
