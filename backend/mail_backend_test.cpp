// The mailbox client against the back-end substitute over loopback: seeded mails listed per language,
// read and used once, input taken, deletes that are all or nothing, and marks kept over a restart.
#include <gtest/gtest.h>

#include <httplib.h>

#include "backend/backend_test_support.h"
#include "sdk/clients/tovi_mail_box.h"

namespace isle::sdk {
namespace {

using testing::LoopbackGame;
using testing::PumpUntil;

// Drives the mailbox client through a loopback server and checks both what the client reports and
// what the store has kept. The fixture seeds five mails before each test, and its helpers turn
// callback calls into plain return values by pumping until a callback has run. The first test is
// one long sequence in which each step relies on the marks left by the steps before it, with a
// restart in the middle. The second posts raw bodies past the client to reach the refusals.
MailBoxItem Mail(const std::string& id, MailContentType type, const std::string& reward = "") {
    MailBoxItem m;
    m.id = id;
    m.title = "title " + id;
    m.type = type;
    m.reward = reward;
    m.createdAt = 638'000'000'000'000'000;
    return m;
}

class MailBackend : public LoopbackGame {
protected:
    void SetUp() override {
        LoopbackGame::SetUp();
        server->Mails().AddMail(Mail("welcome", MailContentType::Normal));
        server->Mails().AddMail(Mail("gift", MailContentType::Reward, "gem:50"));
        server->Mails().AddMail(Mail("quiz", MailContentType::Input));
        // The empty user means everyone; the language hides this mail from the "en" list only, not
        // from the routes that take an id.
        server->Mails().AddMail(Mail("chao", MailContentType::Normal), "", "vi");
        MailBoxItem expired = Mail("old", MailContentType::Reward, "gem:1");
        // Zero would mean no expiry; 1 is a tick long past, so this mail is never listed and its
        // use answers 404.
        expired.expiredAt = 1;
        server->Mails().AddMail(expired);
    }
    std::vector<MailBoxItem> Mails(const std::string& lang) {
        // The outer optional tells that the callback ran, the inner one whether it brought a list.
        // Both misses return an empty vector, but only a callback that never ran fails the
        // expectation.
        std::optional<std::optional<std::vector<MailBoxItem>>> got;
        ToviMailBox::GetMails([&](std::optional<std::vector<MailBoxItem>> m) { got = std::move(m); }, lang, {});
        EXPECT_TRUE(PumpUntil(*rt, [&] { return got.has_value(); }));
        return got && *got ? **got : std::vector<MailBoxItem>{};
    }
    // "ok", or the error's status.
    std::string Ack(const std::function<void(ToviMailBox::Done, ToviMailBox::ErrorCallback)>& call) {
        std::optional<std::string> outcome;
        call([&] { outcome = "ok"; }, [&](int64_t code, const std::string&) { outcome = std::to_string(code); });
        EXPECT_TRUE(PumpUntil(*rt, [&] { return outcome.has_value(); }));
        // "none" means that neither callback ran in time.
        return outcome.value_or("none");
    }
    static std::vector<std::string> Ids(const std::vector<MailBoxItem>& mails) {
        std::vector<std::string> out;
        for (const auto& m : mails) out.push_back(m.id);
        return out;
    }
};

TEST_F(MailBackend, MailsAreReadUsedOnceAndKeptOverARestart) {
    StartGame("device-a");
    LogIn();
    EXPECT_EQ(Ids(Mails("en")), (std::vector<std::string>{"welcome", "gift", "quiz"}));
    EXPECT_EQ(Ids(Mails("vi")), (std::vector<std::string>{"welcome", "gift", "quiz", "chao"}));

    EXPECT_EQ(Ack([](auto ok, auto err) { ToviMailBox::ReadMail("welcome", ok, err); }), "ok");
    EXPECT_EQ(Ack([](auto ok, auto err) { ToviMailBox::UseMail("gift", ok, err); }), "ok");
    // The refusal travels as a 200 answer with the body "0", which the client hands to the error
    // callback with that status.
    EXPECT_EQ(Ack([](auto ok, auto err) { ToviMailBox::UseMail("gift", ok, err); }), "200");  // pays once
    // A note is used by its reader; an input mail only by its answer.
    EXPECT_EQ(Ack([](auto ok, auto err) { ToviMailBox::UseMail("welcome", ok, err); }), "ok");
    EXPECT_EQ(Ack([](auto ok, auto err) { ToviMailBox::UseMail("chao", ok, err); }), "ok");
    EXPECT_EQ(Ack([](auto ok, auto err) { ToviMailBox::UseMail("quiz", ok, err); }), "400");
    EXPECT_EQ(Ack([](auto ok, auto err) { ToviMailBox::UseMail("old", ok, err); }), "404");
    // The "&" must survive the query string; the InputOf check below would otherwise see a
    // shortened text.
    EXPECT_EQ(Ack([](auto ok, auto err) { ToviMailBox::SubmitInput("quiz", "blue & green", ok, err); }), "ok");
    // The first answer has set the used mark, so "red" changes nothing and the stored input stays.
    EXPECT_EQ(Ack([](auto ok, auto err) { ToviMailBox::SubmitInput("quiz", "red", ok, err); }), "200");
    EXPECT_EQ(server->Mails().InputOf(*core->UserId, "quiz"), "blue & green");
    EXPECT_EQ(Ack([](auto ok, auto err) { ToviMailBox::ActivatedTriggerPoint("level_5", ok, err); }), "ok");

    // One unknown id refuses the whole delete.
    EXPECT_EQ(Ack([](auto ok, auto err) { ToviMailBox::DeleteMails({"welcome", "nope"}, ok, err); }), "404");
    // This succeeds only because the refused delete above left "welcome" visible.
    EXPECT_EQ(Ack([](auto ok, auto err) { ToviMailBox::DeleteMails({"welcome"}, ok, err); }), "ok");

    // Nothing is seeded again after this point, so the mails and marks seen below come from the
    // database.
    rt.reset();
    server.reset();
    StartServer();
    StartGame("device-a");
    LogIn();
    auto mails = Mails("en");
    // An assertion, not an expectation, because the next lines index into the list.
    ASSERT_EQ(Ids(mails), (std::vector<std::string>{"gift", "quiz"}));
    EXPECT_TRUE(mails[0].used && mails[0].read);
    EXPECT_EQ(mails[0].reward, "gem:50");
    const auto notes = Mails("vi");
    ASSERT_EQ(Ids(notes), (std::vector<std::string>{"gift", "quiz", "chao"}));
    EXPECT_TRUE(notes[2].used) << "a used note stays used, so deleting the used mail takes it";
    std::optional<int64_t> count;
    ToviMailBox::GetMailCount([&](int64_t n) { count = n; }, {});
    std::optional<MailNumnberInfo> numbers;
    // The numbers may arrive as none, so a separate flag records that the callback ran.
    bool numbered = false;
    ToviMailBox::GetMailNumber([&](std::optional<MailNumnberInfo> n) { numbers = n, numbered = true; }, {});
    ASSERT_TRUE(PumpUntil(*rt, [&] { return count && numbered; }));
    EXPECT_EQ(*count, 3);  // "chao" counts too: the count is of every language
    ASSERT_TRUE(numbers);
    // Only "gift" counts as a reward; "old" is one too, but has expired.
    EXPECT_EQ(numbers->Reward, 1);
    EXPECT_EQ(numbers->Total, 3);

    // Another player still has the gift to use.
    StartGame("device-b");
    LogIn();
    // Marks are kept per player, so the use by the first player does not spend the gift for this
    // one.
    EXPECT_EQ(Ack([](auto ok, auto err) { ToviMailBox::UseMail("gift", ok, err); }), "ok");
}

TEST_F(MailBackend, MalformedDeletesAreRefusedAndChangeNothing) {
    StartGame("device-a");
    LogIn();
    httplib::Client client("127.0.0.1", server->port());
    const httplib::Headers auth{{"Authorization", "Bearer " + core->GetAccessToken()}};
    // Broken JSON, an object, an array with a number in it, and an empty body.
    for (const std::string body : {"[welcome", R"({"ids":["welcome"]})", R"(["welcome",3])", ""}) {
        SCOPED_TRACE(body);
        auto res = client.Post("/api/mail/delete", auth, body, "application/json");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 400);
        EXPECT_NE(res->body.find("not a JSON array of mail ids"), std::string::npos);
    }
    // 2000 bytes is over the store's limit of 1024, so the answer is refused before any mark is
    // set.
    auto res = client.Get("/api/mail/processInput/quiz?inputValue=" + std::string(2000, 'x'), auth);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 400);
    // Three of the bodies name "welcome", so a partly applied delete would show here.
    EXPECT_EQ(Ids(Mails("en")), (std::vector<std::string>{"welcome", "gift", "quiz"}));
    EXPECT_EQ(server->Mails().InputOf(*core->UserId, "quiz"), "");
}

}  // namespace
}  // namespace isle::sdk
