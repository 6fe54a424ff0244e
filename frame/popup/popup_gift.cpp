// The shared reward popup.
#include "frame/popup/popup_gift.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>
#include <utility>

#include "engine/input.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/tween.h"
#include "frame/game_utils.h"

namespace isle::frame {
namespace {
using engine::GameObject;
// Shows reward lists and settles them, driven by taps, coroutines and application pauses. Show
// puts a list on screen or queues it. Claim, once the delay has passed, grants through
// ProcessRewards, which draws card packs into packsToShow_, and then either opens the next pack or
// closes. An opened pack replaces rewards_ with its contents and passes through the same claim
// step, with addedByPack_ set so that nothing is added a second time. hasRewarded_, opening_ and
// packsToShow_ together tell what is still owed, and OnApplicationPause uses them to settle it at
// once. Close runs the completion and shows the next queued list.
constexpr const char* CLS = "PopupGift";
constexpr const char* ENERGY = "ss_000";

double Now() { return engine::Runtime::Current().time().time; }
// An empty reference is ignored here and in the overload below, so callers can switch optional
// template parts without testing them.
void SetShown(const engine::Ref<GameObject>& go, bool shown) {
    if (auto* g = go.get()) g->SetActive(shown);
}
template <class T>
void SetShown(const engine::Ref<T>& c, bool shown) {
    if (auto* p = c.get()) p->gameObject().SetActive(shown);
}
bool Visible(const GameObject* go) { return go && go->activeSelf(); }
void FadeIn(const engine::Ref<engine::Text>& title) {
    engine::Text* t = title.get();
    if (!t) return;
    engine::Tweens::To(t, [t] { return t->color.a; }, [t](float a) { t->color.a = a; }, 1.0f, 1.0f);
}
// Later tiles take longer, which staggers the list: tile 0 grows in 1.0 s, tile 3 in 1.6 s.
void ScaleIn(GameObject& go, size_t i) {
    go.transform().localScale = engine::Vec3{0, 0, 0};
    engine::Tweens::Scale(go, 1.0f, 1.0f + 0.2f * static_cast<float>(i)).SetEase(engine::Ease::OutBack);
}
PopupGiftServices& Services() { return PopupGiftServices::Get(); }
void PlaySfx(const std::string& clip) {
    if (!clip.empty() && Services().PlaySfx) Services().PlaySfx(clip);
}
void Save() {
    if (Services().SaveData) Services().SaveData(true);
}
}  // namespace

// Searching backwards from position 0 can match only at the start, so this is a plain prefix test.
bool CardCollectionServices::IsCardExchangePack(const std::string& rewardId) {
    return !rewardId.empty() && rewardId.rfind(PACK_PREFIX, 0) == 0;
}

// Returns -1 for anything that is not a pack id with a whole number after the prefix. A remainder
// of " +3 " gives 3 and "3a" gives -1; "-2" gives -2, which DrawPacks skips like every negative
// result.
int CardCollectionServices::ExtractRarityFromPackId(const std::string& packId) {
    if (!IsCardExchangePack(packId)) return -1;
    // A whole number with an optional sign and blanks around it; one that does not fit an int is no rarity.
    std::string_view rest(packId);
    rest.remove_prefix(std::char_traits<char>::length(PACK_PREFIX));
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    while (!rest.empty() && blank(rest.front())) rest.remove_prefix(1);
    while (!rest.empty() && blank(rest.back())) rest.remove_suffix(1);
    bool negative = false;
    if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    if (rest.empty()) return -1;
    int64_t value = 0;
    for (char c : rest) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
        // Stopping here keeps the next multiplication far inside 64 bits. The limit is 2^31 rather
        // than 2^31 - 1 so that -2147483648 can still be read; a positive 2147483648 is turned
        // down after the sign is applied.
        if (value > int64_t{1} << 31) return -1;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min()) return -1;
    return static_cast<int>(value);
}

// Without a GetCardData service no id counts as a card, and such rewards then take the path of
// ordinary items.
bool PopupGift::IsCardId(const std::string& id) {
    auto& cards = CardCollectionServices::Get();
    return !id.empty() && cards.GetCardData && cards.GetCardData(id).has_value();
}

