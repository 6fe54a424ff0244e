// What the peer programs beside a game under test share: a wire to isle-cloud they wait on from outside a
// game's frames, and the game's own command line started and waited for.
#pragma once
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "engine/http_client.h"
#include "engine/main_thread_queue.h"

extern char** environ;

namespace isle::app {

struct PeerWire {
    engine::MainThreadQueue queue;
    engine::HttpClient http{queue};

    // Drains the answers until `r` ends, for at most 30 s.
    template <class R>
    R Await(R r) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!r.Ended() && std::chrono::steady_clock::now() < end) {
            queue.Drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return r;
    }
};

// Starts `command` (a null-ended argument list) and waits for it: its exit status, 1 when it did not exit
// by itself, -1 when it did not start.
inline int RunGame(char** command) {
    pid_t game = -1;
    if (posix_spawnp(&game, command[0], nullptr, nullptr, command, environ) != 0) return -1;
    int status = 0;
    waitpid(game, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace isle::app
