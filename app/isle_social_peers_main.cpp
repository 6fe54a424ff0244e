// Two other players, Cara and Dan, beside a game under test on one isle-cloud: once the player has signed in
// they follow the player and like the farm, Cara first, Dan second, a few seconds
// apart; when the game's command ends they say what the player's Follows document holds.
//
//   isle-social-peers --cloud URL --player-account NAME [--pause SECONDS] -- COMMAND [ARGS...]
//
// Or a third player beside two games, acting once and ending:
//   isle-social-peers --cloud URL --like-account NAME     Cid likes that player's farm once it has signed in
//   isle-social-peers --cloud URL --report NAME...        what each player's Follows and Main documents hold
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "app/social_peer.h"
#include "engine/main_thread_queue.h"

// Runs scripted players against a cloud and prints what its documents hold afterwards. The main
// mode starts the game first, signs the peers in, polls until the player's Follows document
// exists, plays four timed steps and reads the result once the game has ended. The other mode
// starts no game: a single player likes a farm, reports on accounts, or does both in that order.
// Both modes send their cloud calls through Peers, whose Await drives the queue until a result
// ends.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Peers {
    // Declared before `http`, which is built on it and so has to be destroyed first.
    isle::engine::MainThreadQueue queue;
    isle::engine::HttpClient http{queue};

    // Drains the queue on the calling thread every 5 ms until the result ends or the time is up,
    // by default 30 seconds. A result that is still open at the deadline comes back as it is, with
    // no error raised, so callers test IsCompleted() before they count on success.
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

// WNOHANG makes waitpid return at once: 0 while the child lives, its pid once it has ended, -1 on
// an error. The last two both count as not running.
bool Running(pid_t game) {
    int status = 0;
    return waitpid(game, &status, WNOHANG) == 0;
}

void Say(const std::string& line) {
    std::printf("isle-social-peers: %s\n", line.c_str());
    std::fflush(stdout);
}

// Lists the users in a field that holds either maps with a "userId" or plain ids. Known ids become
// account names and others stay as ids: with u1 known as "anna", the ids u1 and u2 give " anna
// u2". The leading space lets callers append the result straight to a label, and an empty or
// absent list gives " none".
std::string Names(const isle::hosted::DocumentSnapshot& d, const std::string& field,
                  const std::map<std::string, std::string>& known) {
    std::string out;
    auto name = [&](const std::string& uid) {
        auto it = known.find(uid);
        return it == known.end() ? uid : it->second;
    };
    if (auto maps = d.GetListOfMaps(field))
        for (const auto& m : *maps) out += " " + name(m.value("userId", ""));
    else if (auto ids = d.GetListOfTexts(field))
        for (const auto& id : *ids) out += " " + name(id);
    return out.empty() ? " none" : out;
}