// ---- Show and claim --------------------------------------------------------------------------------

void PopupGift::Show(std::vector<GiftReward> rewards, int boxId, const std::string& source,
                     const std::string& sourceSub, std::function<void()> onComplete, bool isShowBox, bool /*isCardPack*/,
                     std::function<void()> onGrant, std::function<void()> beforeGrant) {
    // A list on show and not yet claimed is somebody's reward too: the new one waits its turn.
    if (gameObject().activeSelf() && !hasRewarded_ && !rewards_.empty()) {
        // Close shows the queued lists one at a time in order of arrival. The callbacks are moved
        // in, so nothing of the waiting list runs before its turn.
        queued_.push_back({std::move(rewards), boxId, source, sourceSub, std::move(onComplete), std::move(onGrant),
                           std::move(beforeGrant), isShowBox, false});
        return;
    }
    // Packs of a list already claimed are the player's: they are opened before the new list replaces it.
    if (!packsToShow_.empty() || opening_) {
        // Has to come before sub_ and source_ are replaced below, because the owed packs are
        // logged under the old list's source.
        GrantOwedPacks();
        Save();
    }
    // A contents sequence still waiting from the previous list would otherwise show the continue
    // text over the new one and might move its claim time.
    StopCoroutine(contentsTask_);
    sub_ = sourceSub;
    rewards_ = std::move(rewards);
    source_ = source;
    onClickContinue_ = std::move(onComplete);
    onGrant_ = std::move(onGrant);
    beforeGrant_ = std::move(beforeGrant);
    // These two flags belong to one showing: the new completion may run again, and the new list
    // has not been added by any pack.
    completionDone_ = false;
    addedByPack_ = false;

    for (auto& c : cardElements) SetShown(c, false);
    // Reads rewards_, so it must follow the assignment above.
    ShowTiles(rewards_.size());
    SetShown(elementHolder, true);
    SetShown(cardElementHolder, false);

    StopCoroutine(openCongratulationCoroutine_);
    // Over the panel that gave the rewards, however late that panel was made.
    gameObject().SetAsLastSibling();
    gameObject().SetActive(true);
    // Transparent until OpenCongratulation fades it in.
    if (auto* t = title.get()) t->color.a = 0;
    SetShown(continueText, false);
    SetShown(congratulationPanel, false);
    SetShown(boxReward, false);
    SetShown(cardPackReward, false);

    if (isShowBox) {
        if (auto* box = boxReward.get()) {
            box->gameObject().SetActive(true);
            // Box skins are numbered from 1: box 0 wears skin "1".
            box->SetSkin(std::to_string(boxId + 1));
            box->SetAnimation(0, "idle", false);
            box->AddAnimation(0, "idle", false, 0);
            box->AddAnimation(0, "start", false, 0);
        }
        openCongratulationCoroutine_ = StartCoroutine(OpenCongratulation(BOX_APPEAR_DELAY));
        appearTimeStamp_ = Now();
    } else {
        openCongratulationCoroutine_ = StartCoroutine(OpenCongratulation(0));
        // Backdating the stamp shortens the wait without a second delay constant in DelayPassed.
        appearTimeStamp_ = Now() - NO_BOX_HEAD_START;
    }
    // From here on a further Show is queued instead of replacing this list, provided the list is
    // not empty.
    hasRewarded_ = false;
}

// The tiles are a pool that only grows. All are hidden first, then the first `count` are filled
// from rewards_, so `count` must not exceed its size.
void PopupGift::ShowTiles(size_t count) {
    for (auto& e : elements) SetShown(e, false);
    while (elements.size() < count) {
        PopupGiftElement* prefab = elementPrefab.get();
        GameObject* holder = elementHolder.get();
        if (!prefab || !holder) {
            engine::Log::Error(CLS, "the template has no reward tile or no place for one");
            break;
        }
        GameObject* copy = engine::Runtime::Current().scenes().Instantiate(prefab->gameObject(), holder);
        // A failed copy is stored as an empty reference: the loop still ends, and tile i still
        // stands for reward i.
        elements.emplace_back(copy ? copy->GetComponent<PopupGiftElement>() : nullptr);
    }
    // There may be fewer tiles than rewards when the template lacks a part. The remaining rewards
    // have no tile but are still granted.
    for (size_t i = 0; i < count && i < elements.size(); ++i)
        if (auto* e = elements[i].get()) {
            e->gameObject().SetActive(true);
            e->Init(rewards_[i].id, rewards_[i].amount);
        }
}

