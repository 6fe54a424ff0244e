// The tutorial actions that walk the characters, put pointers over buttons, press panel buttons for
// the player and collect crafted tools. Panels above the quests are pressed through
// TutorialPanelPresses.
//
// Index: characters · pointers · taps on map objects · panel buttons · crafted tools
#include <set>

#include "data/wrappers/data_wrapper_tool.h"
#include "engine/log.h"
#include "frame/message.h"
#include "objects/animal/animal.h"
#include "objects/character.h"
#include "objects/crop/farm.h"
#include "quests/quest_links.h"
#include "quests/quest_panel.h"
#include "quests/tutorial/tutorial_helper.h"
#include "quests/tutorial/tutorial_panel_presses.h"
#include "quests/tutorial/tutorial_services.h"
#include "ui/economy/energy_panel.h"
#include "ui/fly/item_prop.h"
#include "ui/harvest/harvest_mineral_ui.h"
#include "ui/hud/ui_play.h"
#include "ui/worldmap/map_element.h"
#include "ui/worldmap/map_popup.h"
#include "world/buildings/energy_building.h"
#include "world/camera_controller.h"
#include "world/map/map_manager.h"
#include "world/map_objects/map_object_links.h"
#include "world/seams/building_panel_services.h"
#include "world/seams/harvest_tool.h"

