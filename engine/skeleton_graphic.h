// Skeletal animation as recording state holders, for interface graphics (SkeletonGraphic) and world
// actors (SkeletonAnimation): skin, tracks with a current entry and a queue, time scales, and the start,
// complete and named events that tests fire. No skeleton is posed.
#pragma once
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/ui_widgets.h"

namespace isle::engine {

struct TrackEntry {
    int trackIndex = 0;
    std::string animation;
    bool loop = false;
    float delay = 0;  // seconds after the previous entry completes (queued entries)
    float timeScale = 1;
};

// The skeleton and its animation state, shared by both holders.
class SkeletonState {
public:
    virtual ~SkeletonState() = default;
    // Design-time contents; empty lists accept any name.
    std::vector<std::string> skins;
    std::vector<std::string> animations;
    std::string initialSkinName = "default";
    float timeScale = 1;
    std::vector<std::string> calls;  // "SetSkin(red)", "SetAnimation(0,idle,true)", "AddAnimation(0,win,false,0.5)", ...

    UiEvent<TrackEntry> onStart;
    UiEvent<TrackEntry> onComplete;
    UiEvent<TrackEntry, std::string> onEvent;

    const std::string& skinName() const { return skin_.empty() ? initialSkinName : skin_; }
    // False (and a warning) for a skin the skeleton does not have.
    bool SetSkin(const std::string& name);
    bool HasAnimation(const std::string& name) const;

    // Replaces the track's entry and queue. nullptr for an unknown animation.
    TrackEntry* SetAnimation(int track, const std::string& name, bool loop);
    // Queues after the track's last entry (plays at once on an empty track).
    TrackEntry* AddAnimation(int track, const std::string& name, bool loop, float delay);
    TrackEntry* GetCurrent(int track);
    std::vector<TrackEntry> Queue(int track) const;
    void ClearTrack(int track);
    void ClearTracks();

    // The current entry of a track completed one cycle: onComplete, then the next queued entry (when the
    // entry does not loop) starts.
    void FireComplete(int track = 0);
    void FireEvent(const std::string& name, int track = 0);
    // Rebuilds the mesh now (recorded only).
    void UpdateMesh() { calls.push_back("UpdateMesh()"); }

protected:
    void ReadSkeletonFields(const nlohmann::json& f);
    virtual const char* LogClass() const = 0;
    virtual std::string LogPath() const = 0;

private:
    std::string skin_;
    std::map<int, std::deque<TrackEntry>> tracks_;  // front: current entry
};

class SkeletonGraphic : public Clonable<SkeletonGraphic, Graphic>, public SkeletonState {
public:
    void ReadFields(const nlohmann::json& f) override {
        ReadGraphicFields(f);
        ReadSkeletonFields(f);
    }

protected:
    const char* LogClass() const override { return "SkeletonGraphic"; }
    std::string LogPath() const override { return gameObject().Path(); }
};

class SkeletonAnimation : public Clonable<SkeletonAnimation>, public SkeletonState {
public:
    void ReadFields(const nlohmann::json& f) override { ReadSkeletonFields(f); }

protected:
    const char* LogClass() const override { return "SkeletonAnimation"; }
    std::string LogPath() const override { return gameObject().Path(); }
};

}  // namespace isle::engine
