// The global-board sample: the board once logged in, and a score typed into its field.
#pragma once
#include <string>

#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/task.h"
#include "engine/ui_widgets.h"

namespace isle::sdk::samples {

class LeaderboardController : public engine::Component {
public:
    std::string updateButton, reloadButton, scoreInput, boardText;
    void ReadFields(const nlohmann::json& f) override;
    void Start() override;

    void LoadLeaderboard();
    // Sends the field's whole number as the score and reloads; other text sends nothing.
    void UpdateScore();

private:
    engine::Task WaitForLogin();

    engine::Ref<engine::Text> board_;
    engine::Ref<engine::InputField> input_;
};

}  // namespace isle::sdk::samples
