// Sky trader popup and its bundle tiles.
#include "panels/trade/sky_trade_ui.h"

#include <algorithm>

#include "data/config/config_wrapper_item.h"
#include "data/config/config_wrapper_sky_trader.h"
#include "data/wrappers/data_wrapper_item.h"
#include "data/wrappers/data_wrapper_seams.h"
#include "engine/tween.h"
#include "frame/constants.h"
#include "frame/game_utils.h"
#include "panels/panel_links.h"
#include "panels/panel_widgets.h"

namespace isle::panels {
namespace {
using frame::QenMessageType;
constexpr const char* ENERGY = frame::Constants::ID::ENERGY_ID;
// Caps the flying icons only; a purchase still adds the bundle's whole quantity, so a bundle of 50
// would show 30 icons and hand out 50.
constexpr int MAX_FLYING_ICONS = 30;
constexpr float FILL_SECONDS = 2;
// The panel fits the narrowest canvas a screen makes (942 x 1080 units): the bundles in a row at the top,
// the chosen one's picture, price and stock under them, the buy button at the foot.
constexpr engine::Vec2 BODY_SIZE{900, 900};
constexpr engine::Vec2 TILE_SIZE{200, 200};
constexpr engine::Vec2 BUY_SIZE{300, 120};

// A bundle's place: four to a row, a second row under it for more.
engine::Vec2 TileAt(size_t i) {
    // The row comes from whole-number division, done before the cast to float. Tile 0 lands at
    // (-315, 230), tile 3 at (315, 230), and tile 5 at (-105, 20), second in the lower row.
    return {-315.0f + 210.0f * static_cast<float>(i % 4), 230.0f - 210.0f * static_cast<float>(i / 4)};
}
}  // namespace

int SkyTradeItem::Price() const {
    // Float product first, then truncation: the table's prices were set with this rounding.
    float price = data::ConfigWrapperItem::GetItemCost(itemData.id) * 8.0f * static_cast<float>(itemData.quantity);
    // The cast drops the fraction: one item worth 0.3 gives 2.4 and costs 2, while three worth 1.5
    // give exactly 36.
    return static_cast<int>(price);
}

// Runs on reused tiles as well as new ones, so it first undoes what a purchase may have left
// behind: the dimming, the clock and the refusal of taps. The highlight is not touched here; the
// panel sets it when it selects a tile.
void SkyTradeItem::Init(const data::SkyTraderItemData& offer, std::function<void(SkyTradeItem*)> click) {
    canClick = true;
    if (auto* g = canvasGroup.get()) g->alpha = 1;
    SetShown(iconTime, false);
    itemData = offer;
    onClick = std::move(click);
    SetText(textQuantity, std::to_string(offer.quantity));
    PanelFrameLinks::Get().LoadIcon(offer.id, icon.get());
}

void SkyTradeItem::View() {
    if (!canClick) return;
    // The panel's callback clears the highlight on all its tiles before lighting the chosen one,
    // so lighting this tile has to come after the call, not before it.
    if (onClick) onClick(this);
    ShowHighlight();
    ShakeOnClick();
}

void SkyTradeItem::SetHighlight(bool on) { SetShown(highlight, on); }

// The one place where the three purchase looks are applied, so alpha, clock and tap state change
// together.
void SkyTradeItem::SetBuying(float alpha, bool clock, bool clickable) {
    if (auto* g = canvasGroup.get()) g->alpha = alpha;
    SetShown(iconTime, clock);
    canClick = clickable;
}

// Rocks the body to -7, 7, -7 and back to 0 degrees, 0.9 seconds in all. The middle swings cover
// twice the angle and so get twice the time. A tap during the sway starts no second sequence,
// which would fight the first over the same rotation.
void SkyTradeItem::ShakeOnClick() {
    auto* body = popup.get();
    if (!body || isSwaying) return;
    isSwaying = true;
    engine::Ref<SkyTradeItem> self(this);
    auto s = engine::Tweens::NewSequence();
    s.Append(engine::Tweens::RotateZ(*body, -7, 0.15f).SetEase(engine::Ease::InOutSine));
    s.Append(engine::Tweens::RotateZ(*body, 7, 0.3f).SetEase(engine::Ease::InOutSine));
    s.Append(engine::Tweens::RotateZ(*body, -7, 0.3f).SetEase(engine::Ease::InOutSine));
    s.Append(engine::Tweens::RotateZ(*body, 0, 0.15f).SetEase(engine::Ease::InOutSine));
    // The tile is looked up again through the Ref when the sway ends, since the callback may run
    // after the tile is gone.
    s.AppendCallback([self] {
        if (auto* t = self.get()) t->isSwaying = false;
    });
}

SkyTradeItem* SkyTradeItem::Build(engine::GameObject* parent, const std::string& name) {
    auto* go = &MakePlate(parent, name, TILE_SIZE, {})->gameObject();  // a plate a finger picks the bundle on
    auto* tile = go->AddComponent<SkyTradeItem>();
    tile->canvasGroup = go->AddComponent<engine::CanvasGroup>();
    // The button sits on the outer plate, so the pictures laid over it switch off raycastTarget to
    // let taps through.
    go->AddComponent<engine::Button>()->onClick.AddListener([self = engine::Ref<SkyTradeItem>(tile)] {
        if (auto* t = self.get()) t->View();
    });
    // Under the bundle, so it stays clear when lit.
    auto* lit = MakePlate(go, "Highlight", TILE_SIZE, {}, {1, 0.85f, 0.3f, 0.45f});
    lit->raycastTarget = false;
    tile->highlight = &lit->gameObject();
    tile->highlight->SetActive(false);
    // Only this node sways. The highlight and the clock are children of the outer plate and hold
    // still.
    auto* body = MakeNode(go, "Popup", TILE_SIZE);
    tile->popup = body;
    tile->icon = MakeImage(body, "Icon", {110, 110});
    tile->icon->raycastTarget = false;
    Place(tile->icon->gameObject(), {0, 20});
    tile->textQuantity = MakeText(body, "TextQuantity", {180, 40}, 30);
    Place(tile->textQuantity->gameObject(), {0, -65});
    auto* wait = ShowPicture(*MakeNode(go, "IconTime", {44, 44}), "IconWait");
    wait->raycastTarget = false;
    Place(wait->gameObject(), {-65, 65});
    tile->iconTime = &wait->gameObject();
    tile->iconTime->SetActive(false);
    return tile;
}

void SkyTradeUI::Show() {
    gameObject().SetActive(true);
    if (auto* fill = fillImage.get()) {
        // A full bar is the resting look; OnClickCollect drops it to 0 and runs it up again.
        fill->fillAmount = 1;
        isCollecting = false;
    }
    // The flag keeps a second Show without a disable in between from subscribing twice; OnDisable
    // clears it.
    if (!subscribed_) Subscribe(this, {QenMessageType::OnDataChange}, true);
    subscribed_ = true;
    const auto& offers = data::ConfigWrapperSkyTrader::GetSkyTraderData();
    auto select = [this](SkyTradeItem* t) { OnSelectItem(t); };
    // Tile i shows offer i. Tiles built on an earlier opening are switched on and refilled, so
    // reopening with the same four offers still leaves four tiles.
    for (size_t i = 0; i < offers.size(); ++i) {
        if (i < skyTradeItems.size() && skyTradeItems[i]) {
            skyTradeItems[i]->gameObject().SetActive(true);
            skyTradeItems[i]->Init(offers[i], select);
            continue;
        }
        auto* tile = SkyTradeItem::Build(content ? content.get() : &gameObject(), "SkyTradeItem" + std::to_string(i));
        Place(tile->gameObject(), TileAt(i));
        tile->Init(offers[i], select);
        skyTradeItems.emplace_back(tile);
    }
    // Each opening starts from the first bundle, whatever was selected before. This also fills in
    // the picture, price and stock.
    if (!skyTradeItems.empty() && skyTradeItems[0]) OnSelectItem(skyTradeItems[0].get());
}

// Called by a tile's tap and by Show. All highlights go off before the new one goes on, so the
// former choice needs no tracking.
void SkyTradeUI::OnSelectItem(SkyTradeItem* tile) {
    if (!tile) return;
    selectedItem = tile;
    for (auto& t : skyTradeItems)
        if (t) t->HideHighlight();
    PanelFrameLinks::Get().LoadIcon(tile->ItemId(), iconItem.get());
    tile->ShowHighlight();
    SetText(textPrice, std::to_string(tile->Price()));
    SetText(textQuantity, std::to_string(tile->Quantity()));
    UpdateInfo();
}

// Refreshes just the stock line, as price and quantity belong to the bundle and change only with
// the selection. Without a selection the old text stays.
void SkyTradeUI::UpdateInfo() {
    auto* tile = selectedItem.get();
    if (!tile) return;
    SetText(textInStock, frame::GameUtils::GetTranslateText("in_stock") + ": " +
                             std::to_string(data::DataWrapperItem::GetItem(tile->ItemId())));
}

// Starts a purchase but moves no items: it checks the energy, locks the tiles and runs the fill.
// CompletePurchase does the exchange when the fill ends.
void SkyTradeUI::OnClickCollect() {
    auto* tile = selectedItem.get();
    if (isCollecting || !tile) return;
    // Strictly less, so an exact amount is enough: 36 energy buys a bundle priced 36, 35 does not.
    if (data::DataWrapperItem::GetItem(ENERGY) < tile->Price()) {
        PanelHudLinks::Get().Notify(frame::GameUtils::GetTranslateText("Not enough energy"));
        return;
    }
    // Turns further presses away until CompletePurchase clears it.
    isCollecting = true;
    for (auto& t : skyTradeItems)
        if (t && t.get() != tile) t->HideOnOrderTime();
    // The bought tile still takes taps, but these can only select it again. The dimmed ones ignore
    // theirs, so a tap cannot switch the bundle that CompletePurchase reads from selectedItem.
    tile->ShowOnOrderTime();
    engine::Ref<SkyTradeUI> self(this);
    auto done = [self] {
        if (auto* ui = self.get()) ui->CompletePurchase();
    };
    auto* fill = fillImage.get();
    // With no bar to animate there is nothing to wait for, and the purchase completes at once.
    if (!fill) {
        done();
        return;
    }
    fill->fillAmount = 0;
    engine::Ref<engine::Image> fillRef(fill);
    engine::Tweens::Float(0, 1, FILL_SECONDS, [fillRef](float v) {
        if (auto* f = fillRef.get()) f->fillAmount = v;
    }).OnComplete(done);
}

// Each way out goes through undim; a return without it would leave the tiles dimmed and the buy
// button dead.
void SkyTradeUI::CompletePurchase() {
    auto* tile = selectedItem.get();
    auto undim = [this] {
        for (auto& t : skyTradeItems)
            if (t) t->OnRefresh();
        isCollecting = false;
    };
    if (!tile) {
        undim();
        return;
    }
    // Read once, so the energy check, the removal, the ranking score and the spend log all use the
    // same number.
    int price = tile->Price();
    // The energy may have been spent elsewhere during the fill; the inventory would clamp at zero
    // and hand the bundle out for less than its price.
    if (data::DataWrapperItem::GetItem(ENERGY) < price) {
        PanelHudLinks::Get().Notify(frame::GameUtils::GetTranslateText("Not enough energy"));
        undim();
        return;
    }
    auto& objects = PanelObjectLinks::Get();
    // The flight of icons is decoration. The purchase goes on without it when no spawner is set or
    // the picture is missing.
    if (objects.SpawnFromPoint && iconItem)
        objects.SpawnFromPoint(tile->ItemId(), std::min(tile->Quantity(), MAX_FLYING_ICONS),
                               iconItem->gameObject().transform().position(), true);
    data::DataWrapperItem::AddItem(tile->ItemId(), tile->Quantity(), false);
    data::DataWrapperItem::RemoveItem(ENERGY, price);
    data::wrapper::Send(frame::Message(QenMessageType::OnEarnScoreRanking, std::string(frame::Constants::SpecialID::ENERGY_SCORE),
                                       price, collectButton));
    frame::GameUtils::LogCurrencySpend(ENERGY, "sky_trader", price, "SkyTradeUI");
    // Sent after both counts have changed, so a listener that reads the inventory sees the bundle
    // added and the energy taken. The save follows for the same reason.
    data::wrapper::Send(frame::Message(QenMessageType::OnDataChange));
    SaveData(true);
    // Direct call, so the stock line is right even if the panel is no longer subscribed.
    UpdateInfo();
    undim();
}

void SkyTradeUI::Handle(const frame::Message& m) {
    if (m.type == QenMessageType::OnDataChange) UpdateInfo();
}

void SkyTradeUI::OnDisable() {
    if (subscribed_) Subscribe(this, {QenMessageType::OnDataChange}, false);
    subscribed_ = false;
}

void SkyTradeUI::Close() {
    // The object stays active for half a second so the animation can be seen; the empty tween
    // serves only as the timer.
    if (auto* a = animator.get()) a->Play("Disappear");
    engine::Ref<SkyTradeUI> self(this);
    engine::Tweens::Float(0, 1, 0.5f, [](float) {}).OnComplete([self] {
        if (auto* ui = self.get()) ui->gameObject().SetActive(false);
    });
}

engine::GameObject* SkyTradeUI::BuildTemplate(engine::GameObject* parent) {
    auto* root = MakeNode(parent, "SkyTradeUI", {1080, 1920});
    root->AddComponent<engine::Canvas>();
    auto* ui = root->AddComponent<SkyTradeUI>();
    ui->animator = root->AddComponent<engine::Animator>();
    auto* body = &MakePlate(root, "Popup", BODY_SIZE, {}, PANEL_PLATE)->gameObject();
    ui->content = MakeNode(body, "Content", {BODY_SIZE.x, 440});
    Place(*ui->content, {0, 0});
    // The chosen bundle: its picture and amount on the left, its price and what the barn holds beside.
    auto* chosen = &MakePlate(body, "Chosen", {840, 260}, {0, -150})->gameObject();
    ui->iconItem = MakeImage(chosen, "IconItem", {140, 140});
    ui->iconItem->raycastTarget = false;
    Place(ui->iconItem->gameObject(), {-300, 20});
    ui->textQuantity = MakeText(chosen, "TextQuantity", {200, 40}, 30);
    Place(ui->textQuantity->gameObject(), {-300, -85});
    ui->textPrice = MakeText(chosen, "TextPrice", {200, 50}, 38);
    Place(ui->textPrice->gameObject(), {40, 50});
    auto* energy = ShowPicture(*MakeNode(chosen, "IconEnergy", {56, 56}), "energyIcon");
    energy->raycastTarget = false;
    Place(energy->gameObject(), {-80, 50});
    ui->textInStock = MakeText(chosen, "TextInStock", {460, 44}, 30);
    Place(ui->textInStock->gameObject(), {80, -40});
    // Positions count from the plate's centre: -450 + 60 + 30 = -360, which leaves a gap of 30
    // between the button and the plate's lower edge.
    auto* buy = MakePlate(body, "CollectButton", BUY_SIZE, {0, -BODY_SIZE.y / 2 + BUY_SIZE.y / 2 + 30}, {0.25f, 0.6f, 0.3f, 1});
    ui->collectButton = &buy->gameObject();
    buy->gameObject().AddComponent<engine::Button>()->onClick.AddListener([self = engine::Ref<SkyTradeUI>(ui)] {
        if (auto* u = self.get()) u->OnClickCollect();
    });
    // The purchase's fill runs along the button's foot.
    ui->fillImage = MakePlate(ui->collectButton.get(), "Fill", {BUY_SIZE.x, 12}, {0, -BUY_SIZE.y / 2 + 6}, {0.95f, 0.75f, 0.2f, 1});
    ui->fillImage->raycastTarget = false;
    auto* cart = ShowPicture(*MakeNode(ui->collectButton.get(), "IconBuy", {70, 70}), "energyIcon");
    cart->raycastTarget = false;
    // The player's way out: nothing else closes the trader.
    auto* close = ShowPicture(*MakeNode(body, "BtnClose", {100, 100}), "btnClose");
    Place(close->gameObject(), {BODY_SIZE.x / 2 - 60, BODY_SIZE.y / 2 - 60});
    close->gameObject().AddComponent<engine::Button>()->onClick.AddListener([self = engine::Ref<SkyTradeUI>(ui)] {
        if (auto* u = self.get()) u->Close();
    });
    return root;
}

}  // namespace isle::panels
