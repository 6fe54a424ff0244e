/*
 * Keeps a cloud and the decorations under it on a one-way path from locked to gone. Starter locks
 * the area and waits for the map; CheckStartAfterMapLoaded then asks IsMet about the saved state
 * and either hides the cloud in the same call or subscribes it, after which Handle lets Lifts
 * judge the incoming messages. HideNow removes the cloud at once, while Disappear plays the
 * animation first; both stop listening and unlock the area. IsMet and Lifts switch over the same
 * events, so a new kind of condition needs a case in both.
 */
#include "quests/tutorial/cloud_disappear.h"

#include <algorithm>
#include <cmath>

#include "data/save/data_controller.h"
#include "data/wrappers/data_wrapper_bridge.h"
#include "data/wrappers/data_wrapper_building.h"
#include "data/wrappers/data_wrapper_decoration.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/wrappers/data_wrapper_quest.h"
#include "data/wrappers/data_wrapper_tutorial_dialog.h"
#include "engine/animator.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "frame/player_pref_controller.h"
#include "quests/message_values.h"
#include "quests/quest_links.h"
#include "world/map/map_manager.h"

namespace isle::quests {

using frame::QenMessageType;

namespace {
constexpr const char* CLS = "CloudDisappear";
}  // namespace

namespace {
// An id without a state and a decoration still at level 0 both count as not built.
bool DecorationBuilt(const std::string& currentId) {
    auto state = data::DataWrapperDecoration::GetDecorationStateByCurrentID(currentId);
    return state && state->level > 0;
}
}  // namespace

void CloudDisappear::ReadFields(const nlohmann::json& fields) {
    int event = static_cast<int>(eventToDisappear);
    engine::ReadField(fields, "eventToDisappear", event);
    eventToDisappear = static_cast<QenMessageType>(event);
    engine::ReadField(fields, "id", id);
    engine::ReadField(fields, "value", value);
    // The cell is read as floats and rounded to the nearest whole cell, so 2.6 becomes 3 where a
    // plain cast would give 2. It starts from the present cell, so a value ReadField leaves alone
    // is written back unchanged.
    engine::Vec2 at{static_cast<float>(cell.x), static_cast<float>(cell.y)};
    engine::ReadField(fields, "cell", at);
    cell = {static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y))};
    engine::ReadField(fields, "isTut", isTut);
    engine::ReadField(fields, "decorationArea", decorationAreaName_);
    engine::ReadField(fields, "idDecoration", idDecoration);
}

void CloudDisappear::Start() { StartCoroutine(Starter()); }

engine::Task CloudDisappear::Starter() {
    // The lock comes before the skip check, because HideNow unlocks the area again; in the other
    // order a skipped cloud would leave its decorations locked.
    SetUnlockDecoration(false);
    auto* saves = data::DataController::Self();
    if (frame::PlayerPrefController::SkipTutorial() || (isTut && saves && saves->HasCheat())) {
        HideNow();
        co_return;
    }
    co_await engine::NextFrame{};
    auto* map = world::MapManager::Instance();
    // A map that finished loading during the one-frame wait is caught by this flag; otherwise the
    // check is put off until OnDoneLoadMap.
    if (map && map->HasLoadMap)
        CheckStartAfterMapLoaded();
    else
        SetListening(QenMessageType::OnDoneLoadMap, true);
}

bool CloudDisappear::IsMet() const {
    switch (eventToDisappear) {
        case QenMessageType::OnMiningResource: {
            auto* map = world::MapManager::Instance();
            return map && !map->GetMineral(cell);
        }
        case QenMessageType::OnBuildHouse:
            // For a bridge id the unlocked flag decides and value is ignored.
            if (id.rfind("br_", 0) == 0) {
                auto bridge = data::DataWrapperBridge::GetBridgeState(id);
                return bridge && bridge->isUnlocked;
            }
            return data::DataWrapperBuilding::GetBuildingLevel(id) >= value;
        case QenMessageType::OnCompleteQuest:
            return data::DataWrapperQuest::IsQuestCompleted(id);
        case QenMessageType::OnLevelUp:
            return data::DataWrapperInfo::Level() >= value;
        case QenMessageType::OnCompleteTutorial:
            return data::DataWrapperTutorialDialog::HasTutorialPlayed(id);
        case QenMessageType::OnBuildDecoration:
            if (idDecoration.empty()) return !id.empty() && DecorationBuilt(id);
            return DecorationBuilt(idDecoration);
        default:
            return false;
    }
}

