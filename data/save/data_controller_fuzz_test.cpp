// Damaged save files, seeded: each mutation of a rich player file or island file is followed by a
// start and a saving start. Neither may crash or hang, and afterwards a valid copy of the player and
// of the island as they were before the damage must still be on disk (or, where the damage left a
// valid record the game took as the live one, a copy of that record).
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "data/save/data_controller_fixture.h"
#include "data/save/save_samples.h"
#include "engine/files.h"
#include "frame/utils.h"

namespace isle::data {
namespace {
using testing::Island;
using testing::Player;
using testing::SaveFixture;

MapState RichIsland() {
    MapState m = Island(0, 4321);
    for (int i = 0; i < 30; ++i) {
        auto r = std::make_shared<ResourceState>(Vector2IntSerializable(i, 2 * i));
        r->id = "r_0" + std::to_string(10 + i % 3);
        m.resourceStates.push_back(r);
        m.treeStates.push_back(std::make_shared<TreeState>("p_tree", Vector2IntSerializable(i, -i), i));
        m.cloudStates.push_back(std::make_shared<CloudState>("c", Vector2IntSerializable(-i, i), i % 2 == 0));
    }
    return m;
}

// What must survive of a player: everything but the fields a load or a save restamps.
std::string Fingerprint(GameData d) {
    d.currentLevelStartTime = d.currentLevelPlayTime = 0;
    d.username.clear();
    d.avatarId.clear();
    d.maps.clear();
    d.mapDataCount = 0;
    return engine::WriteJson(d);
}

// An island as the player built it: its play time and counters run on at every start (the energy
// regained while away counts as received).
std::string Fingerprint(MapState m) {
    m.currentSessionStartTime = m.totalPlayTime = 0;
    m.achievement.clear();
    return engine::WriteJson(m);
}

std::string Envelope(const std::string& json) { return SaveFile::EncodeEnvelope(frame::Utils::XOROperator(json)); }

// One damage of `bytes`, the envelope of `json`.
std::string Mutate(std::mt19937& random, const std::string& bytes, const std::string& json, int kind) {
    auto pick = [&](size_t n) { return n ? random() % n : 0; };
    std::string out = bytes;
    switch (kind) {
        case 0:  // truncation
            out.resize(pick(bytes.size()));
            break;
        case 1:  // bit flips, in the envelope or the text
            for (int i = 0, n = 1 + static_cast<int>(pick(8)); i < n; ++i) out[pick(out.size())] ^= 1 << pick(8);
            break;
        case 2: {  // random bytes over a stretch
            const size_t at = pick(out.size()), n = 1 + pick(64);
            for (size_t i = at; i < std::min(out.size(), at + n); ++i) out[i] = static_cast<char>(random());
            break;
        }
        case 3: {  // damaged JSON in a sound envelope
            std::string j = json;
            const size_t at = pick(j.size());
            switch (pick(4)) {
                case 0: j.erase(at, 1 + pick(8)); break;
                case 1: j.insert(at, 1, "{}[]\",:0\\"[pick(9)]); break;
                case 2: j[at] = static_cast<char>(0x20 + pick(0x5F)); break;
                default: j.resize(at); break;
            }
            out = Envelope(j);
            break;
        }
        case 4: {  // forged length: a varint that runs past the end, or out of range
            std::string forged;
            uint64_t n = 1 + bytes.size() + pick(1u << 31);
            if (pick(2)) n = 0xFFFFFFFFull;
            do {
                uint8_t b = n & 0x7F;
                n >>= 7;
                if (n) b |= 0x80;
                forged.push_back(static_cast<char>(b));
            } while (n);
            out = bytes.substr(0, 22) + forged + bytes.substr(std::min(bytes.size(), size_t{24}));
            break;
        }
        case 5: {  // deep nesting in place of a value
            std::string j = json;
            const size_t depth = 1000 + pick(100000);
            const size_t at = j.find(':') + 1;
            j.insert(at, std::string(depth, '[') + std::string(depth, ']') + ",\"x\":");
            out = Envelope(j);
            break;
        }
        default:  // a huge file: a long text or plain noise
            if (pick(2)) {
                out = Envelope("{\"pad\":\"" + std::string(4 << 20, 'p') + "\"," + json.substr(1));
            } else {
                out.assign(8 << 20, '\0');
                for (auto& c : out) c = static_cast<char>(random());
            }
            break;
    }
    return out;
}

// Every record of `T` readable from a file anywhere under `root`.
template <class T>
std::vector<T> RecordsOnDisk(const std::filesystem::path& root) {
    std::vector<T> out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.file_size() > (1 << 20)) continue;
        T record;
        if (SaveRecord::Read(entry.path(), record)) out.push_back(std::move(record));
    }
    return out;
}