// With the box, the panel appears after 2.5 s and the claim opens after 3.0 s, so the player sees
// the rewards for about half a second before a tap counts.
bool PopupGift::DelayPassed() const { return Now() - appearTimeStamp_ > CLAIM_DELAY; }

void PopupGift::Update() {
    // clickNormal separates the two ways in: this one and OnClickClaim are never both active, so
    // one press cannot claim twice.
    if (clickNormal || !engine::Input::Current().GetPointerDown()) return;
    Claim();
}

void PopupGift::OnClickClaim() {
    if (clickNormal) Claim();
}

// Skips the claim delay and does not close the popup. Packs in the list start opening at once, as
// they would after a tap.
bool PopupGift::GrantShown(const std::string& source, const std::string& sourceSub) {
    if (!gameObject().activeSelf() || hasRewarded_ || opening_ || source_ != source || sub_ != sourceSub) return false;
    ProcessRewards();
    return true;
}

void PopupGift::Claim() {
    // Taps during a pack animation are dropped; opening_ is emptied once the contents are taken
    // for display or a pause has settled them.
    if (!DelayPassed() || opening_) return;
    if (!hasRewarded_) {
        // True means a pack animation has taken over the popup, so it must stay open.
        if (ProcessRewards()) return;
    } else if (OpenNextPack()) {
        return;
    }
    Close();
}

void PopupGift::Close() {
    // Hidden before the completion runs, so a Show made by the completion takes the screen
    // directly instead of joining the queue.
    gameObject().SetActive(false);
    RunCompletion();
    // If the completion has shown a new list, the queue waits until that one closes.
    if (queued_.empty() || gameObject().activeSelf()) return;
    // Taken off the queue before Show, so the entry is neither shown twice nor read after its
    // removal.
    Queued next = std::move(queued_.front());
    queued_.pop_front();
    Show(std::move(next.rewards), next.boxId, next.source, next.sourceSub, std::move(next.onComplete), next.isShowBox,
         next.isCardPack, std::move(next.onGrant), std::move(next.beforeGrant));
}

void PopupGift::RunCompletion() {
    if (completionDone_) return;
    // Set before the call. A completion that calls Show resets the flag for its new list, and
    // setting it afterwards would mark that list's completion as already run.
    completionDone_ = true;
    // A copy: the completion may show the popup again, which replaces the stored callback.
    if (auto done = onClickContinue_) done();
}

// The stored callback is emptied as it is taken, so the claims of pack contents and a later pause
// find nothing to run.
void PopupGift::RunGrant() {
    // Taken before the call: the grant may show the popup again.
    if (auto grant = std::exchange(onGrant_, {})) grant();
}

// ---- grant -------------------------------------------------------------------------------------------

