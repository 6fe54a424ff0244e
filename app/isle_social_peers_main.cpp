// Two other players, Cara and Dan, beside a game under test on one isle-cloud: once the player has signed in
// they follow the player and like the farm, Cara first, Dan second, a few seconds
// apart; when the game's command ends they say what the player's Follows document holds.
//
//   isle-social-peers --cloud URL --player-account NAME [--pause SECONDS] -- COMMAND [ARGS...]
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/social_peer.h"
#include "engine/main_thread_queue.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Peers {
    isle::engine::MainThreadQueue queue;
    isle::engine::HttpClient http{queue};

    template <class T>
    isle::hosted::CloudResult<T> Await(isle::hosted::CloudResult<T> r, double seconds = 30) {
        const auto end = Clock::now() + std::chrono::milliseconds(static_cast<int64_t>(seconds * 1000));
        while (!r.Ended() && Clock::now() < end) {
            queue.Drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return r;
    }
};

bool Running(pid_t game) {
    int status = 0;
    return waitpid(game, &status, WNOHANG) == 0;
}

void Say(const std::string& line) {
    std::printf("isle-social-peers: %s\n", line.c_str());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    std::string root, playerAccount;
    double pause = 3;
    int command = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--") {
            command = i + 1;
            break;
        }
        if (i + 1 >= argc) break;
        if (a == "--cloud") root = argv[++i];
        else if (a == "--player-account") playerAccount = argv[++i];
        else if (a == "--pause") pause = std::atof(argv[++i]);
    }
    if (root.empty() || playerAccount.empty() || command < 0 || command >= argc) {
        std::fprintf(stderr,
                     "usage: isle-social-peers --cloud URL --player-account NAME [--pause SECONDS] -- COMMAND [ARGS...]\n");
        return 2;
    }
    pid_t game = -1;
    if (posix_spawnp(&game, argv[command], nullptr, nullptr, argv + command, environ) != 0) {
        std::fprintf(stderr, "isle-social-peers: %s does not start\n", argv[command]);
        return 2;
    }
    auto finish = [&](int code) {
        int status = 0;
        waitpid(game, &status, 0);
        const int gameCode = WIFEXITED(status) ? WEXITSTATUS(status) : 1;
        return gameCode != 0 ? gameCode : code;
    };

    Peers peers;
    const fs::path folder = fs::temp_directory_path() / ("isle-social-peers-" + std::to_string(::getpid()));
    isle::app::SocialPeer cara(peers.http, root, folder / "cara", "cara");
    isle::app::SocialPeer dan(peers.http, root, folder / "dan", "dan");
    // The player's id, as the provider stand-in gives it to any device of that account.
    isle::app::SocialPeer player(peers.http, root, folder / "player", playerAccount);
    if (peers.Await(cara.SignIn()).Result().empty() || peers.Await(dan.SignIn()).Result().empty() ||
        peers.Await(player.SignIn()).Result().empty()) {
        Say("the peers cannot sign in");
        return finish(1);
    }
    if (!peers.Await(cara.WriteMain("Cara", 9, "3")).IsCompleted() || !peers.Await(dan.WriteMain("Dan", 4, "5")).IsCompleted()) {
        Say("the peers' Main documents cannot be written");
        return finish(1);
    }
    // Until the player's signed-in game has its Follows document.
    bool ready = false;
    while (!ready && Running(game)) {
        auto main = peers.Await(cara.Read("Follows", player.uid));
        ready = main.IsCompleted() && main.Result().exists;
        if (!ready) std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    if (!ready) {
        Say("the player never signed in");
        return finish(1);
    }
    Say("the player has signed in");
    const isle::hosted::CloudJson target = {{"userId", player.uid}, {"username", "User_" + player.uid.substr(0, 6)},
                                            {"level", 1}, {"avatarId", "1"}, {"likes", 0}, {"decorScore", 0}};
    auto now = [] { return static_cast<int64_t>(std::time(nullptr)); };
    struct Step {
        const char* what;
        std::function<isle::hosted::CloudResult<isle::hosted::Done>()> act;
    } steps[] = {{"Cara follows", [&] { return cara.Follow(player.uid, target); }},
                 {"Cara likes", [&] { return cara.Like(player.uid, now()); }},
                 {"Dan follows", [&] { return dan.Follow(player.uid, target); }},
                 {"Dan likes", [&] { return dan.Like(player.uid, now()); }}};
    for (auto& step : steps) {
        std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int64_t>(pause * 1000)));
        if (!Running(game)) break;
        auto done = peers.Await(step.act());
        Say(std::string(step.what) + (done.IsCompleted() ? "" : ": refused, " + done.Error().message));
    }
    const int code = finish(0);
    auto follows = peers.Await(cara.Read("Follows", player.uid));
    std::string followers;
    if (auto list = follows.Result().GetListOfMaps("follower"))
        for (const auto& m : *list)
            if (m.contains("username") && m["username"].is_string()) followers += " " + m["username"].get<std::string>();
    Say("the player's followers:" + followers + ", likes " + std::to_string(follows.Result().GetInt64("likes").value_or(-1)));
    std::error_code ec;
    fs::remove_all(folder, ec);
    return code;
}