TEST_F(SaveFixture, DamagedSaveFilesNeverCostTheLastValidCopy) {
    engine::Log::SetConsoleEnabled(false);
    const GameData player = samples::RichPlayer();
    const MapState island = RichIsland();
    const std::string playerJson = engine::WriteJson(player);
    const std::string islandJson = engine::WriteJson(island);
    const std::string islandPrint = Fingerprint(island);
    const std::string playerPrint = Fingerprint(player);
    const std::string freshIsland = engine::WriteJson(*Start().CreateNewMap(0));
    std::mt19937 random(20261227);
    constexpr int MUTATIONS = 200;  // each costs a few flushed writes
    int newPlayers = 0, freshIslands = 0;
    for (int round = 0; round < MUTATIONS; ++round) {
        const bool damagePlayer = round % 2 == 0;
        // Huge files are slow under the sanitizers: one round in thirty.
        const int kind = round % 30 == 29 ? 6 : static_cast<int>(random() % 6);
        SCOPED_TRACE("round " + std::to_string(round) + (damagePlayer ? ", player" : ", island") + ", kind " +
                     std::to_string(kind));
        StartOver();
        const std::string damaged = Mutate(random, Envelope(damagePlayer ? playerJson : islandJson),
                                           damagePlayer ? playerJson : islandJson, kind);
        // Planted without flushing: the rounds stay quick.
        auto plant = [&](const char* name, const std::string& bytes) {
            std::ofstream(Path(name), std::ios::binary) << bytes;
        };
        plant("data.dat", damagePlayer ? damaged : Envelope(playerJson));
        plant("data_backup.dat", Envelope(playerJson));
        plant("MAP_0.dat", damagePlayer ? Envelope(islandJson) : damaged);
        plant("MAP_0_backup.dat", Envelope(islandJson));
        // Damage the reader cannot see leaves a valid record that the game may rightly take as the live one.
        std::string damagedPlayer, damagedIsland;
        if (RecordRead r = SaveRecord::DecodeText(damaged); r.ok) {
            GameData d;
            MapState m;
            if (damagePlayer && SaveRecord::Parse(r.json, d)) damagedPlayer = Fingerprint(d);
            if (!damagePlayer && SaveRecord::Parse(r.json, m)) damagedIsland = Fingerprint(m);
        }

        // The start: what it took as the player and the island.
        auto& first = Restart();
        ASSERT_TRUE(Map(0));
        const std::string loadedIsland = engine::WriteJson(*Map(0));
        const bool newPlayer = first.gameData->tutorials.empty();
        newPlayers += newPlayer;
        freshIslands += loadedIsland == freshIsland;

        // The saving start.
        auto& second = Restart();
        second.gameData->exp += 1;
        second.SaveData(true);
        second.CheckSaveData(true);
        Shut();
        Boot();  // validation reads the island table

        auto accepted = [&](const std::string& print, const std::string& before, const std::string& taken,
                            bool fresh) { return print == before || (!fresh && print == taken); };
        bool playerKept = false;
        for (const auto& d : RecordsOnDisk<GameData>(folder.path))
            playerKept = playerKept || (DataController::ValidateGameData(&d) &&
                                        accepted(Fingerprint(d), playerPrint, damagedPlayer, newPlayer));
        EXPECT_TRUE(playerKept) << "no valid copy of the player left";
        bool islandKept = false;
        for (const auto& m : RecordsOnDisk<MapState>(folder.path))
            islandKept = islandKept || (m.id == 0 && accepted(Fingerprint(m), islandPrint, damagedIsland,
                                                              loadedIsland == freshIsland));
        EXPECT_TRUE(islandKept) << "no valid copy of the island left";
    }
    std::printf("%d mutations: %d new players, %d fresh islands at the first start\n", MUTATIONS, newPlayers,
                freshIslands);
}

}  // namespace
}  // namespace isle::data
