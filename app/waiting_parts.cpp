/*
 * Reports the names of parts whose seams are still empty, by running a table of name-and-check
 * pairs each time it is called. Each check fetches the link singletons afresh and tests whether
 * their callables are filled, without calling them, so the answer depends on what has been joined
 * by that moment. A part whose check returns true is left out, and the remaining names come back
 * in table order.
 */
#include "app/waiting_parts.h"

#include <functional>
#include <initializer_list>

#include "frame/cloud_seams.h"
#include "panels/panel_links.h"
#include "quests/quest_links.h"
#include "ui/hud/hud_seams.h"
#include "ui/settings/settings_services.h"

namespace isle::app {
namespace {

template <class F>
bool Set(const F& seam) {
    // The explicit cast lets any callable wrapper with an explicit bool conversion, such as
    // std::function, be tested in a return.
    return static_cast<bool>(seam);
}

struct Part {
    const char* name;
    std::function<bool()> joined;  // some seam of the part is filled
};

}  // namespace

std::vector<std::string> PartsNotBuilt() {
    const Part parts[] = {
        {"the gem and coin shops",
         [] {
             auto& hud = ui::PanelLinks::Get();
             return Set(hud.ShopPanelShow) || Set(hud.ShopCoinPanelShow) || Set(panels::PanelShopLinks::Get().ShopPanelShow);
         }},
        {"ads",
         [] {
             auto& ads = ui::AdsLinks::Get();
             return Set(ads.CanShowAds) || Set(ads.ShowVideoReward) || Set(ads.ShowInterstitial) ||
                    Set(panels::PanelShopLinks::Get().ShowVideoReward);
         }},
        {"offers",
         [] {
             auto& offers = ui::OfferLinks::Get();
             return Set(offers.StarterPackExists) || Set(offers.SaleCollectionExists) || Set(offers.DailyRewardShow);
         }},
        {"the card album", [] { return Set(ui::EventLinks::Get().ShowStartPopupOnly); }},
        {"the event pass", [] { return Set(ui::EventLinks::Get().EventPassShow); }},
        {"leaderboard events",
         [] {
             auto& events = ui::EventLinks::Get();
             return Set(events.CheckCompleteEvent) || Set(events.LeaderboardNeedsPanel);
         }},
        // Visits are reached from the friends window and from the whale's panel.
        {"the friends window and the whale (and with them island visits)",
         [] {
             // Both seams are required here, while the entries written with || count as joined on
             // one: with the friend icon set and the whale's panel unset, the part is still
             // listed.
             return Set(quests::QuestLinks::Get().EnableFriendIcon) && Set(ui::PanelLinks::Get().VisitRandomFriendUIShow);
         }},
        // The cloud save waits only for a way to sign in.
        {"signing in (and with it the cloud save)",
         [] {
             auto& s = ui::SettingsServices::Get();
             return Set(s.LoginWithGoogle) || Set(s.LoginWithFaceBook) || Set(s.LoginWithAppleIdAndFirebase);
         }},
    };
    std::vector<std::string> waiting;
    for (const auto& part : parts)
        if (!part.joined()) waiting.push_back(part.name);
    return waiting;
}

}  // namespace isle::app
