// The timed offers' part of the start-up: the sale collection, the starter pack, the flash sale and the
// gem and energy sales, and the seams of the HUD and the map objects that they answer.
#pragma once
#include <string>

namespace isle::shop {

void InstallOffers();
// The pack of a store page of the shipped sale collection ("sale_group_1_2").
bool IsSalePagePack(const std::string& packName);

}  // namespace isle::shop
