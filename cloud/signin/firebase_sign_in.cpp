// The cloud service's sign-in: a provider's credential exchanged for a cloud user, the first sign-in
// decision over the player's main cloud document, the device check behind the pending choice, manual
// sync, and the island reads that complete a cloud copy before the chooser opens.
//
// Index: credential sign-in · first decision · pending choice · manual sync · island loads
#include <stdexcept>

#include "cloud/firebase_service_controller.h"
#include "cloud/signin/auth_calls.h"
#include "cloud/signin/choose_data_panel.h"
#include "cloud/signin/cloud_access.h"
#include "cloud/signin/remote_checks.h"
#include "cloud/signin/signin_links.h"
#include "cloud/tovi_controller.h"
#include "data/save/game_data.h"
#include "data/save/map_state.h"
#include "engine/json_record.h"
#include "engine/log.h"
#include "sdk/clients/tovi_user.h"

namespace isle::cloud {
namespace {
constexpr const char* CLS = "FirebaseServiceController";

// Joins what there is: "a" with inner "b" gives "a: b", one part alone comes without a colon, and
// two empty parts give an empty text.
std::string FullText(const hosted::CloudError& e) {
    if (e.inner.empty()) return e.message;
    if (e.message.empty()) return e.inner;
    return e.message + ": " + e.inner;
}
// A read that did not complete: its fault, or the cancellation.
std::string ReadFault(const hosted::CloudStatus status, const hosted::CloudError& e) {
    return status == hosted::CloudStatus::Cancelled ? std::string("the read was cancelled") : FullText(e);
}
engine::Preferences& Prefs() { return engine::Runtime::Current().prefs(); }
const std::string& DeviceId() { return engine::Runtime::Current().device().deviceUniqueIdentifier; }
}  // namespace

// ---- credential sign-in ----

void FirebaseServiceController::SignInWithFBToken(const std::string& token, TextCallback success, TextCallback fail) {
    SignInWithCredential({"facebook", token, "", ""}, "facebook", std::move(success), std::move(fail));
}

void FirebaseServiceController::SignInWithGoogle(const std::string& googleIdToken, TextCallback success, TextCallback fail) {
    SignInWithCredential({"google", googleIdToken, "", ""}, "google", std::move(success), std::move(fail));
}

void FirebaseServiceController::SignInWithAppleId(const std::string& identityToken, const std::string& authorizationCode,
                                                  const std::string& rawNonce, TextCallback success, TextCallback fail) {
    // The nonce comes before the authorization code in the credential but after it in this
    // method's parameters. All are strings, so a swap would still compile.
    SignInWithCredential({"apple", identityToken, rawNonce, authorizationCode}, "apple", std::move(success), std::move(fail));
}

// The one path for all providers. Each call ends in `success` or `fail`, either of which may be
// null, unless the controller is gone when the answer comes; then neither is called.
void FirebaseServiceController::SignInWithCredential(const hosted::Credential& credential, const std::string& source,
                                                     TextCallback success, TextCallback fail) {
    auto* auth = CloudAccess::Auth();
    // Apple's identity token is bound to a nonce, so a credential without the raw one is refused
    // before any request is made.
    const bool malformed = credential.token.empty() || (source == "apple" && credential.rawNonce.empty());
    if (!auth || malformed) {
        engine::Log::Error(CLS, std::string("SignInWithCredentialAsync: ") +
                                    (!auth ? "there is no authentication service" : "the " + source + " credential is malformed"));
        // The caller gets this general text; the actual reason stands only in the log.
        if (fail) fail("SignInWithCredentialAsync encountered an error:");
        return;
    }
    auto answer = auth->SignInWithCredential(credential);
    // The answer may come after this call has returned, so the source and both callbacks are
    // copied in, and the Ref turns empty if the controller is destroyed meanwhile.
    answer.WhenEnded([self = engine::Ref<FirebaseServiceController>(this), source, success, fail](const auto& answer) {
        if (!self) return;
        if (answer.IsCanceled()) {
            const std::string text = "SignInWithCredentialAsync was canceled.";
            // Only Facebook failures are logged here; for the other providers the text reaches
            // just the `fail` callback.
            if (source == "facebook") engine::Log::Error(CLS, text);
            if (fail) fail(text);
            return;
        }
        if (!answer.IsCompleted()) {
            const std::string text = "SignInWithCredentialAsync encountered an error: " + FullText(answer.Error());
            if (source == "facebook") engine::Log::Error(CLS, text);
            if (fail) fail(text);
            return;
        }
        // Set before `success` runs, because that callback may go straight on to
        // SaveDataToDatabase, which refuses to work without a user.
        self->firebaseUser = answer.Result().userId;
        if (source == "apple")
            if (auto* tovi = ToviController::Instance())
                tovi->SetUserProperties(static_cast<int>(sdk::PropertyPreset::firebaseId), answer.Result().userId);
        // Being signed in is not yet being fully authenticated: only a stored 1 from an earlier
        // completion restores that state. Otherwise it is left to the first decision or the
        // chooser.
        self->isFullyAuthenticated = Prefs().GetInt(FIREBASE_USER_FULLY_AUTHENTICATED) == 1;
        Prefs().SetInt(USER_MANUALLY_LOGGED_OUT, 0);
        if (success) success("Logged in successfully");
        // Tested again because the `success` callback may have destroyed the controller.
        if (self) self->LogSignIn(source);
    });
}

// ---- first decision ----

void FirebaseServiceController::SaveDataToDatabase(DecisionCallback success, TextCallback fail) {
    // Despite the name, this starts with a read: the player's main document decides whether the
    // device's save is uploaded or a choice is offered. Failures before the decision reach `fail`
    // and upload nothing.
    if (!firebaseUser || firebaseUser->empty()) {
        if (fail) fail("Can't connect to database.");
        return;
    }
    auto* store = CloudAccess::Documents();
    if (!store) {
        const std::string why = "the document store is not connected";
        engine::Log::Error(CLS, "SaveDataToDatabase: Exception starting database operation: " + why);
        if (fail) fail("Can't connect to database: " + why);
        return;
    }
    auto read = store->Get("Main", *firebaseUser);
    read.WhenEnded([self = engine::Ref<FirebaseServiceController>(this), success, fail](const auto& read) {
        if (!self) return;
        if (!read.IsCompleted()) {
            const std::string why = ReadFault(read.Status(), read.Error());
            engine::Log::Error(CLS, "SaveDataToDatabase: Database operation failed: " + why);
            if (fail) fail("Can't connect to database: " + why);
            return;
        }
        // Catches what gets out of OnMainRead's own handlers, such as an exception thrown by the
        // `fail` callback called there.
        try {
            self->OnMainRead(read.Result(), success, fail);
        } catch (const std::exception& e) {
            engine::Log::Error(CLS, std::string("SaveDataToDatabase: Unexpected error in callback: ") + e.what());
            if (fail) fail(std::string("Unexpected error: ") + e.what());
        }
    });
}

void FirebaseServiceController::OnMainRead(const hosted::DocumentSnapshot& doc, const DecisionCallback& success,
                                           const TextCallback& fail) {
    // A new account. The device's save becomes the cloud copy without a question, and `success`
    // gets true as its second argument to mark a first sign-in.
    if (!doc.exists) {
        try {
            // Another account may have left a 1 here, which HandleUserChoiceTimeout would take for
            // a cloud copy of this one.
            Prefs().SetInt(FIREBASE_USER_HAS_CLOUD_DATA, 0);
            if (auto& create = SignInLinks::Get().CreateInitialFollowsDocument) create();
            ChooseDataPanel::HandleFirstTimeUser();
            if (success) success("Data has saved", true);
        } catch (const std::exception& e) {
            engine::Log::Error(CLS, std::string("SaveDataToDatabase: Failed to handle new user: ") + e.what());
            if (fail) fail(std::string("Failed to handle new user: ") + e.what());
        }
        return;
    }
    try {
        // A missing field and an empty one are treated alike: `fail` is called, nothing is
        // uploaded, and the stored flags keep their values.
        const std::string text = doc.GetString("data").value_or("");
        if (text.empty()) {
            engine::Log::Error(CLS, "SaveDataToDatabase: Remote data is empty");
            if (fail) fail("Remote data is empty or corrupted");
            return;
        }
        auto parsed = std::make_shared<data::GameData>();
        // Text that does not parse goes to the handler below and is reported as a failure, so the
        // unreadable cloud document is not overwritten.
        if (!engine::ReadJson(text, *parsed, CLS)) throw std::runtime_error("the cloud copy is not a readable save");
        // Parsed but not usable as a save: the player is treated as new, and the device's save is
        // uploaded in its place.
        if (!RemoteGameDataUsable(*parsed)) {
            ChooseDataPanel::HandleFirstTimeUser();
            if (success) success("Data has saved (invalid remote data)", true);
            return;
        }
        // Stored before the chooser can open, because closing it without a choice reads this to
        // decide between waiting and uploading.
        Prefs().SetInt(FIREBASE_USER_HAS_CLOUD_DATA, 1);
        // 1 means that the choice is pending. On device "A", a stored "A" or an empty id gives 0,
        // while "B", a missing field or one that yields no string gives 1. The chooser is opened
        // in all these cases; the value matters for what happens before a choice is made.
        int need = 1;
        std::string message = "Data conflict detected - choose data";
        if (!doc.Has("deviceId")) {
            engine::Log::Info(CLS, "SaveDataToDatabase: No deviceId field found in cloud data - this is legacy data");
            message = "Legacy data found - choose data";
        } else if (auto device = doc.GetString("deviceId"); device && (device->empty() || *device == DeviceId())) {
            need = 0;
            message = "Same device - choose data";
        }
        Prefs().SetInt(NEED_SYNC_BUTTON, need);
        LoadMapCloudForChoicePanel(parsed);
        // Reports the decision and not an open chooser: the island reads may still be running and
        // may yet fail. The false tells the caller that this was no first sign-in.
        if (success) success(message, false);
    } catch (const std::exception& e) {
        engine::Log::Error(CLS, std::string("SaveDataToDatabase: Failed to load remote data: ") + e.what());
        if (fail) fail(std::string("Failed to load remote data: ") + e.what());
    }
}

void FirebaseServiceController::SaveErrorData(const std::string&) {}

// ---- pending choice ----

void FirebaseServiceController::CheckDeviceIdForSyncButton() {
    // Works the pending flag out again from the main document without opening the chooser. If
    // there is no user or store, or the read fails, the flag keeps its last value.
    auto* store = CloudAccess::Documents();
    if (!firebaseUser || firebaseUser->empty()) {
        engine::Log::Warn(CLS, "CheckDeviceIdForSyncButton: firebaseUser is null, cannot check deviceId");
        return;
    }
    if (!store) {
        engine::Log::Error(CLS, "CheckDeviceIdForSyncButton: Exception starting deviceId check: the document store is not connected");
        return;
    }
    auto read = store->Get("Main", *firebaseUser);
    read.WhenEnded([self = engine::Ref<FirebaseServiceController>(this)](const auto& read) {
        if (!self) return;
        if (!read.IsCompleted()) {
            engine::Log::Error(CLS, "CheckDeviceIdForSyncButton: Failed to get cloud data: " + ReadFault(read.Status(), read.Error()));
            return;
        }
        const auto& doc = read.Result();
        if (!doc.exists) {
            engine::Log::Warn(CLS, "CheckDeviceIdForSyncButton: Cloud data does not exist for authenticated user");
            // With no cloud copy there is nothing to choose between, so no choice stays pending.
            Prefs().SetInt(NEED_SYNC_BUTTON, 0);
            return;
        }
        const auto device = doc.GetString("deviceId");
        // Follows the rule of the first decision: a missing field counts as another device, an
        // empty id as this one. The two places must agree, or the flag would change between
        // checks.
        const bool same = doc.Has("deviceId") && device && (device->empty() || *device == DeviceId());
        Prefs().SetInt(NEED_SYNC_BUTTON, same ? 0 : 1);
    });
}

bool FirebaseServiceController::ShouldShowSyncButton() const { return Prefs().GetInt(NEED_SYNC_BUTTON, 0) == 1; }

void FirebaseServiceController::ClearSyncButtonFlag() { Prefs().SetInt(NEED_SYNC_BUTTON, 0); }

// ---- manual sync ----

void FirebaseServiceController::ManualDataSync() {
    // Reads the cloud copy and opens the chooser on it at the player's request. Nothing is
    // replaced or uploaded until a button is pressed there, and failures end in the log.
    if (!firebaseUser || firebaseUser->empty()) {
        engine::Log::Error(CLS, "ManualDataSync: User not logged in");
        return;
    }
    if (manualSyncRunning) {
        engine::Log::Info(CLS, "ManualDataSync: a sync is under way; this one is ignored");
        return;
    }
    auto* store = CloudAccess::Documents();
    if (!store) {
        engine::Log::Error(CLS, "ManualDataSync: Exception: the document store is not connected");
        return;
    }
    // Held from here until the last island has been read or a step has failed, so a second press
    // cannot start another load beside this one.
    manualSyncRunning = true;
    auto read = store->Get("Main", *firebaseUser);
    read.WhenEnded([self = engine::Ref<FirebaseServiceController>(this)](const auto& read) {
        if (!self) return;
        // Tells the end of this callback who releases `manualSyncRunning`: false means here, true
        // means that the island load has taken it over.
        bool loading = false;
        try {
            if (!read.IsCompleted()) {
                engine::Log::Error(CLS, "ManualDataSync: Failed to load cloud data: " + ReadFault(read.Status(), read.Error()));
            } else if (!read.Result().exists) {
                engine::Log::Error(CLS, "ManualDataSync: Cloud data does not exist");
            } else if (const std::string text = read.Result().GetString("data").value_or(""); text.empty()) {
                engine::Log::Error(CLS, "ManualDataSync: Cloud data is empty");
            } else {
                auto parsed = std::make_shared<data::GameData>();
                // The order matters: the usability check runs only on a record that has been
                // parsed.
                if (!engine::ReadJson(text, *parsed, CLS) || !RemoteGameDataUsable(*parsed)) {
                    engine::Log::Error(CLS, "ManualDataSync: Cloud data validation failed");
                } else {
                    loading = true;
                    self->LoadMapCloudForManualSync(parsed);
                }
            }
        } catch (const std::exception& e) {
            engine::Log::Error(CLS, std::string("ManualDataSync: Exception: ") + e.what());
        }
        // Every branch that started no island load comes through here; without it one failed read
        // would block manual sync from then on.
        if (!loading && self) self->manualSyncRunning = false;
    });
}

// ---- island loads ----

void FirebaseServiceController::LoadMapCloudForChoicePanel(std::shared_ptr<data::GameData> cloudGameData) {
    // The user is checked only after the copy, and either fault opens the chooser on null: the
    // player sees the cloud side as corrupted and can still pick the device's save.
    const char* why = !cloudGameData ? "LoadMapCloudForChoicePanel: cloudGameData is null"
                      : !firebaseUser || firebaseUser->empty() ? "LoadMapCloudForChoicePanel: firebaseUser or firebaseUser.UserId is null"
                                                                : nullptr;
    if (why) {
        engine::Log::Error(CLS, why);
        if (auto* panel = ChooseDataPanel::Instance()) panel->Show(nullptr);
        return;
    }
    StartCoroutine(LoadMapCloudOptimizedForChoicePanel(std::move(cloudGameData)));
}

void FirebaseServiceController::LoadMapCloudForManualSync(std::shared_ptr<data::GameData> cloudGameData) {
    if (!cloudGameData) {
        engine::Log::Error(CLS, "LoadMapCloudForManualSync: cloudGameData is null");
        // ManualDataSync has handed the flag over by now, so this early exit has to release it.
        manualSyncRunning = false;
        return;
    }
    StartCoroutine(LoadMapCloudOptimizedForManualSync(std::move(cloudGameData)));
}

engine::Task FirebaseServiceController::LoadMapCloudOptimizedForChoicePanel(std::shared_ptr<data::GameData> cloudGameData) {
    return LoadMapCloud(std::move(cloudGameData), true);
}

engine::Task FirebaseServiceController::LoadMapCloudOptimizedForManualSync(std::shared_ptr<data::GameData> cloudGameData) {
    return LoadMapCloud(std::move(cloudGameData), false);
}

engine::Task FirebaseServiceController::LoadSingleMapFromCloudForChoicePanel(std::shared_ptr<data::GameData> cloudGameData,
                                                                             int mapId, std::shared_ptr<bool> loaded) {
    return LoadSingleMap(std::move(cloudGameData), mapId, true, std::move(loaded));
}

engine::Task FirebaseServiceController::LoadSingleMapFromCloudForManualSync(std::shared_ptr<data::GameData> cloudGameData,
                                                                            int mapId, std::shared_ptr<bool> loaded) {
    return LoadSingleMap(std::move(cloudGameData), mapId, false, std::move(loaded));
}

// Reads the islands one after another and shows the chooser only if each read completed.
// `forChoice` selects the log names, the handling of empty documents and whether
// `manualSyncRunning` has to be released.
engine::Task FirebaseServiceController::LoadMapCloud(std::shared_ptr<data::GameData> cloudGameData, bool forChoice) {
    const std::string name = forChoice ? "LoadMapCloudForChoicePanel" : "LoadMapCloudForManualSync";
    for (int mapId : CLOUD_MAP_IDS) {
        // The task returns no value, so the outcome comes back through this shared flag. A new one
        // for each island keeps an earlier success from hiding a later failure.
        auto loaded = std::make_shared<bool>(false);
        engine::Task single = forChoice ? LoadSingleMapFromCloudForChoicePanel(cloudGameData, mapId, loaded)
                                        : LoadSingleMapFromCloudForManualSync(cloudGameData, mapId, loaded);
        co_await single;
        // The first failure ends the whole load: if island 1 cannot be read, island 2 is not asked
        // for.
        if (!*loaded) {
            // A fallback in its place would let a choice write a blank island over the real one.
            engine::Log::Error(CLS, name + ": island " + std::to_string(mapId) +
                                        " of the cloud copy could not be read; no choice is offered");
            if (!forChoice) manualSyncRunning = false;
            co_return;
        }
    }
    // Runs on the finished list, after every island has been read or replaced, and before the
    // panel keeps the copy.
    FixMapIntegrity(*cloudGameData);
    // Released before the panel opens, since the reading is over; the player's time in the chooser
    // does not count as a running sync.
    if (!forChoice) manualSyncRunning = false;
    if (auto* panel = ChooseDataPanel::Instance()) panel->Show(cloudGameData);
}

// Reads one island into the copy. `loaded` says that the read completed, not that an island was
// added: an empty document in manual sync sets it and adds nothing.
engine::Task FirebaseServiceController::LoadSingleMap(std::shared_ptr<data::GameData> cloudGameData, int mapId,
                                                      bool forChoice, std::shared_ptr<bool> loaded) {
    const std::string name = forChoice ? "LoadSingleMapFromCloudForChoicePanel" : "LoadSingleMapFromCloudForManualSync";
    auto* store = CloudAccess::Documents();
    // Leaves `loaded` false, which stops the whole load just as a failed read does.
    if (!store || !firebaseUser) co_return;
    auto read = store->Get("Map_" + std::to_string(mapId), *firebaseUser);
    auto& rt = engine::Runtime::Current();
    // The predicate below reads the same unscaled clock, so deadline and current time can be
    // compared directly.
    const double deadline = rt.time().unscaledTime + CLOUD_READ_TIMEOUT_SECONDS;
    const auto* pending = &read;  // plain captures: the wait's predicate may outlive this step
    // Wakes when the read has ended or at the deadline, whichever comes first, so a read that
    // hangs cannot hold the load for good.
    co_await engine::WaitUntil([pending, &rt, deadline] { return pending->Ended() || rt.time().unscaledTime >= deadline; });
    // Covers three cases: a fault, a cancellation and a read still open at the deadline. Only the
    // last has no error to report, hence the separate text.
    if (!read.IsCompleted()) {
        engine::Log::Error(CLS, name + ": the read of island " + std::to_string(mapId) + " failed: " +
                                    (read.Ended() ? ReadFault(read.Status(), read.Error()) : std::string("it did not end")));
        co_return;
    }
    *loaded = true;
    std::shared_ptr<data::MapState> map;
    try {
        const auto& doc = read.Result();
        const std::string text = doc.exists ? doc.GetString("data").value_or("") : std::string();
        // An island that was never stored gets a fallback in both modes. This is an answer from
        // the store, unlike a failed read, which says nothing about what is there.
        if (!doc.exists) {
            map = FallbackMap(mapId);
        } else if (text.empty()) {
            // In manual sync `map` stays null here, and the island is left out instead of being
            // replaced by a blank one.
            if (forChoice) map = FallbackMap(mapId);
        } else {
            auto parsed = std::make_shared<data::MapState>();
            // The id inside the record must match the document it came from: a record with id 5
            // found in Map_2 would otherwise replace island 5 and leave island 2 missing.
            if (engine::ReadJson(text, *parsed, CLS) && parsed->id == mapId && CloudMapConsistent(*parsed)) {
                map = parsed;
            } else {
                if (!forChoice)
                    engine::Log::Warn(CLS, name + ": Map " + std::to_string(mapId) + " validation failed, creating fallback");
                map = FallbackMap(mapId);
            }
        }
    } catch (const std::exception& e) {
        // Manual sync takes the fallback without a log line here; only the chooser's load reports
        // the exception.
        if (forChoice)
            engine::Log::Error(CLS, name + ": Exception loading map " + std::to_string(mapId) + ": " + e.what());
        map = FallbackMap(mapId);
    }
    // Reached with null when manual sync met an empty document. An island of this id that the copy
    // already had stays in it.
    if (!map) {
        if (forChoice) engine::Log::Error(CLS, name + ": Failed to load map " + std::to_string(mapId) + " - loadedMap is null");
        co_return;
    }
    // An island of the same id is replaced, not doubled.
    auto& maps = cloudGameData->maps;
    // Null entries are passed over and kept. With islands 0 and 2 in the copy and 2 just read, the
    // old 2 goes and the new one is added at the end, so the order follows the order of reading.
    std::erase_if(maps, [mapId](const auto& m) { return m && m->id == mapId; });
    maps.push_back(std::move(map));
}

}  // namespace isle::cloud
