// Skeletal animation for interface graphics (SkeletonGraphic) and world actors (SkeletonAnimation): skin,
// tracks with a current entry and a queue, time scales, played on the engine's clock with the lengths
// and event times of the clip table under `skeleton` (start, complete and named events). An animation
// the table lacks is logged once and completes after the default length. No skeleton is posed.
#pragma once
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "engine/animation_clips.h"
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
    std::string skeleton;  // the clip table's entry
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

    // The current entry of a track completed one cycle: onComplete, then the next queued entry starts
    // (after its delay). The clock calls it at each cycle's end; the engine's own tests call it too.
    void FireComplete(int track = 0);
    void FireEvent(const std::string& name, int track = 0);
    // Advances every track by `dt` seconds of game time (scaled by timeScale and each entry's).
    void StepTracks(float dt);
    // Rebuilds the mesh now (recorded only).
    void UpdateMesh() { calls.push_back("UpdateMesh()"); }

protected:
    void ReadSkeletonFields(const nlohmann::json& f);
    virtual const char* LogClass() const = 0;
    virtual std::string LogPath() const = 0;
    // Whether a handler left the holder able to go on (enabled, active, not destroyed).
    virtual bool StillPlaying() const = 0;

private:
    struct Track {
        std::deque<TrackEntry> entries;  // front: current entry
        ClipCursor cursor;
        float wait = -1;  // seconds until the next entry starts; below 0: none pending
        unsigned generation = 0;
        bool begun = false;
    };
    void Begin(int track, Track& t);
    void StartNext(int track);
    Track* FindTrack(int track);
    std::string skin_;
    std::map<int, Track> tracks_;
};

class SkeletonGraphic : public Clonable<SkeletonGraphic, Graphic>, public SkeletonState {
public:
    void ReadFields(const nlohmann::json& f) override {
        ReadGraphicFields(f);
        ReadSkeletonFields(f);
    }
    void Update() override;

protected:
    const char* LogClass() const override { return "SkeletonGraphic"; }
    std::string LogPath() const override { return gameObject().Path(); }
    bool StillPlaying() const override { return isActiveAndEnabled(); }
};

class SkeletonAnimation : public Clonable<SkeletonAnimation>, public SkeletonState {
public:
    void ReadFields(const nlohmann::json& f) override { ReadSkeletonFields(f); }
    void Update() override;

protected:
    const char* LogClass() const override { return "SkeletonAnimation"; }
    std::string LogPath() const override { return gameObject().Path(); }
    bool StillPlaying() const override { return isActiveAndEnabled(); }
};

}  // namespace isle::engine
