// Test fixture of the reward popup: a UI root with a fly-out canvas and an album icon, the popup's
// template from the frame's start-up, and recording fakes of what the layers above answer (the data
// operations, analytics, fly-outs and card album) and of the sound.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>

#include "engine/input.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/sprite_catalog.h"
#include "engine/tween.h"
#include "frame/frame_install.h"
#include "frame/game_utils_analytics.h"
#include "frame/manager_container.h"
#include "frame/popup/popup_gift.h"
#include "frame/sprites/sprite_controller.h"

namespace isle::frame::testing {

// Runs the reward popup in a runtime of its own, with the layers above it replaced by scripted
// answers. The hooks that act write one line each into a single list, so a test can check the
// order of grants, logs, flights, sounds and saves as well as their number. SetUp builds and
// registers the UI objects, installs the frame, then puts in the fakes. A test fills the rule and
// draw maps, shows a list, lets frames pass, taps or pauses, and compares what was recorded since
// a mark.
struct PopupGiftFixture : ::testing::Test {
    static constexpr float DT = 1.0f / 60;
    engine::Runtime rt;
    std::vector<std::string> calls;  // every fake's calls, in order
    int completions = 0;

    // The card album: card rarities, pack rules (true: a reward pack) and scripted draws per rarity.
    std::map<std::string, int> cardRarity;
    // A rarity missing here has no rule at all and answers nullopt, which differs from false:
    // false still names a card pack.
    std::map<int, bool> rules;
    // Each opening takes the front draw, and an empty queue answers nullopt, the sign of a pack
    // that cannot be opened. A second, different draw in the queue exposes a pack opened twice.
    std::map<int, std::deque<std::vector<GiftReward>>> rewardDraws;
    std::map<int, std::deque<std::vector<std::string>>> cardDraws;
    std::vector<std::string> cardTiles;  // card ids in the order their tiles were filled

    engine::GameObject* uiRoot = nullptr;
    engine::GameObject* flyCanvas = nullptr;
    engine::GameObject* albumIcon = nullptr;

