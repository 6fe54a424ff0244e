// What the construction panels call of neighbours not built yet, per runtime; their owners fill them at
// start-up, tests with recording fakes. An unset hook is skipped and answers the neutral value noted.
#pragma once
#include <functional>
#include <string>

#include "engine/runtime.h"
#include "world/tile_map_extension.h"

namespace isle::world {
class Animal;
class Decoration;
}

namespace isle::panels {

struct ConstructionLinks {
    std::function<void(const std::string& dialogId)> DialogControllerShow;  // DialogController.Show
    // FirebaseServiceController.QuestSuggestLogin (empty: never) and whether its firebaseUser is set (false).
    std::function<std::string()> QuestSuggestLogin;
    std::function<bool()> IsSignedIn;

    // MapManager.GetDecorationByPos (none) and the decoration's own level-up show, Decoration.LevelUp.
    std::function<world::Decoration*(world::Cell cell)> GetDecorationByPos;
    std::function<void(world::Decoration& decoration)> DecorationLevelUp;

    std::function<int()> GetFarmCount;         // MapManager.GetFarmCount (0)
    std::function<void(world::Animal& animal)> AnimalPlaySound;  // Animal.PlaySound, as a bought one enters placement

    static ConstructionLinks& Get() { return engine::Runtime::Current().Get<ConstructionLinks>(); }
};

}  // namespace isle::panels
