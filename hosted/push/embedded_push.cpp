// The embedded push service's token file and its off-thread answers.
#include "hosted/push/embedded_push.h"

#include <random>

#include "engine/files.h"
#include "engine/log.h"

namespace isle::hosted {
namespace {
constexpr const char* CLS = "EmbeddedPush";

// Accepts exactly 64 lower-case hex digits, the form the constructor writes; any other content,
// even a trailing newline, leads to a new token.
bool Readable(const std::string& token) {
    if (token.size() != 64) return false;
    for (char c : token)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}
}  // namespace

EmbeddedPush::EmbeddedPush(const std::filesystem::path& folder) {
    const auto file = folder / FILE_NAME;
    if (auto text = engine::ReadFile(file); text && Readable(*text)) {
        token_ = *text;
        return;
    }
    std::random_device device;
    static constexpr char HEX[] = "0123456789abcdef";
    for (int i = 0; i < 64; ++i) token_ += HEX[device() % 16];
    std::string error;
    // When the write fails the new token still serves this run, but the next start will make a
    // different one.
    if (!engine::WriteFileAtomic(file, token_, &error)) engine::Log::Error(CLS, "the token could not be kept: " + error);
}

EmbeddedPush::~EmbeddedPush() {
    std::lock_guard lock(mutex_);
    // Destroying a joinable thread would end the program, so each is joined first. Whatever an
    // answer refers to must live until this returns.
    for (auto& t : answering_) t.join();
}

void EmbeddedPush::GetToken(TokenAnswer answer) {
    std::lock_guard lock(mutex_);
    // The thread works on its own copy of the token and touches no member.
    answering_.emplace_back([token = token_, answer = std::move(answer)] {
        if (answer) answer(true, token, "");
    });
}

void EmbeddedPush::Update() {
    // The flag is set before the handlers run, so later calls announce nothing.
    if (!std::exchange(announced_, true)) onTokenReceived.Invoke(token_);
}

}  // namespace isle::hosted
