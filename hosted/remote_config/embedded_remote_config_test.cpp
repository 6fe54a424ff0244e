// The embedded remote configuration serves the shipped document with the data folder's overrides,
// hands out shipped assets by reference, keeps what was activated across starts, reads booleans the
// service's way, and answers a later fetch within its maximum age from what it fetched before.
#include "hosted/remote_config/embedded_remote_config.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "engine/files.h"
#include "engine/log.h"

namespace isle::hosted {
namespace {
namespace fs = std::filesystem;

// The folder name carries the process id, so test processes running side by side keep apart. Tests
// within one process share the path, which is why SetUp clears it before creating it.
struct ConfigFolder : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("isle-rc-" + std::to_string(::getpid()));
    // Milliseconds, read through the lambda in Make at the time of each call. The clock stands
    // still until a test moves it, and the fixture must outlive the service, since the lambda
    // holds `this`.
    int64_t nowMs = 1000;
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Knows a single asset, `ads_reward`; any other name yields nullopt, which is how a reference
    // to a missing asset is played through.
    std::unique_ptr<EmbeddedRemoteConfig> Make(const std::string& shipped) {
        return std::make_unique<EmbeddedRemoteConfig>(
            dir, shipped,
            [](const std::string& asset) -> std::optional<std::string> {
                if (asset == "ads_reward") return std::string(R"([{"adsName":"x"}])");
                return std::nullopt;
            },
            [this] { return nowMs; });
    }
    // Fetch then activate, with the frames between.
    static FetchStatus FetchAndActivate(IRemoteConfig& rc, int64_t maxAge = 0) {
        // Throttled is what the caller gets if no answer arrives. The callback writes to this
        // local by reference, so the Update below has to deliver it before the method returns.
        FetchStatus status = FetchStatus::Throttled;
        rc.Fetch(maxAge, [&](FetchStatus s, const std::string&) { status = s; });
        rc.Update();
        rc.Activate({});
        rc.Update();
        return status;
    }
};

TEST_F(ConfigFolder, TheServerIsTheShippedDocumentWithTheFoldersOverridesAndActivationOutlivesTheGame) {
    // One key for each form a value can take: a plain text, a reference to an asset that exists, a
    // JSON object handed out as its text, and a reference that cannot be resolved.
    const std::string shipped =
        R"({"enable_social":"true","ads_reward":{"asset":"ads_reward"},"test_ids":{"ids":[]},"gone":{"asset":"missing"}})";
    // The override is a text whose content happens to be JSON. It is handed out unescaped, so
    // `test_ids` reads {"ids":["d1"]} and nothing of the shipped object remains.
    ASSERT_TRUE(engine::WriteFileAtomic(dir / EmbeddedRemoteConfig::SERVER_FILE, R"({"test_ids":"{\"ids\":[\"d1\"]}"})"));
    engine::LogCapture log;
    {
        auto rc = Make(shipped);
        rc->SetDefaults({{"only_default", "d"}}, {});
        // Compares `text` and not StringValue(), because the latter gives "" both for an unset key
        // and for an empty value.
        EXPECT_EQ(rc->GetValue("enable_social").text, std::nullopt) << "nothing is active before the activation";
        EXPECT_EQ(rc->GetValue("only_default").StringValue(), "d");
        ASSERT_EQ(FetchAndActivate(*rc), FetchStatus::Success);
        EXPECT_EQ(rc->GetValue("ads_reward").StringValue(), R"([{"adsName":"x"}])");
        EXPECT_EQ(rc->GetValue("test_ids").StringValue(), R"({"ids":["d1"]})");
        EXPECT_FALSE(rc->GetValue("gone").text.has_value());
        EXPECT_TRUE(log.Contains("missing asset missing"));
    }
    // This second service ships an empty document and never fetches, so "true" can come only from
    // the set the first one left in the folder.
    auto again = Make("{}");
    EXPECT_EQ(again->GetValue("enable_social").StringValue(), "true") << "the active set is kept across runs";
}

TEST_F(ConfigFolder, AnUnreadableShippedDocumentFailsTheFetchAndChangesNothingActive) {
    // Valid JSON, but an array: the fetch has to reject the shape of the document, not just broken
    // syntax.
    auto rc = Make("[1,2]");
    std::string error;
    // Starts as the opposite of the expected result. Still Success after the call proves that
    // nothing was answered inside it; Failure after Update proves that the callback ran.
    FetchStatus status = FetchStatus::Success;
    rc->Fetch(0, [&](FetchStatus s, const std::string& e) {
        status = s;
        error = e;
    });
    EXPECT_EQ(status, FetchStatus::Success) << "answers come at the next Update";
    rc->Update();
    EXPECT_EQ(status, FetchStatus::Failure);
    EXPECT_NE(error.find("not a JSON object"), std::string::npos);
    // Preset to true for the same reason: only a callback reporting false can make the expectation
    // below hold.
    bool changed = true;
    rc->Activate([&](bool c) { changed = c; });
    rc->Update();
    EXPECT_FALSE(changed);
    EXPECT_FALSE(fs::exists(dir / EmbeddedRemoteConfig::ACTIVE_FILE));
}

TEST_F(ConfigFolder, AFetchWithinItsMaximumAgeDoesNotAskTheServerAgain) {
    auto rc = Make(R"({"k":"1"})");
    ASSERT_EQ(FetchAndActivate(*rc, 3600), FetchStatus::Success);
    ASSERT_TRUE(engine::WriteFileAtomic(dir / EmbeddedRemoteConfig::SERVER_FILE, R"({"k":"2"})"));
    // One minute passes, well under the 3600 seconds allowed, so the changed file goes unnoticed
    // and `k` stays "1". The next fetch allows an age of 0, asks again and gets "2".
    nowMs += 60 * 1000;
    FetchAndActivate(*rc, 3600);
    EXPECT_EQ(rc->GetValue("k").StringValue(), "1");
    FetchAndActivate(*rc, 0);
    EXPECT_EQ(rc->GetValue("k").StringValue(), "2");
}

TEST(RemoteConfigValue, ReadsBooleansTheServicesWay) {
    // The empty text and nullopt are false without being malformed, while "2" and "enabled" are
    // false and malformed. Callers can thus tell a switched-off flag from a typing error.
    struct Case {
        std::optional<std::string> text;
        bool value, malformed;
    } cases[] = {{"1", true, false},     {"true", true, false},  {"True", true, false}, {"t", true, false},
                 {"yes", true, false},   {"y", true, false},     {"ON", true, false},   {"0", false, false},
                 {"false", false, false}, {"f", false, false},   {"no", false, false},  {"n", false, false},
                 {"off", false, false},  {"", false, false},     {std::nullopt, false, false},
                 {"2", false, true},     {"enabled", false, true}};
    for (const auto& c : cases) {
        bool malformed = false;
        EXPECT_EQ(RemoteConfigValue{c.text}.BooleanValue(&malformed), c.value) << c.text.value_or("<unset>");
        EXPECT_EQ(malformed, c.malformed) << c.text.value_or("<unset>");
    }
}

}  // namespace
}  // namespace isle::hosted
