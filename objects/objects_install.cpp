#include "objects/objects_install.h"

#include "objects/character.h"
#include "objects/character_controller.h"
#include "objects/object_components.h"
#include "objects/objects_links.h"
#include "objects/widgets/arrow_find.h"
#include "objects/widgets/move_object_ui.h"
#include "ui/economy/resource_missing_single.h"
#include "ui/hud/ui_play.h"
#include "world/map_objects/map_object_links.h"

namespace isle::objects {

void InstallObjects(engine::Runtime&) {
    RegisterObjectComponents();
    // The guide arrow and the move bar behind every caller's seam.
    ArrowFind::Install();
    MoveObjectUI::Install();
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
