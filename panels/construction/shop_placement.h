// Placing an object bought in the build shop: its template arrives under the map's parent of its kind,
// goes to the nearest free block around the screen centre and enters the placement bar. The price is
// taken on the bar's confirm only, so a cancel costs nothing.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/math.h"
#include "world/tile_map_extension.h"

namespace isle::world {
class MoveableObject;
}

namespace isle::panels {

struct ShopPlacement {
    static constexpr int SEARCH_RANGE = 15;  // cells around the start cell

    std::string templateKey;                    // the id, as the island names the templates of its saved objects
    std::string parentKind;                     // the map object kind's TYPE_NAME
    std::optional<world::Cell> startCell{};     // none: the cell under the screen centre
    std::optional<engine::Vec3> cameraOffset{}; // none: the camera centres on the object
    std::function<void(world::MoveableObject&)> beforePlacement{};
    std::function<void()> onConfirm{};          // the price step; none places for free

    void Start() const;
    // The confirm's price step: `amount` of `currencyId` taken, the spend logged, a save asked.
    static std::function<void()> Price(std::string currencyId, int amount, std::string source, std::string group);
    // Short of the price: the shop closes without the HUD and the coin shop (else the gem shop) opens.
    static void SendToShop(bool coinShop);
    // The grid cell under the screen's centre pixel.
    static world::Cell ScreenCentreCell();
};

}  // namespace isle::panels
