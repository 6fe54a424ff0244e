// The open-chest panel: a chest's reward sets with their chances, a floating bubble per set, the open
// button with the price, and the reveal in which the player taps to take the drawn rewards.
//
// Index: rows and bubbles · panel · reveal (OpenChest) · template
#pragma once
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "data/config/config_map_object_data.h"
#include "engine/child_state_machine.h"
#include "engine/event.h"
#include "engine/skeleton_graphic.h"
#include "engine/ui_widgets.h"
#include "frame/popup/base_popup.h"
#include "frame/popup/popup_gift_element.h"

namespace isle::objects {

// ---- rows and bubbles ----------------------------------------------------------------------------

class ChestElement : public engine::Component {
public:
    engine::Ref<engine::Image> background, iconItem;
    engine::Ref<engine::Text> rateText, quantityText, nameText;
    void InitData(const data::CountObject& item, int randomRate);
};

class BubbleChest : public engine::Component {
public:
    engine::Ref<engine::Image> bubbleIcon;
    engine::Ref<engine::Text> quantityText;
    void InitData(const data::CountObject& item);
};

// One row of the panel: the first reward of a set and the set's chance in percent.
struct ChestRow {
    data::CountObject item;
    int rate = 0;
};

// ---- the reveal ----------------------------------------------------------------------------------

class OpenChest : public engine::Component {
public:
    static constexpr float CONGRATULATION_DELAY = 3.333f;
    static constexpr float TAP_DELAY = 4;
    static constexpr const char* SUB_SOURCE = "Open_Chest";

    engine::Ref<engine::GameObject> elementHolder;
    engine::Ref<frame::PopupGiftElement> elementTemplate;
    engine::Ref<engine::GameObject> congratulationPanel, continueText;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::ChildStateMachine> boxGroup;
    std::string openClip, rewardClip;
    engine::Ref<engine::SkeletonGraphic> boxReward;
    std::vector<engine::Ref<frame::PopupGiftElement>> elements;
    double appearTimeStamp = 0;
    bool hasRewarded = false;
    std::vector<data::CountObject> rewards;
    std::string source;
    engine::Event<> OnClickContinue;

    void Init(std::vector<data::CountObject> list, int boxId, const std::string& src);
    void Update() override;
    void OnApplicationPause(bool paused) override;
    // A reveal closed or torn down before its tap still grants, as on a pause.
    void OnDisable() override;

private:
    engine::Task OpenCongratulation();
    // Adds every reward once; with fly-outs from the tiles on a tap, without on a pause. Asks for a save.
    void Grant(bool withFlyouts);
};

// ---- the panel -----------------------------------------------------------------------------------

class OpenChestPanel : public frame::BasePopup<OpenChestPanel> {
public:
    static constexpr int SETS = 9;
    static constexpr float BUBBLE_STEP = 0.1f;
    static constexpr float FLOAT_START = 1;
    static constexpr float FLOAT_HEIGHT = 10;
    static constexpr const char* SOURCE = "open_chest";

    std::string openClip;
    std::vector<engine::Ref<ChestElement>> elements;
    std::vector<engine::Ref<BubbleChest>> bubbles;
    engine::Ref<OpenChest> popupOpen;
    engine::Ref<engine::Image> iconBtn, fxChest;
    std::array<std::string, 3> spriteFx{"fx_chest_r_002", "fx_chest_r_003", "fx_chest_r_004"};
    engine::Ref<engine::Text> quantityBtnText;
    engine::Ref<engine::GameObject> popup, openChestBtn, chest4, chest3, chest2, popupInfo;
    std::function<void()> openChest;
    std::array<engine::Vec3, SETS> startPos{};
    std::string id;

    void Initialize() override;
    void Show(const std::string& chestId, std::function<void()> onOpen);
    void InitPanel(const std::string& chestId);
    // The reveal of the chest `chestId`: also one the panel never showed (cleared by a bomb or the
    // sickle) reveals, and grants, what it drew.
    void PopupGiftInit(const std::string& chestId, const std::vector<data::CountObject>& rewards);
    void OnClickOpen();
    void ShowInfo();
    void Close();

    // The rows a chest's table shows: one per reward set, set i with t(i) - t(i - 1), where t(-1) = 0 and
    // the last set reaches 100; the fixed rewards at 100 each when there are no sets.
    static std::vector<ChestRow> Rows(const data::ResourceData& row);
    // The box of the reveal by chest kind: 0 "r_002", 1 "r_003", 2 "r_004", else -1.
    static int BoxOf(const std::string& chestId);

    static engine::GameObject* BuildTemplate(engine::GameObject* parent);

private:
    engine::Task DelayOnMove(size_t i);
    void HideArtwork();
};

}  // namespace isle::objects