bool PopupGift::ProcessRewards() {
    // Emptied as it is taken, so it runs for the list itself and not again for the contents of its
    // packs.
    if (auto before = std::exchange(beforeGrant_, {})) before();
    // Indices are kept instead of copies, because FlyOut needs the reward's place in the list to
    // find its tile.
    std::vector<size_t> packs, cards, others;
    for (size_t i = 0; i < rewards_.size(); ++i) {
        const std::string& id = rewards_[i].id;
        if (CardCollectionServices::IsCardExchangePack(id)) packs.push_back(i);
        else if (IsCardId(id)) cards.push_back(i);
        else others.push_back(i);
    }
    for (size_t i : others) {
        const GiftReward& r = rewards_[i];
        // Contents of an opened pack were added by the pack itself.
        if (!addedByPack_ && Services().AddItem) Services().AddItem(r.id, r.amount);
        // Logged for pack contents too: the pack added them when it was drawn, but their log waits
        // for this claim.
        GameUtils::LogCurrencyEarn(r.id, source_, r.amount, sub_);
        FlyOut(r, i);
        if (r.id == ENERGY && Services().LogRefillEnergy) Services().LogRefillEnergy(source_);
    }
    for (size_t k = 0; k < cards.size(); ++k) {
        const GiftReward& r = rewards_[cards[k]];
        GameUtils::LogCurrencyEarn(r.id, source_, r.amount, sub_);
        // Tiles are sorted by rarity and rewards_ is not, so tile k may show a different card from
        // the one just logged. All visible tiles fly anyway, 0.1 s apart: the third starts at 0.2
        // s.
        if (k < cardElements.size() && Visible(cardElements[k].get()))
            AnimateCardElementToIcon(cardElements[k].get(), 0.1f * static_cast<float>(k));
    }
    // The packs are the player's from this claim on, before their animations: the save below keeps them.
    if (!addedByPack_) {
        std::vector<std::string> packIds;
        for (size_t i : packs) packIds.push_back(rewards_[i].id);
        DrawPacks(packIds);
    }
    // Runs before the save, so what the callback adds is kept by it. hasRewarded_ is still false,
    // so a Show made by the callback for a non-empty list on screen is queued and does not replace
    // rewards_ here.
    RunGrant();
    Save();
    PlaySfx(rewardClip);
    hasRewarded_ = true;
    return OpenNextPack();
}

// A reward whose tile is missing or hidden still gets its flight, from the fixed point (0, 0).
void PopupGift::FlyOut(const GiftReward& r, size_t tileIndex) {
    GameObject* tile = tileIndex < elements.size() && elements[tileIndex] ? &elements[tileIndex]->gameObject() : nullptr;
    if (Visible(tile)) {
        if (Services().SpawnFromTransform) Services().SpawnFromTransform(r.id, r.amount, *tile, true);
    } else if (Services().SpawnFromPoint) {
        Services().SpawnFromPoint(r.id, r.amount, engine::Vec2{0, 0}, true);
    }
}

// ---- pack opening ------------------------------------------------------------------------------------

void PopupGift::DrawPacks(const std::vector<std::string>& packIds) {
    // Packs are queued in list order. One without a usable rarity, or one that DrawPack gets
    // nothing from, is dropped with a warning and does not hold up the others.
    for (const auto& id : packIds) {
        int rarity = CardCollectionServices::ExtractRarityFromPackId(id);
        if (rarity < 0) {
            engine::Log::Warn(CLS, "the card pack " + id + " names no rarity; it is skipped");
            continue;
        }
        bool isCards = false;
        if (auto got = DrawPack(rarity, isCards)) packsToShow_.push_back({rarity, std::move(*got), isCards});
    }
}

bool PopupGift::OpenNextPack() {
    if (packsToShow_.empty()) return false;
    // While opening_ is set, Claim and GrantShown do nothing. It is set before the animation
    // starts because ShowOpenedPack takes the contents from it.
    opening_ = std::move(packsToShow_.front());
    packsToShow_.pop_front();
    SetShown(elementHolder, false);
    StartCardPackAnimation();
    return true;
}

void PopupGift::StartCardPackAnimation() {
    SetShown(elementHolder, false);
    SetShown(cardElementHolder, false);
    SetShown(congratulationPanel, false);
    SetShown(continueText, false);
    // Otherwise the congratulation panel or the continue text of the list could still appear over
    // the pack animation.
    StopCoroutine(openCongratulationCoroutine_);
    SetShown(boxReward, false);
    SetShown(cardPackReward, false);
    engine::SkeletonGraphic* pack = cardPackReward.get();
    if (!pack) {
        // Without an animation the contents are shown within this same call, and opening_ is empty
        // again on return.
        ShowOpenedPack();
        return;
    }
    pack->gameObject().SetActive(true);
    pack->ClearTracks();
    // Pack skins use the rarity as it is, with no offset as for boxes: rarity 3 wears skin "3".
    pack->SetSkin(std::to_string(opening_->rarity));
    pack->SetAnimation(0, "Appear", false);
    packTask_ = StartCoroutine(OpenPackAfterAnimation());
    appearTimeStamp_ = Now();
}

