// The journaled queue: what was queued and not settled comes back after a crash; settled events
// never do; many producers and consumers see every event exactly once.
#include "sdk/analytics/event_queue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <set>
#include <thread>

#include <sys/stat.h>

#include "engine/files.h"
#include "engine/log.h"

namespace isle::sdk {
namespace {

class EventQueueJournal : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("isle_queue_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        path = dir / "EventQueue.journal";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    static EventItem Ev(int i) { return EventItem("e", {{"seq", i}}); }
    static std::vector<std::string> Seqs(const std::vector<QueuedEvent>& events) {
        std::vector<std::string> out;
        for (const auto& e : events) out.push_back(e.item.Find("seq")->value);
        return out;
    }
    std::filesystem::path dir, path;
};

TEST_F(EventQueueJournal, UnsettledEventsSurviveTheProcess) {
    {
        EventQueue q(path);
        for (int i = 0; i < 6; ++i) q.Enqueue(Ev(i));
        auto taken = q.Take();
        ASSERT_EQ(taken.size(), 6u);
        // 0-1 accepted, 2-3 taken but never settled (the crash comes mid-pass), 4-5 put back.
        q.Settle({taken[0], taken[1]});
        q.PutBack({taken[4], taken[5]});
        q.Enqueue(Ev(6));
    }
    EventQueue again(path);
    EXPECT_EQ(again.restoredCount(), 5u);
    EXPECT_EQ(Seqs(again.Take()), (std::vector<std::string>{"2", "3", "4", "5", "6"}));
    // The restored file was compacted; new ids follow the restored ones.
    again.Enqueue(Ev(7));
    auto last = again.Take();
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0].id, 6u);
}

// A server slow to confirm: events are settled only well after they were queued, so some are always
// outstanding. The journal is rewritten with those, not left to grow.
TEST_F(EventQueueJournal, SteadyLoggingWithEventsOutstandingStaysUnderTheLimit) {
    constexpr int EVENTS = 30'000, IN_FLIGHT = 400;
    std::vector<QueuedEvent> unconfirmed;
    int64_t largest = 0;
    {
        EventQueue q(path);
        for (int i = 0; i < EVENTS; ++i) {
            q.Enqueue(Ev(i));
            if (i % 50 != 49) continue;
            for (auto& e : q.Take()) unconfirmed.push_back(std::move(e));
            const size_t confirm = unconfirmed.size() > IN_FLIGHT ? unconfirmed.size() - IN_FLIGHT : 0;
            q.Settle({unconfirmed.begin(), unconfirmed.begin() + static_cast<std::ptrdiff_t>(confirm)});
            unconfirmed.erase(unconfirmed.begin(), unconfirmed.begin() + static_cast<std::ptrdiff_t>(confirm));
            largest = std::max<int64_t>(largest, static_cast<int64_t>(std::filesystem::file_size(path)));
        }
        EXPECT_EQ(q.unsettled(), IN_FLIGHT);
    }
    EXPECT_GT(largest, EventJournal::COMPACT_BYTES / 2);  // it did grow past a rewrite or two
    EXPECT_LE(largest, EventJournal::COMPACT_BYTES + 2 * EventJournal::MAP_CHUNK);  // with its reserved stretch
    EventQueue reopened(path);
    std::vector<std::string> expected;
    for (int i = EVENTS - IN_FLIGHT; i < EVENTS; ++i) expected.push_back(std::to_string(i));
    EXPECT_EQ(Seqs(reopened.Take()), expected);
}

// A process killed while it logs leaves the file as the kernel holds it: the records, then the zeros of
// the stretch reserved for the next ones.
TEST_F(EventQueueJournal, TheFileOfAKilledProcessReadsBack) {
    const auto copy = dir / "killed.journal";
    {
        EventQueue q(path);
        for (int i = 0; i < 3; ++i) q.Enqueue(Ev(i));
        auto taken = q.Take();
        q.Settle({taken[0]});
        std::filesystem::copy_file(path, copy);
    }
    EXPECT_GT(std::filesystem::file_size(copy), std::filesystem::file_size(path));
    EventQueue reopened(copy);
    EXPECT_EQ(Seqs(reopened.Take()), (std::vector<std::string>{"1", "2"}));
}

