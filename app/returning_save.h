// A returning player's save, written through the save controller into a data folder: the intro done
// and the home island holding objects of every saved kind. The loaded-island checks start from it.
#pragma once
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace isle::app {

// The coins a returning player owns.
constexpr int RETURNING_COINS = 100;
// The fertilizers (t_54) and proteins (t_55) in the bag, for the producers' early finishes.
constexpr int RETURNING_BOOSTS = 3;

// Runs in a runtime of its own; false (with a log line) when the save controller or the home island's
// zone table does not come up.
// How far the returning player is: with `secondIslandOpen` far enough for island 1's world-map entry to
// open, with `offersOpen` for the sale collection and the starter pack; a `level` above 0 is the player's
// level instead of the returning player's; with `dailyLoopOpen` past the quests of the daily reward and
// of the event pass. A player with island 1 open has already seen this cycle's event pass. The returning
// player has seen the running card event's start; a `cardCollector` has not, and owns the first five cards
// of the first set, the first one twice. A `setCollector` owns every card of every set but the legendary
// ones, the first card of each set SET_COLLECTOR_COPIES times, and SET_COLLECTOR_SHARDS shards.
struct ReturningSaveOptions {
    bool secondIslandOpen = false;
    bool offersOpen = false;
    bool energyBankOpen = false;  // its quest done, and no other offer's
    bool dailyLoopOpen = false;
    int level = 0;
    bool cardCollector = false;
    bool setCollector = false;
    // The in-process back-end has no database yet, so the game's first start on the folder seeds the shipped
    // live events, as for a new player; otherwise it holds the returning player's (empty) one.
    bool freshBackend = false;
    bool landingTutorialsDone = true;  // false: the first quest's two tutorials run again at the next start
    std::vector<std::string> questsDone{};  // recorded as completed beside the others
    std::vector<std::pair<std::string, int>> items{};  // owned beside the others
    bool socialUnlocked = false;  // the whale met: other players can be followed and follow back
    bool whaleVisitOpen = false;  // with socialUnlocked: the whale's visit quest is still to play
    bool namesFormerFriend = false;  // written before the default friend's id changed: its lists name the former id
};
constexpr int COLLECTOR_CARDS = 5;
// Stone for the workshop, and stone and wood for five picks (its first tool), beside what the returning
// player owns.
inline const std::vector<std::pair<std::string, int>> PICK_MATERIALS{{"m_01", 25}, {"m_02", 10}};
constexpr int SET_COLLECTOR_COPIES = 12;
constexpr int SET_COLLECTOR_SHARDS = 120;
bool MakeReturningSave(const std::filesystem::path& dataFolder, const ReturningSaveOptions& options = {});
// The whale waits stranded off the home island for a player who can rescue it: level WHALE_READY_LEVEL,
// the third island's last quest done, social unlocked and one rescue net ("t_91") in the bag.
constexpr int WHALE_READY_LEVEL = 14;
ReturningSaveOptions WhaleReadySave(ReturningSaveOptions options = {});

// The store of the device holds the game's pre-order, bought before the game came out and not yet
// delivered to it (the embedded store's own file); false when the file cannot be written.
bool AddStorePreorder(const std::filesystem::path& dataFolder);
// The store holds a purchase of `packName` (store product `productId`) that the game was killed before
// granting: confirmed, not delivered.
bool AddStorePurchase(const std::filesystem::path& dataFolder, const std::string& productId, const std::string& packName,
                      const std::string& transactionId);

}  // namespace isle::app
