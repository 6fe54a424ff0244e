// The build shop's animal and tree tabs: a row per kind with its limit at the player's level, bought
// only while unlocked and under the limit.
#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "data/config/config_map_object_data.h"
#include "panels/construction/building_ui.h"

namespace isle::panels {

class AnimalElement : public ShopRow {
public:
    engine::Ref<engine::Text> textName, textPrice, textQuantity, required;
    engine::Ref<engine::Image> iconCost;
    engine::Ref<engine::GameObject> lockPanel, bgUnlock, noti;
    engine::Ref<engine::Button> button;
    // Taken by InitData and refreshed at a tap, so the price on the card can be older than the
    // price charged.
    data::AnimalData animalData;
    // Written by Init alone. It starts false, so a card that was never initialised ignores taps.
    bool canBuy = false;

    const std::string& Id() const { return animalData.id; }
    void InitData(const data::AnimalData& data);
    void Init(float delay);
    void OnClick();
    void SpawnAnimal();
    static AnimalElement* Build(engine::GameObject* parent);
};

class TreeElement : public ShopRow {
public:
    engine::Ref<engine::Text> nameText, required, textPrice, textQuantity;
    engine::Ref<engine::GameObject> lockObj, bgUnlock, buyPanel, newNoti;
    engine::Ref<engine::Button> button;
    // A plain field here, while AnimalElement answers Id() from its copied row. It must be set
    // before Init, which finds the design row by it.
    std::string Id;
    bool canBuy = false;

    void InitData(const data::TreeData& data);
    void Init(float delay);
    void OnClick();
    void SpawnTree();
    static TreeElement* Build(engine::GameObject* parent);
};

class TabAnimal : public engine::Component {
public:
    // With no holder the cards are put on the tab's own object. The hand is a single object that
    // sits on whichever card was pointed at last.
    engine::Ref<engine::GameObject> elementHolder, handTut;
    engine::Ref<engine::ScrollRect> scrollRect;
    std::vector<std::pair<std::string, engine::Ref<AnimalElement>>> elements;  // in table order

    void OnEnable() override;
    void OnDisable() override;
    void ShowHandAtAnimal(const std::string& id);
    bool CanBuyAnimal() const;
    AnimalElement* Row(const std::string& id) const;

private:
    // Set at the first enabling and not reset, so the set of cards is fixed from then on and later
    // enablings just refresh it.
    bool spawned_ = false;
};

class TabTree : public engine::Component {
public:
    engine::Ref<engine::GameObject> elementHolder, handTut;
    engine::Ref<engine::ScrollRect> scrollRect;
    std::vector<std::pair<std::string, engine::Ref<TreeElement>>> elements;  // in unlock order
    // Filled while the table is read, before any card exists, which is how a repeated id is caught
    // within the same pass.
    std::vector<std::string> spawnIds;

    void OnEnable() override;
    void OnDisable() override;
    void ShowHandAtTree(const std::string& id);
    bool CanBuyTree() const;
    TreeElement* Row(const std::string& id) const;

private:
    bool spawned_ = false;
};

}  // namespace isle::panels
