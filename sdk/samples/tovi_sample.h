// The clients sample: what a host does once logged in (server notifications, level, resource and ad
// events, ranking events, a duration watch, a user property) and a check of the app-info serializer.
// Its keys: "Escape", "Backspace", "Return", "S", "E"; "SendEvent" runs its event batch.
#pragma once
#include <cstdint>
#include <string>

#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/task.h"

namespace isle::sdk::samples {

class ToviSample : public engine::Component {
public:
    static constexpr const char* PROGRESS_EVENT = "progress_event_1";
    static constexpr const char* TRIGGER_POINT = "level7";
    static constexpr double RATING_POINT = 20;
    static constexpr int32_t TIMELINE_SCORE = 250;
    static constexpr const char* WATCH = "map_1";

    void Awake() override;
    void Start() override;

    void SendEvent();
    // Escape: the previous score to the progress event, then one more.
    void SendProgressScore();
    // Backspace: the events of the trigger and rating points, and a score to each timeline event.
    void ReadEvents();
    // Return: every finished event's reward, claimed now and once more 3 s later.
    void ClaimFinishedEvents();
    void StartWatch();
    void StopWatch();
    // Writes an app-info record as JSON and reads it back.
    void CheckSerializer();

    int32_t score = 700;

private:
    void OnLoginSuccess();
    void RunSampleCalls();
    void Claim(const std::string& eventId, bool timeline);
    engine::Task IEDelay();
    engine::Task ClaimAgain(std::string eventId, bool timeline);

    engine::ScopedSubscription<> onLogin_;
    engine::ScopedSubscription<std::string, int64_t, std::string> onApiError_;
    engine::ScopedSubscription<std::string> onMaintain_;
};

}  // namespace isle::sdk::samples
