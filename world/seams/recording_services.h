// Test side of the seams: fakes that write every call and its arguments, in order, into one journal,
// and characters that stand on a cell and reach what the test says.
#pragma once
#include <functional>
#include <set>
#include <utility>
#include <memory>
#include <string>
#include <vector>

#include "world/map_objects/animal.h"
#include "world/map_objects/bridge.h"
#include "world/map_objects/building_object.h"
#include "world/map_objects/decoration.h"
#include "world/map_objects/farm.h"
#include "world/map_objects/map_object_links.h"
#include "world/map_objects/mineral.h"
#include "world/map_objects/tree.h"
#include "world/seams/building_panel_services.h"
#include "world/seams/hud_services.h"
#include "world/seams/map_object_services.h"
#include "world/seams/quest_services.h"

namespace isle::world::testing {

using Journal = std::vector<std::string>;

// Spells a flag as a word so that journal entries compare as plain text.
inline std::string Flag(bool b) { return b ? "true" : "false"; }

// Overrides each Show overload of ArrowFind; one left out would fall through to the base's empty
// body and leave no trace in the journal. A null target is written as "-", so a test can also
// check calls made without one.
struct RecordingArrowFind : ArrowFind {
    Journal& j;
    explicit RecordingArrowFind(Journal& journal) : j(journal) {}
    void Show(Mineral* m) override { j.push_back("arrow mineral " + (m ? m->gameObject().name : "-")); }
    void Show(Decoration* d) override { j.push_back("arrow decoration " + (d ? d->gameObject().name : "-")); }
    // The item id is written as it comes, so an empty one leaves two spaces in a row: "arrow
    // building Mill  true" for a building object named Mill.
    void Show(BuildingObject* b, const std::string& idItem, bool open) override {
        j.push_back("arrow building " + (b ? b->gameObject().name : "-") + " " + idItem + " " + Flag(open));
    }
    void Show(Animal* a) override { j.push_back("arrow animal " + (a ? a->gameObject().name : "-")); }
    void Show(Tree* t) override { j.push_back("arrow tree " + (t ? t->gameObject().name : "-")); }
    // A farm is told apart by its plot index, where the other map objects go by their scene
    // object's name.
    void Show(Farm* f, bool arrow, const std::string& idItem, bool open) override {
        j.push_back("arrow farm " + (f ? std::to_string(f->index) : "-") + " " + Flag(arrow) + " " + idItem + " " + Flag(open));
    }
    void Show(Bridge* b) override { j.push_back("arrow bridge " + (b ? b->gameObject().name : "-")); }
    // The offset is cut to a whole number toward zero: 1.75 is written as 1, and so is 1.0.
    void Show(engine::GameObject* o, float offsetY) override {
        j.push_back("arrow object " + (o ? o->name : "-") + " " + std::to_string(int(offsetY)));
    }
};

// Stands on `cell` (world point: the cell's centre) and reaches the cells `reach` accepts (every
// character alike, as MapObjectLinks::CanMoveTo asks).
struct RecordingCharacter : Character {
    Journal& j;
    Cell cell;
    // Accepts every cell by default. It is looked up on each CanMoveTo call, so a test may replace
    // it at any time after Install.
    std::function<bool(Cell)> reach = [](Cell) { return true; };
    RecordingCharacter(Journal& journal, Cell at) : j(journal), cell(at) {}
    Cell CellPos() const override { return cell; }
    // Half a cell is added on both axes: cell (2, 3) gives the point (2.5, 3.5, 0).
    engine::Vec3 position() const override { return {cell.x + 0.5f, cell.y + 0.5f, 0}; }
    void Fishing(engine::Vec3 spot) override {
        // std::to_string on a float writes six decimals, so a spot at x 2.5, y 3 reads "Fishing
        // 2.500000 3.000000". The z is not recorded.
        j.push_back("Fishing " + std::to_string(spot.x) + " " + std::to_string(spot.y));
    }
};

// Characters by name; a name without one falls back to the first, as the controller does.
struct RecordingCharacters : CharacterController {
    // The position in the list is the character's number, so Amelia (0) has to be the first entry.
    std::vector<std::unique_ptr<RecordingCharacter>> list;
    Character* GetCharacter(int name) override {
        if (list.empty()) return nullptr;
        // A negative name becomes a huge size_t and so also falls back to the first character.
        // With one entry, names 0, 1 and -1 all return it.
        return size_t(name) < list.size() ? list[size_t(name)].get() : list.front().get();
    }
};

struct RecordingItemProp : ItemProp {
    Journal& j;
    explicit RecordingItemProp(Journal& journal) : j(journal) {}
    // The default for the overlay flag lives in ItemProp's declaration. A call through ItemProp
    // that omits it is recorded as "true"; a call on this type must pass it.
    void Spawn(const std::string& itemId, int amount, engine::GameObject* spawn, bool overlay) override {
        j.push_back("Spawn " + itemId + " " + std::to_string(amount) + " from " + (spawn ? spawn->name : "-") + " " + Flag(overlay));
    }
    void Spawn(const std::string& itemId, int amount, engine::Vec2 at, bool overlay) override {
        // Screen or world, the point is cut to whole numbers: (10.9, 4.2) is written as "10,4".
        j.push_back("Spawn " + itemId + " " + std::to_string(amount) + " at " + std::to_string(int(at.x)) + "," +
                    std::to_string(int(at.y)) + " " + Flag(overlay));
    }
};

struct RecordingQuests : QuestServices {
    Journal& j;
    explicit RecordingQuests(Journal& journal) : j(journal) {}
    void BlockScreen(bool block) override { j.push_back("BlockScreen " + Flag(block)); }
    void PointAtFirstQuest() override { j.push_back("PointAtFirstQuest"); }
};

struct RecordingHud : HudServices {
    Journal& j;
    explicit RecordingHud(Journal& journal) : j(journal) {}
    void InventoryUIShow() override { j.push_back("InventoryUI.Show"); }
    void EnergyPanelShow() override { j.push_back("EnergyPanel.Show"); }
    void MapPopupPointToIsland(int mapId) override { j.push_back("PointToIsland " + std::to_string(mapId)); }
    void UIPlayOnClickAddGem() override { j.push_back("OnClickAddGem"); }
    void UIPlayOnClickBuildingIcon() override { j.push_back("OnClickBuildingIcon"); }
};

// Panels open on their call and stay open until the test closes them (`open` cleared).
struct RecordingPanels : BuildingPanelServices {
    Journal& j;
    // Holds the journal names of the opened panels, the same strings that Note receives. Emptying
    // the journal does not close them; a test erases an entry here to close one panel.
    std::set<std::string> open;
    explicit RecordingPanels(Journal& journal) : j(journal) {}
    // Marks the panel open and writes its call in one step. Opening an already open panel adds a
    // journal entry but leaves the set as it was. Without arguments no trailing space is written.
    void Note(const std::string& panel, const std::string& args = "") {
        open.insert(panel);
        j.push_back(panel + (args.empty() ? "" : " " + args));
    }
    bool IsOpen(const std::string& panel) const { return open.count(panel) > 0; }
    void CookingUIInit(const std::string& id) override { Note("CookingUI.Init", id); }
    // The is-open queries look up the exact string their opening call passed to Note; if the two
    // spellings differ, the panel reads as closed forever.
    bool CookingUIIsOpen() const override { return IsOpen("CookingUI.Init"); }
    // An empty item still leaves the separating space, so building "b1" alone is written as
    // "CraftingUI.Init b1 " with a space at the end.
    void CraftingUIInit(const std::string& b, const std::string& item) override { Note("CraftingUI.Init", b + " " + item); }
    bool CraftingUIIsOpen() const override { return IsOpen("CraftingUI.Init"); }
    void SalvageUIInit(const std::string& b) override { Note("SalvageUI.Init", b); }
    bool SalvageUIIsOpen() const override { return IsOpen("SalvageUI.Init"); }
    void FishingUIInit(const std::string& b) override { Note("FishingUI.Init", b); }
    bool FishingUIIsOpen() const override { return IsOpen("FishingUI.Init"); }
    void OrderBoardUIShowStatic() override { Note("OrderBoardUI.ShowStatic"); }
    bool OrderBoardUIIsOpen() const override { return IsOpen("OrderBoardUI.ShowStatic"); }
    void SkyTradeUIShow() override { Note("SkyTradeUI.Show"); }
    bool SkyTradeUIIsOpen() const override { return IsOpen("SkyTradeUI.Show"); }
    void FishStallUIShow() override { Note("FishStallUI.Show"); }
    bool FishStallUIIsOpen() const override { return IsOpen("FishStallUI.Show"); }
    void BuildingUIShow(int tab) override { Note("BuildingUI.Show", std::to_string(tab)); }
    bool BuildingUIIsOpen() const override { return IsOpen("BuildingUI.Show"); }
    // The hands go straight to the journal rather than through Note, since they open no panel and
    // must not turn any is-open query true.
    void ShowHandAtBuilding(const std::string& id) override { j.push_back("ShowHandAtBuilding " + id); }
    void ShowHandAtAnimal(const std::string& id) override { j.push_back("ShowHandAtAnimal " + id); }
    void ShowHandAtTree(const std::string& id) override { j.push_back("ShowHandAtTree " + id); }
};

// Installs every recording fake on the current runtime; Amelia stands on `amelia`.
struct RecordingServices {
    // The fakes keep a reference to this very object, so it has to outlive their use, and this
    // struct must not be copied or moved once they exist. Take swaps the contents out and leaves
    // the object in place, which keeps those references valid.
    Journal journal;
    std::shared_ptr<RecordingCharacters> characters = std::make_shared<RecordingCharacters>();
    // Built from the journal declared above it. It is shared with the runtime, so a test can read
    // or clear the open panels here while the island calls the same object.
    std::shared_ptr<RecordingPanels> panels = std::make_shared<RecordingPanels>(journal);

