// Music, effects and the three switches. Fades run on real time, so a paused game still fades.
#include "engine/bounded_json.h"
#include "frame/audio_manager.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/tween.h"
#include "frame/manager_container.h"

namespace isle::frame {
namespace {
constexpr const char* CLS = "AudioManager";

engine::Tween FadeVolume(engine::AudioSource& source, float to, engine::Ease ease) {
    // The source is the tween's target, so killing by it first stops an earlier fade from writing
    // the same volume; the latest request wins.
    engine::Tweens::Kill(&source);
    // The closures hold a Ref and test it on each use, because a looping source can be destroyed
    // by StopSfx or a scene load while its fade still runs.
    engine::Ref<engine::AudioSource> ref(&source);
    return engine::Tweens::To(
               &source, [ref] { return ref ? ref->volume : 0.f; },
               [ref](float v) {
                   if (ref) ref->volume = v;
               },
               to, AudioManager::FADE_SECONDS)
        .SetEase(ease)
        .SetUpdate(true);
}

engine::GameObject* ContainerObject() {
    ManagerContainer* c = ManagerContainer::Instance();
    return c ? &c->gameObject() : nullptr;
}

engine::AudioSource* MakeSource(const std::string& name) {
    auto* go = engine::GameObject::Create(name, ContainerObject());
    // A source without a container as parent has to be marked itself to outlive scene loads.
    if (!ContainerObject()) engine::GameObject::DontDestroyOnLoad(go);
    return go->AddComponent<engine::AudioSource>();
}
}  // namespace

void AudioManager::LoadClipLengths() {
    auto text = engine::Runtime::Current().assets().Get(CLIP_TABLE);
    if (!text) {
        engine::Log::Error(CLS, std::string("the clip table ") + CLIP_TABLE + " is missing; looping sounds end at once");
        return;
    }
    auto doc = engine::ParseJsonText(*text, false);
    // The tests run left to right: Items is indexed only once doc is known to be an object that
    // holds it.
    if (!doc.is_object() || !doc.contains("Items") || !doc["Items"].is_array()) {
        engine::Log::Error(CLS, std::string("the clip table ") + CLIP_TABLE + " is not an object with an Items array");
        return;
    }
    for (const auto& row : doc["Items"]) {
        if (!row.is_object() || !row.contains("clip") || !row["clip"].is_string() || !row.contains("length") ||
            !row["length"].is_number()) {
            engine::Log::Error(CLS, "a clip row is malformed and skipped: " + row.dump());
            continue;
        }
        engine::AudioClips::Register(row["clip"].get<std::string>(), row["length"].get<float>());
    }
}

void AudioManager::Initialize() {
    LoadClipLengths();
    auto* sfx = MakeSource("SFXSource");
    auto* music = MakeSource("MusicSource");
    music->channel = "music";
    sfxSource = sfx;
    musicSource = music;
    music->clip = defaultMusic;
    music->loop = true;
    if (!defaultMusic.empty()) music->Play();
    // Read before any fade has touched the volume, so SetMusic can later fade back to the starting
    // level.
    originVol = music->volume;
    isMusicMute = !Music();
    // Clip and loop stay set on the stopped source, so SetMusic(true) only has to call Play.
    if (isMusicMute) music->Stop();
    isSfxMute = !SFX();
    sceneLoaded_ = engine::ScopedSubscription<std::string>(engine::Runtime::Current().scenes().sceneLoaded,
                                                            [this](const std::string&) { StopAllSfx(); });
}

// ---- switches ------------------------------------------------------------------------------------

bool AudioManager::Music() const { return engine::Runtime::Current().prefs().GetInt(MUSIC_KEY, 1) == 1; }

void AudioManager::SetMusic(bool value) {
    engine::Runtime::Current().prefs().SetInt(MUSIC_KEY, value ? 1 : 0);
    isMusicMute = !value;
    engine::AudioSource* music = musicSource.get();
    // The preference and the flag are already stored, so the switch takes effect even while there
    // is no source.
    if (!music) return;
    if (value) {
        if (!music->clip.empty()) music->Play();
        FadeVolume(*music, originVol, engine::Ease::InQuad);
    } else {
        engine::Ref<engine::AudioSource> ref(music);
        // Stopping waits for the end of the fade; an immediate Stop would cut the music off and
        // leave nothing to hear fading.
        FadeVolume(*music, 0, engine::Ease::OutQuad).OnComplete([ref] {
            if (ref) ref->Stop();
        });
    }
}

bool AudioManager::SFX() const { return engine::Runtime::Current().prefs().GetInt(SFX_KEY, 1) == 1; }

void AudioManager::SetSFX(bool value) {
    engine::Runtime::Current().prefs().SetInt(SFX_KEY, value ? 1 : 0);
    isSfxMute = !value;
    // Running loops are faded rather than destroyed, so switching effects on again brings them
    // back to 1. New sounds are refused separately, by the isSfxMute test in PlaySfx and
    // PlayOneShot.
    FadeLoops(value ? 1.f : 0.f);
}

bool AudioManager::Vibration() const { return engine::Runtime::Current().prefs().GetInt(VIBRATION_KEY, 1) == 1; }

void AudioManager::SetVibration(bool value) { engine::Runtime::Current().prefs().SetInt(VIBRATION_KEY, value ? 1 : 0); }

void AudioManager::FadeLoops(float to) {
    for (auto& [clip, sources] : sfxList)
        for (auto& s : sources)
            if (s) FadeVolume(*s, to, engine::Ease::OutQuad);
}

// ---- effects -------------------------------------------------------------------------------------

void AudioManager::PlaySfx(const std::string& clip, bool isLoop, float duration) {
    if (isSfxMute || clip.empty()) return;
    engine::AudioSource* shared = sfxSource.get();
    if (!shared) return;
    if (!isLoop) {
        shared->PlayOneShot(clip);
    } else {
        // The key alone blocks a second loop, even with an empty list behind it: the delayed
        // finish below removes the source but keeps the entry, and StopSfx or StopAllSfx erases
        // it.
        if (sfxList.count(clip)) return;
        auto& sources = sfxList[clip];
        // A loop gets its own object, so it can be faded or destroyed without touching the
        // one-shots on the shared source.
        engine::GameObject* clone = engine::Runtime::Current().scenes().Instantiate(shared->gameObject(), ContainerObject());
        auto* source = clone ? clone->GetComponent<engine::AudioSource>() : nullptr;
        if (!source) return;
        source->played.clear();
        source->clip = clip;
        source->loop = true;
        source->Play();
        sources.push_back(source);
    }
    if (duration <= 0 || !isLoop) return;
    // Whole loops only; a clip of unknown length (0) ends at once rather than dividing by zero.
    const float length = engine::AudioClips::Length(clip);
    // A duration of 5 with a length of 2 gives 2 * floor(2.5) = 4 s; a duration of 1.5 gives 2 *
    // floor(0.75) = 0.
    const float delay = length > 0 ? length * std::floor(duration / length) : 0;
    // The list can't be empty here: a looping call that gets this far has just pushed its source.
    engine::Ref<engine::AudioSource> played = sfxList[clip].back();
    // By the time this runs, StopSfx or a scene load may have erased the entry, and a new loop may
    // stand under the same clip. So the key is looked up again, only this call's source and dead
    // refs are removed, and Destroy is skipped if the source is gone.
    auto finish = [this, clip, played] {
        auto it = sfxList.find(clip);
        if (it != sfxList.end())
            std::erase_if(it->second, [&](const engine::Ref<engine::AudioSource>& s) { return !s || s == played; });
        if (engine::AudioSource* s = played.get()) engine::GameObject::Destroy(&s->gameObject());
    };
    // Without a container there is nothing to run the delay, so the loop ends right away.
    if (ManagerContainer* c = ManagerContainer::Instance()) c->DelayInvoke(finish, delay, false, false);
    else finish();
}

void AudioManager::PlayOneShot(const std::string& clip) {
    if (isSfxMute || clip.empty()) return;
    if (engine::AudioSource* s = sfxSource.get()) s->PlayOneShot(clip);
}

void AudioManager::StopSfx(const std::string& clip) {
    auto it = sfxList.find(clip);
    if (it == sfxList.end()) return;
    for (auto& s : it->second)
        if (s) engine::GameObject::Destroy(&s->gameObject());
    sfxList.erase(it);
}

void AudioManager::StopAllSfx() {
    for (auto& [clip, sources] : sfxList)
        for (auto& s : sources)
            if (s) engine::GameObject::Destroy(&s->gameObject());
    sfxList.clear();
}

void AudioManager::SetSfxVolume(float amount) {
    for (auto& [clip, sources] : sfxList)
        for (auto& s : sources)
            if (s) s->volume = amount;
}

// ---- music ---------------------------------------------------------------------------------------

void AudioManager::PlayMusic(const std::string& clip, bool isLoop) {
    engine::AudioSource* music = musicSource.get();
    // Only the clip name is compared, so asking for the clip already set neither restarts a
    // stopped source nor applies isLoop.
    if (!music || music->clip == clip) return;
    // With nothing audible to fade out, the new clip starts at once; otherwise it waits for the
    // one-second fade to complete.
    if (music->clip.empty() || !music->isPlaying()) {
        StartMusic(clip, isLoop);
        return;
    }
    FadeVolume(*music, 0, engine::Ease::OutQuad).OnComplete([this, clip, isLoop] { StartMusic(clip, isLoop); });
}

void AudioManager::StartMusic(const std::string& clip, bool isLoop) {
    engine::AudioSource* music = musicSource.get();
    if (!music) return;
    music->clip = clip;
    music->loop = isLoop;
    // Clip and loop are set even while music is off, so a later SetMusic(true) plays the clip
    // requested last.
    if (!isMusicMute) music->Play();
    else music->Stop();
    // When no fade-out came before, the source may still stand at its old volume, so the fade-in
    // needs this explicit start at 0.
    music->volume = 0;
    FadeVolume(*music, 1, engine::Ease::OutQuad);
}

// Leaves the preferences and the mute flags alone, which is what lets RestoreVolume read the
// player's own choice back afterwards.
void AudioManager::ForceMuteAll() {
    if (engine::AudioSource* music = musicSource.get()) {
        engine::Ref<engine::AudioSource> ref(music);
        FadeVolume(*music, 0, engine::Ease::OutQuad).OnComplete([ref] {
            if (ref) ref->Stop();
        });
    }
    FadeLoops(0);
}

void AudioManager::RestoreVolume() {
    // Each setter is handed its own saved value for the sake of its fade: a switch that is on
    // comes back up, one that is off stays silent.
    SetSFX(SFX());
    SetMusic(Music());
}

}  // namespace isle::frame