void CloudDisappear::CheckStartAfterMapLoaded() {
    if (IsMet()) {
        HideNow();
        return;
    }
    if (!gameObject().activeInHierarchy()) return;
    SetListening(eventToDisappear, true);
    SetListening(QenMessageType::OnSkipTutorial, true);
}

bool CloudDisappear::Lifts(const frame::Message& m) const {
    switch (eventToDisappear) {
        case QenMessageType::OnMiningResource: {
            const auto* at = m.Get<engine::Vec2Int>(1);
            return m.size() >= 2 && at && *at == cell;
        }
        case QenMessageType::OnBuildHouse:
            return MessageIdIs(m, 0, id) && MessageInt(m, 1).value_or(-1) >= value;
        case QenMessageType::OnCompleteQuest:
        case QenMessageType::OnCompleteTutorial:
            return MessageIdIs(m, 0, id);
        case QenMessageType::OnLevelUp:
            // The level is read from the saved data, not from the message: with value 5, reaching
            // level 4 leaves the cloud in place.
            return data::DataWrapperInfo::Level() >= value;
        case QenMessageType::OnBuildDecoration:
            if (m.size() == 0) return false;
            if (!idDecoration.empty()) return MessageIdIs(m, 1, idDecoration);
            return !id.empty() && MessageIdIs(m, 1, id);
        default:
            return false;
    }
}

void CloudDisappear::Handle(const frame::Message& message) {
    if (message.type == QenMessageType::OnSkipTutorial) {
        HideNow();
        return;
    }
    if (message.type == QenMessageType::OnDoneLoadMap) {
        SetListening(QenMessageType::OnDoneLoadMap, false);
        CheckStartAfterMapLoaded();
        return;
    }
    if (message.type == eventToDisappear && Lifts(message)) Disappear();
}

// The name is looked up only while no area is set, so an area assigned directly wins. A name that
// finds nothing is cleared at the first call, the lock, and the later unlock then passes by
// without a second error.
void CloudDisappear::SetUnlockDecoration(bool isUnlock) {
    if (!decorationArea && !decorationAreaName_.empty())
        if (auto* go = engine::Runtime::Current().FindGameObject(decorationAreaName_))
            decorationArea = engine::Ref<world::DecorArea>(go->GetComponent<world::DecorArea>());
    if (!decorationArea && !decorationAreaName_.empty()) {
        engine::Log::Error(CLS, "no decoration area " + decorationAreaName_ + " under cloud " + gameObject().name);
        decorationAreaName_.clear();  // said once; the cloud works on without it
    }
    if (auto* area = decorationArea.get()) area->SetUnlockDecoration(isUnlock);
}

void CloudDisappear::Disappear() {
    StopListening();
    SetUnlockDecoration(true);
    for (auto* a : gameObject().GetComponentsInChildren<engine::Animator>(true)) {
        a->SetEnabled(true);
        a->Play("Disappear");
    }
    // The Ref is a parameter, not a capture: the coroutine frame keeps its own copy of parameters,
    // while captures would die with the temporary lambda at the end of this statement. It is
    // tested after the wait because the cloud may be destroyed meanwhile.
    StartCoroutine([](engine::Ref<engine::GameObject> go) -> engine::Task {
        co_await engine::WaitSeconds{HIDE_SECONDS};
        if (go) go->SetActive(false);
    }(engine::Ref<engine::GameObject>(&gameObject())));
}

void CloudDisappear::HideNow() {
    StopListening();
    SetUnlockDecoration(true);
    gameObject().SetActive(false);
}

void CloudDisappear::SetListening(QenMessageType type, bool on) {
    if (type != QenMessageType::None) SetSubscribed(subscribed_, on, type, this);
}

// A repeated call does nothing, since the list is empty after the first.
void CloudDisappear::StopListening() {
    for (auto type : subscribed_) Unsubscribe(type, this);
    subscribed_.clear();
}

void CloudDisappear::OnDisable() { StopListening(); }

}  // namespace isle::quests
