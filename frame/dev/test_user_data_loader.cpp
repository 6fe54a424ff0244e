/*
 * Brings another player's cloud save onto the device through FirebaseServiceController, either
 * from a panel or from code, and reports how the load ended. ReadFields supplies the widget paths,
 * Awake turns them into references and Start connects the button, so they have to run in that
 * order. Each load first passes TesterGate::Check and needs a non-empty id. The panel's button
 * uses LoadUserDataForTest; the calls from code use LoadUserFriendData. The panel's
 * currentLoadedUserId is mirrored in the preferences so that a later Start can restore it, and
 * callbacks hold a Ref because the panel may be gone when they arrive.
 */
#include "frame/dev/test_user_data_loader.h"

#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "frame/cloud_seams.h"
#include "frame/dev/tester_gate.h"
#include "frame/utils.h"

namespace isle::frame {

namespace {
constexpr const char* CLS = "TestUserDataLoader";
constexpr const char* SIMPLE = "SimpleUserDataLoader";
constexpr const char* EMPTY_ID = "Firebase User ID cannot be empty";
constexpr const char* NOT_A_TESTER = "This device is not a confirmed tester";

// Looked up on each call, not cached, because the preferences belong to whichever runtime is
// current.
engine::Preferences& Prefs() { return engine::Runtime::Current().prefs(); }
}  // namespace

// ---- TestUserDataLoader ---------------------------------------------------------------------------

void TestUserDataLoader::Awake() {
    // An empty path means the part was not configured and is skipped silently; a path that leads
    // nowhere is logged. Both yield null, and the rest of the panel copes with missing parts.
    auto find = [this](const std::string& path) -> engine::GameObject* {
        if (path.empty()) return nullptr;
        auto* go = engine::FindBelow(gameObject(), path);
        if (!go) engine::Log::Error(CLS, "nothing at " + path);
        return go;
    };
    // A reference that was set beforehand wins over the path. The path is still looked up first,
    // so a wrong one is logged even then.
    if (auto* go = find(inputPath_); go && !firebaseUserIdInput) firebaseUserIdInput = go->GetComponent<engine::InputField>();
    if (auto* go = find(buttonPath_); go && !loadDataButton) loadDataButton = go->GetComponent<engine::Button>();
    if (auto* go = find(statusPath_); go && !statusText) statusText = go->GetComponent<engine::Text>();
}

// Static and given a Ref, because the panel can be destroyed while the coroutine waits; self.get()
// is then null and nothing is touched. Until the service reports that it has started, the panel
// stays as it is.
engine::Task TestUserDataLoader::HideUnlessUnlocked(engine::Ref<TestUserDataLoader> self) {
    co_await engine::WaitUntil{[] { return FirebaseServiceController::Get().hasCompleteInitFirebase; }};
    co_await engine::NextFrame{};
    // The gate is asked only after both waits, so its answer is the one that holds once the
    // service is up.
    if (auto* s = self.get(); s && !TesterGate::Get().Unlocked()) s->gameObject().SetActive(false);
}

void TestUserDataLoader::Start() {
    // A second run would add another click listener and overwrite clickToken_, leaving the first
    // listener impossible to remove.
    if (hasInt) return;
    hasInt = true;
    StartCoroutine(HideUnlessUnlocked(engine::Ref<TestUserDataLoader>(this)));
    // Without a default, whatever text the field already has is kept.
    if (!defaultFirebaseUserId.empty())
        if (auto* field = firebaseUserIdInput.get()) field->SetText(defaultFirebaseUserId);
    if (auto* button = loadDataButton.get()) {
        engine::Ref<TestUserDataLoader> self(this);
        clickToken_ = button->onClick.AddListener([self] {
            if (auto* s = self.get()) s->LoadUserData();
        });
    }
    UpdateStatus("Ready to load test data", WHITE);
    // Restores only the remembered id; no save is loaded again here.
    const std::string loaded = Prefs().GetString(LOADED_USER_ID_KEY, "");
    if (loaded.empty()) return;
    currentLoadedUserId = loaded;
    const bool pushEnabled = Prefs().GetInt(PUSH_BUTTON_ENABLED_KEY, 0) == 1;
    engine::Log::Info(CLS, "Restored state - Loaded user: " + loaded +
                               ", Push button enabled: " + (pushEnabled ? "True" : "False"));
}

void TestUserDataLoader::OnDestroy() {
    // The button may have been destroyed before the panel, so it is fetched through its Ref again.
    if (auto* button = loadDataButton.get()) button->onClick.RemoveListener(clickToken_);
    clickToken_ = 0;
}

void TestUserDataLoader::LoadUserData() {
    engine::Log::Info(CLS, "LoadUserData");
    if (!TesterGate::Check(CLS, "LoadUserData")) {
        UpdateStatus(std::string("Error: ") + NOT_A_TESTER, RED);
        return;
    }
    auto* field = firebaseUserIdInput.get();
    // A missing field and one holding only blanks both end up as an empty id and take the same
    // error path.
    const std::string id = field ? std::string(Utils::Trim(field->text())) : std::string();
    if (id.empty()) {
        UpdateStatus("Please enter a Firebase User ID", RED);
        return;
    }
    // Stays off until one of the two callbacks turns it on again, so a second click cannot start
    // an overlapping load. This relies on the service reporting exactly once.
    SetButtonPressable(false);
    UpdateStatus("Loading user data...", YELLOW);
    engine::Ref<TestUserDataLoader> self(this);
    FirebaseServiceController::Get().LoadUserDataForTest(
        id,
        [self, id](const std::string& message) {
            auto* s = self.get();
            if (!s) return;
            // The id that was loaded, not whatever the field holds by now.
            s->currentLoadedUserId = id;
            s->UpdateStatus("Success: " + message, GREEN);
            s->SetButtonPressable(true);
            s->RememberLoadedUser();
            engine::Log::Info(CLS, message);
        },
        [self](const std::string& error) {
            // Logged before the panel is looked up, so the error is recorded even if the panel has
            // gone.
            engine::Log::Error(CLS, error);
            auto* s = self.get();
            if (!s) return;
            s->UpdateStatus("Error: " + error, RED);
            s->SetButtonPressable(true);
            // Also drops a user remembered from an earlier success: after "A" loads and "B" fails,
            // no user is remembered.
            s->ForgetLoadedUser();
        });
}

// Leaves the panel's status, button and remembered id alone; the outcome goes to the log only, so
// the callbacks need no reference to the panel.
void TestUserDataLoader::LoadUserDataProgrammatically(const std::string& id) {
    if (!TesterGate::Check(CLS, "LoadUserDataProgrammatically")) return;
    if (id.empty()) {
        engine::Log::Error(CLS, EMPTY_ID);
        return;
    }
    FirebaseServiceController::Get().LoadUserFriendData(
        id, [](const std::string& message) { engine::Log::Info(CLS, "Success - " + message); },
        [](const std::string& error) { engine::Log::Error(CLS, "Error - " + error); });
}

// Starts no load: it records the id as the loaded user, in memory and in the preferences, just as
// a successful load does.
void TestUserDataLoader::EnablePushButtonForUser(const std::string& id) {
    if (!TesterGate::Check(CLS, "EnablePushButtonForUser")) return;
    if (id.empty()) {
        engine::Log::Error(CLS, EMPTY_ID);
        return;
    }
    currentLoadedUserId = id;
    UpdateStatus("Push button enabled for user: " + id, GREEN);
    RememberLoadedUser();
}

void TestUserDataLoader::DisablePushButton() {
    ForgetLoadedUser();
    UpdateStatus("Push button disabled", WHITE);
}

// Stores currentLoadedUserId, so callers must assign it first.
void TestUserDataLoader::RememberLoadedUser() {
    Prefs().SetString(LOADED_USER_ID_KEY, currentLoadedUserId);
    Prefs().Save();
}

// Member and preferences are cleared together; otherwise the next Start would bring the old id
// back.
void TestUserDataLoader::ForgetLoadedUser() {
    currentLoadedUserId.clear();
    Prefs().DeleteKey(LOADED_USER_ID_KEY);
    Prefs().DeleteKey(PUSH_BUTTON_ENABLED_KEY);
    Prefs().Save();
}

void TestUserDataLoader::UpdateStatus(const std::string& text, engine::Color colour) {
    if (auto* label = statusText.get()) {
        label->SetText(text);
        label->color = colour;
    }
}

void TestUserDataLoader::SetButtonPressable(bool on) {
    if (auto* button = loadDataButton.get()) button->SetInteractable(on);
}

// The JSON fields named after the widgets hold paths, not objects, so they go into the path
// strings that Awake resolves.
void TestUserDataLoader::ReadFields(const nlohmann::json& f) {
    engine::ReadField(f, "defaultFirebaseUserId", defaultFirebaseUserId);
    engine::ReadField(f, "firebaseUserIdInput", inputPath_);
    engine::ReadField(f, "loadDataButton", buttonPath_);
    engine::ReadField(f, "statusText", statusPath_);
}

// ---- SimpleUserDataLoader -------------------------------------------------------------------------

void SimpleUserDataLoader::LoadUserData(const std::string& id, Message onSuccess, Message onFailed) {
    if (!TesterGate::Check(SIMPLE, "LoadUserData")) {
        // Refusals are reported before LoadUserData returns, so a caller must be ready for
        // onFailed during the call. The callback is tested first because calling an empty
        // std::function throws.
        if (onFailed) onFailed(NOT_A_TESTER);
        return;
    }
    if (id.empty()) {
        engine::Log::Error(SIMPLE, EMPTY_ID);
        if (onFailed) onFailed(EMPTY_ID);
        return;
    }
    engine::Log::Info(SIMPLE, "Loading data for Firebase User ID: " + id);
    engine::Log::Info(SIMPLE, "Note - Game will reset after loading to apply new data");
    // Both lambdas copy their callback, since the answer may come after this function's parameters
    // are gone.
    FirebaseServiceController::Get().LoadUserFriendData(
        id,
        [onSuccess](const std::string& message) {
            engine::Log::Info(SIMPLE, "Success - " + message);
            engine::Log::Info(SIMPLE, "Game will reset in 0.5 seconds to apply the new data");
            if (onSuccess) onSuccess(message);
        },
        [onFailed](const std::string& error) {
            engine::Log::Error(SIMPLE, "Error - " + error);
            if (onFailed) onFailed(error);
        });
}

void SimpleUserDataLoader::LoadUserDataWithCoroutine(const std::string& id, const engine::Component* owner,
                                                     std::function<void(bool, const std::string&)> onComplete) {
    // Wraps the optional callback so that each exit below can report through it without testing
    // for empty. It returns nothing, which lets the early exits write "return done(...)".
    auto done = [onComplete](bool ok, const std::string& text) {
        if (onComplete) onComplete(ok, text);
    };
    if (!TesterGate::Check(SIMPLE, "LoadUserDataWithCoroutine")) return done(false, NOT_A_TESTER);
    if (id.empty()) {
        engine::Log::Error(SIMPLE, EMPTY_ID);
        return done(false, EMPTY_ID);
    }
    // The owner is not kept or watched after this test, so onComplete can still run once it has
    // been destroyed; whatever onComplete captures must allow for that.
    if (!owner) {
        engine::Log::Error(SIMPLE, "Owner component is missing");
        return done(false, "Owner component is missing");
    }
    engine::Log::Info(SIMPLE, "Loading data for Firebase User ID: " + id);
    FirebaseServiceController::Get().LoadUserFriendData(
        id,
        [done](const std::string& message) {
            engine::Log::Info(SIMPLE, "Success - " + message);
            done(true, message);
        },
        [done](const std::string& error) {
            engine::Log::Error(SIMPLE, "Error - " + error);
            done(false, error);
        });
}

// The tester check and the empty id are left to LoadUserData, which reports both through the
// failure callback.
void SimpleUserDataLoader::ExampleUsage(const std::string& id) {
    LoadUserData(
        id, [](const std::string& message) { engine::Log::Info(SIMPLE, "Data loaded successfully: " + message); },
        [](const std::string& error) { engine::Log::Error(SIMPLE, "Failed to load data: " + error); });
}

}  // namespace isle::frame
