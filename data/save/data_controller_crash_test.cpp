// Crash safety of the save files: a child process (this test binary, re-run on its own child test)
// saves in a loop, through the 30-second saver and through forced checks, and is killed at seeded
// random moments. It reports each file it knows written; every next start must load at least that
// save (or the one in flight), never an older one and never a new player.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <string>

#include "data/save/data_controller_fixture.h"
#include "engine/files.h"

namespace isle::data {
namespace {
using testing::Island;
using testing::IslandRows;
using testing::Player;
using testing::TempFolder;

constexpr const char* DIR_ENV = "ISLE_SAVE_CRASH_DIR";
constexpr const char* FD_ENV = "ISLE_SAVE_CRASH_FD";
constexpr int ISLANDS = 3;

// A game on `dir` with the island table and a started clock.
struct Game {
    std::unique_ptr<engine::Runtime> rt;
    ConfigWrapperMap mapTable;
    std::unique_ptr<DataController> dc;

    explicit Game(const std::filesystem::path& dir) {
        engine::RuntimeOptions options;
        options.dataFolder = dir;
        rt = std::make_unique<engine::Runtime>(options);
        auto config = std::make_shared<FakeConfigData>();
        config->assets["Config/ConfigMapDatas"] = IslandRows(ISLANDS);
        config->assets["Config/ConfigMapEventDatas"] = "[]";
        mapTable.LoadConfig(MakeFakeSource(config));
        frame::TimeManager::State().HasInit = true;
        frame::TimeManager::State().unixTimeNow = 1767225600;
        dc = std::make_unique<DataController>();
        dc->Initialize();
    }
    ~Game() {
        if (dc) dc->WaitForIslandWrites();
        dc.reset();
    }
    MapState* Island0() const {
        for (auto& m : dc->gameData->maps)
            if (m && m->id == 0) return m.get();
        return nullptr;
    }
};

void Say(int fd, const std::string& line) {
    const std::string out = line + "\n";
    [[maybe_unused]] auto n = ::write(fd, out.data(), out.size());
}

// The child: saves the player and island 0 in a loop until killed. After each save check it reports
// the player file written ("player n"), and once the island writer is done, both ("saved n").
TEST(SaveCrash, DISABLED_ChildSavesInALoop) {
    const char* dir = std::getenv(DIR_ENV);
    const char* fd = std::getenv(FD_ENV);
    if (!dir || !fd) GTEST_SKIP() << "run by SaveCrash.KilledSaverRestartsFromALastSave";
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    const int out = std::atoi(fd);
    Game game(dir);
    int n = game.dc->gameData->exp;
    Say(out, "ready " + std::to_string(n));
    const auto stopAt = std::chrono::steady_clock::now() + std::chrono::seconds(20);  // should the parent vanish
    const pid_t parent = ::getppid();
    while (std::chrono::steady_clock::now() < stopAt && ::getppid() == parent) {
        ++n;
        game.dc->gameData->exp = n;
        game.Island0()->totalPlayTime = n;
        game.dc->SaveData(true);
        if (n % 2) {
            // The delayed saver's check, with the island handed to the background writer.
            for (int frame = 0; frame < 40 && game.dc->shouldSave; ++frame) game.rt->Step(1.0f);
            if (game.dc->shouldSave) {
                Say(out, "stuck: the delayed saver did not save");
                return;
            }
        } else {
            game.dc->CheckSaveData(true);  // a pause, or the save at the end of a run
        }
        Say(out, "player " + std::to_string(n));
        game.dc->WaitForIslandWrites();
        Say(out, "saved " + std::to_string(n));
    }
}

// What the child reported it had written: its start, the player file, both files.
struct Reported {
    bool ready = false;
    int player = 0;
    int both = 0;
};

// Reads the child's lines until `deadline` (or its end), or until it is ready when `untilReady`.
bool ReadUntil(int fd, std::chrono::steady_clock::time_point deadline, std::string& buffer, Reported& seen,
               bool untilReady) {
    for (;;) {
        size_t nl;
        while ((nl = buffer.find('\n')) != std::string::npos) {
            const std::string line = buffer.substr(0, nl);
            buffer.erase(0, nl + 1);
            if (line.rfind("player ", 0) == 0) seen.player = std::stoi(line.substr(7));
            if (line.rfind("saved ", 0) == 0) seen.both = std::stoi(line.substr(6));
            if (line.rfind("stuck", 0) == 0) ADD_FAILURE() << line;
            if (line.rfind("ready ", 0) == 0) {
                seen.ready = true;
                seen.player = std::stoi(line.substr(6));
                if (untilReady) return true;
            }
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) return true;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0) return true;
        char chunk[4096];
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got <= 0) return false;  // the child ended
        buffer.append(chunk, static_cast<size_t>(got));
    }
}

