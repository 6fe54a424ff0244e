// Skeleton tracks: the current entry at the front, queued entries behind it.
#include "engine/skeleton_graphic.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/runtime.h"

namespace isle::engine {
namespace {
bool Listed(const std::vector<std::string>& list, const std::string& name) {
    return list.empty() || std::find(list.begin(), list.end(), name) != list.end();
}
std::string Flag(bool b) { return b ? "true" : "false"; }
}  // namespace

bool SkeletonState::SetSkin(const std::string& name) {
    // Recorded before the check, so refused requests appear in calls too.
    calls.push_back("SetSkin(" + name + ")");
    if (!Listed(skins, name)) {
        Log::Warn(LogClass(), LogPath() + ": no skin named '" + name + "'");
        return false;
    }
    skin_ = name;
    return true;
}

bool SkeletonState::HasAnimation(const std::string& name) const { return Listed(animations, name); }

SkeletonState::Track* SkeletonState::FindTrack(int track) {
    // A track without entries counts as absent, so callers may use front() on any non-null result.
    auto it = tracks_.find(track);
    return it == tracks_.end() || it->second.entries.empty() ? nullptr : &it->second;
}

// The front entry starts: its clip from the table, or the default length once logged.
void SkeletonState::Begin(int track, Track& t) {
    const TrackEntry& e = t.entries.front();
    AnimationClip clip;
    const AnimatorControllerClips* table = skeleton.empty() ? nullptr : AnimationClips::Get().Skeleton(skeleton);
    if (const AnimationClip* found = table ? table->Find(e.animation) : nullptr) {
        clip = *found;
    } else {
        clip.name = e.animation;
        AnimationClips::Get().ReportMissing(LogClass(), skeleton.empty() ? LogPath() : skeleton, e.animation);
    }
    // The loop flag of the entry overrides the one in the clip table.
    clip.loop = e.loop;
    t.cursor = ClipCursor{std::move(clip)};
    t.wait = -1;
    t.begun = true;
    // Restarting within the same Track raises this count, say from 1 to 2, which tells a caller in
    // mid-step that its entry is no longer the one playing.
    ++t.generation;
    // Handlers get a copy because they may clear the track, which destroys both e and t; neither
    // may be used after the call.
    const TrackEntry started = e;
    onStart.Invoke(started);
    (void)track;
}

void SkeletonState::StartNext(int track) {
    Track* t = FindTrack(track);
    // The front is dropped only when a successor exists, so a finished last entry stays current.
    if (!t || t->entries.size() < 2) return;
    t->entries.pop_front();
    Begin(track, *t);
}

TrackEntry* SkeletonState::SetAnimation(int track, const std::string& name, bool loop) {
    calls.push_back("SetAnimation(" + std::to_string(track) + "," + name + "," + Flag(loop) + ")");
    if (!HasAnimation(name)) {
        Log::Warn(LogClass(), LogPath() + ": animation not found: " + name);
        return nullptr;
    }
    // The Track itself is kept and only its entries are cleared, so generation goes on counting
    // across replacements.
    Track& t = tracks_[track];
    t.entries.clear();
    t.entries.push_back({track, name, loop, 0});
    Begin(track, t);
    Track* now = FindTrack(track);  // a start handler may have cleared it
    return now ? &now->entries.back() : nullptr;
}

TrackEntry* SkeletonState::AddAnimation(int track, const std::string& name, bool loop, float delay) {
    calls.push_back("AddAnimation(" + std::to_string(track) + "," + name + "," + Flag(loop) + "," +
                    std::to_string(delay) + ")");
    if (!HasAnimation(name)) {
        Log::Warn(LogClass(), LogPath() + ": animation not found: " + name);
        return nullptr;
    }
    Track& t = tracks_[track];
    t.entries.push_back({track, name, loop, delay});
    // Size 1 means the track was empty: the entry starts inside this call and its delay is not
    // waited for. The result points into the deque, so later appends leave it valid, but removing
    // the entry ends it.
    if (t.entries.size() == 1) Begin(track, t);
    Track* now = FindTrack(track);
    return now ? &now->entries.back() : nullptr;
}

TrackEntry* SkeletonState::GetCurrent(int track) {
    Track* t = FindTrack(track);
    return t ? &t->entries.front() : nullptr;
}

std::vector<TrackEntry> SkeletonState::Queue(int track) const {
    auto it = tracks_.find(track);
    // The front entry is current, not queued; the size check also keeps begin() + 1 within range.
    if (it == tracks_.end() || it->second.entries.size() < 2) return {};
    return {it->second.entries.begin() + 1, it->second.entries.end()};
}

void SkeletonState::ClearTrack(int track) {
    calls.push_back("ClearTrack(" + std::to_string(track) + ")");
    tracks_.erase(track);
}

void SkeletonState::ClearTracks() {
    calls.push_back("ClearTracks()");
    tracks_.clear();
}

void SkeletonState::FireComplete(int track) {
    Track* t = FindTrack(track);
    if (!t) return;
    // Copied with its generation before the handlers run, since they may replace or erase the
    // track.
    const TrackEntry done = t->entries.front();
    const unsigned generation = t->generation;
    onComplete.Invoke(done);
    // A handler may have replaced the track; only advance the entry that completed.
    t = FindTrack(track);
    if (!t || t->generation != generation || t->entries.size() < 2) return;  // a loop goes on; a last entry holds
    // With a delay, StepTracks counts the wait down; without one, the successor starts inside this
    // call. A looping entry therefore gives way at the end of its cycle once something is queued.
    if (t->entries[1].delay > 0) t->wait = t->entries[1].delay;
    else StartNext(track);
}

void SkeletonState::FireEvent(const std::string& name, int track) {
    // With no current entry, handlers still get the event, with an entry that has the track number
    // and an empty animation name.
    TrackEntry* cur = GetCurrent(track);
    onEvent.Invoke(cur ? *cur : TrackEntry{track, "", false, 0}, name);
}

void SkeletonState::StepTracks(float dt) {
    // Written as !(dt > 0) so that zero, negative and NaN steps all do nothing; a timeScale of 0
    // thus freezes pending waits as well as clips.
    if (tracks_.empty() || !(dt > 0)) return;
    // The ids are copied first because handlers may add or erase tracks, which would upset
    // iteration over the map. A track added during the step is first advanced in the next one.
    std::vector<int> ids;
    ids.reserve(tracks_.size());
    for (const auto& [id, t] : tracks_) ids.push_back(id);
    for (int id : ids) {
        Track* t = FindTrack(id);
        if (t && !t->begun) {  // the starting animation of the document
            Begin(id, *t);
            t = FindTrack(id);
        }
        if (!t) continue;
        // A last entry that ended and got a successor queued later: the successor waits its delay.
        if (t->cursor.ended && t->entries.size() > 1 && t->wait < 0) t->wait = std::max(0.f, t->entries[1].delay);
        if (t->wait >= 0) {
            // Waits run on the holder's time, not on the entry's timeScale. With a delay of 0.25
            // and steps of 0.125, wait goes 0.25, 0.125, 0 and the successor starts on the second
            // step; its clip first advances on the step after.
            t->wait -= dt;
            if (t->wait <= 0) StartNext(id);
            continue;
        }
        const unsigned generation = t->generation;
        auto still = [&] {
            Track* now = StillPlaying() ? FindTrack(id) : nullptr;
            return now && now->generation == generation;
        };
        // A copy, because completing the clip can pop the front entry while the callbacks still
        // refer to it.
        const TrackEntry entry = t->entries.front();
        t->cursor.Advance(
            dt * entry.timeScale,
            [&](const std::string& name) {
                onEvent.Invoke(entry, name);
                return still();
            },
            [&] {
                FireComplete(id);
                // still() comes first, as it proves that FindTrack is not null. A pending wait
                // stops the cursor, so a looping clip does not run another cycle during the delay.
                return still() && FindTrack(id)->wait < 0;
            });
        // A handler that disabled the holder ends the step for the remaining tracks too.
        if (!StillPlaying()) return;
    }
}

void SkeletonGraphic::Update() { StepTracks(Runtime::Current().time().deltaTime * timeScale); }
void SkeletonAnimation::Update() { StepTracks(Runtime::Current().time().deltaTime * timeScale); }

void SkeletonState::ReadSkeletonFields(const nlohmann::json& f) {
    ReadField(f, "skeleton", skeleton);
    ReadField(f, "skins", skins);
    ReadField(f, "animations", animations);
    ReadField(f, "initialSkinName", initialSkinName);
    ReadField(f, "timeScale", timeScale);
    std::string anim;
    ReadField(f, "startingAnimation", anim);
    bool loop = false;
    ReadField(f, "startingLoop", loop);
    // Only queued here, with begun left false: the first StepTracks starts it, so listeners added
    // after loading still hear onStart. GetCurrent already returns it before then.
    if (!anim.empty()) tracks_[0].entries.push_back({0, anim, loop, 0});
}

}  // namespace isle::engine
