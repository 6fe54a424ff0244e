// The embedded notification service and its schedule file.
#include "hosted/notifications/embedded_notifications.h"

#include <algorithm>

#include "engine/bounded_json.h"
#include "engine/files.h"
#include "engine/log.h"

namespace isle::hosted {
namespace {
constexpr const char* CLS = "EmbeddedNotifications";
}

EmbeddedNotifications::EmbeddedNotifications(const std::filesystem::path& folder) : file_(folder / FILE_NAME) { Load(); }

void EmbeddedNotifications::Initialize(const std::vector<NotificationChannel>& channels) { channels_ = channels; }

void EmbeddedNotifications::Schedule(const LocalNotification& notification) {
    // lastNowMs_ is 0 until the first Update, so before it no time counts as past: an old
    // notification goes to pending and that Update delivers it. Afterwards an equal time also
    // expires: with 7000 last seen, 7000 expires and 7001 is kept.
    if (lastNowMs_ && notification.deliveryLocalMs <= lastNowMs_) {
        onExpired.Invoke(notification);
        return;
    }
    // A new notification with a pending one's id replaces it, as on the phone.
    std::erase_if(pending_, [&](const LocalNotification& n) { return n.id == notification.id; });
    pending_.push_back(notification);
    Write();
}

void EmbeddedNotifications::Cancel(int id) {
    const auto before = pending_.size();
    std::erase_if(pending_, [&](const LocalNotification& n) { return n.id == id; });
    // The file is rewritten only when an id matched, so cancelling an unknown one costs no disk
    // write.
    if (pending_.size() != before) Write();
}

void EmbeddedNotifications::CancelAll() {
    const bool had = !pending_.empty();
    pending_.clear();
    if (had) Write();
}

void EmbeddedNotifications::Update(int64_t localNowMs) {
    lastNowMs_ = localNowMs;
    std::vector<LocalNotification> due;
    // Moves what is due out of pending_ into its own list, keeping the order of scheduling; a time
    // equal to now is due.
    std::erase_if(pending_, [&](const LocalNotification& n) {
        if (n.deliveryLocalMs > localNowMs) return false;
        due.push_back(n);
        return true;
    });
    if (due.empty()) return;
    // The file drops the due ones before any handler runs, so a restart does not load them again.
    // The loop below walks the local list, so a handler may call Schedule or Cancel without
    // disturbing it.
    Write();
    for (const auto& n : due) onDelivered.Invoke(n);
}

void EmbeddedNotifications::Load() {
    auto text = engine::ReadFile(file_);
    if (!text) return;
    auto doc = engine::TryParseBoundedJson(*text);
    if (!doc.is_array()) {
        engine::Log::Error(CLS, "the schedule is unreadable; " + file_.string() + " kept aside");
        // Moving the file away keeps its content from being overwritten by the next Write; the
        // service starts with an empty schedule.
        engine::MoveFile(file_, file_.string() + ".invalid");
        return;
    }
    for (const auto& e : doc) {
        // A missing id reads as null, which is no integer, so it is skipped just like an id of the
        // wrong type.
        if (!e.is_object() || !e.value("id", nlohmann::json()).is_number_integer()) {
            engine::Log::Error(CLS, "a scheduled notification without its id is skipped: " + e.dump());
            continue;
        }
        pending_.push_back(e.get<LocalNotification>());
    }
}

void EmbeddedNotifications::Write() const {
    nlohmann::ordered_json doc = nlohmann::ordered_json::array();
    for (const auto& n : pending_) doc.push_back(n);
    std::string error;
    if (!engine::WriteFileAtomic(file_, doc.dump(1), &error))
        engine::Log::Error(CLS, "the schedule could not be written: " + error);
}

}  // namespace isle::hosted