namespace isle::quests {
namespace {
constexpr const char* CLS = "TutorialHelper";

// The hooks are fetched anew at each use, so a hook that is set or replaced later is picked up by
// the next press.
TutorialPanelPresses& Presses() { return TutorialPanelPresses::Get(); }

// The map hands out world::Animal, while the taps below need objects::Animal, so animals of
// another type are passed over. Null when there is no map or no fitting animal, and the callers
// then do nothing.
objects::Animal* FirstAnimal() {
    auto* map = world::MapManager::Instance();
    if (!map) return nullptr;
    for (world::Animal* a : map->GetAllAnimalById(TutorialHelper::FIRST_ANIMAL))
        if (auto* animal = dynamic_cast<objects::Animal*>(a)) return animal;
    return nullptr;
}
}  // namespace

// ---- characters ----------------------------------------------------------------------------------

void TutorialHelper::WalkCharacters(bool forceWalk, std::function<void()> onArrive) {
    // Characters and targets are paired by index and the shorter list ends the walk: with three
    // characters and two targets, the third stays where it is.
    for (size_t i = 0; i < characters.size() && i < characterTargetPositions.size(); ++i) {
        auto* character = characters[i].get();
        if (!character) continue;
        // The arrival callback goes with the first character alone, so a group does not trigger it
        // once per walker. It is moved from only at index 0; the others get an empty function.
        character->MoveTo(characterTargetPositions[i], i == 0 ? std::move(onArrive) : std::function<void()>{}, forceWalk);
    }
}

namespace {
// The arrival runs after the walk, when the step may already be over.
std::function<void()> WhileAlive(TutorialHelper* helper, std::function<void(TutorialHelper&)> f) {
    // The Ref does not keep the helper alive: once the helper is destroyed, get() gives null and
    // the arrival is dropped, where a captured raw pointer would dangle.
    return [self = engine::Ref<TutorialHelper>(helper), f = std::move(f)] {
        if (auto* h = self.get()) f(*h);
    };
}
}  // namespace

// The flag here is how to walk; the dialog is shown on arrival in either case.
void TutorialHelper::MoveCharacter(bool forceWalk) {
    WalkCharacters(forceWalk, WhileAlive(this, [](TutorialHelper& h) { h.SetDialogActive(true); }));
}

void TutorialHelper::MoveCharacterAndShơDialogID(const std::string& dialogId) {
    // The id is captured by copy, because the reference parameter may no longer exist when the
    // characters arrive.
    WalkCharacters(false, WhileAlive(this, [dialogId](TutorialHelper& h) { h.ShowDialog(dialogId); }));
}

// Unlike in MoveCharacter, the flag is not about walking: the walk is always forced, and the flag
// says whether the dialog is on or off after the arrival.
void TutorialHelper::MoveCharacterWithDialog(bool showDialog) {
    WalkCharacters(true, WhileAlive(this, [showDialog](TutorialHelper& h) { h.SetDialogActive(showDialog); }));
}

// Uses the same pairing as WalkCharacters but sets the positions directly, with no walk and no
// arrival callback.
void TutorialHelper::SetPositionCharacter() {
    for (size_t i = 0; i < characters.size() && i < characterTargetPositions.size(); ++i)
        if (auto* character = characters[i].get()) character->SetPosition(characterTargetPositions[i]);
}

// ---- pointers ------------------------------------------------------------------------------------

void TutorialHelper::PlaceContent(size_t index, std::optional<engine::Vec3> at) {
    // Having no position is normal, for instance when the panel does not exist, and is passed over
    // quietly. It is tested before the pointer, so the error below is logged only when there was
    // somewhere to point.
    if (!at) return;
    if (index >= contents.size() || !contents[index]) {
        engine::Log::Error(CLS, "no pointer at contents[" + std::to_string(index) + "] of " + gameObject().name);
        return;
    }
    contents[index]->transform().SetPosition(*at);
}

namespace {
// A missing object gives no position, which PlaceContent ignores. The drop is taken off y: an
// object at y = 100 with a drop of 20 gives 80.
std::optional<engine::Vec3> PositionOf(const engine::GameObject* go, float drop = 0) {
    if (!go) return std::nullopt;
    engine::Vec3 at = go->transform().position();
    at.y -= drop;
    return at;
}
}  // namespace

void TutorialHelper::SetContentToFreeEnergyPos() {
    auto* panel = ui::EnergyPanel::Instance();
    PlaceContent(0, PositionOf(panel ? panel->freeEnergyBtn.get() : nullptr, FREE_ENERGY_POINTER_DROP));
}

void TutorialHelper::SetContentToQuest() {
    auto* panel = QuestPanel::Instance();
    engine::Transform* button = panel ? panel->GetBtnQuest() : nullptr;
    if (button) PlaceContent(0, button->position());
}

void TutorialHelper::SetContentToMapPos(int idMap) {
    auto* map = ui::MapPopup::Instance();
    if (!map) return;
    const auto entries = map->elements();
    // idMap is a place in the element list, counted from 0, not an id looked up on the entries:
    // with three entries, 0 to 2 are valid and 3 is logged.
    if (idMap < 0 || static_cast<size_t>(idMap) >= entries.size()) {
        engine::Log::Error(CLS, "the world map has no island entry " + std::to_string(idMap));
        return;
    }
    PlaceContent(0, PositionOf(&entries[static_cast<size_t>(idMap)]->gameObject()));
}

// The index chooses which pointer moves, not where it goes: the target is the fishing button
// whatever the index. In SetContentToMapPos and SetContentToCookingPos it is the other way round,
// with pointer 0 moving to the chosen entry.
void TutorialHelper::SetContentToFishingPos(int index) {
    // A negative index would turn into a huge number in the cast below and be logged as a missing
    // pointer.
    if (index < 0) return;
    PlaceContent(static_cast<size_t>(index), TutorialPanelPresses::Ask(Presses().FishingButtonPos));
}

void TutorialHelper::SetContentToHookPos() { PlaceContent(0, TutorialPanelPresses::Ask(Presses().FishingHookPos)); }

void TutorialHelper::SetContentToProgressFishing() {
    PlaceContent(0, TutorialPanelPresses::Ask(Presses().FishingProgressPos));
}

void TutorialHelper::SetContentToGoldenPassPos() {
    PlaceContent(0, TutorialPanelPresses::Ask(Presses().EventPassBuyPassPos));
}

void TutorialHelper::SetContentToCookingPos(int index) {
    auto& slot = Presses().CookingSlotPos;
    auto at = slot ? slot(index) : std::nullopt;
    // The drop is applied only when the hook gave a position, since an empty optional must not be
    // dereferenced.
    if (at) at->y -= COOKING_POINTER_DROP;
    PlaceContent(0, at);
}

// ---- taps on map objects -------------------------------------------------------------------------

void TutorialHelper::ActivateMineral(const Vector2IntHolder* holder) {
    if (holder) ActivateMineralAt(holder->vector);
}

// Without a map, a mineral at the cell or a harvest bubble under it, the call ends quietly.
void TutorialHelper::ActivateMineralAt(engine::Vec2Int cell) {
    auto* map = world::MapManager::Instance();
    auto* mineral = map ? map->GetMineral(cell) : nullptr;
    if (!mineral) return;
    if (auto* bubble = mineral->gameObject().GetComponentInChildren<ui::HarvestMineralUI>(true)) bubble->Activate();
}

void TutorialHelper::OnClickUseFertilizer(int index) {
    auto* map = world::MapManager::Instance();
    // A dynamic_cast of null is null, so no map, no farm at the index and a farm of another type
    // all end in the same test.
    if (auto* farm = dynamic_cast<objects::Farm*>(map ? map->GetFarmByIndex(index) : nullptr)) farm->OnUseFertilizer();
}

void TutorialHelper::OnClickFeedAnimal() {
    if (auto* animal = FirstAnimal()) animal->OnClick();
}

// Collecting is the same tap on the first animal as feeding, so a change to OnClickFeedAnimal
// changes both actions.
void TutorialHelper::OnClickCollectEgg() { OnClickFeedAnimal(); }

void TutorialHelper::OnClickUseProtein() {
    if (auto* animal = FirstAnimal()) animal->OnUseProtein();
}

// A null source is replaced by the first one in the scene whose id is FIRST_ORDER_SOURCE; the
// parameter itself is overwritten, so a found source goes through the same active check as a given
// one. If none is found, or the source is inactive in the hierarchy, the call logs and returns
// without Appear.
void TutorialHelper::AppearOrderSource(world::OrderSourceObject* orderSourceObject) {
    if (!orderSourceObject) {
        engine::Log::Warn(CLS, "TutorialHelper: AppearOrderSource called with null OrderSourceObject. Attempting to find by id...");
        for (auto* source : engine::Runtime::Current().FindAll<world::OrderSourceObject>())
            if (source->id == FIRST_ORDER_SOURCE) {
                orderSourceObject = source;
                engine::Log::Info(CLS, "TutorialHelper: Found OrderSourceObject " + source->id +
                                           " dynamically, using it instead.");
                break;
            }
        if (!orderSourceObject) {
            engine::Log::Error(CLS, "TutorialHelper: Could not find OrderSourceObject. Skipping AppearOrderSource to avoid crash.");
            return;
        }
    }
    if (!orderSourceObject->gameObject().activeInHierarchy()) {
        engine::Log::Warn(CLS, "TutorialHelper: OrderSourceObject " + orderSourceObject->id + " is not active. Skipping Appear.");
        return;
    }
    orderSourceObject->Appear();
}

void TutorialHelper::ReduceEnergyTime(const std::string& buildingId) {
    auto* map = world::MapManager::Instance();
    auto* building = map ? map->GetBuildingById(buildingId) : nullptr;
    if (!building) return;
    // The energy-trade part is an energy part too: each part ends its cooldown once.
    std::set<world::EnergyBuilding*> parts;
    // Both lookups are stored as EnergyBuilding pointers, so a trade part found twice is the same
    // key and the set keeps it once. Calling ForceComplete straight after each lookup would run it
    // twice on that part.
    if (auto* trade = building->gameObject().GetComponent<world::EnergyTradeBuilding>()) parts.insert(trade);
    if (auto* energy = building->gameObject().GetComponent<world::EnergyBuilding>()) parts.insert(energy);
    for (auto* part : parts) part->ForceComplete();
}

// ---- panel buttons -------------------------------------------------------------------------------

void TutorialHelper::OnClickAddEnergy() {
    if (auto* hud = ui::UIPlay::Instance()) hud->OnClickAddEnergy();
}

void TutorialHelper::OnClickMapPopup() {
    if (auto* hud = ui::UIPlay::Instance()) hud->OnClickMapIcon();
}

void TutorialHelper::OnClickFreeEnergy() {
    if (auto* panel = ui::EnergyPanel::Instance()) panel->OnClickFreeEnergy();
}

void TutorialHelper::OnClickQuest() {
    if (auto* panel = QuestPanel::Instance()) panel->ClickFindQuestTut();
}

void TutorialHelper::OnClickVisitRandom() { TutorialPanelPresses::Call(Presses().VisitRandomFriendOnClickGoNowTut); }

void TutorialHelper::OnClickBuildingIcon() { world::BuildingPanelServices::Get().BuildingUIShow(0); }

void TutorialHelper::OnClickAnimalIcon() { world::BuildingPanelServices::Get().BuildingUIShow(1); }

void TutorialHelper::ClickBuildHouse(const std::string& id) {
    // The hook is tested before the call because it may be unset; the press then does nothing. The
    // two spawn actions below follow the same rule.
    if (auto& f = Presses().HouseElementOnClick) f(id);
}

void TutorialHelper::OnClickSpawnBuilding(const std::string& id) {
    if (auto& f = Presses().HouseElementSpawnBuilding) f(id);
}

void TutorialHelper::OnClickSpawnAnimal(const std::string& id) {
    if (auto& f = Presses().AnimalElementSpawnAnimal) f(id);
}

void TutorialHelper::OnClickYesMoveOBject() {
    if (auto& bar = world::MapObjectLinks::Get().moveObjectUI) bar->Yes();
}

namespace {
void ClickUpgradeRow(const std::function<void(int)>& row, int index) {
    // Valid rows run from 0 to UPGRADE_ROWS - 1. A row outside that range or an unset hook drops
    // the press without a log line.
    if (index < 0 || index >= TutorialHelper::UPGRADE_ROWS || !row) return;
    row(index);
}
}  // namespace

void TutorialHelper::ClickUpgrade(int index) { ClickUpgradeRow(Presses().UpgradeHouseElementClick, index); }

void TutorialHelper::ClickUpgradeDecoration(int index) {
    ClickUpgradeRow(Presses().UpgradeDecorationElementClick, index);
}

void TutorialHelper::ClickSelectBait() { TutorialPanelPresses::Call(Presses().FishingClickBaitTut); }
void TutorialHelper::ClickFishing() { TutorialPanelPresses::Call(Presses().FishingOnClickFishing); }
// This presses the continue hook; the start hook belongs to ClickStartFishingTut.
void TutorialHelper::ClickStartFishing() { TutorialPanelPresses::Call(Presses().FishingContinueFishing); }
void TutorialHelper::ClickStartFishingTut() { TutorialPanelPresses::Call(Presses().FishingStartFishingTut); }
void TutorialHelper::OnCompleteFishingTut() { TutorialPanelPresses::Call(Presses().FishingCompleteFishingTut); }

void TutorialHelper::OnClickTradeBoat() { TutorialPanelPresses::Call(Presses().TradeBoatShowStatic); }

void TutorialHelper::OnClickOrderTradeBoat(int index) {
    if (auto& f = Presses().TradeBoatOnClickOrderTut) f(index);
}

void TutorialHelper::OnClickCompleteOrderTradeBoat() {
    TutorialPanelPresses::Call(Presses().TradeBoatOnClickCompleteOrder);
}

void TutorialHelper::OnClickSendTradeBoat() { TutorialPanelPresses::Call(Presses().TradeBoatOnClickSend); }

void TutorialHelper::OnClickCompleteOrder() {
    auto& give = Presses().OrderBoardOnClickGiveTut;
    if (!give) return;
    // Closing the board is handed over as a callback, so the give hook decides when it happens.
    // The close hook is looked up when the callback runs, not at the press, and nothing is
    // captured that could go stale.
    give([] {
        if (auto& close = TutorialPanelPresses::Get().OrderBoardClose) close(true);
    });
}

void TutorialHelper::OnClickCompleteTool() { TutorialPanelPresses::Call(Presses().SlotCraftingOnClickComplete); }

void TutorialHelper::OnClickCompleteSalvage() { TutorialPanelPresses::Call(Presses().SalvageSlotHarvestOnTut); }

void TutorialHelper::OnClickCooking(int index) {
    // The step document chooses only the index; the energy passed with it is the fixed
    // COOKING_ENERGY.
    if (auto& f = Presses().CookingOnClickTutCook) f(index, COOKING_ENERGY);
}

void TutorialHelper::OnClickEventPass() {
    if (auto& f = Presses().EventPassShow) f(EVENT_PASS_TAB);
}

void TutorialHelper::OnClickBuyPackEventPass() { TutorialPanelPresses::Call(Presses().EventPassOnClickOpenBuyPack); }

// ---- crafted tools -------------------------------------------------------------------------------

void TutorialHelper::CollectTool(const std::string& buildingId) {
    const auto crafting = data::DataWrapperTool::GetCraftingToolsByBuildingId(buildingId);
    // With nothing in crafting at this building the whole action ends here: no messages are sent
    // and no save is requested.
    if (crafting.empty()) return;
    // One call collects the first tool of the list alone.
    const auto tool = crafting.front();
    auto* map = world::MapManager::Instance();
    auto* building = map ? map->GetBuildingById(buildingId) : nullptr;
    // An unknown building gives an empty list of slots, which skips the flying item but not the
    // collecting below.
    auto slots = building ? building->gameObject().GetComponentsInChildren<world::HarvestTool>(true)
                          : std::vector<world::HarvestTool*>{};
    if (!slots.empty()) {
        engine::Vec3 at = slots.front()->transform().position();
        // The flying item gets overlay coordinates, so the slot's world position is converted
        // first; without a camera controller the world position is used as it is.
        if (auto* camera = world::CameraController::Instance()) at = camera->WorldToOverlay(at);
        ui::ItemProp::Spawn(tool->id, 1, engine::Vec2{at.x, at.y}, true);
    }
    // The tool is harvested before the messages go out, so that a listener reading the tool data
    // finds the new state.
    data::DataWrapperTool::HarvestTool(tool);
    TutorialPanelPresses::Call(Presses().CraftingUIClose);
    SendMessage(frame::Message(frame::QenMessageType::OnCollectToolCraft, tool));
    SendMessage(frame::Message(frame::QenMessageType::OnAlterCrafting));
    // The save is requested last, after the harvest and both messages.
    RequestSave();
}

}  // namespace isle::quests
