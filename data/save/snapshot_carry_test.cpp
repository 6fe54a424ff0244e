/*
 * Checks CarryChange, which takes the change between two JSON states, before and after, and
 * applies it to a third, the copy. The cases are rows of JSON text run through one loop, so a
 * further rule can be covered by adding a row. Together they show that the result is the copy plus
 * the difference, not the after state itself.
 */
#include "data/save/snapshot_carry.h"

#include <gtest/gtest.h>

namespace isle::data {
namespace {
using Json = nlohmann::ordered_json;

TEST(SnapshotCarry, TheCopyGainsWhatTheChangeGaveAndKeepsWhatItHadOfItsOwn) {
    // In each row the copy differs from before; if they were equal, simply taking over after would
    // pass as well.
    struct Case {
        const char* what;
        const char* copy;
        const char* before;
        const char* after;
        const char* expected;
    };
    // In the first row ss_001 rises from 40 to 120, so the copy's 10 becomes 90, while ss_000 does
    // not move and keeps its 50. Bank progress follows another rule: it falls from 300 to 0 and
    // the copy's 250 becomes 0, not -50.
    const Case cases[] = {
        {"a count moves by the amount given, not to the live value",
         R"({"inventory":[{"id":"ss_001","count":10},{"id":"ss_000","count":50}]})",
         R"({"inventory":[{"id":"ss_001","count":40},{"id":"ss_000","count":20}]})",
         R"({"inventory":[{"id":"ss_001","count":120},{"id":"ss_000","count":20}]})",
         R"({"inventory":[{"id":"ss_001","count":90},{"id":"ss_000","count":50}]})"},
        {"an item new to the live list is matched by its id in the copy, wherever it stands",
         R"({"inventory":[{"id":"t_41","count":1},{"id":"ss_001","count":5}]})",
         R"({"inventory":[{"id":"ss_001","count":5}]})",
         R"({"inventory":[{"id":"ss_001","count":5},{"id":"t_41","count":5}]})",
         R"({"inventory":[{"id":"t_41","count":6},{"id":"ss_001","count":5}]})"},
        {"an item the copy lacks is appended",
         R"({"inventory":[]})",
         R"({"inventory":[{"id":"ss_001","count":5}]})",
         R"({"inventory":[{"id":"ss_001","count":5},{"id":"bs_02","count":2}]})",
         R"({"inventory":[{"id":"bs_02","count":2}]})"},
        {"names appended to a list are appended after the copy's own",
         R"({"iapPackBought":["gem_1"],"iapTransactionIds":["t1"]})",
         R"({"iapPackBought":["gem_1","gem_2"],"iapTransactionIds":["t1","t2"]})",
         R"({"iapPackBought":["gem_1","gem_2","starter_pack"],"iapTransactionIds":["t1","t2","t3"]})",
         R"({"iapPackBought":["gem_1","starter_pack"],"iapTransactionIds":["t1","t3"]})"},
        {"a state emptied is emptied, a flag and a stamp set are set",
         R"({"bank":{"progress":250,"fullTimeStamp":0,"hideTimeStamp":0},"pass":{"hasUnlockPremium":false}})",
         R"({"bank":{"progress":300,"fullTimeStamp":1000,"hideTimeStamp":0},"pass":{"hasUnlockPremium":false}})",
         R"({"bank":{"progress":0,"fullTimeStamp":0,"hideTimeStamp":2000},"pass":{"hasUnlockPremium":true}})",
         R"({"bank":{"progress":0,"fullTimeStamp":0,"hideTimeStamp":2000},"pass":{"hasUnlockPremium":true}})"},
        {"what the change did not touch stays as the copy has it",
         R"({"level":6,"tutorials":["tt0_1"],"exp":3})",
         R"({"level":7,"tutorials":["tt0_1","tt0_1_2"],"exp":3})",
         R"({"level":7,"tutorials":["tt0_1","tt0_1_2"],"exp":4})",
         R"({"level":6,"tutorials":["tt0_1"],"exp":4})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Parsed afresh for each row because CarryChange edits this object in place.
        Json copy = Json::parse(c.copy);
        CarryChange(copy, Json::parse(c.before), Json::parse(c.after));
        // ordered_json compares object keys and array items in order, so an item added at the
        // wrong place fails too.
        EXPECT_EQ(copy, Json::parse(c.expected));
    }
}

}  // namespace
}  // namespace isle::data
