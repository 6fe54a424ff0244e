/*
 * Sorts the player into a class from total spend and level, and connects the frame's hooks to the
 * data layer. InstallData runs once per runtime at start-up and only stores callbacks; the work
 * happens when a hook is called. The class table is read on first use and then kept with the
 * runtime, while the class itself is worked out again on each call. Hooks that touch the save look
 * up the controller at call time, so they can be installed before it exists.
 */
#include "data/data_install.h"

#include <optional>

#include "data/config/config_loader.h"
#include "data/config/config_source.h"
#include "data/data_links.h"
#include "data/save/data_controller.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_item.h"
#include "data/wrappers/data_wrapper_offer.h"
#include "frame/cloud_seams.h"
#include "frame/popup/popup_gift_services.h"
#include "frame/reset_scene.h"
#include "frame/ui_behaviours/ui_behaviour_services.h"

namespace isle::data {
namespace {

struct PlayerClassTable {
    std::optional<PlayerClassifyData> table;
    const PlayerClassifyData& Get() {
        if (!table) {
            table.emplace();
            const std::string text = frame::FirebaseServiceController::Get().GetPlayerClassifyData().value_or("");
            // A failed read may leave the table half filled, so it is replaced by a default one.
            // That default then stays for the life of the runtime, as `table` is set and no second
            // read is tried.
            if (!ReadTableObject(text, *table, "player_classify_data")) table.emplace();
        }
        return *table;
    }
};

}  // namespace

// Both lists must ascend, since the loops take the first bound exceeded from the top. With money
// bounds {10, 50, 100}, a spend of 60 gives 5 and a spend of exactly 10 gives 3. With level bounds
// {5, 15} and no spend, level 16 gives 2 and level 15 gives 1.
int ClassifyPlayer(const PlayerClassifyData& t, float spend, int level) {
    const auto& m = t.moneyThresholds;
    // The cast to int comes before the subtraction, so an empty list starts at -1 and skips the
    // loop. Bounds past the third are ignored.
    for (int i = static_cast<int>(std::min<size_t>(m.size(), 3)) - 1; i >= 0; --i)
        if (spend > static_cast<float>(m[static_cast<size_t>(i)])) return 4 + i;
    if (spend > 0) return 3;
    const auto& l = t.levelThresholds;
    for (int i = static_cast<int>(std::min<size_t>(l.size(), 2)) - 1; i >= 0; --i)
        if (level > l[static_cast<size_t>(i)]) return 1 + i;
    return 0;
}

int PlayerClassifyLevel() {
    const auto& t = engine::Runtime::Current().Get<PlayerClassTable>().Get();
    return ClassifyPlayer(t, DataWrapperIAP::GetTotalIAPBought(), DataWrapperInfo::Level());
}

AdsSettings PlayerAdsSettings() {
    const auto& rows = engine::Runtime::Current().Get<PlayerClassTable>().Get().adsSettingsCollection;
    const size_t cls = static_cast<size_t>(PlayerClassifyLevel());
    // A class without a row gets default settings.
    return cls < rows.size() ? rows[cls] : AdsSettings{};
}

void InstallData(engine::Runtime&) {
    DataWrapperInfo::InstallFrameHooks();
    // The reward popup grants through the inventory wrapper (decorations become stored instances there)
    // and asks the save controller for the save.
    auto& popup = frame::PopupGiftServices::Get();
    popup.AddItem = [](const std::string& id, int amount) { DataWrapperItem::AddItem(id, amount); };
    popup.SaveData = [](bool includeMap) {
        if (auto* dc = DataController::Self()) dc->SaveData(includeMap);
    };
    frame::UiBehaviourServices::Get().GetPlayerClassifyLevel = PlayerClassifyLevel;
    // The Reset scene moves a visited record into use and opens the home island on the record in use.
    auto& reset = frame::ResetSceneLinks::Get();
    // Wraps a step as a hook that does nothing while there is no controller. `f` is captured by
    // value because the hook outlives this call.
    const auto onSaves = [](auto f) {
        return [f] {
            if (auto* dc = DataController::Self()) f(*dc);
        };
    };
    // Written out since it must return an answer: false without a controller.
    reset.HasFriendDataBackup = [] {
        auto* dc = DataController::Self();
        return dc && dc->HasFriendDataBackup();
    };
    reset.RestoreFriendDataAfterReset = onSaves([](DataController& dc) { dc.RestoreFriendDataAfterReset(); });
    reset.InitializeWrappers = onSaves([](DataController& dc) { dc.InitializeWrappers(); });
    reset.ClearFriendDataBackup = onSaves([](DataController& dc) { dc.ClearFriendDataBackup(); });
    reset.PrepareHomeIsland = onSaves([](DataController& dc) { dc.PrepareHomeIsland(); });
    auto& links = DataLinks::Get();
    links.GetPlayerClassifyLevel = PlayerClassifyLevel;
    links.GetSideQuestData = [](int mapId) { return ConfigSource::FromCloudService().GetSideQuestData(mapId); };
}

}  // namespace isle::data
