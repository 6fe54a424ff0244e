// The price of missing items and the gem payment with its shortage path, shared by every panel that
// buys what the player lacks or ends a wait for gems.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "data/save/count_object.h"

namespace isle::panels {

// ceil(gemPerOne x missing) in single precision; 0 when nothing is missing or the item has no value.
int MissingLinePrice(const std::string& id, int missing);
// The short lines of `needs` against the inventory now, each as the id with the missing amount.
std::vector<data::CountObject> MissingLines(const std::vector<data::CountObject>& needs);
// The summed line prices of the short lines of `needs`.
int MissingItemsPrice(const std::vector<data::CountObject>& needs);

// Pays `price` gems: with too few, records `demand` in "DemandIAP", runs `closeCaller`, opens the gem
// shop and answers false (nothing taken); else logs the spend under source and group, takes the gems
// and answers true. Gems equal to the price are enough.
bool PayGems(int price, const std::string& demand, const std::string& source, const std::string& group,
             const std::function<void()>& closeCaller);

}  // namespace isle::panels
