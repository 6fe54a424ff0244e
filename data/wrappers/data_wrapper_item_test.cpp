// Inventory clamps, the running goods total, fish, energy stamps, the messages of each operation, and
// decorations going to storage as instances.
#include "data/wrappers/data_wrapper_item.h"

#include <climits>

#include "data/wrappers/data_wrapper_state_fixture.h"

namespace isle::data {
namespace {

using Strings = std::vector<std::string>;

// Runs the item and storage wrappers against a fixture's player record, island, clock and message
// bus. Tests fill the record first and then call Start, since the index and the total are built
// from what is loaded. Later checks read amounts back through the wrapper or straight from the
// record, and compare the exact messages in order. The last test leaves Start out on purpose.
struct Inventory : testing::StateWrapperFixture {};

TEST_F(Inventory, AddAndRemoveClampTheAmountButMoveTheTotalByTheAmountAsked) {
    struct Case {
        const char* id;
        int held;
        int delta;  // > 0 add, < 0 remove
        int amount;
        int totalMove;
        Strings messages;
    };
    // The first row reaches 1000003 and is cut to 999999 while the total still moves by 5; the
    // second would reach -7 and stops at 0 while the total moves by -10. The ss_ and s_ ids match
    // neither counted prefix, so their total stays put.
    const Case cases[] = {
        {"m_01", 999998, 5, 999999, 5, {"OnReceiveItem m_01 5 false", "OnDataChange"}},
        {"m_01", 3, -10, 0, -10, {"OnConsumeItem m_01 10", "OnDataChange"}},
        {"t_01", 0, 4, 4, 4, {"OnReceiveItem t_01 4 false", "OnDataChange"}},
        {"ss_001", 7, -2, 5, 0, {"OnConsumeItem ss_001 2", "OnDataChange"}},
        {"s_48", 0, 1000005, 999999, 0, {"OnReceiveItem s_48 1000005 false", "OnDataChange"}},
        {"m_fish", 0, 3, 3, 0, {"OnReceiveItem m_fish 3 false", "OnDataChange"}},
        {"m_fish", 3, -1, 2, -1, {"OnConsumeItem m_fish 1", "OnDataChange"}},
    };
    for (const Case& c : cases) {
        // A fresh record for each row keeps amounts, fish and achievements from leaking into the
        // next one.
        data = GameData();
        data.maps = {map};
        data.inventory = {CountObject(c.id, c.held)};
        Start();
        // The total already includes the loaded amount, 999998 in the first row, so the test
        // compares the difference.
        int total = DataWrapperItem::InventoryCount();
        if (c.delta > 0) DataWrapperItem::AddItem(c.id, c.delta);
        else DataWrapperItem::RemoveItem(c.id, -c.delta);
        EXPECT_EQ(DataWrapperItem::GetItem(c.id), c.amount) << c.id << " " << c.delta;
        EXPECT_EQ(DataWrapperItem::InventoryCount() - total, c.totalMove) << c.id << " " << c.delta;
        EXPECT_EQ(bus.Take(), c.messages) << c.id << " " << c.delta;
    }
}

// The three t_01 records hold 3, 7 and 1, so the first becomes 7. The total is 5 + 7 = 12, without
// the 9 fish and the 50 of ss_001.
TEST_F(Inventory, InitialTotalCountsMaterialsAndToolsButNotFishAndDuplicatesKeepTheLarger) {
    data.inventory = {CountObject("m_01", 5), CountObject("t_01", 3), CountObject("m_fish", 9),
                      CountObject("ss_001", 50), CountObject("t_01", 7), CountObject("t_01", 1)};
    Start();
    EXPECT_EQ(DataWrapperItem::GetItem("t_01"), 7);
    EXPECT_EQ(DataWrapperItem::InventoryCount(), 12);
    DataWrapperItem::AddItem("t_01", 1);
    EXPECT_EQ(data.inventory[1].countValue, 8);  // only the first record of an id moves
    EXPECT_EQ(data.inventory[4].countValue, 7);
}

// Two loaded counts of 2000000000 sum to 4000000000, beyond an int, so the total starts at INT_MAX
// and adding 5 leaves it there.
TEST_F(Inventory, HugeLoadedCountsSaturateTheTotalInsteadOfOverflowing) {
    data.inventory = {CountObject("m_01", 2000000000), CountObject("t_01", 2000000000)};
    Start();
    EXPECT_EQ(DataWrapperItem::InventoryCount(), INT_MAX);
    DataWrapperItem::AddItem("m_01", 5);
    EXPECT_EQ(DataWrapperItem::InventoryCount(), INT_MAX);
    // Set one above the lowest int, so that removing 5 would pass the limit and has to stop at
    // INT_MIN.
    DataWrapperItem::SetInventoryCount(INT_MIN + 1);
    DataWrapperItem::RemoveItem("m_01", 5);
    EXPECT_EQ(DataWrapperItem::InventoryCount(), INT_MIN);
}

TEST_F(Inventory, QueriesMakeZeroRecordsExceptForAnEmptyId) {
    Start();
    EXPECT_EQ(DataWrapperItem::GetItem(""), 0);
    EXPECT_TRUE(data.inventory.empty());
    // The first query appends the zero record; the repeat below must find it and not append a
    // second.
    EXPECT_EQ(DataWrapperItem::GetItem("m_02"), 0);
    ASSERT_EQ(data.inventory.size(), 1u);
    EXPECT_EQ(data.inventory[0].id, "m_02");
    EXPECT_EQ(DataWrapperItem::GetItem("m_02"), 0);
    EXPECT_EQ(data.inventory.size(), 1u);
}

// Follows the list and the record as they part: adding gives 3 and 3, removing 1 leaves 3 listed
// and 2 recorded, trimming to two entries gives 2 and 1, and eating one leaves 1 and 1.
TEST_F(Inventory, FishAreListedPerUnitAndFoodIsTrimmedToTheLimit) {
    Start();
    DataWrapperItem::AddItem("m_fish", 3);
    EXPECT_EQ(data.fishs, (Strings{"m_fish", "m_fish", "m_fish"}));
    EXPECT_EQ(DataWrapperItem::InventoryCount(), 0);
    DataWrapperItem::RemoveItem("m_fish", 1);
    EXPECT_EQ(DataWrapperItem::FishCount(), 3);  // removal leaves the list to the food operations
    engine::LogCapture log;
    EXPECT_EQ(DataWrapperItem::GetAllFoodInInventory(), (Strings{"m_fish", "m_fish"}));
    EXPECT_EQ(log.Count("Remove food"), 1u);
    EXPECT_EQ(DataWrapperItem::GetItem("m_fish"), 1);
    DataWrapperItem::ConsumeFood("m_fish");
    EXPECT_EQ(DataWrapperItem::FishCount(), 1);
}

// The held amount is cut at 999999, but the receive counter reaches 1000003 because it adds the
// amounts asked.
TEST_F(Inventory, CountersAreAchievementsOfTheCurrentIsland) {
    Start();
    DataWrapperItem::AddItem("m_01", 4);
    DataWrapperItem::AddItem("m_01", 999999);
    DataWrapperItem::RemoveItem("m_01", 6);
    EXPECT_EQ(Achievement(AchievementType::ReceiveItem, "m_01"), 4 + 999999);
    EXPECT_EQ(Achievement(AchievementType::ConsumeItem, "m_01"), 6);
}

// The gem goes from 10 to 15 as an add of 5. The coin is already 5, so it becomes a removal of 0
// that still sends both messages.
TEST_F(Inventory, GemAndCoinWritesGoThroughAddOrRemove) {
    data.inventory = {CountObject("ss_001", 10), CountObject("ss_003", 5)};
    Start();
    DataWrapperItem::SetGem(15);
    DataWrapperItem::SetCoin(5);
    EXPECT_EQ(bus.Take(), (Strings{"OnReceiveItem ss_001 5 false", "OnDataChange", "OnConsumeItem ss_003 0", "OnDataChange"}));
    EXPECT_EQ(DataWrapperItem::Gem(), 15);
}

TEST_F(Inventory, EnergyWritesStampTheRegenerationAtOrAboveTheCap) {
    struct Case {
        int held, value;
        int stamps;
        Strings messages;
    };
    // The expected stamps imply a cap of 100. From 100 to 120 both checks in SetEnergy fire, hence
    // 2, though the assertions just tell zero from non-zero.
    const Case cases[] = {
        {40, 40, 0, {"OnConsumeItem ss_000 0", "OnDataChange"}},
        {100, 120, 2, {"OnReceiveItem ss_000 20 false", "OnDataChange"}},
        {90, 100, 1, {"OnReceiveItem ss_000 10 false", "OnDataChange"}},
        {120, 30, 1, {"OnConsumeItem ss_000 90", "OnDataChange"}},
    };
    for (const Case& c : cases) {
        data = GameData();
        data.maps = {map};
        data.inventory = {CountObject("ss_000", c.held)};
        data.energyAddTimeStamp = 7;
        Start();
        // Cleared after Start, so a later 90 can only come from the stamp; likewise the time moves
        // from 7 to 5000 only if stamped.
        DataWrapperInfo::EnergyCoolDown() = 0;
        now = 5000;
        DataWrapperItem::SetEnergy(c.value);
        EXPECT_EQ(DataWrapperItem::Energy(), c.value) << c.held;
        EXPECT_EQ(DataWrapperInfo::EnergyCoolDown(), c.stamps ? 90 : 0) << c.held;
        EXPECT_EQ(data.energyAddTimeStamp, c.stamps ? 5000 : 7) << c.held;
        EXPECT_EQ(bus.Take(), c.messages) << c.held;
    }
}

TEST_F(Inventory, DecorationsBecomeStoredInstancesAtTheirTopLevel) {
    // An instance numbered 004 is already on the island, so the two new ones are expected as 005
    // and 006.
    map->decoration.push_back(std::make_shared<DecorationState>("d_25", Vector2IntSerializable(3, 3), "d_25_004", false, 1));
    Start();
    DataWrapperItem::AddItem("d_25", 2);
    EXPECT_EQ(bus.Take(), (Strings{"OnDecorToStorage d_25"}));
    EXPECT_TRUE(data.inventory.empty());
    StoreObject& entry = DataWrapperStorage::GetObjectInStorage("d_25");
    EXPECT_EQ(entry.countValue, 2);
    EXPECT_EQ(entry.currentIDs, (Strings{"d_25_005", "d_25_006"}));
    ASSERT_EQ(map->decoration.size(), 3u);
    // Starts at 1 because index 0 is the decoration placed before the add, which must remain as it
    // was.
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(map->decoration[i]->currentID, entry.currentIDs[i - 1]);
        EXPECT_TRUE(map->decoration[i]->isInStorage);
        EXPECT_EQ(map->decoration[i]->level, 2);
        EXPECT_EQ(*map->decoration[i]->position, Vector2IntSerializable(0, 0));
    }

