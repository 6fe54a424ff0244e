// Writes of concurrent requests share commits and flushes, and none is answered before its commit is on
// disk: a disk whose flushes of the write-ahead log fail or are held shows it, and so does what a power
// loss would leave of the files. Copies of the log into the database run beside the writes.
#include <gtest/gtest.h>

#include <httplib.h>
#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <tuple>
#include <vector>

#include "backend/backend_server.h"
#include "backend/backend_store.h"
#include "backend/sqlite_statement.h"
#include "engine/log.h"
#include "sdk/analytics/event_item.h"
#include "sdk/core/login_info.h"
#include "sdk/core/login_response.h"

namespace isle::backend {
namespace {

namespace fs = std::filesystem;

// The platform's file layer, and every connection's by default, except that a flush of a write-ahead log
// can fail or wait to be let through, and so can a flush of a database. It keeps what a power loss would
// leave of each database and log: the bytes as of each file's last flush.
class FaultyDisk {
public:
    explicit FaultyDisk(const char* name) {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.pNext = nullptr;
        vfs_.zName = name;
        vfs_.pAppData = this;
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.xOpen = &Open;
        vfs_.xDelete = [](sqlite3_vfs* v, const char* n, int s) {
            static_cast<FaultyDisk*>(v->pAppData)->Deleted(n);
            return Real(v)->xDelete(Real(v), n, s);
        };
        vfs_.xAccess = [](sqlite3_vfs* v, const char* n, int f, int* o) { return Real(v)->xAccess(Real(v), n, f, o); };
        vfs_.xFullPathname = [](sqlite3_vfs* v, const char* n, int size, char* o) {
            return Real(v)->xFullPathname(Real(v), n, size, o);
        };
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FaultyDisk() { sqlite3_vfs_unregister(&vfs_); }

    void SetFailing(bool failing) {
        std::lock_guard lock(mutex_);
        failing_ = failing;
    }
    void SetHolding(bool holding) {
        {
            std::lock_guard lock(mutex_);
            holding_ = holding;
        }
        changed_.notify_all();
    }
    void SetHoldingDatabase(bool holding) {
        {
            std::lock_guard lock(mutex_);
            holdingDatabase_ = holding;
        }
        changed_.notify_all();
    }
    int DatabaseFlushes() {
        std::lock_guard lock(mutex_);
        return databaseFlushes_;
    }
    int DatabaseHeld() {
        std::lock_guard lock(mutex_);
        return databaseHeld_;
    }
    // Writes what a power loss now would leave of `database` and its log to `to` and its log.
    void CopyAfterPowerLoss(const std::string& database, const std::string& to) {
        std::lock_guard lock(mutex_);
        for (const std::string suffix : {"", "-wal"}) {
            auto it = images_.find(database + suffix);
            if (it == images_.end()) continue;
            std::ofstream out(to + suffix, std::ios::binary | std::ios::trunc);
            out.write(it->second.flushed.data(), static_cast<std::streamsize>(it->second.flushed.size()));
        }
    }
    const char* PlatformLayer() const { return real_->zName; }
    int Flushes() {
        std::lock_guard lock(mutex_);
        return flushes_;
    }
    int Held() {
        std::lock_guard lock(mutex_);
        return held_;
    }
    int LogWrites() {
        std::lock_guard lock(mutex_);
        return logWrites_;
    }
private:
    // A file's bytes as of its last flush, and the writes since, which a flush of any handle makes stay.
    struct Image {
        struct Change {
            int64_t offset;
            std::string bytes;
            bool cut;  // a truncation to `offset`
        };
        std::string flushed;
        std::vector<Change> unflushed;
    };
    struct File {
        sqlite3_file base;
        FaultyDisk* disk;
        bool log;       // a write-ahead log
        bool database;  // a main database
        Image* image;   // of a log or a database
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };
    static sqlite3_vfs* Real(sqlite3_vfs* v) { return static_cast<FaultyDisk*>(v->pAppData)->real_; }
    static sqlite3_file* R(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real(); }

    bool Flush() {
        std::unique_lock lock(mutex_);
        ++held_;
        changed_.wait(lock, [&] { return !holding_; });
        --held_;
        ++flushes_;
        return !failing_;
    }
    void FlushDatabase() {
        std::unique_lock lock(mutex_);
        ++databaseHeld_;
        changed_.wait(lock, [&] { return !holdingDatabase_; });
        --databaseHeld_;
        ++databaseFlushes_;
    }
    void Write() {
        std::lock_guard lock(mutex_);
        ++logWrites_;
    }
    Image* Track(const char* name) {
        std::lock_guard lock(mutex_);
        auto [it, made] = images_.try_emplace(name);
        if (made) {
            std::ifstream in(name, std::ios::binary);  // what an earlier run left stays
            it->second.flushed.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return &it->second;
    }
    void Changed(Image* image, Image::Change change) {
        std::lock_guard lock(mutex_);
        image->unflushed.push_back(std::move(change));
    }
    void Flushed(Image* image) {
        std::lock_guard lock(mutex_);
        for (Image::Change& c : image->unflushed) {
            const auto end = static_cast<size_t>(c.offset) + c.bytes.size();
            if (c.cut || image->flushed.size() < end) image->flushed.resize(c.cut ? static_cast<size_t>(c.offset) : end);
            image->flushed.replace(static_cast<size_t>(c.offset), c.bytes.size(), c.bytes);
        }
        image->unflushed.clear();
    }
    void Deleted(const char* name) {
        std::lock_guard lock(mutex_);
        auto it = images_.find(name);
        if (it == images_.end()) return;
        it->second = Image{};  // kept: a handle still open may hold it
    }

    static int Open(sqlite3_vfs* v, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        auto* f = reinterpret_cast<File*>(file);
        f->base.pMethods = nullptr;
        f->disk = static_cast<FaultyDisk*>(v->pAppData);
        f->log = (flags & SQLITE_OPEN_WAL) != 0;
        f->database = (flags & SQLITE_OPEN_MAIN_DB) != 0;
        f->image = name && (f->log || f->database) ? f->disk->Track(name) : nullptr;
        const int rc = Real(v)->xOpen(Real(v), name, f->real(), flags, outFlags);
        if (f->real()->pMethods) f->base.pMethods = &METHODS;
        return rc;
    }
    static inline const sqlite3_io_methods METHODS = {
        3,
        [](sqlite3_file* f) { return R(f)->pMethods->xClose(R(f)); },
        [](sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return R(f)->pMethods->xRead(R(f), b, n, o); },
        [](sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
            auto* file = reinterpret_cast<File*>(f);
            if (file->log) file->disk->Write();
            const int rc = R(f)->pMethods->xWrite(R(f), b, n, o);
            if (rc == SQLITE_OK && file->image) {
                file->disk->Changed(file->image, {o, std::string(static_cast<const char*>(b), static_cast<size_t>(n)), false});
            }
            return rc;
        },
        [](sqlite3_file* f, sqlite3_int64 s) {
            auto* file = reinterpret_cast<File*>(f);
            const int rc = R(f)->pMethods->xTruncate(R(f), s);
            if (rc == SQLITE_OK && file->image) file->disk->Changed(file->image, {s, {}, true});
            return rc;
        },
        [](sqlite3_file* f, int flags) {
            auto* file = reinterpret_cast<File*>(f);
            if (file->log && !file->disk->Flush()) return SQLITE_IOERR_FSYNC;
            if (file->database) file->disk->FlushDatabase();
            const int rc = R(f)->pMethods->xSync(R(f), flags);
            if (rc == SQLITE_OK && file->image) file->disk->Flushed(file->image);
            return rc;
        },
        [](sqlite3_file* f, sqlite3_int64* s) { return R(f)->pMethods->xFileSize(R(f), s); },
        [](sqlite3_file* f, int l) { return R(f)->pMethods->xLock(R(f), l); },
        [](sqlite3_file* f, int l) { return R(f)->pMethods->xUnlock(R(f), l); },
        [](sqlite3_file* f, int* o) { return R(f)->pMethods->xCheckReservedLock(R(f), o); },
        [](sqlite3_file* f, int op, void* a) { return R(f)->pMethods->xFileControl(R(f), op, a); },
        [](sqlite3_file* f) { return R(f)->pMethods->xSectorSize(R(f)); },
        [](sqlite3_file* f) { return R(f)->pMethods->xDeviceCharacteristics(R(f)); },
        [](sqlite3_file* f, int i, int s, int e, void volatile** p) { return R(f)->pMethods->xShmMap(R(f), i, s, e, p); },
        [](sqlite3_file* f, int o, int n, int fl) { return R(f)->pMethods->xShmLock(R(f), o, n, fl); },
        [](sqlite3_file* f) { R(f)->pMethods->xShmBarrier(R(f)); },
        [](sqlite3_file* f, int d) { return R(f)->pMethods->xShmUnmap(R(f), d); },
        [](sqlite3_file* f, sqlite3_int64 o, int n, void** p) { return R(f)->pMethods->xFetch(R(f), o, n, p); },
        [](sqlite3_file* f, sqlite3_int64 o, void* p) { return R(f)->pMethods->xUnfetch(R(f), o, p); },
    };

    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    std::mutex mutex_;
    std::condition_variable changed_;
    bool failing_ = false;
    bool holding_ = false;
    bool holdingDatabase_ = false;
    int held_ = 0;
    int databaseHeld_ = 0;
    int databaseFlushes_ = 0;
    std::map<std::string, Image> images_;  // by file name
    int logWrites_ = 0;
    int flushes_ = 0;
};

// Waits for other threads; false when `done` did not come true within the budget.
bool WaitFor(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::string Page(int n) {
    return sdk::EventPage::ToMessagePack({sdk::EventItem("level_end", {{"n", std::to_string(n)}})});
}

class GroupCommit : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsoleEnabled(false);
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override {
        disk.SetHolding(false);
        disk.SetHoldingDatabase(false);
        JoinWriters();
        store.reset();
        fs::remove_all(folder);
        engine::Log::SetConsoleEnabled(true);
    }

    static constexpr int WAITING = 0, STORED = 1, THREW = 2;
    static StoredPage Stored(int n) { return {"u" + std::to_string(n), n, "application/x-msgpack", Page(n), 1}; }
    // A write waiting in its flush, and seven more committed meanwhile; false when that did not come.
    bool StartEightBehindAFlush() {
        disk.SetHolding(true);
        StartWriter(0);
        if (!WaitFor([&] { return disk.Held() == 1; })) return false;
        for (int n = 1; n < 8; ++n) StartWriter(n);
        // A second connection reads what is committed, flushed or not.
        return WaitFor([&] { return store->QueuedWrites() == 0 && store->Pages().size() == 8; });
    }
    void StartWriter(int n) {
        writers.emplace_back([this, n] {
            try {
                store->StorePage(Stored(n));
                outcome[n] = STORED;
            } catch (const std::runtime_error&) {
                outcome[n] = THREW;
            }
        });
    }
    void JoinWriters() {
        for (auto& t : writers) t.join();
        writers.clear();
    }
    std::vector<int> Outcomes() const { return {outcome.begin(), outcome.end()}; }

    fs::path folder = fs::temp_directory_path() / ("isle_group_commit_" + std::to_string(::getpid()));
    std::string database = (folder / "backend.db").string();
    FaultyDisk disk{"isle_faulty_disk"};
    std::optional<BackendStore> store;
    std::vector<std::thread> writers;
    std::array<std::atomic<int>, 8> outcome{};
};

TEST_F(GroupCommit, WritesCommittedWhileTheLogFlushesWaitForAFlushBegunAfterThem) {
    store.emplace(database, "isle_faulty_disk");
    const int before = disk.Flushes();
    ASSERT_TRUE(StartEightBehindAFlush()) << "the later writes did not commit while the first one flushed";
    // The first flush cannot cover what committed after it began: later groups start flushes of their
    // own beside it, one a handle on the log at most.
    const int held = disk.Held();
    EXPECT_GE(held, 2) << "a later group waited for a flush that does not cover it";
    EXPECT_LE(held, BackendStore::FLUSHES_IN_FLIGHT);
    EXPECT_EQ(Outcomes(), std::vector<int>(8, WAITING)) << "a write returned before its flush";

    disk.SetHolding(false);
    JoinWriters();
    EXPECT_EQ(Outcomes(), std::vector<int>(8, STORED));
    EXPECT_LE(disk.Flushes() - before, held + 1) << "the groups waiting for a free handle did not share a flush";
    EXPECT_EQ(store->Pages().size(), 8u);
}

// A login is one write whether its device is new or returning, its country for the boards with it, so it
// waits for one flush of the file; a new device's login whose flush failed leaves no player and no
// country behind, and its retry makes the player anew.
TEST_F(GroupCommit, ALoginWaitsForOneFlushAndAFailedOneLeavesNoPlayer) {
    BackendOptions options;
    options.databasePath = database;
    options.databaseVfs = "isle_faulty_disk";
    BackendServer server(options);
    ASSERT_TRUE(server.Start());
    httplib::Client c("127.0.0.1", server.port());
    auto login = [&](const std::string& device, const std::string& country) {
        sdk::LoginInfo info;
        info.appId = "isle";
        info.deviceId = device;
        info.version = "1.0";
        info.os = 1;
        info.countryCode = country;
        const int before = disk.Flushes();
        auto r = c.Post(BackendServer::LOGIN_MSGPACK_PATH, info.ToMessagePack(), "application/x-msgpack");
        std::optional<sdk::LoginResponse> answer;
        if (r && r->status == 200) answer = sdk::LoginResponse::FromMessagePack(r->body);
        return std::make_tuple(r ? r->status : -1, answer.value_or(sdk::LoginResponse{}), disk.Flushes() - before);
    };
    // The countries the boards read, on a connection of their own.
    auto countries = [&] {
        std::map<std::string, std::string> byUser;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READWRITE, disk.PlatformLayer()) == SQLITE_OK) {
            Statement s(db, "SELECT user_id, country_code FROM board_players");
            while (s.Step()) byUser[s.Text(0)] = s.Text(1);
        }
        sqlite3_close(db);
        return byUser;
    };
    struct Login {
        const char* country;
        bool isNew;
    };
    std::string userId;
    for (const Login& l : {Login{"VN", true}, Login{"VN", false}, Login{"FR", false}}) {
        const auto [status, answer, flushes] = login("device-a", l.country);
        ASSERT_EQ(status, 200) << l.country;
        EXPECT_EQ(answer.isNew, l.isNew) << l.country;
        if (l.isNew) userId = answer.userId;
        EXPECT_EQ(answer.userId, userId);
        EXPECT_EQ(flushes, 1) << "a login from " << l.country << " was flushed in parts";
        EXPECT_EQ(countries(), (std::map<std::string, std::string>{{userId, l.country}}));
    }

