// Audio as silent state holders: sources with a clip key, loop, volume, play, one-shot and stop; clip
// lengths by key; a mute switch per channel. Headless runs play nothing and record what was asked.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/game_object.h"

namespace isle::engine {

// Clip lengths by key (per runtime); the content loader or a test registers them.
class AudioClips {
public:
    static void Register(const std::string& key, float seconds);
    // 0 for an unknown clip.
    static float Length(const std::string& key);
    static bool Has(const std::string& key);

private:
    friend class Runtime;
    std::map<std::string, float> lengths_;
};

// Mute switches per channel ("music", "sfx", ...), per runtime.
class AudioChannels {
public:
    static void SetMute(const std::string& channel, bool muted);
    static bool IsMuted(const std::string& channel);

private:
    friend class Runtime;
    std::map<std::string, bool> muted_;
};

class AudioSource : public Clonable<AudioSource> {
public:
    struct Played {
        std::string clip;
        float volume = 1;
        bool oneShot = false;
        bool audible = true;  // not muted (source or channel) at the moment it started
    };

    std::string clip;
    std::string channel = "sfx";
    bool loop = false;
    float volume = 1;
    bool mute = false;
    bool playOnAwake = false;
    std::vector<Played> played;  // every start, in order

    void Play();
    void Stop();
    void PlayOneShot(const std::string& clipKey, float volumeScale = 1);
    bool isPlaying() const { return playing_; }
    float time() const { return time_; }  // seconds into the clip
    float clipLength() const { return AudioClips::Length(clip); }
    bool audible() const;

    void OnEnable() override;
    void OnDisable() override { Stop(); }
    void Update() override;
    void ReadFields(const nlohmann::json& f) override;

private:
    bool playing_ = false;
    float time_ = 0;
};

}  // namespace isle::engine