// Reopening a journal that holds nothing to drop keeps the file itself; one with settled lines is
// rewritten without them.
TEST_F(EventQueueJournal, OnlyAJournalWithSomethingToDropIsRewritten) {
    struct stat before {}, after {};
    { EventQueue q(path); }
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    { EventQueue q(path); }
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);  // empty and compact: left alone

    {
        EventQueue q(path);
        for (int i = 0; i < 3; ++i) q.Enqueue(Ev(i));
    }
    { EventQueue q(path); }  // ids renumbered 1..3 as they already are: left alone
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    {
        EventQueue q(path);
        EXPECT_EQ(q.restoredCount(), 3u);
        auto taken = q.Take();
        q.Settle({taken[0]});
    }
    EventQueue reopened(path);
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);  // the settled line went with a rewrite
    EXPECT_EQ(Seqs(reopened.Take()), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(engine::ReadFile(path)->find("-1-1"), std::string::npos);
}

// Every record settled: the file is kept as it is, and the events queued after it come back after a
// crash while the old settled ones never do, though their ids start again at 1.
TEST_F(EventQueueJournal, AFullySettledJournalIsKeptAndWhatFollowsItStillComesBack) {
    {
        EventQueue q(path);
        for (int i = 0; i < 4; ++i) q.Enqueue(Ev(i));
        auto taken = q.Take();
        q.Settle(taken);
    }
    struct stat before {}, after {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    const auto copy = dir / "killed.journal";
    {
        EventQueue q(path);
        EXPECT_EQ(q.restoredCount(), 0u);
        ASSERT_EQ(::stat(path.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        for (int i = 10; i < 13; ++i) q.Enqueue(Ev(i));
        auto taken = q.Take();
        ASSERT_EQ(taken.size(), 3u);
        EXPECT_EQ(taken[0].id, 1u);
        q.Settle({taken[0]});
        std::filesystem::copy_file(path, copy);  // as a killed process leaves it
    }
    EventQueue killed(copy);
    EXPECT_EQ(Seqs(killed.Take()), (std::vector<std::string>{"11", "12"}));
    EventQueue closed(path);
    EXPECT_EQ(Seqs(closed.Take()), (std::vector<std::string>{"11", "12"}));
}

// Records written straight into the mapped file, some six times their length once escaped, read back
// whole across several reserved stretches, from a closed journal and from a killed process's file.
TEST_F(EventQueueJournal, RecordsThatGrowWhenEscapedReadBackAcrossTheMappedStretches) {
    const std::string values[] = {std::string(6000, '\x01'), "caf\xC3\xA9 \"quoted\" \\ \t", "plain"};
    std::vector<EventItem> logged;
    const auto copy = dir / "killed.journal";
    {
        EventQueue q(path);
        for (int i = 0; i < 60; ++i) {
            logged.emplace_back("e", std::vector<Parameter>{{"seq", i}, {"value", values[i % 3]}});
            q.Enqueue(logged.back());
        }
        EXPECT_GT(q.journaled() ? std::filesystem::file_size(path) : 0, 2u * EventJournal::MAP_CHUNK);
        std::filesystem::copy_file(path, copy);
    }
    for (const auto& file : {path, copy}) {
        EventQueue reopened(file);
        std::vector<EventItem> back;
        for (auto& e : reopened.Take()) back.push_back(std::move(e.item));
        EXPECT_EQ(back, logged) << file;
    }
}

TEST_F(EventQueueJournal, TornOrDamagedLinesAreSkipped) {
    {
        std::ofstream out(path, std::ios::binary);
        out << "+1\t" << Ev(1).ToRecordJson() << "\n";
        out << "garbage\n";
        out << "+2\t{not json\n";
        out << "+3\t" << Ev(3).ToRecordJson() << "\n";
        out << "-3-3\n";
        out << "+4\t" << Ev(4).ToRecordJson();  // cut by the crash
    }
    engine::LogCapture log;
    EventQueue q(path);
    EXPECT_EQ(Seqs(q.Take()), (std::vector<std::string>{"1"}));
    EXPECT_TRUE(log.Contains("unreadable journal lines"));
}

// A journal of the earlier form (object records), as a device keeps it across an update: its unsettled
// events come back, and the journal carries on in the current form, whose file a killed process leaves
// reads back too, hard values included.
TEST_F(EventQueueJournal, AJournalOfTheEarlierFormReadsBackAndCarriesOn) {
    const std::vector<EventItem> events = {
        EventItem("e", {{"seq", 1}}),
        EventItem("e", {{"seq", 2}, {"tabbed", "a\tb\nc"}, {"quoted", "\"q\" \\ \x01"}, {"", ""}}),
        EventItem("caf\xC3\xA9", {{"seq", 3}, {"empty", ""}}),
        EventItem("bare"),
    };
    {
        std::ofstream out(path, std::ios::binary);
        for (size_t i = 0; i < events.size(); ++i) out << '+' << i + 1 << '\t' << events[i].ToRecordJson() << '\n';
        out << "-1-1\n";
    }
    const std::vector<EventItem> unsettled(events.begin() + 1, events.end());
    const auto copy = dir / "killed.journal";
    const EventItem later("e", {{"seq", 5}, {"bytes", std::string("\0\x7F\xFF", 3)}});
    {
        EventQueue q(path);
        std::vector<EventItem> back;
        for (auto& e : q.Take()) back.push_back(std::move(e.item));
        EXPECT_EQ(back, unsettled);
        q.Enqueue(later);
        std::filesystem::copy_file(path, copy);
    }
    // The invalid byte is written as the replacement character, as in every record form.
    EventItem laterBack = *EventItem::FromRecordJson(later.ToRecordJson());
    EventQueue killed(copy);
    std::vector<EventItem> back;
    for (auto& e : killed.Take()) back.push_back(std::move(e.item));
    std::vector<EventItem> expected = unsettled;
    expected.push_back(laterBack);
    EXPECT_EQ(back, expected);
}

// Lines of the current form that are whole but not a record are counted and skipped, the rest kept.
TEST_F(EventQueueJournal, DamagedFlatRecordsAreSkipped) {
    {
        std::ofstream out(path, std::ios::binary);
        out << "*1\t[\"e\",\"seq\",\"1\"]\n"
            << "*2\t[\"e\",\"seq\"]\n"                // a name without its value
            << "*3\t{\"eventName\":\"e\"}\n"          // not a list
            << "*4\t[\"e\",\"seq\",4]\n"              // a number among the texts
            << "*5\t[]\n"                             // no event name
            << "*6\t[\"e\",\"seq\",\"6\"\n"           // not JSON
            << "*x\t[\"e\",\"seq\",\"7\"]\n"          // no id
            << "*8\t[\"e\",\"seq\",\"8\"]\n";
    }
    engine::LogCapture log;
    EventQueue q(path);
    EXPECT_EQ(Seqs(q.Take()), (std::vector<std::string>{"1", "8"}));
    EXPECT_TRUE(log.Contains("skipped 6 unreadable journal lines"));
}

TEST_F(EventQueueJournal, ConcurrentProducersAndConsumersSeeEachEventOnce) {
    EventQueue q(path);
    constexpr int PRODUCERS = 4, PER = 2000;
    std::atomic<int> done{0};
    std::mutex m;
    std::multiset<std::string> seen;
    auto consume = [&] {
        while (true) {
            const bool last = done.load() == PRODUCERS;
            auto taken = q.Take();
            {
                std::lock_guard lock(m);
                for (auto& s : Seqs(taken)) seen.insert(s);
            }
            q.Settle(taken);
            if (last && taken.empty()) return;
        }
    };
    std::vector<std::thread> threads;
    for (int p = 0; p < PRODUCERS; ++p) {
        threads.emplace_back([&, p] {
            for (int i = 0; i < PER; ++i) q.Enqueue(Ev(p * PER + i));
            ++done;
        });
    }
    std::thread c1(consume), c2(consume);
    for (auto& t : threads) t.join();
    c1.join();
    c2.join();
    ASSERT_EQ(seen.size(), static_cast<size_t>(PRODUCERS * PER));
    EXPECT_EQ(std::set<std::string>(seen.begin(), seen.end()).size(), seen.size());
    EXPECT_EQ(q.unsettled(), 0);
    EventQueue again(path);
    EXPECT_EQ(again.restoredCount(), 0u);
}

}  // namespace
}  // namespace isle::sdk
