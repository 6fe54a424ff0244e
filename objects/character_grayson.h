// CharacterGrayson: the extra character of island 1, hidden until the player is above level 6 with the
// quest "qs_daophu2" done. Then it appears beside Amelia for a forced dialog, unlocks Frank, draws the
// camera and leaves again when the dialog ends. While shown it strolls around the other characters,
// only walks (a long path sets it down at the end), and stands still on island 0.
#pragma once
#include "objects/character.h"

namespace isle::objects {

class CharacterGrayson : public Character {
public:
    static constexpr const char* TYPE_NAME = "CharacterGrayson";
    static constexpr int UNLOCK_ABOVE_LEVEL = 6;
    static constexpr const char* UNLOCK_QUEST = "qs_daophu2";
    static constexpr const char* DIALOG = "ds_nhanvatma";
    static constexpr int WALK_CELLS = 30;

    engine::Vec3 originPos;

    void OnEnable() override { originPos = transform().position(); }
    void OnDestroy() override;
    void AddUnlockListener() override;
    void Handle(const frame::Message& message) override;
    void UnlockCharacter();
    engine::Task SpawnGrayson();
    void SetPositionOnLoadMap(Cell) override {}
    void Wandering() override;
    bool Move(const std::vector<Cell>& path, std::function<void()> onReachDestination, bool isMining, bool forceWalk,
              PlayerAnimation playerAnimation = PlayerAnimation::Walk, float targetX = 0) override;
    void ChangePose(engine::Vec3 direction) override;

private:
    static bool UnlockDue();
    engine::Task GraysonWanderTask();
    bool listening_ = false;
};

}  // namespace isle::objects
