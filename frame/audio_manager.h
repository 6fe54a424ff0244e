// AudioManager: the background music, one-shot and looping effects, and the player's three switches
// (music, effects, vibration). Every volume change is a one-second fade; looping effects stop at each
// scene load. Clip lengths come from the shipped table "audio_clips".
#pragma once
#include <map>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/audio.h"
#include "engine/event.h"
#include "engine/ref.h"
#include "frame/game_manager.h"

namespace isle::frame {

class AudioManager : public GameManager {
public:
    static constexpr const char* MUSIC_KEY = "music_audio";
    static constexpr const char* SFX_KEY = "sfx_audio";
    static constexpr const char* VIBRATION_KEY = "vibration_audio";
    static constexpr const char* CLIP_TABLE = "audio_clips";
    static constexpr float FADE_SECONDS = 1;

    std::string defaultMusic;  // configuration
    float originVol = 1;
    bool isSfxMute = false;
    bool isMusicMute = false;
    engine::Ref<engine::AudioSource> sfxSource;
    engine::Ref<engine::AudioSource> musicSource;
    std::map<std::string, std::vector<engine::Ref<engine::AudioSource>>> sfxList;

    void Initialize() override;
    std::type_index GetManagerType() const override { return typeid(AudioManager); }

    bool Music() const;
    void SetMusic(bool value);
    bool SFX() const;
    void SetSFX(bool value);
    bool Vibration() const;
    void SetVibration(bool value);

    void PlaySfx(const std::string& clip, bool isLoop = false, float duration = 0);
    void PlayOneShot(const std::string& clip);
    void StopSfx(const std::string& clip);
    void StopAllSfx();
    void SetSfxVolume(float amount);
    void PlayMusic(const std::string& clip, bool isLoop);
    void ForceMuteAll();
    void RestoreVolume();

    // Registers every clip length of the shipped table; a bad row is logged and skipped.
    static void LoadClipLengths();

private:
    void StartMusic(const std::string& clip, bool isLoop);
    void FadeLoops(float to);
    engine::ScopedSubscription<std::string> sceneLoaded_;
};

}  // namespace isle::frame