engine::Task PopupGift::OpenPackAfterAnimation() {
    // The contents follow after a fixed time and not at the end of the animation, so a change to
    // the animation's length needs a change to this constant.
    co_await engine::WaitSeconds{PACK_OPEN_SECONDS};
    SetShown(cardPackReward, false);
    ShowOpenedPack();
}

void PopupGift::ShowOpenedPack() {
    // Nothing is left to show when the pack has already been settled.
    if (!opening_) return;
    // Moved out and cleared first, so taps are accepted again once the contents are on show.
    DrawnPack pack = std::move(*opening_);
    opening_.reset();
    PlaySfx(rewardClip);
    // The contents take the place of the list, while source_ and sub_ stay, so they are logged
    // under the source that gave the pack.
    rewards_ = std::move(pack.contents);
    addedByPack_ = true;
    if (pack.isCards) ShowCardContents();
    else ShowRewardContents();
}

// Draws one pack through the services and returns its contents, or nothing when there is no rule,
// no service or an empty result. `isCards` is set from the rule and selects the kind of tiles
// ShowOpenedPack uses later.
std::optional<std::vector<GiftReward>> PopupGift::DrawPack(int rarity, bool& isCards) {
    auto& cards = CardCollectionServices::Get();
    std::string what = " of rarity " + std::to_string(rarity);
    auto rule = cards.GetExchangeRule ? cards.GetExchangeRule(rarity) : std::nullopt;
    if (!rule) {
        engine::Log::Warn(CLS, "Exchange rule not found for rarity " + std::to_string(rarity));
        return std::nullopt;
    }
    isCards = !rule->hasRandomRewards;
    if (!isCards) {
        auto got = cards.OpenRewardPackAsReward ? cards.OpenRewardPackAsReward(rarity) : std::nullopt;
        if (!got || got->empty()) {
            engine::Log::Warn(CLS, "the reward pack" + what + " gave nothing; it is skipped");
            return std::nullopt;
        }
        return got;
    }
    std::optional<std::vector<std::string>> ids;
    // The service call depends on where the list came from, so source_ must still be that of the
    // list being granted.
    if (source_ == CARD_EXCHANGE_SOURCE) {
        if (cards.OpenCardExchangePackAfterShardDeducted) ids = cards.OpenCardExchangePackAfterShardDeducted(rarity, true);
    } else if (cards.OpenCardExchangePackAsReward) {
        ids = cards.OpenCardExchangePackAsReward(rarity);
    }
    // Empty ids are dropped and duplicates stay separate: {"a", "", "a"} becomes two rewards of
    // amount 1.
    std::vector<GiftReward> out;
    if (ids)
        for (const auto& id : *ids)
            if (!id.empty()) out.push_back({id, 1});
    if (out.empty()) {
        engine::Log::Warn(CLS, "the card pack" + what + " gave no card; it is skipped");
        return std::nullopt;
    }
    return out;
}

// ---- contents ----------------------------------------------------------------------------------------

void PopupGift::ShowRewardContents() {
    SetShown(cardElementHolder, false);
    SetShown(elementHolder, true);
    ShowTiles(rewards_.size());
    // The task is kept so that a new Show can stop it.
    contentsTask_ = StartCoroutine(ContentsSequence(true));
}

// Distance between card centres. The width comes from the prefab, then from the first tile, then
// from the constant: a width of 180 gives 230, and no width at all gives 250.
float PopupGift::CardStep() const {
    float width = 0;
    if (auto* prefab = cardElementPrefab.get())
        if (auto* r = prefab->GetComponent<engine::RectTransform>()) width = r->rect().width;
    if (width <= 0 && !cardElements.empty() && cardElements[0])
        if (auto* r = cardElements[0]->GetComponent<engine::RectTransform>()) width = r->rect().width;
    return (width > 0 ? width : CARD_FALLBACK_WIDTH) + CARD_GAP;
}

