/*
 * Pins CustomObject's JSON form: the exact text when writing, and tolerance for partial objects
 * when reading.
 */
#include "engine/bounded_json.h"
#include "sdk/samples/custom_object.h"

#include <gtest/gtest.h>

namespace isle::sdk::samples {
namespace {

TEST(CustomObject, WritesItsFieldsInOrderAndKeepsDefaultsForMissingOnes) {
    // Aggregate initialisation follows declaration order, so reordering the members changes what
    // these values mean.
    CustomObject o{"12 Harbour Road", 31, 630'000'000'000'000'000, true, 1'700'000'000'000, {1, 2, 3}};
    nlohmann::ordered_json j;
    to_json(j, o);
    EXPECT_EQ(j.dump(), R"({"address":"12 Harbour Road","age":31,"birthDay":630000000000000000,"isMale":true,)"
                        R"("updateTime":1700000000000,"progress":[1,2,3]})");

    CustomObject back;
    from_json(engine::ParseJsonText<nlohmann::ordered_json>(R"({"age":7,"progress":[4],"unknown":1})"), back);
    // Sent fields replace the defaults, and the unknown key is ignored.
    EXPECT_EQ(back.age, 7);
    EXPECT_EQ(back.progress, (std::vector<int32_t>{4}));
    EXPECT_EQ(back.address, "");
    EXPECT_FALSE(back.isMale);
}

}  // namespace
}  // namespace isle::sdk::samples