TEST(SaveCrash, KilledSaverRestartsFromALastSave) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    TempFolder folder;
    {
        // A returning player to start from: a first start that is killed would rightly be new.
        engine::RuntimeOptions options;
        options.dataFolder = folder.path;
        engine::Runtime rt(options);
        ASSERT_EQ(SaveRecord::Write(folder.path / "data.dat", std::nullopt, Player(0)), RecordWrite::Written);
        ASSERT_EQ(SaveRecord::Write(folder.path / "MAP_0.dat", std::nullopt, Island(0, 0)), RecordWrite::Written);
    }
    std::mt19937 random(20261227);
    constexpr int KILLS = 250;
    int expected = 0;        // the player the last start loaded
    int expectedIsland = 0;  // and its island
    int savesSeen = 0;
    int tempsLeft = 0;  // temporary files found after a kill, each removed by the next start
    for (int round = 0; round < KILLS; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        ::fcntl(pipeFds[0], F_SETFD, FD_CLOEXEC);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (int quiet = ::open("/dev/null", O_WRONLY); quiet >= 0) ::dup2(quiet, STDOUT_FILENO);
            ::setenv(DIR_ENV, folder.path.c_str(), 1);
            ::setenv(FD_ENV, std::to_string(pipeFds[1]).c_str(), 1);
            const char* args[] = {"/proc/self/exe", "--gtest_filter=SaveCrash.DISABLED_ChildSavesInALoop",
                                  "--gtest_also_run_disabled_tests", nullptr};
            ::execv("/proc/self/exe", const_cast<char* const*>(args));
            ::_exit(127);
        }
        ::close(pipeFds[1]);
        std::string buffer;
        Reported seen{false, expected, expectedIsland};
        const auto start = std::chrono::steady_clock::now();
        // One kill in ten lands during start-up; the rest while saving.
        if (random() % 10 == 0) {
            ReadUntil(pipeFds[0], start + std::chrono::microseconds(random() % 120000), buffer, seen, true);
        } else {
            ReadUntil(pipeFds[0], start + std::chrono::seconds(10), buffer, seen, true);
            ASSERT_TRUE(seen.ready) << "the child did not start";
            ReadUntil(pipeFds[0], std::chrono::steady_clock::now() + std::chrono::microseconds(random() % 120000), buffer,
                      seen, false);
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // The child is gone: whatever it wrote before it died is in the pipe, up to its end.
        ReadUntil(pipeFds[0], std::chrono::steady_clock::now() + std::chrono::seconds(10), buffer, seen, false);
        ::close(pipeFds[0]);
        if (seen.ready) {
            ASSERT_GE(seen.player, expected) << "the child started on an older player";
        }
        savesSeen += seen.player - expected;

        for (const auto& file : engine::ListFiles(folder.path)) tempsLeft += engine::IsTempFileName(file.filename().string());
        // Each file holds at least the last save reported written, at most the one in flight after it.
        Game game(folder.path);
        const GameData& loaded = *game.dc->gameData;
        ASSERT_EQ(loaded.tutorials, std::vector<std::string>{"tt0_1_7"}) << "a new player after a kill";
        ASSERT_EQ(loaded.level, 5);
        ASSERT_GE(loaded.exp, seen.player) << "the player lost a save it had written";
        ASSERT_LE(loaded.exp, seen.player + 1);
        ASSERT_NE(game.Island0(), nullptr);
        const int island = game.Island0()->totalPlayTime;
        ASSERT_GE(island, seen.both) << "the island lost a save it had written";
        ASSERT_LE(island, loaded.exp) << "the island is ahead of its player";
        // Nothing damaged was found, and the start cleared what the killed writer left behind.
        for (const auto& file : engine::ListFiles(folder.path)) {
            ASSERT_EQ(file.string().find(DataController::INVALID_SUFFIX), std::string::npos) << file;
            ASSERT_FALSE(engine::IsTempFileName(file.filename().string())) << file;
        }
        expected = loaded.exp;
        expectedIsland = island;
    }
    EXPECT_GT(savesSeen, KILLS / 2) << "the child hardly saved: the kills did not test much";
    std::printf("%d kills, %d saves reported, %d temporary files left by kills\n", KILLS, savesSeen, tempsLeft);
}

}  // namespace
}  // namespace isle::data