    // Removal takes ids from the front, so 005 goes and 006 stays, and the island drops from three
    // states to two. The entry reference is still usable because this call finds the existing
    // entry and appends none.
    DataWrapperItem::RemoveItem("d_25", 1);
    EXPECT_TRUE(bus.Take().empty());
    EXPECT_EQ(entry.countValue, 1);
    EXPECT_EQ(entry.currentIDs, (Strings{"d_25_006"}));
    ASSERT_EQ(map->decoration.size(), 2u);
    EXPECT_EQ(map->decoration[1]->currentID, "d_25_006");
}

TEST_F(Inventory, StorageListsPositiveEntriesAndTakingOutUnflagsTheInstance) {
    auto placed = std::make_shared<DecorationState>("d_25", Vector2IntSerializable(1, 1), "d_25_001", false, 1);
    placed->isInStorage = true;
    map->decoration.push_back(placed);
    Start();
    DataWrapperStorage::AddObjectToStorage("d_25", "d_25_001", 1);
    DataWrapperStorage::AddObjectToStorage("b_9", "b_9", 1);
    // Storage counts have no floor: 1 - 3 gives -2, and the listing must leave that entry out.
    DataWrapperStorage::RemoveObjectFromStorage("b_9", "b_9", 3);
    // The lookup alone creates a zero entry, which the listing must also skip.
    DataWrapperStorage::GetObjectInStorage("d_99");
    auto all = DataWrapperStorage::GetAllObjectsInStorage();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].id, "d_25");
    EXPECT_EQ(DataWrapperStorage::GetObjectInStorage("b_9").countValue, -2);
    EXPECT_TRUE(DataWrapperStorage::GetObjectInStorage("b_9").currentIDs.empty());

    // The instance stays on the island; its flag is cleared and its id leaves the entry.
    DataWrapperStorage::RemoveObjectFromStorage("d_25", "d_25_001", 1);
    EXPECT_FALSE(placed->isInStorage);
    EXPECT_TRUE(DataWrapperStorage::GetObjectInStorage("d_25").currentIDs.empty());
}

// With no player record, AddItem logs and sends nothing, and GetItem falls back to 0.
TEST_F(Inventory, CallsBeforeInitialisationAreRefusedAndLogged) {
    engine::LogCapture log;
    DataWrapperItem::AddItem("m_01", 1);
    EXPECT_EQ(DataWrapperItem::GetItem("m_01"), 0);
    EXPECT_TRUE(log.Contains("before the inventory was initialised"));
    EXPECT_TRUE(bus.Take().empty());
}

}  // namespace
}  // namespace isle::data
