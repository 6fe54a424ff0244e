// Event and login spill files: names in UTC with milliseconds, no overwrite, ageing, damaged lines.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/bounded_json.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/text_format.h"
#include "sdk/analytics/save_login_service.h"
#include "sdk/analytics/write_file_service.h"

namespace isle::sdk {
namespace {

namespace fs = std::filesystem;

// Checks the event and login spills against real files in a temporary folder that the fixture
// makes and removes around each test. Tests either write through the services or plant files by
// hand with Put, run a replay or a recovery with a scripted sender, and then compare the folder
// listing, the sender's calls and the log. Time is passed in as a fixed UTC value, so day changes
// and ages come out the same on any date and in any time zone.
int64_t Utc(const char* text) { return *engine::TextFormat::ParseUtc(text, "yyyy-MM-dd HH:mm:ss.fff"); }

class SpillFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep apart tests that run at the same time in several
        // processes.
        root = fs::temp_directory_path() / ("isle_spill_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that died before TearDown may have left a folder of the same name, and its files
        // would upset the listings.
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }
    fs::path Events() const { return root / "EventData"; }
    fs::path Logins() const { return root / "LoginData"; }
    std::vector<std::string> Files(const fs::path& dir) const {
        std::vector<std::string> out;
        // A folder that nothing has created yet counts as empty, so a test can list it before the
        // first write.
        if (!fs::exists(dir)) return out;
        for (const auto& p : engine::ListFiles(dir)) out.push_back(p.filename().string());
        return out;
    }
    void Put(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    // Gives `n` events numbered from `from`: Page(2, 1) holds the single event with seq 2. The
    // numbers let a test tell which event ended up in which file.
    static std::vector<EventItem> Page(int from, int n) {
        std::vector<EventItem> out;
        for (int i = from; i < from + n; ++i) out.push_back(EventItem("e", {{"seq", i}}));
        return out;
    }
    fs::path root;
};

TEST_F(SpillFiles, NamesAreUtcWithMillisecondsAndNeverReplaceAFile) {
    const int64_t t = Utc("2024-01-31 23:59:59.123");
    EXPECT_EQ(WriteFileService::FileName(t), "20240131_235959_123.jsonl");
    ASSERT_TRUE(WriteFileService::WriteFileSync(root.string(), Page(0, 2), t));
    ASSERT_TRUE(WriteFileService::WriteFileSync(root.string(), Page(2, 1), t));  // same millisecond
    // The second write found _123 taken and moved one millisecond on to _124, so both pages
    // survive.
    EXPECT_EQ(Files(Events()), (std::vector<std::string>{"20240131_235959_123.jsonl", "20240131_235959_124.jsonl"}));
    // The first file still holds exactly events 0 and 1, one record per line, so the second write
    // neither replaced it nor added to it.
    EXPECT_EQ(*engine::ReadFile(Events() / "20240131_235959_123.jsonl"),
              Page(0, 1)[0].ToRecordJson() + "\n" + Page(1, 1)[0].ToRecordJson() + "\n");
    EXPECT_EQ(WriteFileService::GetCurrentFilePath(), "");
    // An empty page is refused and leaves no empty file behind, hence still two files below.
    EXPECT_FALSE(WriteFileService::WriteFileSync(root.string(), {}, t));
    EXPECT_EQ(Files(Events()).size(), 2u);
}

TEST_F(SpillFiles, ReplayAgesOutSendsWholeFilesAndSkipsDamagedLines) {
    const int64_t now = Utc("2024-01-16 00:00:01.000");
    Put(Events() / "20240101_000000_000.jsonl", Page(0, 1)[0].ToRecordJson() + "\n");  // 15 days and 1 s
    // One second younger than the file above, so its age equals the limit and it is still sent:
    // only files older than 15 days are dropped.
    Put(Events() / "20240101_000001_000.jsonl", Page(1, 1)[0].ToRecordJson() + "\n");  // exactly 15 days
    // Two good records around a cut-off line and a blank one. The cut-off line is the single
    // skipped line counted below; the blank one is passed over without being counted.
    Put(Events() / "20240110_000000_000.jsonl",
        Page(2, 1)[0].ToRecordJson() + "\n{\"eventName\":\n   \n" + Page(3, 1)[0].ToRecordJson() + "\n");
    // No time can be read from this name, so the file cannot age out; it is sent like a recent
    // one.
    Put(Events() / "not-a-time.jsonl", Page(4, 1)[0].ToRecordJson() + "\n");
    Put(Events() / "19990101_000000_000.jsonl", "damaged only\n");
    Put(Events() / "20240101_000000_000.jsonl.tmp123_0", Page(9, 1)[0].ToRecordJson() + "\n");  // a write under way

    std::vector<std::vector<EventItem>> sent;
    engine::LogCapture log;
    auto result = ReadFileService::ReadFiles(root.string(), [&](const std::vector<EventItem>& page) {
        sent.push_back(page);
        return true;
    }, 15, now);
    EXPECT_EQ(result.filesAged, 2);  // 15 days and 1 s, and 1999; the unreadable 1999 file goes by age
    // The file of exactly 15 days, the one of 10 January and the one without a time.
    EXPECT_EQ(result.filesSent, 3);
    EXPECT_EQ(result.skippedLines, 1);
    EXPECT_TRUE(log.Contains("Deserialize line failed in file "));
    size_t events = 0;
    for (const auto& p : sent) events += p.size();
    EXPECT_EQ(events, 4u);  // 1, 2+3 as one page, 4
    // Sent and aged files are gone, while the temporary file is left alone because its extension
    // is not .jsonl.
    EXPECT_EQ(Files(Events()), (std::vector<std::string>{"20240101_000000_000.jsonl.tmp123_0"}));
}

TEST_F(SpillFiles, RefusedOrUnreadableFilesStay) {
    const int64_t now = Utc("2024-01-02 00:00:00.000");
    Put(Events() / "20240101_000000_000.jsonl", Page(0, 3)[0].ToRecordJson() + "\n");
    // Holds no usable record, so the sender is not called for it: one call and one refusal in
    // total, yet both files remain.
    Put(Events() / "20240101_000000_001.jsonl", "   \nbroken\n");
    int calls = 0;
    auto result = ReadFileService::ReadFiles(root.string(), [&](const std::vector<EventItem>&) {
        ++calls;
        return false;
    }, 15, now);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(result.filesRefused, 1);
    EXPECT_EQ(Files(Events()).size(), 2u);

    engine::LogCapture log;
    // With the folder itself gone, the replay must log that and return, not throw.
    fs::remove_all(Events());
    ReadFileService::ReadFiles(root.string(), [](const std::vector<EventItem>&) { return true; }, 15, now);
    EXPECT_TRUE(log.Contains("Folder not found: "));
}

// Fills enough fields for the record to be valid; a test that needs an invalid one clears the
// version.
LoginInfo Record(const std::string& device) {
    LoginInfo info;
    info.appId = "isle";
    info.deviceId = device;
    info.version = "1.0.0";
    return info;
}

TEST_F(SpillFiles, LoginSpillKeepsTheFirstFailureOfEachUtcDay) {
    const int64_t t = Utc("2024-03-05 23:59:00.000");
    EXPECT_EQ(SaveLoginService::FileName(t), "2024-03-05.jsonl");
    EXPECT_TRUE(SaveLoginService::WriteFileSync(root.string(), Record("first"), t));
    // One and two seconds later it is still 5 March, so these writes report success without
    // writing, and "first" is what the file holds.
    EXPECT_TRUE(SaveLoginService::WriteFileSync(root.string(), Record("second"), t + 1000));
    EXPECT_TRUE(SaveLoginService::WriteFileSync(root.string(), Record("third"), t + 2000));
    LoginInfo noVersion = Record("x");
    noVersion.version.clear();
    // A full day later the name would be 2024-03-06, so a record accepted by mistake would show up
    // as a second file in the listing.
    EXPECT_FALSE(SaveLoginService::WriteFileSync(root.string(), noVersion, t + 86'400'000));
    EXPECT_FALSE(SaveLoginService::WriteFileSync(root.string(), Record("web"), t + 86'400'000, true));
    EXPECT_EQ(Files(Logins()), (std::vector<std::string>{"2024-03-05.jsonl"}));
    auto saved = engine::ParseJsonText(*engine::ReadFile(Logins() / "2024-03-05.jsonl")).get<LoginInfo>();
    EXPECT_EQ(saved.deviceId, "first");

    // The same UTC day deletes it unsent; the next day posts it.
    std::map<std::string, int> failures;
    int posts = 0;
    auto count = [&](const LoginInfo&) {
        ++posts;
        return LoginDelivery::Delivered;
    };
    // 23:59:30 on the same day: the file counts as today's and is deleted without a post.
    ReadLoginService::ReadFile(root.string(), count, t + 30'000, failures);
    EXPECT_EQ(posts, 0);
    EXPECT_TRUE(Files(Logins()).empty());
    // The replay above deleted the file, so the same day can be recorded again for the next step.
    SaveLoginService::WriteFileSync(root.string(), Record("first"), t);
    ReadLoginService::ReadFile(root.string(), count, t + 120'000, failures);  // 00:01 the next day
    EXPECT_EQ(posts, 1);
    EXPECT_TRUE(Files(Logins()).empty());
}

TEST_F(SpillFiles, LoginReplayKeepsRefusedFilesAndSetsAsideDeviceFailures) {
    const int64_t day1 = Utc("2024-03-05 10:00:00.000");
    const int64_t later = Utc("2024-03-07 10:00:00.000");
    SaveLoginService::WriteFileSync(root.string(), Record("a"), day1);
    std::map<std::string, int> failures;
    // A refusal keeps the file and does not touch the failure count, so the device failures below
    // start from zero.
    ReadLoginService::ReadFile(root.string(), [](const LoginInfo&) { return LoginDelivery::Refused; }, later, failures);
    EXPECT_EQ(Files(Logins()).size(), 1u);

    engine::LogCapture log;
    // The same map goes into each pass, since the count lives there: passes 1 to 4 raise it to 4
    // and the fifth reaches the limit and renames the file.
    for (int pass = 1; pass <= ReadLoginService::DEVICE_FAILURE_LIMIT; ++pass) {
        ReadLoginService::ReadFile(root.string(), [](const LoginInfo&) { return LoginDelivery::DeviceFailure; },
                                   later, failures);
        if (pass < ReadLoginService::DEVICE_FAILURE_LIMIT) {
            EXPECT_EQ(Files(Logins()).size(), 1u) << pass;
        }
    }
    EXPECT_EQ(Files(Logins()), (std::vector<std::string>{"2024-03-05.jsonl.failed"}));
    EXPECT_TRUE(log.Contains("set aside"));

    // A damaged file of a past day is never sent nor deleted.
    Put(Logins() / "2024-03-06.jsonl", "{broken");
    int posts = 0;
    // Two days after the first record, neither file is today's: the .failed one is not listed for
    // replay, and the broken one fails to parse before the sender is reached.
    ReadLoginService::ReadFile(root.string(), [&](const LoginInfo&) {
        ++posts;
        return LoginDelivery::Delivered;
    }, later, failures);
    EXPECT_EQ(posts, 0);
    EXPECT_EQ(Files(Logins()).size(), 2u);
}

// What a crash between writing and naming a file leaves: a whole saved login gets the day's name it
// was meant for; every other leftover goes (an event page's events are still in the queue's journal).
TEST_F(SpillFiles, LeftoversOfACrashAreRecoveredWhenWholeOrRemoved) {
    nlohmann::ordered_json whole = Record("crashed");
    const std::string text = whole.dump();
    // The one leftover that is recovered: its text is whole, its name leads to a day, and that
    // day's name is free.
    Put(Logins() / "2024-03-05.jsonl.tmp4242_0", text);
    // Half of the JSON text does not parse, so this leftover is removed although its day is free.
    Put(Logins() / "2024-03-06.jsonl.tmp4242_0", text.substr(0, text.size() / 2));
    // Stored in another encoding than the leftover for the same day, so the comparison at the end
    // would reveal a replaced file.
    Put(Logins() / "2024-03-07.jsonl", Record("kept").ToMessagePack());
    Put(Logins() / "2024-03-07.jsonl.tmp4242_1", text);  // its name is taken meanwhile
    Put(Logins() / "day.tmp4242_3", text);  // a name that tells no day
    // The record is whole, but event recovery keeps no leftovers: the file is removed and the
    // count stays 0.
    Put(Events() / "20240101_000000_000.jsonl.tmp4242_0", Page(0, 1)[0].ToRecordJson() + "\n");

    EXPECT_EQ(SaveLoginService::RecoverTemporaryFiles(root.string()), 1);
    EXPECT_EQ(WriteFileService::RecoverTemporaryFiles(root.string()), 0);
    EXPECT_EQ(Files(Logins()), (std::vector<std::string>{"2024-03-05.jsonl", "2024-03-07.jsonl"}));
    // Recovery renames the file, so its bytes must be exactly those planted above.
    EXPECT_EQ(*engine::ReadFile(Logins() / "2024-03-05.jsonl"), text);
    EXPECT_EQ(*engine::ReadFile(Logins() / "2024-03-07.jsonl"), Record("kept").ToMessagePack());
    EXPECT_TRUE(Files(Events()).empty());
    for (const auto& entry : fs::directory_iterator(Logins())) EXPECT_FALSE(engine::IsTempFileName(entry.path().filename().string()));
    for (const auto& entry : fs::directory_iterator(Events())) EXPECT_FALSE(engine::IsTempFileName(entry.path().filename().string()));
}

}  // namespace
}  // namespace isle::sdk
