// A requirement row of the upgrade panels (house, bridge, decoration): one item of the next step,
// delivered from the inventory or by buying the shortfall with gems, and the list steps the panels
// share over their rows.
//
// Index: target · row · row kinds · panel steps
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "data/save/count_object.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/ui_widgets.h"
#include "frame/message_manager.h"
#include "panels/panel_widgets.h"

namespace isle::panels {

// ---- target ----
// The panel a row delivers into: its saved list of delivered indices, the step's requirement count and
// the panel's own steps.
class UpgradeTarget {
public:
    virtual ~UpgradeTarget() = default;
    virtual std::vector<int>* Delivered() = 0;  // null when the panel has no state
    virtual size_t RequirementCount() const = 0;
    virtual void LevelUp() = 0;
    virtual void OnClickClose() = 0;
};

// ---- row ----
class UpgradeElement : public engine::Component, public frame::IMessageHandle {
public:
    engine::Ref<engine::GameObject> btnSearch;
    int elementIndex = 0;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> textName, textQuantity, textGem;
    engine::Ref<engine::GameObject> btnUse, btnUseGem, tickComplete;
    std::string finishGemClip = "finish_gem";
    std::string id;
    int requirement = 0;
    bool isCompleted = false;

    // The owning panel, looked up at each use (the template sets it).
    std::function<UpgradeTarget*()> target;

    const std::string& ID() const { return id; }
    bool IsCompleted() const { return isCompleted; }
    bool HasEnoughItem() const;
    bool CheckCanUpgrade() const { return HasEnoughItem() && !isCompleted; }

    void Init(const std::string& itemId, int required, bool delivered);
    void OnClickUse();
    void OnClickUseGem();
    void OnClickFindSource();
    void ForceUpgrade();
    void ActivateUpgrade();
    void UpdateTextQuantity();

    void Handle(const frame::Message& m) override;
    void OnEnable() override;
    void OnDisable() override;

    // A row under `parent` with its widgets; `owner` finds the panel.
    // A requirement row: its item over its name and count, the use (or buy) press and the search under them.
    static constexpr engine::Vec2 ROW_SIZE{160, 340};
    template <class Row>
    static Row* Build(engine::GameObject* parent, int index, std::function<UpgradeTarget*()> owner) {
        auto* go = engine::GameObject::Create("Element" + std::to_string(index), parent);
        auto* row = go->AddComponent<Row>();
        BuildParts(*row, index, std::move(owner));
        return row;
    }

protected:
    // What differs between the kinds of rows.
    std::string spendPrefix;            // spend source = prefix + item id
    std::string spendGroup;
    bool saveAfterFindSource = true;
    bool dataChangeAfterGemBuy = false;

private:
    static void BuildParts(UpgradeElement& row, int index, std::function<UpgradeTarget*()> owner);
    void ShowButtons();
};

// ---- row kinds ----
class UpgradeHouseElement : public UpgradeElement {
public:
    UpgradeHouseElement() {
        spendPrefix = "buy_item_upgrade_house_";
        spendGroup = "UpgradeHouseElement";
    }
};
class UpgradeBridgeElement : public UpgradeElement {
public:
    UpgradeBridgeElement() {
        spendPrefix = "buy_item_upgrade_bridge_";
        spendGroup = "UpgradeBridgeElement";
        saveAfterFindSource = false;
        dataChangeAfterGemBuy = true;
    }
};
class UpgradeDecorationElement : public UpgradeElement {
public:
    UpgradeDecorationElement() {
        spendPrefix = "buy_item_upgrade_decoration_";
        spendGroup = "UpgradeDecorationElement";
    }
};

// ---- panel steps ----
// The saved list holds the whole step: at least `count` indices, and the step has requirements.
bool StepDelivered(const std::vector<int>* delivered, size_t count);

// Fills one row per requirement (delivered = the saved list holds its index) and hides the rest.
void FillRows(const std::vector<engine::Ref<UpgradeElement>>& rows, const std::vector<data::CountObject>& requirements,
              const std::vector<int>* delivered);

// Rows ready to deliver plus delivered indices cover every requirement.
bool CanDeliverAll(const std::vector<engine::Ref<UpgradeElement>>& rows, const std::vector<int>* delivered, size_t count);

// Delivers every active row not yet delivered (rows lacking items do nothing).
void DeliverAll(const std::vector<engine::Ref<UpgradeElement>>& rows);

// Puts the hint on the find-source button of the first row lacking items, else on the deliver button of
// the first ready row; moves an existing hint or spawns one.
void PlaceUpgradeHint(const std::vector<engine::Ref<UpgradeElement>>& rows, engine::Ref<engine::GameObject>& hint);

// Destroys the hint when there is one.
void DestroyHint(engine::Ref<engine::GameObject>& hint);

// The window scales in from 0 over 0.5 s, or out over 0.49 s and the panel then hides.
void ScaleIn(engine::GameObject* window);
void ScaleOutAndHide(engine::GameObject* window, engine::GameObject& panel);

// An upgrade panel's template in code: a canvas root, the popup with its icon, the panel's own labels
// (added by `labels` under the popup), `rows` requirement rows and the upgrade-all button.
template <class Panel, class Row>
engine::GameObject* BuildUpgradePanel(engine::GameObject* parent, const std::string& name, size_t rows,
                                      const std::function<void(Panel&, engine::GameObject& body)>& labels) {
    // Within the narrowest canvas a screen makes (942 x 1080 units): the picture and the words at the
    // top, the requirement rows side by side in the middle, the build press at the foot.
    constexpr engine::Vec2 body_size{920, 1040};
    auto* root = MakeNode(parent, name, {1080, 1920});
    root->AddComponent<engine::Canvas>();
    auto* ui = root->AddComponent<Panel>();
    auto* body = &MakePlate(root, "Popup", body_size, {}, PANEL_PLATE)->gameObject();
    ui->popup = body;
    ui->icon = MakeImage(body, "Icon", {180, 180});
    ui->icon->raycastTarget = false;
    Place(ui->icon->gameObject(), {0, 260});
    labels(*ui, *body);
    auto* list = MakeNode(body, "Elements", {860, UpgradeElement::ROW_SIZE.y});
    Place(*list, {0, -140});
    // the rows side by side: stacked, the front row's buttons took the taps meant for the others
    auto* rowLayout = list->AddComponent<engine::HorizontalLayoutGroup>();
    rowLayout->spacing = 15;
    list->AddComponent<engine::ContentSizeFitter>()->horizontalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
    for (size_t i = 0; i < rows; ++i)
        ui->elements.emplace_back(UpgradeElement::Build<Row>(list, static_cast<int>(i), [] {
            return static_cast<UpgradeTarget*>(Panel::Existing());
        }));
    auto* all = MakePlate(body, "BtnUpgrade", {300, 90}, {0, -body_size.y / 2 + 80}, {0.22f, 0.62f, 0.3f, 1})
                    ->gameObject().AddComponent<engine::Button>();
    all->onClick.AddListener([] {
        if (auto* u = Panel::Existing()) u->OnClickUpgradeAll();
    });
    ui->btnUpgrade = &all->gameObject();
    // the player's way out when the site waits for more
    auto* close = ShowPicture(*MakeNode(body, "BtnClose", {100, 100}), "btnClose");
    Place(close->gameObject(), {body_size.x / 2 - 60, body_size.y / 2 - 60});
    close->gameObject().AddComponent<engine::Button>()->onClick.AddListener([] {
        if (auto* u = Panel::Existing()) u->OnClickClose();
    });
    return root;
}

}  // namespace isle::panels
