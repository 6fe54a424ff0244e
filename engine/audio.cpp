// Silent audio: playback is a clock that runs to the clip's length (or forever when looping).
#include "engine/audio.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"

namespace isle::engine {

void AudioClips::Register(const std::string& key, float seconds) {
    // Writing the test as a negated `>=` also rejects NaN, which a plain `seconds < 0` would let
    // through. Zero is accepted, and Update then treats the clip like an unknown one.
    if (!(seconds >= 0)) {
        Log::Error("AudioClips", "clip '" + key + "' has a negative or missing length");
        return;
    }
    // Registering a key again replaces its length. A source already playing follows the new value,
    // since Update looks the length up on each call.
    Runtime::Current().Get<AudioClips>().lengths_[key] = seconds;
}

float AudioClips::Length(const std::string& key) {
    auto& m = Runtime::Current().Get<AudioClips>().lengths_;
    auto it = m.find(key);
    return it == m.end() ? 0 : it->second;
}

bool AudioClips::Has(const std::string& key) { return Runtime::Current().Get<AudioClips>().lengths_.count(key) > 0; }

void AudioChannels::SetMute(const std::string& channel, bool muted) {
    Runtime::Current().Get<AudioChannels>().muted_[channel] = muted;
}

bool AudioChannels::IsMuted(const std::string& channel) {
    auto& m = Runtime::Current().Get<AudioChannels>().muted_;
    auto it = m.find(channel);
    return it != m.end() && it->second;
}

bool AudioSource::audible() const { return !mute && volume > 0 && !AudioChannels::IsMuted(channel); }

void AudioSource::Play() {
    if (clip.empty()) {
        Log::Warn("AudioSource", gameObject().Path() + ": Play without a clip");
        return;
    }
    // The record is a snapshot: muting later does not change its audible flag. Calling Play on a
    // playing source adds another record and restarts the clock.
    played.push_back({clip, volume, false, audible()});
    playing_ = true;
    time_ = 0;
}

void AudioSource::Stop() {
    playing_ = false;
    time_ = 0;
}

void AudioSource::PlayOneShot(const std::string& clipKey, float volumeScale) {
    if (clipKey.empty()) return;
    played.push_back({clipKey, volume * volumeScale, true, audible()});
}

void AudioSource::OnEnable() {
    // This runs at each enable, and OnDisable stops the source, so a source switched off and on
    // again starts from zero instead of resuming.
    if (playOnAwake && !clip.empty()) Play();
}

void AudioSource::Update() {
    if (!playing_) return;
    time_ += Runtime::Current().time().unscaledDeltaTime;
    float len = clipLength();
    if (len <= 0) return;  // unknown length: plays until stopped
    // Subtracting whole lengths keeps the overshoot: a 2 s clip at 1.9 s that steps 0.3 s lands on
    // 0.2 s. The inner loop also covers a step longer than several clip lengths.
    if (loop) {
        while (time_ >= len) time_ -= len;
    } else if (time_ >= len) {
        Stop();
    }
}

void AudioSource::ReadFields(const nlohmann::json& f) {
    ReadField(f, "clip", clip);
    ReadField(f, "channel", channel);
    ReadField(f, "loop", loop);
    ReadField(f, "volume", volume);
    ReadField(f, "mute", mute);
    ReadField(f, "playOnAwake", playOnAwake);
    // Only values read here are clamped; code that assigns volume directly keeps whatever it sets.
    volume = std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace isle::engine