    disk.SetFailing(true);
    EXPECT_EQ(std::get<0>(login("device-b", "JP")), 500) << "a login was answered though its flush failed";
    EXPECT_EQ(countries().size(), 1u) << "the failed login's country stayed";
    disk.SetFailing(false);
    const auto [retryStatus, retry, retryFlushes] = login("device-b", "JP");
    ASSERT_EQ(retryStatus, 200);
    EXPECT_TRUE(retry.isNew) << "the failed login's player stayed";
    EXPECT_NE(retry.userId, userId);
    EXPECT_EQ(countries(), (std::map<std::string, std::string>{{userId, "FR"}, {retry.userId, "JP"}}));
}

TEST_F(GroupCommit, AFailedFlushFailsEveryWriteCommittedBehindItAndNothingOfThemStays) {
    store.emplace(database, "isle_faulty_disk");
    ASSERT_TRUE(StartEightBehindAFlush()) << "the later writes did not commit while the first one flushed";
    disk.SetFailing(true);
    disk.SetHolding(false);
    JoinWriters();
    EXPECT_EQ(Outcomes(), std::vector<int>(8, THREW)) << "a write was answered though its flush failed";
    EXPECT_TRUE(store->Pages().empty());

    const int logWrites = disk.LogWrites();
    EXPECT_THROW(store->StorePage(Stored(100)), std::runtime_error);
    EXPECT_EQ(disk.LogWrites(), logWrites) << "a write went into the log while it cannot flush";
    EXPECT_TRUE(store->Pages().empty());
    disk.SetFailing(false);
    store->StorePage(Stored(101));
    store.reset();
    store.emplace(database, "isle_faulty_disk");
    const auto pages = store->Pages();
    ASSERT_EQ(pages.size(), 1u) << "a failed write came back when the database was opened again";
    EXPECT_EQ(pages[0].body, Page(101));
}

TEST_F(GroupCommit, AFailedFlushAnswersAnErrorAndConcurrentPostsLandOnce) {
    BackendOptions options;
    options.databasePath = database;
    options.databaseVfs = "isle_faulty_disk";
    BackendServer server(options);
    ASSERT_TRUE(server.Start());
    constexpr int CLIENTS = 8;
    std::vector<std::string> tokens;
    for (int i = 0; i < CLIENTS; ++i) {
        sdk::LoginInfo info;
        info.appId = "isle";
        info.deviceId = "device-" + std::to_string(i);
        info.version = "1.0";
        info.os = 1;
        httplib::Client c("127.0.0.1", server.port());
        auto r = c.Post(BackendServer::LOGIN_MSGPACK_PATH, info.ToMessagePack(), "application/x-msgpack");
        ASSERT_TRUE(r && r->status == 200);
        tokens.push_back(sdk::LoginResponse::FromMessagePack(r->body).value().accessToken);
    }
    // Every client posts `posts` pages of its own at once; gives each page's answer status.
    auto postAll = [&](int first, int posts) {
        std::map<int, int> statuses;
        std::mutex mutex;
        std::vector<std::thread> threads;
        for (int client = 0; client < CLIENTS; ++client) {
            threads.emplace_back([&, client] {
                httplib::Client c("127.0.0.1", server.port());
                c.set_keep_alive(true);
                for (int i = 0; i < posts; ++i) {
                    const int n = first + client * posts + i;
                    auto r = c.Post(BackendServer::EVENTS_MSGPACK_PATH, {{"Authorization", "Bearer " + tokens[client]}},
                                    Page(n), "application/x-msgpack");
                    std::lock_guard lock(mutex);
                    statuses[n] = r ? r->status : -1;
                }
            });
        }
        for (auto& t : threads) t.join();
        return statuses;
    };

    disk.SetFailing(true);
    for (const auto& [n, status] : postAll(0, 2)) EXPECT_EQ(status, 500) << "page " << n << " was not stored";
    EXPECT_TRUE(server.Pages().empty());

    // The failed pages are sent again among new ones.
    disk.SetFailing(false);
    for (const auto& [n, status] : postAll(0, 25)) EXPECT_EQ(status, 200) << "page " << n;
    std::map<std::string, int> landed;
    for (const auto& page : server.Pages()) ++landed[page.body];
    EXPECT_EQ(landed.size(), static_cast<size_t>(CLIENTS * 25));
    for (int n = 0; n < CLIENTS * 25; ++n) EXPECT_EQ(landed[Page(n)], 1) << "page " << n;
}

// A page of about four pages of the log: a few hundred of them outgrow CHECKPOINT_PAGES.
StoredPage BigPage(int n) {
    return {"u" + std::to_string(n), n, "application/x-msgpack", std::string(16 * 1024, 'a' + n % 26) + std::to_string(n), 1};
}

// A copy of the log into the database held at its flush of the database holds up no write: the log
// grows beside it and every write is answered.
TEST_F(GroupCommit, ACheckpointHeldAtTheDiskHoldsUpNoWrite) {
    store.emplace(database, "isle_faulty_disk");
    constexpr int WRITES = 600;
    std::atomic<int> answered{0};
    disk.SetHoldingDatabase(true);
    writers.emplace_back([&] {
        for (int n = 0; n < WRITES; ++n) {
            store->StorePage(BigPage(n));
            ++answered;
        }
    });
    ASSERT_TRUE(WaitFor([&] { return disk.DatabaseHeld() == 1; })) << "no checkpoint began as the log grew";
    const int atHold = answered;
    EXPECT_LT(atHold, WRITES - 100);
    EXPECT_TRUE(WaitFor([&] { return answered == WRITES; })) << "writes stopped behind the checkpoint at " << answered;
    EXPECT_EQ(disk.DatabaseHeld(), 1);
    disk.SetHoldingDatabase(false);
    JoinWriters();
    EXPECT_EQ(store->Pages().size(), static_cast<size_t>(WRITES));
}

// Checkpoints run beside the writes and the log starts again behind them: what a power loss at any
// moment leaves holds every write answered by then, and in the end every write is stored once.
TEST_F(GroupCommit, CheckpointsBesideWritesLoseNoAnsweredWriteToAPowerLoss) {
    store.emplace(database, "isle_faulty_disk");
    constexpr int WRITERS = 8, EACH = 120;
    const int checkpointsBefore = disk.DatabaseFlushes();
    std::array<std::atomic<int>, WRITERS> answered{};
    for (int w = 0; w < WRITERS; ++w) {
        writers.emplace_back([&, w] {
            for (int k = 0; k < EACH; ++k) {
                store->StorePage(BigPage(w * EACH + k));
                answered[w] = k + 1;
            }
        });
    }
    auto allAnswered = [&] {
        return std::all_of(answered.begin(), answered.end(), [](const std::atomic<int>& a) { return a == EACH; });
    };
    // Losses after the first flush of the database (a checkpoint's), after the second, and once every
    // write is answered.
    std::vector<std::vector<int>> answeredAtLoss;
    for (int loss = 0; loss < 3; ++loss) {
        EXPECT_TRUE(WaitFor([&] { return (loss < 2 && disk.DatabaseFlushes() > checkpointsBefore + loss) || allAnswered(); }));
        std::vector<int> counts(answered.begin(), answered.end());
        disk.CopyAfterPowerLoss(database, (folder / ("lost" + std::to_string(loss) + ".db")).string());
        answeredAtLoss.push_back(counts);
    }
    JoinWriters();
    EXPECT_GE(disk.DatabaseFlushes() - checkpointsBefore, 2) << "the log was not copied into the database beside the writes";
    EXPECT_LT(fs::file_size(database + "-wal"), 2u * BackendStore::CHECKPOINT_PAGES * (4096 + 24))
        << "the log grew with every write instead of starting again";
    EXPECT_LT(answeredAtLoss[0], answeredAtLoss[2]) << "the first checkpoint came only after the writes";

    // Every write once, in the store and in what each loss left of it up to the writes answered then.
    auto stored = [](BackendStore& s) {
        std::map<int64_t, int> times;
        for (const StoredPage& p : s.Pages()) {
            EXPECT_EQ(p.body, BigPage(static_cast<int>(p.receivedAt)).body);
            ++times[p.receivedAt];
        }
        return times;
    };
    const auto all = stored(*store);
    EXPECT_EQ(all.size(), static_cast<size_t>(WRITERS * EACH));
    for (const auto& [n, times] : all) EXPECT_EQ(times, 1) << "write " << n;
    store.reset();
    for (int loss = 0; loss < 3; ++loss) {
        BackendStore lost((folder / ("lost" + std::to_string(loss) + ".db")).string(), disk.PlatformLayer());
        const auto kept = stored(lost);
        for (const auto& [n, times] : kept) EXPECT_EQ(times, 1) << "write " << n << " after loss " << loss;
        for (int w = 0; w < WRITERS; ++w) {
            for (int k = 0; k < answeredAtLoss[loss][w]; ++k) {
                EXPECT_EQ(kept.count(w * EACH + k), 1u) << "answered write " << w * EACH + k << " lost at loss " << loss;
            }
        }
    }
}

}  // namespace
}  // namespace isle::backend