void PopupGift::ShowCardContents() {
    SetShown(elementHolder, false);
    SetShown(cardElementHolder, true);
    auto& cards = CardCollectionServices::Get();
    // Cards without data get no tile, though they stay in rewards_ and are handled at the claim.
    std::vector<std::pair<std::string, int>> kept;  // card id, rarity
    for (const auto& r : rewards_)
        if (auto data = cards.GetCardData && !r.id.empty() ? cards.GetCardData(r.id) : std::nullopt)
            kept.emplace_back(r.id, data->rarity);
    // A stable sort, lowest rarity first, keeps cards of equal rarity in the order they were
    // drawn.
    std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.second < b.second; });

    for (auto& c : cardElements) SetShown(c, false);
    GameObject* holder = cardElementHolder ? cardElementHolder.get() : &gameObject();
    while (cardElements.size() < kept.size()) {
        GameObject* prefab = cardElementPrefab.get();
        if (!prefab) {
            engine::Log::Error(CLS, "the template has no card tile");
            break;
        }
        cardElements.emplace_back(engine::Runtime::Current().scenes().Instantiate(*prefab, holder));
    }
    float step = CardStep();
    float n = static_cast<float>(kept.size());
    for (size_t i = 0; i < kept.size() && i < cardElements.size(); ++i) {
        GameObject* tile = cardElements[i].get();
        if (!tile) continue;
        tile->SetActive(true);
        if (cards.InitCardElement) cards.InitCardElement(*tile, kept[i].first, nullptr, false);
        // Centres the row on the holder: with a step of 230, two cards stand at -115 and 115,
        // three at -230, 0 and 230. A tile reused after a flight was left small and at the icon,
        // so its place and scale are both set anew.
        tile->transform().localPosition = {step * (static_cast<float>(i) - (n - 1) / 2), 0, 0};
        tile->transform().localScale = engine::Vec3::One();
    }
    contentsTask_ = StartCoroutine(ContentsSequence(false));
}

// Hidden tiles are skipped, since the pools may hold more tiles than the current list uses.
void PopupGift::ScaleInVisibleTiles(bool rewardTiles, bool cardTiles) {
    if (rewardTiles)
        for (size_t i = 0; i < elements.size(); ++i)
            if (elements[i] && Visible(&elements[i]->gameObject())) ScaleIn(elements[i]->gameObject(), i);
    if (cardTiles)
        for (size_t i = 0; i < cardElements.size(); ++i)
            if (Visible(cardElements[i].get())) ScaleIn(*cardElements[i], i);
}

engine::Task PopupGift::OpenCongratulation(float delay) {
    // Even without a delay the panel waits for a frame, so it appears after Show has finished
    // setting its state.
    if (delay > 0) co_await engine::WaitSeconds{delay};
    else co_await engine::NextFrame{};
    SetShown(congratulationPanel, true);
    SetShown(boxReward, false);
    SetShown(cardPackReward, false);
    FadeIn(title);
    ScaleInVisibleTiles(true, true);
    PlaySfx(openClip);
    co_await engine::WaitRealtime{1};
    SetShown(continueText, true);
}

engine::Task PopupGift::ContentsSequence(bool rewardTiles) {
    hasRewarded_ = false;  // the next claim runs the claim step over the contents
    SetShown(congratulationPanel, true);
    FadeIn(title);
    ScaleInVisibleTiles(rewardTiles, !rewardTiles);
    PlaySfx(openClip);
    co_await engine::WaitRealtime{1};
    SetShown(continueText, true);
    // Reward contents start the claim delay again here. Card contents keep the stamp from the
    // start of the pack animation: of the 3.0 s, 2.2 s pass in the animation and about 0.8 s
    // remain.
    if (rewardTiles) appearTimeStamp_ = Now();
}

// ---- card flight -------------------------------------------------------------------------------------