// The third player's single acts: a like of one player's farm, or a report of what the players' documents
// hold (their ids found as any device of their accounts finds them).
int ThirdPlayer(const std::string& root, const std::string& likeAccount, const std::vector<std::string>& report) {
    Peers peers;
    // The process id keeps the folders of two runs at the same time apart.
    const fs::path folder = fs::temp_directory_path() / ("isle-social-peers-" + std::to_string(::getpid()));
    isle::app::SocialPeer cid(peers.http, root, folder / "cid", "Cid");
    if (peers.Await(cid.SignIn()).Result().empty() || !peers.Await(cid.WriteMain("Cid", 6, "2")).IsCompleted()) {
        Say("Cid cannot sign in");
        return 1;
    }
    std::map<std::string, std::string> uids;  // user id -> account
    std::vector<std::string> accounts = report;
    if (!likeAccount.empty()) accounts.push_back(likeAccount);
    // Signing in under an account's name is how its user id is learned; the report later uses the
    // same map to turn ids back into names.
    for (const auto& account : accounts) {
        isle::app::SocialPeer as(peers.http, root, folder / account, account);
        uids[peers.Await(as.SignIn()).Result()] = account;
    }
    int code = 0;
    if (!likeAccount.empty()) {
        std::string uid;
        // The map is keyed by id, so finding an account means a scan.
        for (const auto& [id, account] : uids)
            if (account == likeAccount) uid = id;
        // The Follows document is the sign that the player has signed in. It is polled every 250
        // ms for up to 120 seconds; after that the like is sent anyway, and its own outcome sets
        // the exit status.
        const auto until = Clock::now() + std::chrono::seconds(120);
        bool ready = false;
        while (!ready && Clock::now() < until) {
            auto f = peers.Await(cid.Read("Follows", uid));
            ready = f.IsCompleted() && f.Result().exists;
            if (!ready) std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        auto done = peers.Await(cid.Like(uid, static_cast<int64_t>(std::time(nullptr))));
        Say("Cid likes " + likeAccount + "'s farm" + (done.IsCompleted() ? "" : ": refused, " + done.Error().message));
        code = done.IsCompleted() ? 0 : 1;
    }
    // Comes after the like, so a run given both options reports the documents with that like
    // already sent.
    for (const auto& account : report) {
        std::string uid;
        for (const auto& [id, a] : uids)
            if (a == account) uid = id;
        auto f = peers.Await(cid.Read("Follows", uid));
        auto m = peers.Await(cid.Read("Main", uid));
        const auto& d = f.Result();
        // Takes the front entry as the newest, which relies on the list being kept newest first.
        std::string newest = "none";
        if (auto recent = d.GetListOfMaps("recentLikes"); recent && !recent->empty())
            newest = recent->front().value("username", "");
        // "data" is a text that itself holds JSON, so it is parsed again here. Text that does not
        // parse gives a discarded value instead of an exception, and the name stays "none".
        std::string named = "none";
        if (auto data = m.Result().GetString("data")) {
            const auto save = nlohmann::json::parse(*data, nullptr, false);
            if (save.is_object() && save.contains("username") && save["username"].is_string()) named = save["username"];
        }
        // Likes of -1 mean that the document holds no such number, which keeps that case apart
        // from a real 0.
        Say(account + ": following" + Names(d, "following", uids) + "; follower" + Names(d, "follower", uids) +
            "; liked" + Names(d, "likedUsers", uids) + "; likes " + std::to_string(d.GetInt64("likes").value_or(-1)) +
            ", newest by " + newest + "; Main names " + named);
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    std::string root, playerAccount;
    double pause = 3;
    int command = -1;
    std::string likeAccount;
    std::vector<std::string> report;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--") {
            command = i + 1;
            break;
        }
        // Takes every remaining argument as an account name, so --cloud and --like-account have to
        // stand before it.
        if (a == "--report") {
            while (i + 1 < argc) report.push_back(argv[++i]);
            break;
        }
        // The options below each need a value; a last word without one ends the loop, and the
        // checks after it decide what is lacking.
        if (i + 1 >= argc) break;
        if (a == "--cloud") root = argv[++i];
        else if (a == "--player-account") playerAccount = argv[++i];
        else if (a == "--pause") pause = std::atof(argv[++i]);
        else if (a == "--like-account") likeAccount = argv[++i];
    }
    // Tested before the usage check because this mode needs neither a player account nor a
    // command.
    if (!root.empty() && (!likeAccount.empty() || !report.empty())) return ThirdPlayer(root, likeAccount, report);
    if (root.empty() || playerAccount.empty() || command < 0 || command >= argc) {
        std::fprintf(stderr,
                     "usage: isle-social-peers --cloud URL --player-account NAME [--pause SECONDS] -- COMMAND [ARGS...]\n");
        return 2;
    }
    pid_t game = -1;
    // argv ends with a null pointer, so its tail from `command` on is already a complete argument
    // list for the game.
    if (posix_spawnp(&game, argv[command], nullptr, nullptr, argv + command, environ) != 0) {
        std::fprintf(stderr, "isle-social-peers: %s does not start\n", argv[command]);
        return 2;
    }
    // Blocks until the game has ended, so an early failure of the peers does not leave it running
    // alone. A non-zero game status wins over `code`: 3 and 1 give 3, while 0 and 1 give 1. An end
    // by signal counts as 1.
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
    // Has no time limit of its own: it ends when the document exists or the game is gone.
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
    // The name uses the first six characters of the id, so "abcdef123" gives "User_abcdef". The
    // level, avatar and scores are fixed values, not read from the player's documents.
    const isle::hosted::CloudJson target = {{"userId", player.uid}, {"username", "User_" + player.uid.substr(0, 6)},
                                            {"level", 1}, {"avatarId", "1"}, {"likes", 0}, {"decorScore", 0}};
    auto now = [] { return static_cast<int64_t>(std::time(nullptr)); };
    // Each act is a lambda so that its request starts, and its like takes the time, only when the
    // step's turn comes.
    struct Step {
        const char* what;
        std::function<isle::hosted::CloudResult<isle::hosted::Done>()> act;
    } steps[] = {{"Cara follows", [&] { return cara.Follow(player.uid, target); }},
                 {"Cara likes", [&] { return cara.Like(player.uid, now()); }},
                 {"Dan follows", [&] { return dan.Follow(player.uid, target); }},
                 {"Dan likes", [&] { return dan.Like(player.uid, now()); }}};
    for (auto& step : steps) {
        // The pause also comes before the first step; 1.5 seconds become 1500 ms. A refused step
        // is printed and the next one still runs, but once the game has ended the rest are
        // dropped.
        std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int64_t>(pause * 1000)));
        if (!Running(game)) break;
        auto done = peers.Await(step.act());
        Say(std::string(step.what) + (done.IsCompleted() ? "" : ": refused, " + done.Error().message));
    }
    // Waiting first means the document is read as it stands after the game's end.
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
