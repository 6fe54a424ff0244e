/*
 * Starts the zone's clip as a loop when a collider with the camera's tag enters, and stops it by
 * the same clip name when that collider leaves. Without an audio manager both events pass
 * silently.
 */
#include "world/tools/music_zone.h"

#include "engine/scene.h"
#include "frame/audio_manager.h"
#include "frame/manager_container.h"

namespace isle::world {

void MusicZone::ReadFields(const nlohmann::json& fields) { engine::ReadField(fields, "clip", clip); }

void MusicZone::OnTriggerEnter2D(const engine::TriggerContact2D& contact) {
    if (contact.otherTag != CAMERA_TAG) return;
    if (auto* audio = frame::ManagerContainer::GetManager<frame::AudioManager>()) audio->PlaySfx(clip, true);
}

void MusicZone::OnTriggerExit2D(const engine::TriggerContact2D& contact) {
    if (contact.otherTag != CAMERA_TAG) return;
    if (auto* audio = frame::ManagerContainer::GetManager<frame::AudioManager>()) audio->StopSfx(clip);
}

}  // namespace isle::world