void PopupGift::AnimateCardElementToIcon(GameObject* cardElement, float delay) {
    GameObject* icon = UIPlay::Get().cardCollectionIcon.get();
    if (!cardElement || !icon) return;
    // The flight outlasts this call, so its end works through references that are tested again
    // there.
    engine::Ref<GameObject> tile(cardElement), parent(cardElement->parent()), iconRef(icon);
    int sibling = cardElement->GetSiblingIndex();
    auto& ui = UIHolder::Get();
    // The popup may close right after the claim, so the tile is moved to a canvas outside it to
    // stay visible during the flight.
    if (GameObject* canvas = ui.itemPropCanvasOverlay ? ui.itemPropCanvasOverlay.get() : ui.itemPropCanvasMain.get())
        cardElement->SetParent(canvas, true);

    engine::Vec3 targetWorld = icon->transform().position();
    // An icon without a RectTransform stands in the world and not in the interface, so its
    // position is converted first.
    if (!icon->GetComponent<engine::RectTransform>() && Services().WorldToOverlay)
        targetWorld = Services().WorldToOverlay(targetWorld);
    GameObject* space = cardElement->parent();
    // The path starts from localPosition, so the target has to be expressed in the space of the
    // same parent.
    engine::Vec3 target = space ? space->transform().InverseTransformPoint(targetWorld) : targetWorld;
    target.z = 0;
    engine::Vec3 start = cardElement->transform().localPosition;
    start.z = 0;
    cardElement->transform().localPosition = start;

    engine::Vec3 mid = (start + target) / 2;
    engine::Vec3 line = target - start;
    float length = std::sqrt(line.x * line.x + line.y * line.y);
    float push = static_cast<float>(engine::Runtime::Current().random().Range(-250, 250));
    // Bends the path by moving its midpoint at right angles to the line. For a line of (300, 400)
    // the length is 500 and the normal (-0.8, 0.6); a push of 100 moves the midpoint by (-80, 60).
    // The length test avoids dividing by zero when the card is already at the icon.
    if (length >= 0.00001f) mid += engine::Vec3{-line.y / length, line.x / length, 0} * push;

    engine::Vec3 small = cardElement->transform().localScale * 0.15f;
    engine::Tweens::Scale(*cardElement, small, 0.4f).SetEase(engine::Ease::InCubic).SetDelay(delay);
    engine::Tweens::Path(*cardElement, {mid, target}, 0.6f, engine::PathType::CatmullRom, 10, true)
        .SetEase(engine::Ease::InOutQuad)
        .SetDelay(delay)
        .OnComplete([tile, parent, iconRef, sibling] {
            if (GameObject* i = iconRef.get()) {
                // Cards land about 0.1 s apart and a pulse lasts 0.2 s, so the previous pulse is
                // stopped before a new one starts.
                engine::Tweens::Kill(i);
                auto pulse = engine::Tweens::NewSequence();
                pulse.Append(engine::Tweens::Scale(*i, 1.15f, 0.1f)).Append(engine::Tweens::Scale(*i, 1.0f, 0.1f));
                // Ties the sequence to the icon, which lets the Kill above find it when the next
                // card lands.
                pulse.SetTarget(i);
            }
            if (GameObject* t = tile.get()) {
                if (GameObject* p = parent.get()) {
                    // The pool places tiles relative to their holder, so the tile has to go back
                    // there before it is used again.
                    t->SetParent(p, true);
                    t->SetSiblingIndex(sibling);
                }
                t->SetActive(false);
            }
        });
}

// ---- pause grant -------------------------------------------------------------------------------------

void PopupGift::LogContents(const std::vector<GiftReward>& list) {
    // Only logs: the lists passed here were added to the player's data when their pack was drawn.
    for (const auto& r : list) {
        GameUtils::LogCurrencyEarn(r.id, source_, r.amount, sub_);
        if (r.id == ENERGY && Services().LogRefillEnergy) Services().LogRefillEnergy(source_);
    }
}