    // Call it while the runtime under test is current, because each Set writes to the current
    // runtime. The links set below capture this struct, which must therefore stay alive and at its
    // address while they can be called.
    void Install(Cell amelia = {0, 0}) {
        // Appends rather than replaces: a second Install adds another character, while amelia()
        // keeps returning the first one with its old cell.
        characters->list.push_back(std::make_unique<RecordingCharacter>(journal, amelia));
        ArrowFind::Set(std::make_shared<RecordingArrowFind>(journal));
        CharacterController::Set(characters);
        ItemProp::Set(std::make_shared<RecordingItemProp>(journal));
        QuestServices::Set(std::make_shared<RecordingQuests>(journal));
        HudServices::Set(std::make_shared<RecordingHud>(journal));
        BuildingPanelServices::Set(panels);
        // Ignores which character is asked for and answers with Amelia's reach. One accepted cell
        // is enough, and an empty list gives false.
        MapObjectLinks::Get().CanMoveTo = [this](int, const std::vector<Cell>& cells) {
            for (Cell c : cells)
                if (this->amelia().reach(c)) return true;
            return false;
        };
        // The house upgrade panel is reached through the links instead of BuildingPanelServices,
        // but it shares the same open set and journal, so its order among the other panels' calls
        // is kept.
        MapObjectLinks::Get().UpgradeHouseUIInit = [this](const std::string& id, bool anim) {
            panels->Note("UpgradeHouseUI.Init", id + " " + Flag(anim));
        };
        MapObjectLinks::Get().IsUpgradeHouseUIOpen = [this] { return panels->IsOpen("UpgradeHouseUI.Init"); };
    }
    // Needs Install to have run first, as the list is empty until then and front() on an empty
    // vector is undefined.
    RecordingCharacter& amelia() { return *characters->list.front(); }
    // The journal so far, emptied.
    Journal Take() { return std::exchange(journal, {}); }
};

}  // namespace isle::world::testing
