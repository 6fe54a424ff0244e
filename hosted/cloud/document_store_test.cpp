// Typed reads of a snapshot and the wire form of a batch.
#include "hosted/cloud/document_store.h"

#include <gtest/gtest.h>

namespace isle::hosted {
namespace {

// Checks plain data with no store behind it: typed reads of a snapshot's fields, DeepEqual on
// parsed JSON, and the JSON that BatchToJson makes of a batch. The inputs are built in place, so
// no test here waits for an Update.
TEST(DocumentSnapshot, TypedReads) {
    DocumentSnapshot s;
    s.exists = true;
    s.fields = CloudJson::parse(R"({"maps": [{"userId": "a"}], "texts": ["a", "b"], "mixed": [{"userId": "a"}, "b"],
                                   "n": 3, "f": 0.5, "t": "x", "b": true})");
    EXPECT_EQ(s.GetListOfMaps("maps")->size(), 1u);
    EXPECT_FALSE(s.GetListOfMaps("texts"));  // old-format follow arrays: the reader falls back to texts
    EXPECT_EQ(*s.GetListOfTexts("texts"), (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(s.GetListOfMaps("mixed"));
    EXPECT_FALSE(s.GetListOfTexts("mixed"));
    EXPECT_EQ(s.GetInt64("n"), 3);
    EXPECT_FALSE(s.GetInt64("f"));
    // A whole number also reads as a double, while the 0.5 above gives no integer rather than a
    // rounded one.
    EXPECT_EQ(s.GetDouble("n"), 3.0);
    EXPECT_EQ(s.GetString("t"), "x");
    EXPECT_FALSE(s.GetString("n"));
    EXPECT_EQ(s.GetBool("b"), true);
    EXPECT_FALSE(s.GetString("absent"));
}

TEST(DocumentSnapshot, DeepEqualIgnoresKeyOrderButNotKeySets) {
    const auto J = [](const char* t) { return CloudJson::parse(t); };
    EXPECT_TRUE(DeepEqual(J(R"({"a": 1, "b": [1, {"c": 2, "d": 3}]})"), J(R"({"b": [1, {"d": 3, "c": 2}], "a": 1})")));
    // A key that holds null still counts as a key, so the two objects differ.
    EXPECT_FALSE(DeepEqual(J(R"({"a": 1})"), J(R"({"a": 1, "b": null})")));
    EXPECT_FALSE(DeepEqual(J(R"([1, 2])"), J(R"([2, 1])")));
    // Numbers compare by value, whether written as integer or float; a text never equals a number.
    EXPECT_TRUE(DeepEqual(J("1"), J("1.0")));
    EXPECT_FALSE(DeepEqual(J(R"("1")"), J("1")));
}

TEST(WriteBatch, WireForm) {
    WriteBatch b;
    b.Merge("Follows", "t", CloudJson::object(), {FieldTransform::Prepend("recentLikes", {{"userId", "me"}}, 5)})
        .ifVersion = 4;
    // A delete is written with neither fields nor transforms, while the merge above keeps its
    // empty fields object.
    b.Delete("Map_2", "me");
    EXPECT_EQ(BatchToJson(b), CloudJson::parse(R"({"writes": [
        {"op": "merge", "collection": "Follows", "id": "t", "fields": {},
         "transforms": [{"field": "recentLikes", "prepend": {"userId": "me"}, "keep": 5}], "ifVersion": 4},
        {"op": "delete", "collection": "Map_2", "id": "me"}]})"));
}

}  // namespace
}  // namespace isle::hosted
