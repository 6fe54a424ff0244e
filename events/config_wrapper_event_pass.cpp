// Loading and selection of the event pass's tables.
#include "events/config_wrapper_event_pass.h"

#include "data/config/config_loader.h"
#include "engine/log.h"

namespace isle::events {
namespace {
// Loads the list of events, keeps one of them as current and loads that event's own table on
// request. The order is LoadConfig, then SetCurrentEvent or SetCurrentEventByName, then
// GetConfigEventPass; choosing an event does not load its table by itself. The getters read the
// shared instance and give null, an empty list or a default while their part is not there.
ConfigWrapperEventPass* Self() { return ConfigWrapperEventPass::Instance(); }

bool HasList(const ConfigWrapperEventPass* self) {
    if (self && self->listEventPassData) return true;
    engine::Log::Error(ConfigWrapperEventPass::LOG, "ConfigWrapperEventPass: listEventPassData is null");
    return false;
}
}  // namespace

void ConfigWrapperEventPass::LoadConfig(const data::ConfigSource& source) {
    SetInstance();
    // The source is kept because the table of the chosen event is read later, in
    // GetConfigEventPass.
    source_ = source;
    listEventPassData.reset();
    if (auto text = source.RemoteOrAsset("ConfigEventPass", "Config/ConfigEventPass")) {
        ListEventPassData list;
        // The list is stored only after a successful read, so a text that cannot be read leaves it
        // unset, just as a missing one does.
        if (data::ReadTableObject(*text, list, "event list \"ConfigEventPass\"")) listEventPassData = std::move(list);
    } else {
        engine::Log::Error(LOG, "the event list \"Config/ConfigEventPass\" is missing");
    }
}

// A bad index is logged and leaves the earlier choice in place.
void ConfigWrapperEventPass::SetCurrentEvent(int eventIndex) {
    auto* self = Self();
    if (!self || !self->listEventPassData || self->listEventPassData->eventsData.empty()) {
        engine::Log::Error(LOG, "ConfigWrapperEventPass: listEventPassData is null");
        return;
    }
    const auto& events = self->listEventPassData->eventsData;
    if (eventIndex < 0 || eventIndex >= static_cast<int>(events.size())) {
        engine::Log::Error(LOG, "ConfigWrapperEventPass: Invalid event index " + std::to_string(eventIndex) +
                                    ". Total events: " + std::to_string(events.size()));
        return;
    }
    // The current event is a copy of the list's entry, so it does not depend on the list staying
    // loaded.
    self->currentEvent = events[static_cast<size_t>(eventIndex)];
}

void ConfigWrapperEventPass::SetCurrentEventByName(const std::string& eventName) {
    auto* self = Self();
    if (!HasList(self)) return;
    // The first entry with the name wins if two share it.
    for (const auto& e : self->listEventPassData->eventsData) {
        if (e.eventName == eventName) {
            self->currentEvent = e;
            return;
        }
    }
    engine::Log::Error(LOG, "ConfigWrapperEventPass: Event with name '" + eventName + "' not found");
}

// Only reports the event after `currentIndex`, going round to the first after the last; the
// current event is not changed.
std::optional<EventPassElementData> ConfigWrapperEventPass::GetNextEvent(int currentIndex) {
    auto* self = Self();
    if (!HasList(self)) return std::nullopt;
    const auto& events = self->listEventPassData->eventsData;
    if (events.empty()) {
        engine::Log::Error(LOG, "ConfigWrapperEventPass: No events available");
        return std::nullopt;
    }
    const int count = static_cast<int>(events.size());
    // A negative index (none chosen yet) still lands inside the list.
    const int next = ((currentIndex + 1) % count + count) % count;
    return events[static_cast<size_t>(next)];
}

void ConfigWrapperEventPass::GetConfigEventPass() {
    auto* self = Self();
    if (!self) return;
    if (!self->currentEvent) {
        engine::Log::Error(LOG, "ConfigWrapperEventPass: currentEvent is null. Please call SetCurrentEvent() first.");
        // With no event chosen the first of the list steps in, so only an empty or missing list
        // ends the call here.
        if (!self->listEventPassData || self->listEventPassData->eventsData.empty()) return;
        engine::Log::Warn(LOG, "ConfigWrapperEventPass: Auto-setting first event as fallback");
        self->currentEvent = self->listEventPassData->eventsData.front();
    }
    const std::string name = self->currentEvent->eventName;
    // The old table is dropped before the read, so after a failed load GetEventPassData returns
    // null and not the table of the event before.
    self->eventPassData.reset();
    // The event's name forms the asset path: an event named Spring would be read from
    // Config/ConfigSpring.
    if (auto text = self->source_.LoadTextAsset("Config/Config" + name); text && !text->empty()) {
        EventPassData table;
        if (data::ReadTableObject(*text, table, "event table \"Config/Config" + name + "\""))
            self->eventPassData = std::move(table);
    }
    if (!self->eventPassData) {
        engine::Log::Error(LOG, "ConfigWrapperEventPass: Failed to load event data for: " + name);
        return;
    }
    self->levelsData.clear();
    // Levels are keyed by their own number, not by their place in the table; if a number is
    // repeated, the later row stands.
    for (const auto& level : self->eventPassData->levelsData) self->levelsData[level.level] = level;
}

const ListEventPassData* ConfigWrapperEventPass::GetListEventPassData() {
    auto* self = Self();
    return self && self->listEventPassData ? &*self->listEventPassData : nullptr;
}

const EventPassElementData* ConfigWrapperEventPass::GetCurrentEvent() {
    auto* self = Self();
    return self && self->currentEvent ? &*self->currentEvent : nullptr;
}

const EventPassData* ConfigWrapperEventPass::GetEventPassData() {
    auto* self = Self();
    return self && self->eventPassData ? &*self->eventPassData : nullptr;
}

std::vector<EventPassLevelData> ConfigWrapperEventPass::GetEventPassLevelsData() {
    const EventPassData* table = GetEventPassData();
    return table ? table->levelsData : std::vector<EventPassLevelData>{};
}

// The pointer leads into levelsData, which the next successful GetConfigEventPass clears, so it
// should not be kept across that call.
const EventPassLevelData* ConfigWrapperEventPass::GetEventPassLevelData(int level) {
    auto* self = Self();
    if (!self) return nullptr;
    auto it = self->levelsData.find(level);
    return it == self->levelsData.end() ? nullptr : &it->second;
}

int ConfigWrapperEventPass::GetLevelOpenEvent() {
    const EventPassData* table = GetEventPassData();
    return table ? table->levelOpen : 0;
}

std::string ConfigWrapperEventPass::GetQuestOpenEvent() {
    const EventPassData* table = GetEventPassData();
    // The default covers both a table that is not loaded and one whose questOpen is empty.
    return table && !table->questOpen.empty() ? table->questOpen : DEFAULT_QUEST_OPEN;
}

const EventPassFinalRewardData* ConfigWrapperEventPass::GetFinalRewardData() {
    const EventPassData* table = GetEventPassData();
    return table ? &table->finalRewardData : nullptr;
}

std::vector<EventPassRewardData> ConfigWrapperEventPass::GetDecorationRewardsFromPremium() {
    std::vector<EventPassRewardData> out;
    // Searching backwards from position 0 can match only at the start, so d_12 counts as a
    // decoration and old_d_12 does not. Only premium rewards are looked at, in table order, and
    // repeats are kept.
    for (const auto& level : GetEventPassLevelsData())
        if (level.rewardPremium.id.rfind("d_", 0) == 0) out.push_back(level.rewardPremium);
    return out;
}

}  // namespace isle::events
