// One island entry of the world map (open, locked with its reason, or coming soon; its badges and the
// event countdown) with the travel its tap starts, and a page of entries.
#pragma once
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/task.h"
#include "engine/ui_widgets.h"

namespace isle::data {
struct MapEventData;
}

namespace isle::ui {

class MapElement : public engine::Clonable<MapElement> {
public:
    static constexpr int LAST_ISLAND = 5;  // above it only the event island is playable
    static constexpr int EVENT_ISLAND = 10;
    static constexpr int CLAIM_SECONDS = 21600;
    static constexpr float ARROW_SECONDS = 5;
    static constexpr float APPEAR_SECONDS = 0.3f;
    static constexpr const char* ENTER_ISLAND_KEY = "enter_island_";

    int mapId = 0;
    std::string buildingID;
    bool isCommingSoon = false;
    bool IsMapEvent = false;
    const data::MapEventData* mapEventData = nullptr;

    int MapId() const { return mapId; }
    bool IsMapUnlocked() const;
    bool CanClaim() const;
    void UnlockElement();
    void OnClickGo();
    void ShowArrow();
    void HideArrow();
    void Appear();
    void SetAlpha(float alpha);
    // The entry's button (on its icon); null when the entry has none.
    engine::Button* Button();

    // Unix seconds of the last entry into the island, 0 when never entered. Kept to the second.
    static int64_t EnterIslandTime(int mapId);
    static void SetEnterIslandTime(int mapId, int64_t when);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void ReadFields(const nlohmann::json& fields) override;

private:
    template <class T>
    T* Part(const char* name) {
        engine::GameObject* go = engine::FindBelow(gameObject(), name);
        return go ? go->GetComponent<T>() : nullptr;
    }
    engine::GameObject* Part(const char* name) { return engine::FindBelow(gameObject(), name); }
    void Refresh();
    void Lock();
    void SetButtonsInteractable(bool interactable);
    void PopupRemoveAdFull();
    engine::Task EventCountdown(int64_t remaining);
    engine::Task HideArrowLater();
    engine::TaskId countdown_ = 0;
    engine::TaskId arrowTimer_ = 0;
};

// A page of the map: its entries in display order.
class MapTab : public engine::Clonable<MapTab> {
public:
    std::vector<MapElement*> elements();
    bool Holds(int mapId);
    void HideElements();
    engine::Task ShowElements();
};

}  // namespace isle::ui
