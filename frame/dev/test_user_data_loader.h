// Developer tools that bring another player's cloud save onto this device, to see what they see: a
// small panel (TestUserDataLoader) and the same from code (SimpleUserDataLoader). Both only start the
// cloud service's load and report how it ended.
#pragma once
#include <functional>
#include <string>

#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/task.h"
#include "engine/ui_widgets.h"

namespace isle::frame {

class TestUserDataLoader : public engine::Clonable<TestUserDataLoader> {
public:
    static constexpr const char* LOADED_USER_ID_KEY = "TestUserDataLoader_LoadedUserId";
    static constexpr const char* PUSH_BUTTON_ENABLED_KEY = "TestUserDataLoader_PushButtonEnabled";
    static constexpr engine::Color WHITE{1, 1, 1, 1};
    static constexpr engine::Color RED{1, 0, 0, 1};
    static constexpr engine::Color GREEN{0, 1, 0, 1};
    static constexpr engine::Color YELLOW{1, 0.92156863f, 0.015686275f, 1};

    engine::Ref<engine::InputField> firebaseUserIdInput;
    engine::Ref<engine::Button> loadDataButton;
    engine::Ref<engine::Text> statusText;
    std::string defaultFirebaseUserId;
    std::string currentLoadedUserId;
    bool hasInt = false;

    void LoadUserData();
    void LoadUserDataProgrammatically(const std::string& id);
    void EnablePushButtonForUser(const std::string& id);
    void DisablePushButton();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // The three parts by their names below the panel: "firebaseUserIdInput", "loadDataButton", "statusText".
    void ReadFields(const nlohmann::json& f) override;

private:
    // Like the developer panel beside it: gone once the cloud service has started on a device the tester
    // rule does not unlock.
    static engine::Task HideUnlessUnlocked(engine::Ref<TestUserDataLoader> self);
    std::string inputPath_, buttonPath_, statusPath_;
    void UpdateStatus(const std::string& text, engine::Color colour);
    void SetButtonPressable(bool on);
    void RememberLoadedUser();
    void ForgetLoadedUser();
    engine::EventToken clickToken_ = 0;
};

struct SimpleUserDataLoader {
    using Message = std::function<void(const std::string&)>;
    static void LoadUserData(const std::string& id, Message onSuccess = {}, Message onFailed = {});
    // `owner` is only checked for presence.
    static void LoadUserDataWithCoroutine(const std::string& id, const engine::Component* owner,
                                          std::function<void(bool ok, const std::string& text)> onComplete = {});
    static void ExampleUsage(const std::string& id);
};

}  // namespace isle::frame
