// The player's own Follows as another device wrote it before the default friend's id changed, beside a
// game under test on one isle-cloud; when the game's command ends it says which id the Follows names.
//
//   isle-former-friend-peer --cloud URL --player-account NAME -- COMMAND [ARGS...]

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "app/peer_program.h"
#include "app/social_peer.h"
#include "engine/main_thread_queue.h"
#include "frame/constants.h"
#include "social/friend_id_migration.h"


namespace {
namespace fs = std::filesystem;
using isle::hosted::CloudJson;

// Writes a Follows document that names the former friend id, runs the game's command, and reads
// the document back to report which ids it holds. One peer, signed in to the account given, does
// both the writing and the reading. What it finds is printed and does not alter the exit status,
// which is the command's own once that has started.
void Say(const std::string& line) {
    std::printf("isle-former-friend-peer: %s\n", line.c_str());
    std::fflush(stdout);
}

// Searches one field only, so the caller can tell following from being followed. Entries match as
// a bare id or through their "userId", and a missing field matches nothing.
bool Names(const isle::hosted::DocumentSnapshot& doc, const char* field, const std::string& id) {
    for (const auto& e : doc.fields.value(field, CloudJson::array()))
        if (e == id || (e.is_object() && e.value("userId", "") == id)) return true;
    return false;
}
}  // namespace

int main(int argc, char** argv) {
    std::string root, account;
    int command = -1;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Everything after "--" belongs to the command and is not read as an option here, even if
        // it looks like one.
        if (a == "--") {
            command = i + 1;
            break;
        }
        if (i + 1 >= argc) break;
        if (a == "--cloud") root = argv[++i];
        else if (a == "--player-account") account = argv[++i];
    }
    if (root.empty() || account.empty() || command < 0 || command >= argc) {
        std::fprintf(stderr, "usage: isle-former-friend-peer --cloud URL --player-account NAME -- COMMAND [ARGS...]\n");
        return 2;
    }
    isle::app::PeerWire wire;
    auto& http = wire.http;
    // The pending result is taken by value and moved on, so a call's temporary can be passed
    // straight in.
    auto await = [&](auto r) { return wire.Await(std::move(r)); };
    const std::string former = isle::frame::Constants::SpecialID::FORMER_FRIEND_ID;
    const std::string current = isle::frame::Constants::SpecialID::FRIEND_ID;
    const fs::path folder = fs::temp_directory_path() / ("isle-former-friend-peer-" + std::to_string(::getpid()));
    isle::app::SocialPeer player(http, root, folder, account);
    // Sign-in comes first in the condition; when it yields no uid, the || skips the write.
    if (await(player.SignIn()).Result().empty() ||
        !await(player.Follow(former, isle::social::friend_id::MigrationMap(former))).IsCompleted()) {
        Say("the player's Follows cannot be written");
        return 1;
    }
    Say("the player's Follows names the former id");
    const int code = isle::app::RunGame(argv + command);
    if (code < 0) {
        std::fprintf(stderr, "isle-former-friend-peer: %s does not start\n", argv[command]);
        return 2;
    }
    const auto doc = await(player.Read("Follows", player.uid)).Result();
    // The former id counts as left over in either direction, while the current id is looked for
    // under "following" alone. A document that follows both prints "still names the former id,
    // follows the current id".
    const bool old = Names(doc, "following", former) || Names(doc, "follower", former);
    Say(std::string("the Follows afterwards: ") + (old ? "still names the former id" : "no former id") +
        (Names(doc, "following", current) ? ", follows the current id" : ", does not follow the current id"));
    std::error_code ec;
    fs::remove_all(folder, ec);
    return code;
}
