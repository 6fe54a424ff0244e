// Offer and bank state operations.
#include "data/wrappers/data_wrapper_offer.h"

#include <algorithm>

#include "engine/log.h"

namespace isle::data {
namespace {

// Reads and changes the paid-offer fields of the player's record; pack amounts, prices, player
// class and saving come through DataLinks hooks, which may be unset. Without a record, readers
// give false or 0 and writers do nothing. Only the two Init methods ask for a save; the other
// writers here change the record alone.
void AskForSave() {
    auto& links = DataLinks::Get();
    if (links.SaveData) links.SaveData(true);
}

}  // namespace

template <class Self>
void BankWrapper<Self>::InitPiggyBank() {
    PiggyBankState* state = State();
    if (!state) return;
    auto& links = DataLinks::Get();
    std::optional<WrapperPack> pack = links.GetPackByName ? links.GetPackByName(Self::PACK) : std::nullopt;
    // A target of 0 means not set yet. Once the pack has given 300, a later amount of 999 does not
    // replace it.
    if (state->target == 0) {
        // Without its pack the bank keeps target 0 and tries again on the next read.
        if (!pack || pack->amounts.empty())
            engine::Log::Error("DataWrapperBank", std::string("no catalogue pack ") + Self::PACK + " with an amount");
        else
            state->target = pack->amounts[0];
    }
    // Runs on each call that has a record, even if the target did not change; GetPiggyTarget
    // therefore asks for a save on every read.
    AskForSave();
}

// The template's body is in this .cpp, so each bank needs its instantiation here or other files
// fail to link.
template class BankWrapper<DataWrapperEnergyBank>;
template class BankWrapper<DataWrapperPiggy>;

// ----- packs ----------------------------------------------------------------------------------------

bool DataWrapperIAP::HasBoughtPack(const std::string& packId) {
    GameData* data = Data();
    return data && std::find(data->iapPackBought.begin(), data->iapPackBought.end(), packId) != data->iapPackBought.end();
}

bool DataWrapperIAP::HasBoughtIAP() {
    GameData* data = Data();
    return data && !data->iapPackBought.empty();
}

void DataWrapperIAP::BuyIAP(const std::string& packName) {
    // Repeats are kept on purpose of the sum in GetTotalIAPBought, which counts a pack once per
    // purchase.
    if (GameData* data = Data()) data->iapPackBought.push_back(packName);
}

float DataWrapperIAP::GetTotalIAPBought() {
    GameData* data = Data();
    auto& links = DataLinks::Get();
    if (!data || !links.GetPackPriceByName) return 0;
    float total = 0;
    // The record holds only names, so the total follows the prices the hook returns at the time of
    // reading.
    for (const std::string& name : data->iapPackBought) total += links.GetPackPriceByName(name);
    return total;
}

bool DataWrapperIAP::CanRemoveAd() {
    auto& links = DataLinks::Get();
    // Without the hook the answer is false; with it, class 4 is the lowest that passes.
    return links.GetPlayerClassifyLevel && links.GetPlayerClassifyLevel() >= 4;
}

// ----- growth pack ----------------------------------------------------------------------------------

bool DataWrapperGrowthPack::HasClaimedPack(int packIndex) {
    GameData* data = Data();
    return data && std::find(data->growthPackClaim.begin(), data->growthPackClaim.end(), packIndex) != data->growthPackClaim.end();
}

int DataWrapperGrowthPack::TotalPackClaimed() {
    GameData* data = Data();
    // Counts claims rather than distinct packs: claiming index 2 twice gives 2.
    return data ? static_cast<int>(data->growthPackClaim.size()) : 0;
}

void DataWrapperGrowthPack::ClaimPack(int packIndex) {
    if (GameData* data = Data()) data->growthPackClaim.push_back(packIndex);
}

// ----- wishing tree ---------------------------------------------------------------------------------

bool DataWrapperWishingTree::HasShowTut() { return Data() && Data()->wishingTreeState.hasShowTut; }
void DataWrapperWishingTree::SetHasShowTut(bool v) {
    if (GameData* data = Data()) data->wishingTreeState.hasShowTut = v;
}
bool DataWrapperWishingTree::HasWatchAds() { return Data() && Data()->wishingTreeState.hasWatchAds; }
void DataWrapperWishingTree::SetHasWatchAds(bool v) {
    if (GameData* data = Data()) data->wishingTreeState.hasWatchAds = v;
}
void DataWrapperWishingTree::InitWishingTree() {
    if (Data()) AskForSave();
}

}  // namespace isle::data
