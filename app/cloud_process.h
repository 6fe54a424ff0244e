// isle-cloud started apart for a test: a process of its own on a database file, its root read from the
// line it announces.
#pragma once
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace isle::app {

// isle-cloud as a process of its own on `db`, until killed.
class CloudProcess {
public:
    // Blocks until the child prints its first line or closes its output. When false is returned
    // after the spawn, the child may still be running; pid_ keeps it for Kill.
    bool Start(const std::filesystem::path& db) {
        int fds[2];
        if (pipe(fds) != 0) return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        std::string exe = ISLE_CLOUD_EXE;
        // Port 0 lets the system pick a free port, so the address is known only from the announced
        // line.
        std::vector<std::string> args{exe, "--port", "0", "--db", db.string()};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const int rc = posix_spawn(&pid_, exe.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        // With the parent's write end closed, a child that dies silently ends the read below
        // instead of leaving it waiting.
        close(fds[1]);
        if (rc != 0) {
            close(fds[0]);
            return false;
        }
        FILE* out = fdopen(fds[0], "r");
        char line[256] = {0};
        const bool got = out && std::fgets(line, sizeof line, out) != nullptr;
        if (out) std::fclose(out);
        const std::string text = line;
        const std::string marker = "listening on ";
        const auto at = text.find(marker);
        if (!got || at == std::string::npos) return false;
        root_ = text.substr(at + marker.size());
        while (!root_.empty() && (root_.back() == '\n' || root_.back() == '\r')) root_.pop_back();
        return true;
    }
    // Waiting after the signal reaps the child, so it is gone on return. Resetting pid_ makes a
    // second call, such as the destructor's, do nothing.
    void Kill() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }
    ~CloudProcess() { Kill(); }
    const std::string& root() const { return root_; }

private:
    pid_t pid_ = -1;
    std::string root_;
};

}  // namespace isle::app
