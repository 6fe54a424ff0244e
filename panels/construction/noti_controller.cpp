// New-item badges of the build shop.
#include "panels/construction/noti_controller.h"

#include <algorithm>

#include "data/config/config_wrapper_animal.h"
#include "data/config/config_wrapper_building.h"
#include "data/config/config_wrapper_decoration.h"
#include "data/config/config_wrapper_tree.h"
#include "data/wrappers/data_wrapper_info.h"
#include "engine/scene.h"
#include "engine/ui_widgets.h"
#include "panels/construction/construction_links.h"
#include "ui/storage/unlock_level_sort.h"
#include "panels/panel_widgets.h"
#include "ui/settings/login_panel.h"
#include "world/map/map_manager.h"

namespace isle::panels {
namespace {
using frame::QenMessageType;
// Item marks in the preferences; a missing key or 0 means not marked. SEEN differs from 0 so that
// the next level-up does not raise the item again. Buildings do not use it: they go back to 0 and
// rely on the key being present.
constexpr int NEW = 1, SEEN = 2;

engine::Preferences& Prefs() { return engine::Runtime::Current().prefs(); }

// The lowest unlock level of each id over rows of several levels, in unlock order.
template <class Row>
NotiController::UnlockList FirstByUnlockLevel(const std::vector<Row>& rows) {
    // Pointers into the caller's rows spare copying them; the result copies ids and levels, so it
    // may outlive the rows.
    std::vector<const Row*> ptrs;
    for (auto& r : rows) ptrs.push_back(&r);
    NotiController::UnlockList out;
    // Rows come lowest level first, so the first one met for an id wins: x at 5, x at 2 and y at 3
    // give x at 2, then y at 3.
    for (const Row* r : ui::SortByUnlockLevel(ptrs, [](const Row* x) { return x->unlockLevel; }))
        if (std::none_of(out.begin(), out.end(), [&](auto& e) { return e.first == r->id; }))
            out.emplace_back(r->id, r->unlockLevel);
    return out;
}

// Makes one entry for each row without merging, so an id with several rows would appear several
// times.
template <class Row>
NotiController::UnlockList InTableOrder(const std::vector<Row>& rows) {
    NotiController::UnlockList out;
    for (auto& r : rows) out.emplace_back(r.id, r.unlockLevel);
    return out;
}
}  // namespace

std::string NotiController::TabName(int tab) {
    static constexpr const char* NAMES[TAB_COUNT] = {"Building", "Animal", "Tree", "BuyDecor", "DecorStorage"};
    // An index outside the tabs gives an empty name, and TabFlagKey then yields the bare prefix;
    // callers check the range before they use such a key.
    return tab >= 0 && tab < TAB_COUNT ? NAMES[tab] : std::string();
}

void NotiController::ReadFields(const nlohmann::json& fields) { engine::ReadField(fields, "noti", notiPath_); }

void NotiController::OnRegistration() {
    // A badge assigned beforehand wins over the path, and an empty path is accepted silently. Only
    // a path that leads nowhere is logged.
    if (!noti && !notiPath_.empty()) {
        noti = engine::FindUiObject(engine::Runtime::Current(), notiPath_);
        if (!noti) engine::Log::Error(TYPE_NAME, "no HUD badge at " + notiPath_);
    }
    listBuildingData = FirstByUnlockLevel(data::ConfigWrapperBuilding::GetAllBuildings());
    listDecorData = FirstByUnlockLevel(data::ConfigWrapperDecoration::GetAllDecorationData());
    listAnimalData = InTableOrder(data::ConfigWrapperAnimal::GetAllAnimals());
    listTreeData = InTableOrder(data::ConfigWrapperTree::GetAllTrees());
    auto& c = ConstructionLinks::Get();
    // Has to be filled before OnEnable, which decides by it whether to listen for quests.
    questSuggestLogin = c.QuestSuggestLogin ? c.QuestSuggestLogin() : std::string();
}

void NotiController::OnEnable() {
    Subscribe(this, {QenMessageType::OnLevelUp, QenMessageType::OnDecorToStorage, QenMessageType::OnShowTab}, true);
    // Flags kept from an earlier run show at once, without waiting for a message.
    CheckNotiActive();
    auto& c = ConstructionLinks::Get();
    // Without an IsSignedIn link the player counts as not signed in. The state is read here only,
    // so signing in later does not end the listening by itself.
    listensToQuests_ = !(c.IsSignedIn && c.IsSignedIn()) && !questSuggestLogin.empty();
    if (listensToQuests_) Subscribe(this, {QenMessageType::OnCompleteQuest}, true);
}

void NotiController::OnDisable() {
    // The quest message is listed whether or not it is subscribed at this moment, so the list does
    // not depend on listensToQuests_.
    Subscribe(this, {QenMessageType::OnLevelUp, QenMessageType::OnDecorToStorage, QenMessageType::OnShowTab,
                     QenMessageType::OnCompleteQuest},
              false);
    listensToQuests_ = false;
}

void NotiController::Handle(const frame::Message& m) {
    switch (m.type) {
        case QenMessageType::OnLevelUp: OnLevelUp(); break;
        case QenMessageType::OnDecorToStorage: RaiseTab(DecorStorage); break;
        // A message without a tab becomes -1, which OnShowTab ignores.
        case QenMessageType::OnShowTab: OnShowTab(m.GetOr<int>(0, -1)); break;
        case QenMessageType::OnCompleteQuest: {
            const std::string* quest = m.Get<std::string>(0);
            if (!listensToQuests_ || !quest || *quest != questSuggestLogin) break;
            Subscribe(this, {QenMessageType::OnCompleteQuest}, false);
            // The flag falls along with the subscription, so a repeated message that still arrives
            // stops at the check above.
            listensToQuests_ = false;
            if (auto* login = ui::LoginPanel::Instance()) login->Show();
            break;
        }
        default: break;
    }
}

void NotiController::RaiseTab(int tab) {
    // The flag goes in first because CheckNotiActive reads the badge's state back from the
    // preferences.
    Prefs().SetInt(TabFlagKey(tab), 1);
    CheckNotiActive();
}

// Compares against every unlock up to the current level, not just those of this one, so skipped
// levels and content added below the player's level are marked too.
void NotiController::OnLevelUp() {
    currentLevel = data::DataWrapperInfo::Level();
    auto& p = Prefs();
    for (auto& [id, level] : listBuildingData) {
        const std::string key = "buildingUI_" + id;
        // The presence of the key counts, not its value: a building marked 1 and cleared to 0 when
        // its tab was shown is still skipped at the next level-up.
        if (level > currentLevel || p.HasKey(key) || std::find(buildingNew.begin(), buildingNew.end(), id) != buildingNew.end())
            continue;
        buildingNew.push_back(id);
        p.SetInt(key, NEW);
        RaiseTab(Building);
    }
    // Unlike buildings, these go by value: 0 or a missing key is marked, while NEW and SEEN are
    // left alone.
    auto mark = [&](const UnlockList& list, const std::string& prefix, int tab) {
        for (auto& [id, level] : list)
            if (level <= currentLevel && p.GetInt(prefix + id, 0) == 0) {
                p.SetInt(prefix + id, NEW);
                RaiseTab(tab);
            }
    };
    mark(listDecorData, "decor_noti_", BuyDecor);
    mark(listAnimalData, "animal_noti_", Animal);
    mark(listTreeData, "tree_noti_", Tree);
}

void NotiController::OnShowTab(int tab) {
    auto& p = Prefs();
    auto seen = [&](const UnlockList& list, const std::string& prefix) {
        for (auto& entry : list)
            if (p.GetInt(prefix + entry.first, 0) == NEW) p.SetInt(prefix + entry.first, SEEN);
    };
    switch (tab) {
        case Building:
            // Every mark still set clears, those of an earlier run too: the list alone would miss them.
            for (auto& entry : listBuildingData)
                if (p.GetInt("buildingUI_" + entry.first, 0) == NEW) p.SetInt("buildingUI_" + entry.first, 0);
            break;
        case Animal: seen(listAnimalData, "animal_noti_"); break;
        case Tree: seen(listTreeData, "tree_noti_"); break;
        case BuyDecor: seen(listDecorData, "decor_noti_"); break;
        // The storage tab has no item marks and comes here; its flag is still cleared below.
        default: break;
    }
    if (tab < 0 || tab >= TAB_COUNT) return;
    // The badge needs a new look only if this tab's flag was up.
    if (p.GetInt(TabFlagKey(tab), 0) == 1) {
        p.SetInt(TabFlagKey(tab), 0);
        CheckNotiActive();
    }
}

void NotiController::CheckNotiActive() {
    bool any = false;
    // Away from map 0 the badge is hidden but the flags stay, so it can return on a later check
    // there.
    if (world::MapManager::CurrentMapId() == 0)
        for (int t = 0; t < TAB_COUNT; ++t) any = any || Prefs().GetInt(TabFlagKey(t), 0) == 1;
    SetShown(noti, any);
}

void NotiController::CheckNotiActiveStatic() {
    // Does nothing while no controller exists, so callers need not check for one.
    if (auto* n = Instance()) n->CheckNotiActive();
}

}  // namespace isle::panels
