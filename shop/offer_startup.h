// The timed offers' part of the start-up: the sale collection, the starter pack, the flash sale and the
// gem and energy sales, and the seams of the HUD and the map objects that they answer.
#pragma once

namespace isle::shop {

void InstallOffers();

}  // namespace isle::shop
