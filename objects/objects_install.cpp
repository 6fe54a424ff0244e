#include "objects/objects_install.h"

#include <memory>
#include <vector>

#include "objects/character.h"
#include "objects/character_controller.h"
#include "objects/object_components.h"
#include "objects/objects_links.h"
#include "objects/widgets/arrow_find.h"
#include "objects/widgets/move_object_ui.h"
#include "ui/economy/resource_missing_single.h"
#include "ui/hud/ui_play.h"
#include "world/grid_build_system.h"
#include "world/map_objects/map_object_links.h"
#include "world/seams/map_object_services.h"

namespace isle::objects {
namespace {

// The island's view of a character: the scene's own, looked up again at each call.
struct CharacterSeat : world::Character {
    engine::Ref<objects::Character> character;
    world::Cell CellPos() const override { return character ? character->CellPos() : world::Cell{}; }
    engine::Vec3 position() const override { return character ? character->transform().position() : engine::Vec3{}; }
    void Fishing(engine::Vec3 spot) override {
        auto* grid = world::GridBuildSystem::Instance();
        if (character && grid) character->Fishing(grid->WorldToCell(spot));
    }
};

// What the island asks of the characters (the fishing building's walk of Amelia to her spot, the source
// finder's character), answered by the scene's character controller; none before it stands.
struct CharacterControllerSeam : world::CharacterController {
    std::vector<std::unique_ptr<CharacterSeat>> seats;
    world::Character* GetCharacter(int name) override {
        auto* controller = objects::CharacterController::Instance();
        objects::Character* c = controller ? controller->GetCharacter(static_cast<data::CharacterName>(name)) : nullptr;
        if (!c) return nullptr;
        for (auto& seat : seats)
            if (seat->character.get() == c) return seat.get();
        std::erase_if(seats, [](const auto& seat) { return !seat->character; });
        seats.push_back(std::make_unique<CharacterSeat>());
        seats.back()->character = c;
        return seats.back().get();
    }
};

}  // namespace

void InstallObjects(engine::Runtime&) {
    RegisterObjectComponents();
    // The guide arrow and the move bar behind every caller's seam.
    ArrowFind::Install();
    MoveObjectUI::Install();
    world::CharacterController::Set(std::make_shared<CharacterControllerSeam>());
    // Reachability is the characters' own path finding: a building or a source counts as reachable
    // when the named character can walk next to it. Without the characters (no island) nothing is refused.
    world::MapObjectLinks::Get().CanMoveTo = [](int characterName, const std::vector<world::Cell>& cells) {
        auto* controller = CharacterController::Instance();
        Character* c = controller ? controller->GetCharacter(static_cast<data::CharacterName>(characterName)) : nullptr;
        return !c || c->CanMoveTo(cells);
    };
    auto& links = ObjectsLinks::Get();
    links.UIPlayOnClickAddEnergy = [] {
        if (auto* hud = ui::UIPlay::Instance()) hud->OnClickAddEnergy();
    };
    links.ResourceMissingSingleShow = [](const std::string& id, int missing, std::function<void()> onClick) {
        if (auto* popup = ui::ResourceMissingSingle::Instance()) popup->Show(id, missing, std::move(onClick));
    };
}

}  // namespace isle::objects
