// The set book: one set per double page of a page-curl book, turned by button or drag; only the shown
// set and its neighbours hold card tiles, taken from a pool.
#pragma once
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/ui_book_view.h"
#include "engine/ui_widgets.h"
#include "events/card_records.h"
#include "frame/message_manager.h"

namespace isle::events {

// Declares a page that takes a range of one set's cards and the popup that moves a book of such
// pages from set to set. The popup keeps the list of sets, the index of the current one and the
// indices of the loaded ones, while a page reaches the tile pool only through callbacks handed to
// it. Messages and page flips arrive through handlers, with one flag for listening and another for
// being subscribed.
class CardDetailPopup;

// A page has no pool of its own: SetSetData and ClearCards receive the callbacks on every call, so
// the caller decides where tiles come from and where they go back.
class CardSetPage : public engine::Clonable<CardSetPage> {
public:
    using TakeTile = std::function<engine::GameObject*(engine::GameObject* parent)>;
    using ReturnTile = std::function<void(engine::GameObject*)>;

    engine::Ref<engine::Text> textSetName;
    engine::Ref<engine::GameObject> cardContainer;
    engine::Ref<engine::GameObject> rewardObject;
    engine::Ref<engine::Text> txtRewardCount;
    std::vector<engine::Ref<engine::GameObject>> cardElements;
    std::optional<CardSetData> currentSetData;

    void SetSetData(const CardSetData& set, int startCardIndex, int endCardIndex, engine::GameObject* pfCardElement,
                    std::function<void(const std::string&)> onCardClicked, bool writeSetName, const TakeTile& getCardFromPool,
                    const ReturnTile& returnCardToPool);
    void ClearCards(bool returnToPool, const ReturnTile& returnCardToPool);
    void UpdateRewardDisplay();
    void RefreshRewardDisplay() { UpdateRewardDisplay(); }
};

class CardSetDetailPopup : public engine::Component, public frame::IMessageHandle {
public:
    static constexpr const char* LOG = "CardSetDetailPopup";
    static constexpr int CARDS_PER_PAGE = 4;
    // Enough for the shown set and a neighbour on either side: 3 sets of 2 pages with 4 cards a
    // page make 24 tiles. A change to CARDS_PER_PAGE shifts this sum.
    static constexpr int POOL_SIZE = 24;
    static constexpr float FLIP_SECONDS = 0.5f;

    engine::Ref<engine::GameObject> popup;
    engine::Ref<engine::Button> btnClose;
    engine::Ref<engine::BookView> bookView;
    std::function<engine::GameObject*(engine::GameObject* parent)> pfPageFront, pfPageBack;
    engine::Ref<engine::GameObject> pfCardElement;
    engine::Ref<engine::Button> btnPrevSet, btnNextSet;
    engine::Ref<CardDetailPopup> cardDetailPopup;
    std::optional<std::string> currentSetId;
    std::optional<CardSetData> setData;
    std::vector<CardSetData> allSets;
    // -1 means no set is chosen, as places in allSets start at 0.
    int currentSetIndex = -1;
    bool isFlipping = false;
    // Being a std::set, it holds an index marked twice only once, so a single erase forgets it.
    std::set<int> loadedSetIndices;
    int lastLoadedPage = -1;
    bool isSettingPage = false;
    // Runs when the book closes (the album shows its content again).
    std::function<void()> onClosed;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Handle(const frame::Message& message) override;

    void Show(const std::string& setId);
    void OnClickPrevSet();
    void OnClickNextSet();
    void OnClickClaimCompletionReward();
    void OnCardClicked(const std::string& cardId);
    void Close() { OnClickClose(); }
    void OnClickClose();
    void RefreshUI();
    void UpdateUI();
    void UpdateCards();
    void UpdateNavigationButtons();
    void InitializeBook(int paperCount);
    void LoadCardsForSet(int index, bool forceReload);
    void LoadCardsForNearbySets(int centre, bool forceReload);
    void UnloadSet(int index);
    void FlipToSet(int index, engine::BookView::FlipMode mode);
    void OnBookPageFlipped();

    static CardSetDetailPopup* Build(engine::GameObject* parent);

private:
    void Listen(bool on);
    void Subscribe(bool on);
    CardSetPage* PageOn(engine::GameObject* page);
    engine::GameObject* TakeTile(engine::GameObject* parent);
    engine::Task RedrawNextFrame();
    engine::EventToken flipToken_{};
    bool listening_ = false;
    bool subscribed_ = false;
};

}  // namespace isle::events