void PopupGift::GrantOwedPacks() {
    // Drawn at the claim, so already added: what is owed is their log.
    if (opening_) {
        // Stopped first, so the task does not wake later for a pack that is already settled.
        StopCoroutine(packTask_);
        SetShown(cardPackReward, false);
        LogContents(opening_->contents);
        opening_.reset();
    }
    for (const auto& pack : packsToShow_) LogContents(pack.contents);
    packsToShow_.clear();
}

void PopupGift::OnApplicationPause(bool paused) {
    if (!paused || !gameObject().activeSelf()) return;
    // Nothing is owed: the list is granted and no pack is waiting or opening.
    if (hasRewarded_ && !opening_ && packsToShow_.empty()) return;
    if (!hasRewarded_) {
        if (auto before = std::exchange(beforeGrant_, {})) before();
        std::vector<std::string> packIds;
        for (const auto& r : rewards_) {
            // The same order of tests as in ProcessRewards, so a pause and a claim sort a reward
            // alike, but without flights.
            if (addedByPack_) {
                LogContents({r});
            } else if (CardCollectionServices::IsCardExchangePack(r.id)) {
                packIds.push_back(r.id);
            } else if (IsCardId(r.id)) {
                GameUtils::LogCurrencyEarn(r.id, source_, r.amount, sub_);
            } else {
                GameUtils::LogCurrencyEarn(r.id, source_, r.amount, sub_);
                if (Services().AddItem) Services().AddItem(r.id, r.amount);
                if (r.id == ENERGY && Services().LogRefillEnergy) Services().LogRefillEnergy(source_);
            }
        }
        // These packs are logged and cleared by GrantOwedPacks just below, so they are not played
        // after the pause.
        DrawPacks(packIds);
    }
    GrantOwedPacks();
    RunGrant();
    Save();
    // Set before the completion, so that a Show made by it replaces this settled list at once
    // instead of queueing behind it.
    hasRewarded_ = true;
    SetShown(continueText, true);
    // The popup may still be on show. The tap that closes it later finds completionDone_ set and
    // does not run the completion again.
    RunCompletion();
}

// ---- template ----------------------------------------------------------------------------------------

GameObject* PopupGift::BuildTemplate(GameObject* parent) {
    auto* go = GameObject::Create("PopupGift", parent);
    // Stays hidden until Show activates it, which also keeps Show from taking it for a list on
    // screen.
    go->SetActive(false);
    go->AddComponent<engine::RectTransform>();
    auto* popup = go->AddComponent<PopupGift>();
    auto part = [go](const char* name) {
        auto* child = GameObject::Create(name, go);
        child->AddComponent<engine::RectTransform>();
        return child;
    };
    popup->title = part("Title")->AddComponent<engine::Text>();
    popup->congratulationPanel = part("CongratulationPanel");
    popup->continueText = part("ContinueText");
    popup->boxReward = part("BoxReward")->AddComponent<engine::SkeletonGraphic>();
    popup->cardPackReward = part("CardPackReward")->AddComponent<engine::SkeletonGraphic>();
    popup->boxReward->skeleton = popup->cardPackReward->skeleton = "GiftBox";
    popup->elementHolder = part("Elements");
    popup->cardElementHolder = part("CardElements");
    GameObject* templates = part("Templates");
    // The tile templates live under an inactive parent, so they are not drawn themselves; copies
    // are placed under the holders.
    templates->SetActive(false);
    popup->elementPrefab = PopupGiftElement::Create(templates);
    auto* card = GameObject::Create("CardElement", templates);
    card->AddComponent<engine::RectTransform>()->sizeDelta = {180, 260};
    popup->cardElementPrefab = card;
    // With clickNormal left false this button does nothing, and a press anywhere claims through
    // Update.
    GameObject* claim = part("ClaimButton");
    claim->AddComponent<engine::Image>();
    engine::Ref<PopupGift> self(popup);
    claim->AddComponent<engine::Button>()->onClick.AddListener([self] {
        if (auto* p = self.get()) p->OnClickClaim();
    });
    popup->openClip = "popup_gift_open";
    popup->rewardClip = "popup_gift_reward";
    return go;
}

}  // namespace isle::frame
