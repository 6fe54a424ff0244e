// Skeleton tracks: the current entry at the front, queued entries behind it.
#include "engine/skeleton_graphic.h"

#include <algorithm>

#include "engine/log.h"

namespace isle::engine {
namespace {
bool Listed(const std::vector<std::string>& list, const std::string& name) {
    return list.empty() || std::find(list.begin(), list.end(), name) != list.end();
}
std::string Flag(bool b) { return b ? "true" : "false"; }
}  // namespace

bool SkeletonState::SetSkin(const std::string& name) {
    calls.push_back("SetSkin(" + name + ")");
    if (!Listed(skins, name)) {
        Log::Warn(LogClass(), LogPath() + ": no skin named '" + name + "'");
        return false;
    }
    skin_ = name;
    return true;
}

bool SkeletonState::HasAnimation(const std::string& name) const { return Listed(animations, name); }

TrackEntry* SkeletonState::SetAnimation(int track, const std::string& name, bool loop) {
    calls.push_back("SetAnimation(" + std::to_string(track) + "," + name + "," + Flag(loop) + ")");
    if (!HasAnimation(name)) {
        Log::Warn(LogClass(), LogPath() + ": animation not found: " + name);
        return nullptr;
    }
    auto& q = tracks_[track];
    q.clear();
    q.push_back({track, name, loop, 0});
    onStart.Invoke(q.front());
    return &tracks_[track].front();
}

TrackEntry* SkeletonState::AddAnimation(int track, const std::string& name, bool loop, float delay) {
    calls.push_back("AddAnimation(" + std::to_string(track) + "," + name + "," + Flag(loop) + "," +
                    std::to_string(delay) + ")");
    if (!HasAnimation(name)) {
        Log::Warn(LogClass(), LogPath() + ": animation not found: " + name);
        return nullptr;
    }
    auto& q = tracks_[track];
    q.push_back({track, name, loop, delay});
    if (q.size() == 1) onStart.Invoke(q.front());
    return &tracks_[track].back();
}

TrackEntry* SkeletonState::GetCurrent(int track) {
    auto it = tracks_.find(track);
    return it == tracks_.end() || it->second.empty() ? nullptr : &it->second.front();
}

std::vector<TrackEntry> SkeletonState::Queue(int track) const {
    auto it = tracks_.find(track);
    if (it == tracks_.end() || it->second.size() < 2) return {};
    return {it->second.begin() + 1, it->second.end()};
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
    TrackEntry* cur = GetCurrent(track);
    if (!cur) return;
    TrackEntry done = *cur;
    onComplete.Invoke(done);
    auto it = tracks_.find(track);
    // A handler may have replaced the track; only advance the entry that completed.
    if (it == tracks_.end() || it->second.empty() || it->second.front().animation != done.animation) return;
    if (it->second.size() < 2) return;  // a loop goes on; a last single entry holds its final pose
    it->second.pop_front();
    onStart.Invoke(it->second.front());
}

void SkeletonState::FireEvent(const std::string& name, int track) {
    TrackEntry* cur = GetCurrent(track);
    onEvent.Invoke(cur ? *cur : TrackEntry{track, "", false, 0}, name);
}

void SkeletonState::ReadSkeletonFields(const nlohmann::json& f) {
    ReadField(f, "skins", skins);
    ReadField(f, "animations", animations);
    ReadField(f, "initialSkinName", initialSkinName);
    ReadField(f, "timeScale", timeScale);
    std::string anim;
    ReadField(f, "startingAnimation", anim);
    bool loop = false;
    ReadField(f, "startingLoop", loop);
    if (!anim.empty()) tracks_[0].push_back({0, anim, loop, 0});
}

}  // namespace isle::engine
