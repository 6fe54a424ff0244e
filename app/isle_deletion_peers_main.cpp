// Two other players, Ann and Bob, beside a game under test on one isle-cloud: before the game starts they
// follow the player and the player follows them; when the game's command ends they say whether the
// player's documents are gone and whether their own Follows still name the player.
//
//   isle-deletion-peers --cloud URL --player-account NAME -- COMMAND [ARGS...]

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "app/peer_program.h"
#include "app/social_peer.h"
#include "engine/main_thread_queue.h"


namespace {
namespace fs = std::filesystem;
using isle::hosted::CloudJson;

// Sets up mutual follows between two peers and the player, runs the game's command, then reads the
// cloud again and prints what is left. Three signed-in peers share one wire, and each request is
// awaited before the next, so everything is stored before the command starts. The findings appear
// only as printed lines, flushed at once so that they keep their place among the game's own
// output. The exit status is the command's own, unless the set-up or its start fails.
void Say(const std::string& line) {
    std::printf("isle-deletion-peers: %s\n", line.c_str());
    std::fflush(stdout);
}

// Looks in both directions of the follow. An entry may be the bare id or an object with a
// "userId", so "u1" and {"userId": "u1"} both match u1; a field the document lacks counts as an
// empty list.
bool Names(const isle::hosted::DocumentSnapshot& doc, const std::string& uid) {
    for (const char* field : {"following", "follower"})
        for (const auto& e : doc.fields.value(field, CloudJson::array()))
            if (e == uid || (e.is_object() && e.value("userId", "") == uid)) return true;
    return false;
}
}  // namespace

int main(int argc, char** argv) {
    std::string root, account;
    // Stays -1 when no "--" is met, which the usage check below refuses.
    int command = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Tested before the check for a missing value, so a final "--" gives command == argc and
        // is refused as an empty command. With --cloud URL --player-account NAME -- game, "--" is
        // argument 5 and command becomes 6.
        if (a == "--") {
            command = i + 1;
            break;
        }
        if (i + 1 >= argc) break;
        if (a == "--cloud") root = argv[++i];
        else if (a == "--player-account") account = argv[++i];
    }
    if (root.empty() || account.empty() || command < 0 || command >= argc) {
        std::fprintf(stderr, "usage: isle-deletion-peers --cloud URL --player-account NAME -- COMMAND [ARGS...]\n");
        return 2;
    }
    isle::app::PeerWire peers;
    const fs::path folder = fs::temp_directory_path() / ("isle-deletion-peers-" + std::to_string(::getpid()));
    isle::app::SocialPeer ann(peers.http, root, folder / "ann", "ann"), bob(peers.http, root, folder / "bob", "bob"),
        player(peers.http, root, folder / "player", account);
    // An empty result counts as a failed sign-in. It has to be ruled out first, since the uids go
    // into every map and document below.
    for (auto* p : {&ann, &bob, &player})
        if (peers.Await(p->SignIn()).Result().empty()) {
            Say("the peers cannot sign in");
            return 1;
        }
    const CloudJson me = {{"userId", player.uid}, {"username", "User_" + player.uid.substr(0, 6)},
                          {"level", 1}, {"avatarId", "1"}, {"likes", 0}, {"decorScore", 0}};
    auto mapOf = [](const isle::app::SocialPeer& p, const char* name) {
        return CloudJson{{"userId", p.uid}, {"username", name}, {"level", 1}, {"avatarId", "1"}, {"likes", 0}};
    };
    // The || chain writes in order and stops at the first failure: the peers' Main documents, then
    // their follows of the player, then the player's follows of them.
    if (!peers.Await(ann.WriteMain("Ann", 9, "3")).IsCompleted() || !peers.Await(bob.WriteMain("Bob", 4, "5")).IsCompleted() ||
        !peers.Await(ann.Follow(player.uid, me)).IsCompleted() || !peers.Await(bob.Follow(player.uid, me)).IsCompleted() ||
        !peers.Await(player.Follow(ann.uid, mapOf(ann, "Ann"))).IsCompleted() ||
        !peers.Await(player.Follow(bob.uid, mapOf(bob, "Bob"))).IsCompleted()) {
        Say("the follows cannot be written");
        return 1;
    }
    Say("Ann and Bob follow the player and are followed");
    // argv ends with a null pointer, so its tail from command on is already a complete argument
    // list for the game.
    const int code = isle::app::RunGame(argv + command);
    if (code < 0) {
        std::fprintf(stderr, "isle-deletion-peers: %s does not start\n", argv[command]);
        return 2;
    }
    bool gone = true;
    // Reading stops at the first document that still exists, as one is enough for "still there".
    for (const char* collection : {"Main", "Map_0", "Follows"})
        gone = gone && !peers.Await(ann.Read(collection, player.uid)).Result().exists;
    Say(std::string("Main, Map_0 and Follows of the player: ") + (gone ? "gone" : "still there"));
    bool named = false;
    // Each peer reads its own Follows; Bob's is not read if Ann's already names the player.
    for (auto* p : {&ann, &bob}) named = named || Names(peers.Await(p->Read("Follows", p->uid)).Result(), player.uid);
    Say(named ? "another player still names the player" : "no other player names the player");
    std::error_code ec;
    fs::remove_all(folder, ec);
    return code;
}
