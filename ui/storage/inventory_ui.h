// The storage panel: materials, special items and tools in three tabs with counts and lock looks, and
// the info bubble that exchanges one unit for its experience by a tap or a hold.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/ui_pointer_events.h"
#include "engine/ui_widgets.h"
#include "frame/message_manager.h"
#include "frame/popup/base_popup.h"
#include "ui/storage/hold_to_repeat.h"
#include "ui/storage/inventory_ui_group.h"

namespace isle::ui {

class EleInventoryUI : public engine::Component, public frame::IMessageHandle {
public:
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> text;
    engine::Ref<engine::Text> textName;  // the item's name over its picture
    std::string grayMat = "gray";
    int unlockLevel = 999;
    std::string Id;

    void Init(const std::string& id);
    void CheckUnlock();
    void UpdateQuantity();
    void ShowInfo();
    void Handle(const frame::Message& message) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void ReadFields(const nlohmann::json& fields) override;
    std::unique_ptr<engine::Component> Clone() const override;

private:
    void Bind();
    bool bound_ = false;
};

// A tab's content: its tiles, made once from the tab's "tile" template under "elementHolder".
class TabInventory : public engine::Component, public ITabInventory {
public:
    engine::Ref<engine::GameObject> elementHolder;
    std::vector<engine::Ref<EleInventoryUI>> elements;
    static constexpr float TILE_GAP = 10;  // between tiles in the holder

    void SpawnItems() override;
    void OnEnable() override;
    // The tab's ids, sorted by unlock level.
    virtual std::vector<std::string> Ids() const = 0;
};
class TabResourceInventory : public TabInventory {
public:
    std::vector<std::string> Ids() const override;  // materials, fish left out
};
class TabSpecialInventory : public TabInventory {
public:
    std::vector<std::string> Ids() const override;  // "s_" ids only, not "ss_"
};
class TabToolInventory : public TabInventory {
public:
    std::vector<std::string> Ids() const override;
};

class InfoInventory : public engine::Component {
public:
    static constexpr float OPEN_SECONDS = 0.25f;
    static constexpr float OFFSET_X = -0.75f;

    engine::Ref<engine::Text> nameText, description, textLock, textQuantity, textExp;
    engine::Ref<engine::Image> buttonExchangeExp;
    engine::Ref<engine::GameObject> buttonFind, exchangePanel, popup;
    std::string grayMat = "gray";
    std::string clickClip = "sfx_click";
    std::string id;
    engine::Ref<EleInventoryUI> currentElement;
    std::function<void()> onClose;
    int exp = 0;
    HoldToRepeat hold;

    void Init(EleInventoryUI& element, float x, float y, std::function<void()> onClosed);
    void Close();
    void Find();
    void OnTouchExchange();
    void OnReleaseExchange();
    void OnExitExchange();
    void Exchange();

    void Awake() override;
    void Update() override;
    void ReadFields(const nlohmann::json& fields) override;
    // Finds the parts by name once (the bubble may be filled before it ever woke).
    void Bind();

private:
    bool bound_ = false;
    void RefreshButton();
};

// The exchange button's pointer events, handed to the bubble above it.
class ExchangeExpButton : public engine::Component,
                          public engine::IPointerDownHandler,
                          public engine::IPointerUpHandler,
                          public engine::IPointerExitHandler {
public:
    void OnPointerDown(const engine::PointerEventData&) override;
    void OnPointerUp(const engine::PointerEventData&) override;
    void OnPointerExit(const engine::PointerEventData&) override;

private:
    InfoInventory* Info() const;
};

class InventoryUI : public frame::BasePopup<InventoryUI> {
public:
    static constexpr const char* TEMPLATE_KEY = "InventoryUI";
    engine::Ref<engine::GameObject> popup;
    std::vector<InventoryUIGroup> inventoryUIGroups;
    std::string appearClip = "sfx_popup";
    engine::Ref<InfoInventory> info;

    void Initialize() override;
    void Show();
    void Tab(int index);
    void Close();
    void ReadFields(const nlohmann::json& fields) override;
    std::unique_ptr<engine::Component> Clone() const override;
};

}  // namespace isle::ui
