// The panel buttons a tutorial step presses for the player, and the buttons its pointers sit on, where
// those panels live above the quests (build shop, upgrades, fishing, trade boat, order board, crafting,
// salvage, cooking) or are not built yet (event pass, random visit). Filled per runtime at start-up;
// unset, a press does nothing and a position is none.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/math.h"
#include "engine/runtime.h"

namespace isle::quests {

struct TutorialPanelPresses {
    // The build shop's rows with that id: HouseElement.OnClick / SpawnBuilding, AnimalElement.SpawnAnimal.
    std::function<void(const std::string& id)> HouseElementOnClick;
    std::function<void(const std::string& id)> HouseElementSpawnBuilding;
    std::function<void(const std::string& id)> AnimalElementSpawnAnimal;

    // Requirement row `index` of the house or decoration upgrade panel: OnClickUse when the player holds
    // enough, else ForceUpgrade; a completed row stays as it is.
    std::function<void(int index)> UpgradeHouseElementClick;
    std::function<void(int index)> UpgradeDecorationElementClick;

    // FishingUI.
    std::function<void()> FishingClickBaitTut, FishingOnClickFishing, FishingContinueFishing, FishingStartFishingTut,
        FishingCompleteFishingTut;
    std::function<std::optional<engine::Vec3>()> FishingButtonPos, FishingHookPos, FishingProgressPos;

    // TradeBoatUI.
    std::function<void()> TradeBoatShowStatic, TradeBoatOnClickCompleteOrder, TradeBoatOnClickSend;
    std::function<void(int index)> TradeBoatOnClickOrderTut;

    // OrderBoardUI.OnClickGiveTut(onComplete) and Close(isShowUI).
    std::function<void(std::function<void()> onComplete)> OrderBoardOnClickGiveTut;
    std::function<void(bool isShowUI)> OrderBoardClose;

    // The first slot of the crafting panel (SlotCrafting.OnClickComplete), CraftingUI.Close, and the first
    // slot of the salvage panel (SalvageSlotCrafting.HarvestOnTut).
    std::function<void()> SlotCraftingOnClickComplete, CraftingUIClose, SalvageSlotHarvestOnTut;

    // CookingUI.OnClickTutCook(index, idCraft) and the position of its slot `index`.
    std::function<void(int index, const std::string& idCraft)> CookingOnClickTutCook;
    std::function<std::optional<engine::Vec3>(int index)> CookingSlotPos;

    // EventPassUI.Show(tab), OnClickOpenBuyPack and its buy-pass button's position.
    std::function<void(int tab)> EventPassShow;
    std::function<void()> EventPassOnClickOpenBuyPack;
    std::function<std::optional<engine::Vec3>()> EventPassBuyPassPos;

    // VisitRandomFriendUI.OnClickGoNowTut.
    std::function<void()> VisitRandomFriendOnClickGoNowTut;

    static TutorialPanelPresses& Get() { return engine::Runtime::Current().Get<TutorialPanelPresses>(); }
    static void Call(const std::function<void()>& f) {
        if (f) f();
    }
    static std::optional<engine::Vec3> Ask(const std::function<std::optional<engine::Vec3>()>& f) {
        return f ? f() : std::nullopt;
    }
};

}  // namespace isle::quests
