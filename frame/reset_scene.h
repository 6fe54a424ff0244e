// The "Reset" scene: the way back into the game after the player's data was replaced, a visit began or
// ended, or the game was away too long. It moves a just-fetched visited record into use, then reopens
// the home island through the loading scene.
#pragma once
#include <functional>

#include "engine/game_object.h"
#include "engine/runtime.h"

namespace isle::frame {

// What the scene asks of the save controller, which lives above the frame; it fills these at start-up.
struct ResetSceneLinks {
    std::function<bool()> HasFriendDataBackup;
    std::function<void()> RestoreFriendDataAfterReset;
    std::function<void()> InitializeWrappers;
    std::function<void()> ClearFriendDataBackup;
    // Island 0 of the record in use becomes the current island, its lookups rebuilt.
    std::function<void()> PrepareHomeIsland;

    static ResetSceneLinks& Get() { return engine::Runtime::Current().Get<ResetSceneLinks>(); }
};

class ResetScene : public engine::Clonable<ResetScene> {
public:
    bool autoLoad = true;

    void Start() override;
    void OnClick();
    void ReadFields(const nlohmann::json& f) override;

private:
    bool opened_ = false;
};

// Registers the scene's builder (one object with an automatic ResetScene) unless the scene exists.
void RegisterResetScene(engine::SceneManager& scenes);

}  // namespace isle::frame
