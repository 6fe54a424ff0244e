// The fish collection pages of the stall: one page per fish tier, counting the fish received on the
// current island; a full page pays its gift once.
#pragma once
#include <string>
#include <vector>

#include "engine/animator.h"
#include "engine/scene_singleton.h"
#include "engine/task.h"
#include "engine/ui_widgets.h"
#include "ui/storage/inventory_ui_group.h"

namespace isle::panels {

class FishCollectionElement : public engine::Component {
public:
    engine::Ref<engine::Image> icon;
    std::string grayMat = "gray";
    engine::Ref<engine::Text> textLevel, textName, textCaught;
    std::string Id;

    void Init(const std::string& id, int level);
    bool CheckUnlock() const;
    void ShowInfo();
};

// The bubble of a collection cell: the fish's name and description, and a way to find it.
class InfoFishCollection : public engine::SceneSingleton<InfoFishCollection> {
public:
    engine::Ref<engine::Text> nameText, description;
    engine::Ref<engine::GameObject> popup, buttonFind;
    std::string id;

    void Init(FishCollectionElement& cell, float x, float y);
    void Find();
    void Close();
    void Update() override;

private:
    engine::TaskId closeTask_ = 0;
};

class TabCollection : public engine::Component, public ui::ITabInventory {
public:
    int level = 0;
    std::string idCollection;
    engine::Ref<engine::GameObject> elementHolder;
    std::vector<engine::Ref<FishCollectionElement>> elements;
    engine::Ref<engine::Slider> sliderQuantity;
    engine::Ref<engine::Image> fillQuantity;  // the slider's bar
    engine::Ref<engine::Text> textQuantity;
    engine::Ref<engine::GameObject> rewardRow;  // what the full page pays: an icon and a count each
    engine::Ref<engine::GameObject> popupGiftInfo, giftBox;
    engine::Ref<engine::Animator> giftAnimator;
    int quantity = 0;

    void SpawnItems() override;
    void OnEnable() override;
    void UpdateQuantity();
    int GetUnlockedQuantity() const;
    void OnClickGiftInfo(engine::GameObject* button);

private:
    bool spawned_ = false;
};

// One page per fish tier of the design table, under the collection tab.
void AddCollectionPages(engine::GameObject* tab);
// The collection cells' bubble, under `parent` and hidden.
InfoFishCollection* AddCollectionBubble(engine::GameObject* parent);

}  // namespace isle::panels
