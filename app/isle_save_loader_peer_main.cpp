// Another player beside a game under test on one isle-cloud, for the developer panel's save loader: it
// signs in, uploads the save of a data folder as its own (Main and Map_0), names the game's device in the
// remote tester list of the game's data folder, writes the tap script with its user id typed in, and
// runs the game's command.
//
//   isle-save-loader-peer --cloud URL --save FOLDER --game-data FOLDER --script IN --script-out OUT
//                         -- COMMAND [ARGS...]

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "app/peer_program.h"
#include "app/social_peer.h"
#include "data/save/save_file.h"
#include "data/save/save_record.h"
#include "engine/device_info.h"
#include "engine/files.h"
#include "engine/main_thread_queue.h"
#include "hosted/remote_config/embedded_remote_config.h"


namespace {
namespace fs = std::filesystem;

void Say(const std::string& line) {
    std::printf("isle-save-loader-peer: %s\n", line.c_str());
    std::fflush(stdout);
}
}  // namespace

int main(int argc, char** argv) {
    std::string root, save, gameData, scriptIn, scriptOut;
    int command = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--") {
            command = i + 1;
            break;
        }
        if (i + 1 >= argc) break;
        if (a == "--cloud") root = argv[++i];
        else if (a == "--save") save = argv[++i];
        else if (a == "--game-data") gameData = argv[++i];
        else if (a == "--script") scriptIn = argv[++i];
        else if (a == "--script-out") scriptOut = argv[++i];
    }
    if (root.empty() || save.empty() || gameData.empty() || scriptIn.empty() || scriptOut.empty() || command < 0 ||
        command >= argc) {
        std::fprintf(stderr, "usage: isle-save-loader-peer --cloud URL --save FOLDER --game-data FOLDER --script IN "
                             "--script-out OUT -- COMMAND [ARGS...]\n");
        return 2;
    }
    isle::app::PeerWire wire;
    auto& http = wire.http;
    auto await = [&](auto r) { return wire.Await(std::move(r)); };
    const fs::path folder = fs::temp_directory_path() / ("isle-save-loader-peer-" + std::to_string(::getpid()));
    isle::app::SocialPeer other(http, root, folder, "other-player");
    if (await(other.SignIn()).Result().empty()) {
        Say("the other player cannot sign in");
        return 1;
    }
    const auto main = isle::data::SaveRecord::ReadText(fs::path(save) / isle::data::SaveFile::DATA_FILE);
    const auto island = isle::data::SaveRecord::ReadText(fs::path(save) / isle::data::SaveFile::MapFileName(0));
    if (!main.ok || !island.ok) {
        Say("the save cannot be read: " + main.error + island.error);
        return 1;
    }
    // The islands travel as documents of their own.
    auto record = nlohmann::json::parse(main.json, nullptr, false);
    if (record.is_discarded()) {
        Say("the save's record is no JSON");
        return 1;
    }
    record["maps"] = nlohmann::json::array();
    isle::hosted::WriteBatch batch;
    batch.Set("Main", other.uid, {{"data", record.dump()}});
    batch.Set("Map_0", other.uid, {{"data", island.json}});
    if (!await(other.Commit(std::move(batch))).IsCompleted()) {
        Say("the save cannot be uploaded");
        return 1;
    }
    Say("the other player's save is in the cloud at level " + std::to_string(record.value("level", 0)));
    const std::string device = isle::engine::DeviceInfo{}.deviceUniqueIdentifier;
    const nlohmann::json tester = {{"test_ids", nlohmann::json{{"ids", {device}}}.dump()}};
    std::ifstream in(scriptIn);
    std::stringstream text;
    text << in.rdbuf();
    std::string script = text.str();
    const auto at = script.find("@USER_ID@");
    if (at == std::string::npos) {
        Say("the script types no user id");
        return 1;
    }
    for (auto next = at; next != std::string::npos; next = script.find("@USER_ID@")) script.replace(next, 9, other.uid);
    if (!isle::engine::WriteFileAtomic(fs::path(gameData) / isle::hosted::EmbeddedRemoteConfig::SERVER_FILE,
                                       tester.dump()) ||
        !isle::engine::WriteFileAtomic(scriptOut, script)) {
        Say("the tester list or the script cannot be written");
        return 1;
    }
    const int code = isle::app::RunGame(argv + command);
    if (code < 0) {
        std::fprintf(stderr, "isle-save-loader-peer: %s does not start\n", argv[command]);
        return 2;
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
    return code;
}
