// A season board answer (the top rows, the player's own entry and rank) over 100,000 scores of one
// event, against the same-run reference of one indexed row read.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "backend/leaderboard_store.h"
#include "engine/log.h"

namespace {

using namespace isle;

constexpr int SCORES = 100'000;

struct SeededBoard {
    SeededBoard() : path(std::filesystem::temp_directory_path() / ("isle_board_bench_" + std::to_string(::getpid()))) {
        engine::Log::SetConsoleEnabled(false);
        std::filesystem::remove(path);
        store = std::make_unique<backend::LeaderboardStore>(path.string());
        sdk::ToviLeaderboadSeason::EventRawData event;
        event.id = "spring";
        event.endTime = 700'000'000'000'000'000;
        store->AddSeasonEvent(event);
        std::mt19937 rng(7);
        std::vector<std::pair<std::string, int64_t>> scores;
        for (int i = 0; i < SCORES; ++i) scores.emplace_back("u" + std::to_string(i), rng() % 50'000);
        store->PutSeasonScores("spring", scores, 1);
    }
    ~SeededBoard() {
        store.reset();
        std::filesystem::remove(path);
    }
    std::filesystem::path path;
    std::unique_ptr<backend::LeaderboardStore> store;
};

// The whole answer for a player in the middle of the board.
void BM_SeasonBoard_100kScores(benchmark::State& state) {
    SeededBoard board;
    size_t bytes = 0;
    for (auto _ : state) {
        auto answer = board.store->SeasonBoard("spring", "u50000", false);
        bytes = answer.size();
        benchmark::DoNotOptimize(answer);
    }
    state.counters["answer_bytes"] = static_cast<double>(bytes);
}

// Reference: the same store answering for an unknown event (one indexed lookup).
void BM_SeasonBoard_Reference_UnknownEvent(benchmark::State& state) {
    SeededBoard board;
    for (auto _ : state) benchmark::DoNotOptimize(board.store->SeasonBoard("none", "u50000", false));
}

BENCHMARK(BM_SeasonBoard_100kScores)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeasonBoard_Reference_UnknownEvent)->Unit(benchmark::kMicrosecond);

}  // namespace