    void SetUp() override {
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        uiRoot = engine::GameObject::Create("UIRoot");
        uiRoot->AddComponent<engine::RectTransform>();
        flyCanvas = engine::GameObject::Create("ItemPropCanvasOverlay", uiRoot);
        flyCanvas->AddComponent<engine::RectTransform>();
        albumIcon = engine::GameObject::Create("CardCollectionIcon", uiRoot);
        albumIcon->AddComponent<engine::RectTransform>();
        albumIcon->transform().localPosition = {400, 800, 0};
        UIHolder::Get().root = uiRoot;
        UIHolder::Get().itemPropCanvasOverlay = flyCanvas;
        UIPlay::Get().cardCollectionIcon = albumIcon;
        InstallFrame(rt);

        // The hooks belong to the current runtime, so each test starts with fresh ones.
        auto& s = PopupGiftServices::Get();
        s.AddItem = [this](const std::string& id, int n) { calls.push_back("add " + id + " " + std::to_string(n)); };
        s.SaveData = [this](bool includeMap) { calls.push_back(includeMap ? "save map" : "save"); };
        s.PlaySfx = [this](const std::string& clip) { calls.push_back("sfx " + clip); };
        s.LogRefillEnergy = [this](const std::string& source) { calls.push_back("refill " + source); };
        // Only a false overlay flag leaves a mark, the " main" at the end. An expected "fly ss_003
        // 5 from GiftElement" therefore also checks that the flag was true.
        s.SpawnFromTransform = [this](const std::string& id, int n, engine::GameObject& from, bool overlay) {
            calls.push_back("fly " + id + " " + std::to_string(n) + " from " + from.name + (overlay ? "" : " main"));
        };
        // The point is cut to whole numbers to keep the text stable, and the overlay flag is not
        // recorded.
        s.SpawnFromPoint = [this](const std::string& id, int n, engine::Vec2 p, bool) {
            calls.push_back("fly " + id + " " + std::to_string(n) + " from (" + std::to_string(int(p.x)) + "," +
                            std::to_string(int(p.y)) + ")");
        };
        // An empty resource type is written as "item", so "earn item 2 Mailbox" stands for a
        // reward logged without a type.
        CurrencyAnalytics::Get().logEarnResource = [this](const std::string& type, int n, const std::string& sub) {
            calls.push_back("earn " + (type.empty() ? std::string("item") : type) + " " + std::to_string(n) + " " + sub);
        };

        auto& c = CardCollectionServices::Get();
        c.GetCardData = [this](const std::string& id) -> std::optional<CardCollectionServices::CardData> {
            auto it = cardRarity.find(id);
            if (it == cardRarity.end()) return std::nullopt;
            return CardCollectionServices::CardData{it->second};
        };
        c.GetExchangeRule = [this](int rarity) -> std::optional<CardCollectionServices::ExchangeRule> {
            auto it = rules.find(rarity);
            if (it == rules.end()) return std::nullopt;
            return CardCollectionServices::ExchangeRule{it->second};
        };
        // The call is recorded before the queue is looked at, so a failed opening counts too.
        c.OpenRewardPackAsReward = [this](int rarity) -> std::optional<std::vector<GiftReward>> {
            calls.push_back("open reward pack " + std::to_string(rarity));
            auto& q = rewardDraws[rarity];
            if (q.empty()) return std::nullopt;
            auto got = q.front();
            q.pop_front();
            return got;
        };
        // Both card pack hooks draw from the same queue through this helper. They hold copies of
        // it because the local is gone once SetUp returns.
        auto drawCards = [this](int rarity) -> std::optional<std::vector<std::string>> {
            auto& q = cardDraws[rarity];
            if (q.empty()) return std::nullopt;
            auto got = q.front();
            q.pop_front();
            return got;
        };
        c.OpenCardExchangePackAsReward = [this, drawCards](int rarity) {
            calls.push_back("open card pack " + std::to_string(rarity));
            return drawCards(rarity);
        };
        c.OpenCardExchangePackAfterShardDeducted = [this, drawCards](int rarity, bool skipReward) {
            calls.push_back("exchange card pack " + std::to_string(rarity) + (skipReward ? " skip reward" : ""));
            return drawCards(rarity);
        };
        // The checks run for each tile filled: no click handler, no quantity, and the tile already
        // active. Ids go to their own list, which leaves the compared call sequences undisturbed.
        c.InitCardElement = [this](engine::GameObject& tile, const std::string& id, std::function<void()> onClick,
                                   bool quantity) {
            EXPECT_FALSE(onClick);
            EXPECT_FALSE(quantity);
            EXPECT_TRUE(tile.activeSelf());
            cardTiles.push_back(id);
        };
    }

    PopupGift* Popup() { return PopupGift::Instance(); }

    void Show(std::vector<GiftReward> rewards, bool box = false, const std::string& source = "mailbox") {
        Popup()->Show(std::move(rewards), 0, source, "Mailbox", [this] { ++completions; }, box);
    }
    void Frames(float seconds) { rt.StepFor(seconds, DT); }
    // A press of the primary pointer somewhere on the screen, and its release.
    void Tap() {
        // The press and the release each get a frame, so a tap moves time on by 2/60 s, about
        // 0.033 s. Tests close to a time limit have to allow for that.
        auto& input = engine::Input::Of(rt);
        input.Press({20, 20});
        rt.Step(DT);
        input.Release({20, 20});
        rt.Step(DT);
    }
    // Whole strings are compared: counting "save" does not include "save map".
    size_t Count(const std::string& call) const { return std::count(calls.begin(), calls.end(), call); }
    bool Open() { return Popup()->gameObject().activeSelf(); }
    // The mark must not exceed the present size, so one taken before calls.clear() is no longer
    // usable.
    std::vector<std::string> Since(size_t from) const { return {calls.begin() + static_cast<std::ptrdiff_t>(from), calls.end()}; }
};

}  // namespace isle::frame::testing
