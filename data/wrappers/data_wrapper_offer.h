// Saved state of the paid offers: the energy and piggy banks, bought packs and the remove-ads test,
// growth-pack claims and the wishing tree's flags.
#pragma once
#include <string>

#include "data/wrappers/data_wrapper_seams.h"

namespace isle::data {

// The two banks are twins over two records of GameData, each with its catalogue pack.
template <class Self>
class BankWrapper : public StateWrapper<Self> {
public:
    static int PiggyProgress() { return State() ? State()->progress : 0; }
    static void SetPiggyProgress(int v) {
        if (auto* s = State()) s->progress = v;
    }
    static bool HasShowTut() { return State() && State()->hasShowTut; }
    static void SetHasShowTut(bool v) {
        if (auto* s = State()) s->hasShowTut = v;
    }
    // Sets the target from the pack's first amount while it is 0, then asks for a save.
    static void InitPiggyBank();
    static int GetPiggyTarget() {
        InitPiggyBank();
        return State() ? State()->target : 0;
    }
    static int GetPiggyFullTimeStamp() { return State() ? State()->fullTimeStamp : 0; }
    static void SetPiggyFullTimeStamp(int time) {
        if (auto* s = State()) s->fullTimeStamp = time;
    }
    static int GetPiggyHideTimeStamp() { return State() ? State()->hideTimeStamp : 0; }
    static void SetPiggyHideTimeStamp(int time) {
        if (auto* s = State()) s->hideTimeStamp = time;
    }
    static bool HasPiggyMax() { return State() && State()->progress >= State()->target; }

private:
    static PiggyBankState* State() {
        GameData* data = DataWrapperInstance<Self>::Data();
        return data ? &(data->*Self::STATE) : nullptr;
    }
};

class DataWrapperEnergyBank : public BankWrapper<DataWrapperEnergyBank> {
public:
    static constexpr const char* PACK = "energy_bank";
    static constexpr PiggyBankState GameData::*STATE = &GameData::energyBankState;
};

class DataWrapperPiggy : public BankWrapper<DataWrapperPiggy> {
public:
    static constexpr const char* PACK = "piggy_bank";
    static constexpr PiggyBankState GameData::*STATE = &GameData::piggyBankState;
};

class DataWrapperIAP : public StateWrapper<DataWrapperIAP> {
public:
    static bool HasBoughtPack(const std::string& packId);
    static bool HasBoughtIAP();
    static void BuyIAP(const std::string& packName);
    static float GetTotalIAPBought();
    static bool CanRemoveAd();
};

class DataWrapperGrowthPack : public StateWrapper<DataWrapperGrowthPack> {
public:
    static bool HasClaimedPack(int packIndex);
    static int TotalPackClaimed();
    static void ClaimPack(int packIndex);
};

class DataWrapperWishingTree : public StateWrapper<DataWrapperWishingTree> {
public:
    static bool HasShowTut();
    static void SetHasShowTut(bool v);
    static bool HasWatchAds();
    static void SetHasWatchAds(bool v);
    static void InitWishingTree();  // the state always exists in the record; asks for a save
};

}  // namespace isle::data
