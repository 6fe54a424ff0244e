/*
 * Shows the global board and submits typed scores. Start looks up the widgets and binds the
 * buttons, then a coroutine checks the login state each frame and loads the board once it is true.
 * An accepted score triggers a reload from its success callback. Answers may arrive after the
 * controller has gone, so callbacks hold an engine::Ref and test it first.
 */
#include "sdk/samples/leaderboard_controller.h"

#include <charconv>

#include "engine/log.h"
#include "engine/runtime.h"
#include "sdk/clients/tovi_leaderboard.h"
#include "sdk/core/tovi_core.h"
#include "sdk/samples/sample_ui.h"

namespace isle::sdk::samples {
namespace {

constexpr const char* CLS = "LeaderboardController";

}  // namespace

void LeaderboardController::ReadFields(const nlohmann::json& f) {
    engine::ReadField(f, "updateButton", updateButton);
    engine::ReadField(f, "reloadButton", reloadButton);
    engine::ReadField(f, "scoreInput", scoreInput);
    engine::ReadField(f, "boardText", boardText);
}

void LeaderboardController::Start() {
    board_ = FindText(CLS, boardText);
    // An empty name, a missing object and an object without an InputField all end in a null
    // input_, which UpdateScore treats as empty text.
    auto* field = scoreInput.empty() ? nullptr : engine::Runtime::Current().FindGameObject(scoreInput);
    input_ = field ? field->GetComponent<engine::InputField>() : nullptr;
    if (!input_) engine::Log::Error(CLS, "no input field at '" + scoreInput + "'");
    BindButton(CLS, updateButton, [this] { UpdateScore(); });
    BindButton(CLS, reloadButton, [this] { LoadLeaderboard(); });
    StartCoroutine(WaitForLogin());
}

engine::Task LeaderboardController::WaitForLogin() {
    while (!ToviCore::Instance().IsLoggedIn()) co_await engine::NextFrame{};
    LoadLeaderboard();
}

void LeaderboardController::LoadLeaderboard() {
    engine::Ref<LeaderboardController> self(this);
    ToviLeaderboard::GetLeaderBoardGlobal(
        [self](const LeaderboardInfo& info) {
            auto* c = self.get();
            if (!c) return;
            // The old list is cleared when the answer arrives, not when it is requested, so a
            // failed reload leaves it standing.
            if (auto* text = c->board_.get()) text->SetText("");
            for (const auto& item : info.leaderboard) {
                ShowLine(CLS, c->board_, item.userName + " - " + std::to_string(item.score));
            }
        },
        nullptr);
}

void LeaderboardController::UpdateScore() {
    const std::string text = input_ ? input_->text() : "";
    int64_t score = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), score);
    // from_chars stops at the first character that does not fit: "12a" gives 12 but ends early, so
    // the end check refuses it. Values beyond int64_t set ec, while "-5" passes.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        engine::Log::Info(CLS, "not a whole number: '" + text + "'");
        return;
    }
    engine::Ref<LeaderboardController> self(this);
    ToviLeaderboard::UpdateScore(
        score,
        [self] {
            if (auto* c = self.get()) c->LoadLeaderboard();
        },
        nullptr);
}

}  // namespace isle::sdk::samples
