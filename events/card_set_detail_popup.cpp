// Card set book.
//
// Index: page · opening · papers · tiles · turns · bus · template
#include "events/card_set_detail_popup.h"

#include <algorithm>

#include "engine/instance_pool.h"
#include "engine/log.h"
#include "engine/tween.h"
#include "events/card_bus.h"
#include "events/card_collection_card_element.h"
#include "events/card_collection_icon.h"
#include "events/card_collection_popup.h"
#include "events/card_detail_popup.h"
#include "events/card_ui_parts.h"
#include "events/config_wrapper_card.h"
#include "events/data_wrapper_card.h"
#include "frame/game_utils.h"
#include "frame/manager_container.h"
#include "ui/hud/ui_play.h"

namespace isle::events {
namespace {
using engine::GameObject;
using frame::QenMessageType;
namespace ui = card_ui;

// These five types are the ones the switch in Handle acts on. A type added here also needs a case
// there, or its messages fall through to the default and do nothing.
constexpr QenMessageType WHILE_ENABLED[] = {QenMessageType::OnDataChange, QenMessageType::OnCardReceived,
                                            QenMessageType::OnSetCompleted, QenMessageType::OnMilestoneClaimed,
                                            QenMessageType::OnSetCompletionRewardClaimed};
// Distance of a page's centre from the spine. With pages 400 wide, the left one spans -410 to -10
// and the right one 10 to 410, which leaves a 20 unit gap and fits the 840 wide Book object.
constexpr float PAGE_X = 210;

// Reaches the card icon through the play HUD. The HUD, its icon or the icon's component may each
// be absent, in which case nothing is cleared and the popup still opens.
void ClearNewCardNoti() {
    isle::ui::UIPlay* hud = isle::ui::UIPlay::Instance();
    GameObject* icon = hud ? hud->cardCollectionIcon.get() : nullptr;
    if (auto* c = icon ? icon->GetComponent<CardCollectionIcon>() : nullptr) c->ClearNewCardNoti();
}

// Only the two pages of the current spread show.
void ShowSpread(engine::BookView& book) {
    // The spread depends on the book's current paper, so callers set the paper first and call this
    // afterwards. Pages of all other papers are switched off, including those whose tiles were
    // loaded ahead.
    GameObject* left = book.leftPage();
    GameObject* right = book.rightPage();
    for (auto& paper : book.papers)
        for (GameObject* page : {paper.Front.get(), paper.Back.get()})
            if (page) page->SetActive(page == left || page == right);
}
}  // namespace

// ---- page ---------------------------------------------------------------------------------------

void CardSetPage::UpdateRewardDisplay() {
    if (!currentSetData) return;
    const auto& rewards = currentSetData->completionReward.rewards;
    // A set without a progress record counts as not claimed, so its mark shows as long as there is
    // a reward.
    const data::SetProgressState* progress = DataWrapperCard::GetSetProgress(currentSetData->id);
    // Just the first reward is displayed. A set with no rewards, or with a blank id in the first
    // one, hides the mark and leaves the count text untouched.
    const bool has = !rewards.empty() && !rewards[0].id.empty();
    if (auto* mark = rewardObject.get()) mark->SetActive(has && !(progress && progress->hasClaimedCompletionReward));
    if (auto* text = txtRewardCount.get(); text && has) text->SetText(std::to_string(rewards[0].countValue));
}

// Empties the page in two passes: first the tiles recorded in cardElements, then active children
// of the container that the list does not know. Tiles go back through returnCardToPool when
// pooling is asked for and a function is given, otherwise they are destroyed.
void CardSetPage::ClearCards(bool returnToPool, const ReturnTile& returnCardToPool) {
    auto give = [&](GameObject* tile) {
        if (!tile) return;
        if (returnToPool && returnCardToPool) returnCardToPool(tile);
        else GameObject::Destroy(tile);
    };
    for (auto& tile : cardElements) give(tile.get());
    cardElements.clear();
    // Counting down from the last child keeps the remaining indices valid when giving a tile away
    // takes it out of the container. Inactive children are left alone.
    if (GameObject* container = cardContainer.get())
        for (size_t i = container->childCount(); i-- > 0;) {
            GameObject* child = container->GetChild(i);
            if (child && child->activeSelf()) give(child);
        }
}

// Fills the page with cards startCardIndex up to, but not including, endCardIndex. Tiles come from
// getCardFromPool when it is given, else from pfCardElement, so one of the two may be null but not
// both.
void CardSetPage::SetSetData(const CardSetData& set, int startCardIndex, int endCardIndex, GameObject* pfCardElement,
                             std::function<void(const std::string&)> onCardClicked, bool writeSetName,
                             const TakeTile& getCardFromPool, const ReturnTile& returnCardToPool) {
    constexpr const char* LOG = "CardSetPage";
    currentSetData = set;
    if (auto* name = textSetName.get(); name && writeSetName)
        name->SetText(frame::GameUtils::GetTranslateText("name_" + set.id));
    UpdateRewardDisplay();
    // Clearing comes before the checks below, so a call that fails one of them leaves an empty
    // page rather than the previous set's cards. It also hands the old tiles back before new ones
    // are requested from the pool.
    ClearCards(static_cast<bool>(returnCardToPool), returnCardToPool);
    GameObject* container = cardContainer.get();
    if (!container) {
        engine::Log::Error(LOG, "CardSetPage: cardContainer is null on " + gameObject().name + "!");
        return;
    }
    const int count = static_cast<int>(set.cards.size());
    if (count == 0) {
        engine::Log::Error(LOG, "CardSetPage: setData or cards is null!");
        return;
    }
    if (startCardIndex < 0 || startCardIndex >= count) {
        engine::Log::Error(LOG, "CardSetPage: startCardIndex " + std::to_string(startCardIndex) + " is out of range (0-" +
                                    std::to_string(count - 1) + ")!");
        return;
    }
    // An end past the last card is cut to the card count, whereas a start out of range was refused
    // above. With 5 cards, a range of 4 to 8 becomes 4 to 5 and gives one tile.
    endCardIndex = std::min(endCardIndex, count);
    if (endCardIndex <= startCardIndex) {
        engine::Log::Error(LOG, "CardSetPage: endCardIndex " + std::to_string(endCardIndex) + " <= startCardIndex " +
                                    std::to_string(startCardIndex) + "!");
        return;
    }
    if (!pfCardElement && !getCardFromPool) {
        engine::Log::Error(LOG, "CardSetPage: pfCardElement is null and getCardFromPool is null!");
        return;
    }
    for (int i = startCardIndex; i < endCardIndex; ++i) {
        const CardData& card = set.cards[i];
        // A skipped card leaves a gap in the grid, because the slot below comes from the card's
        // index and not from the number of tiles placed.
        if (card.id.empty()) {
            engine::Log::Error(LOG, "CardSetPage: Card at index " + std::to_string(i) + " is null!");
            continue;
        }
        GameObject* tile = getCardFromPool ? getCardFromPool(container)
                                           : engine::Runtime::Current().scenes().Instantiate(*pfCardElement, container);
        if (!tile) {
            engine::Log::Error(LOG, "CardSetPage: Failed to get/create card at index " + std::to_string(i) + "!");
            continue;
        }
        tile->name = "Card_" + set.id + "_" + std::to_string(i) + "_" + card.id;
        tile->SetActive(true);
        // Slots count from the page's own first card, so the right page starts at the top left
        // again although its card indices continue from the left page.
        const int slot = i - startCardIndex;
        // Two columns, filled row by row: slot 0 lands at (-95, 150), slot 1 at (95, 150), slot 2
        // at (-95, -130). With the 180 by 260 tile from Build, this leaves 10 units between
        // columns and 20 between rows. The integer division slot / 2 picks the row.
        tile->transform().localPosition = {static_cast<float>(slot % 2) * 190 - 95, 150 - static_cast<float>(slot / 2) * 280, 0};
        CardCollectionCardElement::On(*tile).Init(card.id, onCardClicked, true);
        // This list is what ClearCards gives back and what LoadCardsForSet looks at to decide
        // whether a page still holds its cards.
        cardElements.emplace_back(tile);
    }
}

// ---- opening ------------------------------------------------------------------------------------

GameObject* CardSetDetailPopup::TakeTile(GameObject* parent) {
    GameObject* tpl = pfCardElement.get();
    return tpl ? engine::InstancePool::Take(tpl, parent) : nullptr;
}

// Finds the page's component, or adds one to a bare page and uses the page itself as card
// container. Such a page has no name or reward parts, which the null checks in CardSetPage allow
// for.
CardSetPage* CardSetDetailPopup::PageOn(GameObject* page) {
    if (!page) return nullptr;
    if (auto* p = page->GetComponent<CardSetPage>()) return p;
    auto* p = page->AddComponent<CardSetPage>();
    p->cardContainer = page;
    return p;
}

// Opens the book at the given set. Set i lies on the back of paper i (left) and the front of paper
// i + 1 (right), so its spread has current paper i + 1, and N sets need N + 1 papers. The page is
// set and filled with the flip listener off, and the window is activated after that.
void CardSetDetailPopup::Show(const std::string& setId) {
    // No paper has number -1, so the page recorded by an earlier opening cannot make
    // OnBookPageFlipped skip a turn.
    lastLoadedPage = -1;
    isSettingPage = false;
    loadedSetIndices.clear();
    allSets = ConfigWrapperCard::GetAllCardSets();
    auto it = std::find_if(allSets.begin(), allSets.end(), [&](const CardSetData& s) { return s.id == setId; });
    // An unknown id returns before the current set is changed and before the window is activated.
    if (it == allSets.end()) {
        engine::Log::Error(LOG, "CardSetDetailPopup: Set data not found for " + setId);
        return;
    }
    currentSetId = setId;
    setData = *it;
    currentSetIndex = static_cast<int>(it - allSets.begin());
    ClearNewCardNoti();
    // Tops the pool up to its size: reopening makes no new tiles.
    if (GameObject* tpl = pfCardElement.get()) engine::InstancePool::AddTemplate(tpl, POOL_SIZE);
    const int sets = static_cast<int>(allSets.size());
    engine::BookView* book = bookView.get();
    if (!book) {
        engine::Log::Error(LOG, "CardSetDetailPopup: the book view is not assigned");
    } else if (static_cast<int>(book->papers.size()) < sets + 1) {
        InitializeBook(sets + 1);
    } else {
        // Enough papers exist, so just the range of papers that may turn is adapted. For 3 sets it
        // is 1 to 2: turning paper 1 leads from set 0 to set 1, paper 2 from set 1 to set 2, and
        // the outermost papers stay put.
        book->StartFlippingPaper = 1;
        book->EndFlippingPaper = sets - 1;
    }
    // Both guards keep the page jumps below from being handled as turns by the player: the
    // listener is removed, and OnBookPageFlipped returns while isSettingPage is true.
    Listen(false);
    isSettingPage = true;
    if (book) {
        // When the book already stands on the wanted paper, it is moved to the one before the
        // flipping range first, so that the next call is a real change of page.
        if (book->currentPaper() == currentSetIndex + 1) book->SetCurrentPaper(std::max(0, book->StartFlippingPaper - 1));
        book->SetCurrentPaper(currentSetIndex + 1);
    }
    // No forced reload is needed: the loaded marks were cleared at the top, so these sets are
    // filled anew anyway.
    LoadCardsForNearbySets(currentSetIndex, false);
    if (book) {
        book->UpdatePages();
        ShowSpread(*book);
    }
    // Recorded before listening resumes, so a flip event that reports this same paper is ignored.
    lastLoadedPage = currentSetIndex + 1;
    isSettingPage = false;
    Listen(true);
    UpdateCards();
    UpdateNavigationButtons();
    gameObject().SetActive(true);
    StartCoroutine(RedrawNextFrame());
    if (GameObject* part = popup.get()) {
        // A scale animation still running from an earlier opening would work against the new one.
        // OutBack carries the window slightly past full size before it settles at 1.
        engine::Tweens::Kill(part);
        part->transform().localScale = engine::Vec3{0, 0, 0};
        engine::Tweens::Scale(*part, 1.0f, 0.3f).SetEase(engine::Ease::OutBack);
    }
}

// Repeats the page update that Show already made, one frame later. The book view is looked up
// after the wait because it may be gone by then.
engine::Task CardSetDetailPopup::RedrawNextFrame() {
    co_await engine::NextFrame{};
    if (auto* book = bookView.get()) book->UpdatePages();
}

void CardSetDetailPopup::OnCardClicked(const std::string& cardId) {
    // The detail popup is looked up at the first click and kept. If none exists, the click does
    // nothing and the next one looks again.
    if (!cardDetailPopup) cardDetailPopup = CardDetailPopup::Instance();
    if (auto* detail = cardDetailPopup.get()) detail->Show(cardId);
}

void CardSetDetailPopup::OnClickClose() {
    gameObject().SetActive(false);
    if (onClosed) onClosed();
}

// ---- papers -------------------------------------------------------------------------------------

void CardSetDetailPopup::InitializeBook(int paperCount) {
    engine::BookView* book = bookView.get();
    if (!book || !pfPageFront || !pfPageBack) {
        engine::Log::Error(LOG, std::string("CardSetDetailPopup: cannot build the book, missing ") +
                                    (!book ? "the book view" : !pfPageFront ? "pfPageFront" : "pfPageBack"));
        return;
    }
    if (static_cast<int>(book->papers.size()) >= paperCount) {
        book->StartFlippingPaper = 1;
        book->EndFlippingPaper = paperCount - 2;
        book->SetCurrentPaper(currentSetIndex + 1);
        return;
    }
    std::vector<engine::Paper> papers;
    // Papers missing a side are dropped here, and the loop below builds new ones in their place at
    // the end.
    for (auto& paper : book->papers)
        if (paper.Front && paper.Back) papers.push_back(paper);
    while (static_cast<int>(papers.size()) < paperCount) {
        const int index = static_cast<int>(papers.size());
        GameObject* front = pfPageFront(&book->gameObject());
        GameObject* back = pfPageBack(&book->gameObject());
        if (!front || !back) {
            engine::Log::Error(LOG, std::string("CardSetDetailPopup: Failed to instantiate pages! Front: ") +
                                        (front ? "True" : "False") + ", Back: " + (back ? "True" : "False"));
            // Whichever side was made is destroyed, so no single page stays behind under the book.
            // The papers finished so far are still kept.
            if (front) GameObject::Destroy(front);
            if (back) GameObject::Destroy(back);
            break;
        }
        front->name = "Page_" + std::to_string(index) + "_Front";
        back->name = "Page_" + std::to_string(index) + "_Back";
        for (GameObject* page : {front, back}) {
            if (!page->GetComponent<engine::RectTransform>()) page->AddComponent<engine::RectTransform>();
            page->SetActive(true);
        }
        papers.push_back({front, back});
    }
    // Unlike the early return above, this path does not select a page. Show and UpdateCards set
    // the current paper themselves afterwards.
    book->papers = std::move(papers);
    book->StartFlippingPaper = 1;
    book->EndFlippingPaper = paperCount - 2;
}

// ---- tiles --------------------------------------------------------------------------------------

void CardSetDetailPopup::LoadCardsForSet(int index, bool forceReload) {
    if (index < 0 || index >= static_cast<int>(allSets.size())) return;
    engine::BookView* book = bookView.get();
    auto pageHolds = [&](GameObject* page) {
        auto* p = page ? page->GetComponent<CardSetPage>() : nullptr;
        return p && !p->cardElements.empty();
    };
    if (!forceReload && loadedSetIndices.count(index)) {
        // The mark alone is not enough, since the pages may have been emptied meanwhile. One of
        // the set's two pages holding tiles counts as loaded; otherwise the mark is dropped and
        // the set is filled again.
        const bool holds = book && ((index < static_cast<int>(book->papers.size()) && pageHolds(book->papers[index].Back.get())) ||
                                    (index + 1 < static_cast<int>(book->papers.size()) &&
                                     pageHolds(book->papers[index + 1].Front.get())));
        if (holds) return;
        loadedSetIndices.erase(index);
    }
    const CardSetData& set = allSets[index];
    if (set.cards.empty()) {
        engine::Log::Error(LOG, "CardSetDetailPopup: Set " + std::to_string(index) + " data or cards is null!");
        return;
    }
    if (!book || book->papers.empty()) {
        engine::Log::Warn(LOG, "CardSetDetailPopup: the book is not ready");
        return;
    }
    if (forceReload) loadedSetIndices.erase(index);
    // The callbacks hold a Ref and test it on each call, so a tile clicked after the popup is gone
    // does nothing.
    engine::Ref<CardSetDetailPopup> self(this);
    auto onCard = [self](const std::string& id) {
        if (auto* b = self.get()) b->OnCardClicked(id);
    };
    auto take = [self](GameObject* parent) -> GameObject* {
        auto* b = self.get();
        return b ? b->TakeTile(parent) : nullptr;
    };
    auto give = [](GameObject* tile) { engine::InstancePool::Return(tile); };
    const int count = static_cast<int>(set.cards.size());
    if (index < static_cast<int>(book->papers.size())) {
        // The left page takes the first CARDS_PER_PAGE cards and is the one that writes the set's
        // name. The template argument is null because the tiles come from take.
        if (CardSetPage* left = PageOn(book->papers[index].Back.get()))
            left->SetSetData(set, 0, std::min(count, CARDS_PER_PAGE), nullptr, onCard, true, take, give);
        else
            engine::Log::Error(LOG, "CardSetDetailPopup: Page " + std::to_string(index) + " Back is null!");
    }
    // The right page is filled just when cards are left over, and it stops at 2 * CARDS_PER_PAGE,
    // the most one spread shows.
    if (count > CARDS_PER_PAGE && index + 1 < static_cast<int>(book->papers.size())) {
        if (CardSetPage* right = PageOn(book->papers[index + 1].Front.get()))
            right->SetSetData(set, CARDS_PER_PAGE, std::min(count, 2 * CARDS_PER_PAGE), nullptr, onCard, false, take, give);
        else
            engine::Log::Error(LOG, "CardSetDetailPopup: Page " + std::to_string(index + 1) + " Front is null!");
    }
    loadedSetIndices.insert(index);
}

// Returns the tiles of one set to the pool. Unloading set 2 clears the back of paper 2 and the
// front of paper 3; the other sides of those papers belong to sets 1 and 3 and keep their cards.
void CardSetDetailPopup::UnloadSet(int index) {
    engine::BookView* book = bookView.get();
    auto give = [](GameObject* tile) { engine::InstancePool::Return(tile); };
    if (book) {
        const int papers = static_cast<int>(book->papers.size());
        if (index >= 0 && index < papers)
            if (auto* p = PageOn(book->papers[index].Back.get())) p->ClearCards(true, give);
        if (index + 1 >= 0 && index + 1 < papers)
            if (auto* p = PageOn(book->papers[index + 1].Front.get())) p->ClearCards(true, give);
    }
    loadedSetIndices.erase(index);
}

// Keeps the centre set and its direct neighbours filled, so a turn in either direction reveals
// cards at once, and empties the rest. Moving from set 2 to set 3 of 6 unloads set 1, loads set 4
// and leaves 2 and 3 as they are.
void CardSetDetailPopup::LoadCardsForNearbySets(int centre, bool forceReload) {
    const int count = static_cast<int>(allSets.size());
    if (count == 0) return;
    const int from = std::max(0, centre - 1), to = std::min(count - 1, centre + 1);
    // A copy is walked because UnloadSet erases from loadedSetIndices. Unloading runs before
    // loading so that the returned tiles are available for the new sets.
    const std::vector<int> loaded(loadedSetIndices.begin(), loadedSetIndices.end());
    for (int i : loaded)
        if (i < from || i > to) UnloadSet(i);
    if (centre > 0) LoadCardsForSet(centre - 1, forceReload);
    LoadCardsForSet(centre, forceReload);
    if (centre < count - 1) LoadCardsForSet(centre + 1, forceReload);
}

// Makes the book agree with currentSetIndex: builds papers if there are none, widens the flipping
// range if it is too short, fills the nearby sets and moves to the set's paper. It needs setData,
// so Show must have found a set before.
void CardSetDetailPopup::UpdateCards() {
    if (!setData) {
        engine::Log::Error(LOG, "CardSetDetailPopup: Set data is null!");
        return;
    }
    const int sets = static_cast<int>(allSets.size());
    engine::BookView* book = bookView.get();
    if (!book || book->papers.empty()) InitializeBook(std::max(1, sets + 1));
    book = bookView.get();
    if (!book || book->papers.empty()) {
        engine::Log::Error(LOG, "CardSetDetailPopup: Failed to initialize book!");
        return;
    }
    if (book->EndFlippingPaper < sets - 1) {
        book->StartFlippingPaper = 1;
        book->EndFlippingPaper = sets - 1;
    }
    LoadCardsForNearbySets(currentSetIndex, false);
    // The paper is set just when it differs, which spares a page change when the book is already
    // in place.
    if (book->currentPaper() != currentSetIndex + 1) book->SetCurrentPaper(currentSetIndex + 1);
    ShowSpread(*book);
}

void CardSetDetailPopup::RefreshUI() {
    if (setData) UpdateCards();
    UpdateNavigationButtons();
}

void CardSetDetailPopup::UpdateUI() {
    if (setData) UpdateCards();
}

void CardSetDetailPopup::UpdateNavigationButtons() {
    const int sets = static_cast<int>(allSets.size());
    // The first set has no previous button and the last no next button; a single set shows
    // neither.
    if (auto* b = btnPrevSet.get()) b->gameObject().SetActive(sets > 0 && currentSetIndex > 0);
    if (auto* b = btnNextSet.get()) b->gameObject().SetActive(sets > 0 && currentSetIndex < sets - 1);
}

// ---- turns --------------------------------------------------------------------------------------

void CardSetDetailPopup::OnClickPrevSet() {
    if (isFlipping || currentSetIndex <= 0) return;
    FlipToSet(currentSetIndex - 1, engine::BookView::FlipMode::LeftToRight);
}

void CardSetDetailPopup::OnClickNextSet() {
    if (isFlipping || currentSetIndex >= static_cast<int>(allSets.size()) - 1) return;
    FlipToSet(currentSetIndex + 1, engine::BookView::FlipMode::RightToLeft);
}

// Starts an animated turn and moves the popup's state to the new set when the turn ends. Until
// then currentSetIndex and setData describe the old set, and isFlipping makes further button turns
// return early.
void CardSetDetailPopup::FlipToSet(int index, engine::BookView::FlipMode mode) {
    if (index < 0 || index >= static_cast<int>(allSets.size()) || isFlipping) return;
    engine::BookView* book = bookView.get();
    if (!book) return;
    isFlipping = true;
    UpdateNavigationButtons();
    engine::Ref<CardSetDetailPopup> self(this);
    const bool started = book->AutoFlip(mode, FLIP_SECONDS, [self, index] {
        auto* b = self.get();
        if (!b) return;
        b->currentSetIndex = index;
        // Index, data and id change together, since the loading, the button states and the reward
        // claim read different ones of them.
        b->setData = b->allSets[index];
        b->currentSetId = b->setData->id;
        b->LoadCardsForNearbySets(index, false);
        b->UpdateNavigationButtons();
        if (auto* view = b->bookView.get()) {
            if (view->currentPaper() != index + 1) view->SetCurrentPaper(index + 1);
            ShowSpread(*view);
        }
        b->isFlipping = false;
        // The page is noted as handled, so a later flip event for the same paper does not repeat
        // the loading.
        b->lastLoadedPage = index + 1;
        b->UpdateNavigationButtons();
    });
    // When the book refuses the turn, the flag is released here; left set, it would block both
    // navigation buttons.
    if (!started) {
        isFlipping = false;
        UpdateNavigationButtons();
    }
}

// Follows page changes that the book announces itself through OnFlip. Paper 3 means set 2; paper 0
// gives index -1, which is logged and leaves the current set unchanged. Pages being set by Show
// and pages already handled are skipped.
void CardSetDetailPopup::OnBookPageFlipped() {
    engine::BookView* book = bookView.get();
    if (!book || allSets.empty() || isSettingPage || book->currentPaper() == lastLoadedPage) return;
    const int index = book->currentPaper() - 1;
    if (index < 0 || index >= static_cast<int>(allSets.size())) {
        engine::Log::Error(LOG, "CardSetDetailPopup: Invalid set index " + std::to_string(index) + " for page " +
                                    std::to_string(book->currentPaper()));
        return;
    }
    currentSetIndex = index;
    setData = allSets[index];
    currentSetId = setData->id;
    LoadCardsForNearbySets(index, false);
    UpdateNavigationButtons();
    ShowSpread(*book);
    lastLoadedPage = book->currentPaper();
}

void CardSetDetailPopup::OnClickClaimCompletionReward() {
    if (!setData) return;
    engine::Ref<CardSetDetailPopup> self(this);
    // Handed to the claim as a callback, so it checks that the popup still exists before
    // refreshing. When the claim returns false, the refresh is made directly below instead.
    auto refresh = [self] {
        if (auto* b = self.get()) b->RefreshUI();
    };
    if (!CardCollectionPopup::ClaimSetCompletion(*setData, refresh)) {
        DataWrapperCard::ClaimSetCompletionReward(setData->id);  // refused, and logged, by the wrapper
        RefreshUI();
    }
}

// ---- bus ----------------------------------------------------------------------------------------

void CardSetDetailPopup::Listen(bool on) {
    engine::BookView* book = bookView.get();
    if (!book || listening_ == on) return;
    listening_ = on;
    if (!on) return book->OnFlip.Unsubscribe(flipToken_);
    engine::Ref<CardSetDetailPopup> self(this);
    flipToken_ = book->OnFlip.AddListener([self] {
        if (auto* b = self.get()) b->OnBookPageFlipped();
    });
}

void CardSetDetailPopup::Subscribe(bool on) { SubscribeWhileEnabled(this, WHILE_ENABLED, on, subscribed_); }

// Switching off and on leaves exactly one listener, whether or not OnEnable had added one before.
void CardSetDetailPopup::Start() {
    Listen(false);
    Listen(true);
}

void CardSetDetailPopup::OnEnable() {
    Subscribe(true);
    Listen(true);
}

void CardSetDetailPopup::OnDisable() {
    Subscribe(false);
    Listen(false);
}

void CardSetDetailPopup::Handle(const frame::Message& message) {
    // Messages are dropped while the popup is hidden or has no set; Show reads the sets and fills
    // the pages again on the next opening.
    if (!gameObject().activeInHierarchy() || !setData || currentSetIndex < 0) return;
    switch (message.type) {
        case QenMessageType::OnDataChange:
        case QenMessageType::OnCardReceived:
            // Card data may have changed, so the current set's tiles are rebuilt even though its
            // pages still hold some. The refresh after it finds them loaded and does not build
            // them twice.
            loadedSetIndices.erase(currentSetIndex);
            LoadCardsForSet(currentSetIndex, true);
            RefreshUI();
            return;
        case QenMessageType::OnSetCompleted:
        case QenMessageType::OnMilestoneClaimed:
        case QenMessageType::OnSetCompletionRewardClaimed:
            RefreshUI();
            return;
        default:
            return;
    }
}

// ---- template -----------------------------------------------------------------------------------

namespace {
// Builds one page side. Just the left one gets the name and reward parts; on the right these stay
// null and CardSetPage skips them. The card container spans -330 to 270 in height, which leaves
// the strip around 310 free for the name.
GameObject* BuildPage(GameObject* parent, bool left) {
    GameObject* page = ui::Part(left ? "PageBack" : "PageFront", parent, {400, 680}, {left ? -PAGE_X : PAGE_X, 0, 0});
    page->AddComponent<engine::Image>()->color = engine::Color{0.96f, 0.92f, 0.82f, 1};
    auto* p = page->AddComponent<CardSetPage>();
    p->cardContainer = ui::Part("cardContainer", page, {400, 600}, {0, -30, 0});
    if (left) {
        p->textSetName = ui::Label("textSetName", page, {360, 44}, {0, 310, 0}, 28);
        p->rewardObject = &ui::Picture("cardSetReward", page, {60, 60}, {160, 310, 0})->gameObject();
        p->txtRewardCount = ui::Label("txtRewardCount", p->rewardObject.get(), {80, 30}, {0, -36, 0}, 20);
    }
    return page;
}
}  // namespace

CardSetDetailPopup* CardSetDetailPopup::Build(GameObject* parent) {
    GameObject* go = ui::Part("CardSetDetailPopup", parent, {1080, 1920}, {});
    ui::Panel("Dim", go, {1080, 1920}, {}, engine::Color{0, 0, 0, 0.5f});
    auto* self = go->AddComponent<CardSetDetailPopup>();
    GameObject* window = &ui::Panel("BookWindow", go, {900, 900}, {}, engine::Color{0.35f, 0.22f, 0.14f, 1})->gameObject();
    // The opening animation scales this window alone, so the dimmed background covers the screen
    // from the start.
    self->popup = window;
    GameObject* bookObject = ui::Part("Book", window, {840, 700}, {0, 20, 0});
    self->bookView = bookObject->AddComponent<engine::BookView>();
    // A paper's front is the right-hand page of a spread and its back the left-hand one, matching
    // how LoadCardsForSet spreads a set over two papers.
    self->pfPageFront = [](GameObject* under) { return BuildPage(under, false); };
    self->pfPageBack = [](GameObject* under) { return BuildPage(under, true); };
    GameObject* tile = ui::Part("CardTile", go, {180, 260}, {});
    // The template itself stays hidden; SetSetData activates each tile taken from it.
    tile->SetActive(false);
    self->pfCardElement = tile;
    self->btnPrevSet = ui::Button("btnPrevSet", window, {90, 90}, {-390, -400, 0}, self, [](auto& b) { b.OnClickPrevSet(); });
    self->btnNextSet = ui::Button("btnNextSet", window, {90, 90}, {390, -400, 0}, self, [](auto& b) { b.OnClickNextSet(); });
    ui::Button("btnClaimSet", window, {220, 80}, {0, -400, 0}, self, [](auto& b) { b.OnClickClaimCompletionReward(); });
    self->btnClose = ui::Button("btnCloseBook", window, {80, 80}, {410, 420, 0}, self, [](auto& b) { b.Close(); });
    go->SetActive(false);
    return self;
}

}  // namespace isle::events
