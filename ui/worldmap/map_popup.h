// The world map: island entries on pages behind a scroll that unrolls, page arrows, and the pointer to
// one island that quests and the find navigation open it with. Travelling starts from its entries.
#pragma once
#include <string>
#include <vector>

#include "engine/task.h"
#include "frame/popup/base_popup.h"
#include "ui/worldmap/map_element.h"

namespace isle::ui {

class MapPopup : public frame::BasePopup<MapPopup> {
public:
    static constexpr int HOME_POSITION = 0;
    static constexpr int EVENT_POSITION = 10;
    static constexpr float STEP_SECONDS = 0.1f;
    static constexpr float UNROLL_WAIT = 1;

    std::string appearClip = "sfx_map_open";
    std::string scrollClip = "sfx_map_scroll";
    std::string firstAnimation = "start";
    std::string secondAnimation = "idle";
    int currentTabIndex = 0;
    int currentElementIndex = -1;

    void Show();
    void PointToIsland(int mapId);
    void OnClickClose();
    void OnClickPreviousTab();
    void OnClickNextTab();
    void OnClickHome();
    void SwitchTab(int newTabIndex, bool onOpen);
    void UpdateTabButtons();

    // Entries by position (0 home, 10 event island) and the pages in order.
    std::vector<MapElement*> elements();
    std::vector<MapTab*> tabs();
    // Set by the first go: one travel per scene.
    bool isTraveling = false;

    static bool IsOpenNow();

    void Initialize() override;
    void ReadFields(const nlohmann::json& fields) override;
    std::unique_ptr<engine::Component> Clone() const override;

private:
    engine::GameObject* Part(const char* path) { return engine::FindBelow(gameObject(), path); }
    void ShowMapEffect();
    void ShowMapDropEffect();
    engine::Task ShowElementsInOrder();
    void ShowTabElements(int tabIndex);
    std::vector<std::string> elementPaths_;
    engine::TaskId appearance_ = 0;
    engine::TaskId tabAppearance_ = 0;
};

}  // namespace isle::ui
