// The mail's MessagePack form: round trip, short and long arrays, nil, and wrong element types.
#include "sdk/core/mail_box_item_formatter.h"

#include <gtest/gtest.h>

#include "sdk/core/msgpack_fields.h"

namespace isle::sdk {
namespace {

// Builds array bodies by hand, so that the tests can feed the formatter lengths and element types
// Serialize does not write. The first test follows bodies that must be read, the second those that
// must end in DecodeError. The count n has to match what fill packs: too few elements read as a
// truncated body, too many as trailing bytes.
std::string PackElements(const std::function<void(msgpack::packer<msgpack::sbuffer>&)>& fill, uint32_t n) {
    msgpack::sbuffer b;
    msgpack::packer<msgpack::sbuffer> pk(b);
    pk.pack_array(n);
    fill(pk);
    return std::string(b.data(), b.size());
}

TEST(MailBoxItemMessagePack, CarriesSevenFieldsAndReadsAnyLength) {
    MailBoxItem mail;
    mail.id = "m1";
    mail.title = "Hi";
    mail.body = "Body";
    mail.type = MailContentType::OpenLink;
    mail.reward = "gem:5";
    mail.rewardType = "gem";
    mail.link = "https://isle.example/news";
    // Needs more than 32 bits, so the round trip covers wide integers too.
    mail.createdAt = 638'000'000'000'000'000;
    mail.read = true;
    auto back = MailBoxItemFormatter::Unpack(MailBoxItemFormatter::Pack(mail));
    ASSERT_TRUE(back);
    // The other fields this form leaves out still have their defaults in mail and need no
    // clearing.
    MailBoxItem expected = mail;
    expected.rewardType.clear();  // never carried in this form
    expected.read = false;
    EXPECT_EQ(*back, expected);

    // Stops after reward, so link and createdAt must keep their defaults; the nil at index 1 must
    // read as an empty title.
    auto five = MailBoxItemFormatter::Unpack(PackElements(
        [](auto& pk) {
            pk.pack(std::string("m5"));
            pk.pack_nil();
            pk.pack(std::string("b"));
            pk.pack_int32(2);
            pk.pack(std::string("coin:1"));
        },
        5));
    ASSERT_TRUE(five);
    EXPECT_EQ(five->id, "m5");
    EXPECT_EQ(five->title, "");
    EXPECT_EQ(five->type, MailContentType::Reward);
    EXPECT_EQ(five->reward, "coin:1");
    EXPECT_EQ(five->link, "");
    EXPECT_EQ(five->createdAt, 0);

    auto nine = MailBoxItemFormatter::Unpack(PackElements(
        [](auto& pk) {
            // Index 3 is the type and index 6 is createdAt. Indices 7 and 8 lie past the last
            // field and must be ignored.
            for (int i = 0; i < 9; ++i) i == 3 ? pk.pack_int32(4) : i == 6 ? pk.pack_int64(5) : pk.pack(std::string("x"));
        },
        9));
    ASSERT_TRUE(nine);
    EXPECT_EQ(nine->createdAt, 5);
    EXPECT_EQ(nine->type, MailContentType::Input);

    EXPECT_FALSE(MailBoxItemFormatter::Unpack(MailBoxItemFormatter::Pack(std::nullopt)));
    auto list = MailBoxItemFormatter::UnpackArray(MailBoxItemFormatter::PackArray(std::vector<MailBoxItem>{mail, mail}));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->size(), 2u);
    EXPECT_FALSE(MailBoxItemFormatter::UnpackArray(MailBoxItemFormatter::PackArray(std::nullopt)));
}

TEST(MailBoxItemMessagePack, WrongTypesAndBrokenBodiesThrow) {
    // The 7 lands on title, which takes only a string or nil.
    const std::string wrongType = PackElements([](auto& pk) { pk.pack(std::string("m")), pk.pack_int32(7); }, 2);
    const std::string typeAsText = PackElements(
        [](auto& pk) {
            for (int i = 0; i < 4; ++i) pk.pack(std::string("x"));
        },
        4);
    // The last element is createdAt 0, a single byte, so dropping it leaves six elements under a
    // header that promises seven.
    std::string truncated = MailBoxItemFormatter::Pack(MailBoxItem{});
    truncated.pop_back();
    for (const auto& bytes : {wrongType, typeAsText, truncated, std::string("\xc1"), std::string()}) {
        EXPECT_THROW(MailBoxItemFormatter::Unpack(bytes), DecodeError);
    }
    // A single mail is itself an array, so the outer check passes and the failure comes from its
    // first element, a string where a mail is expected.
    EXPECT_THROW(MailBoxItemFormatter::UnpackArray(MailBoxItemFormatter::Pack(MailBoxItem{})), DecodeError);
}

}  // namespace
}  // namespace isle::sdk
