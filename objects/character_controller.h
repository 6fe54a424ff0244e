// CharacterController: the island's characters. It answers which character to use (by name, the nearest
// idle one, the unlocked ones), holds the island-wide reserve of what queued harvests will spend,
// hides the characters not unlocked yet, and walks the nearest idle character to a tapped cell.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/ref.h"
#include "engine/scene_singleton.h"
#include "objects/character.h"
#include "world/grid_bound.h"

namespace isle::objects {

class CharacterController : public engine::SceneSingleton<CharacterController> {
public:
    static constexpr const char* TYPE_NAME = "CharacterController";

    // Scene order is the order of every search; the first is the fallback of GetCharacter.
    std::vector<engine::Ref<Character>> characters;
    std::string fxTap;
    std::string clickGroundClip;

    void ReadFields(const nlohmann::json& fields) override;
    void Start() override;
    // The ground tap: a released click under which no collider and no UI lies.
    void Update() override;
    engine::Vec3 worldTouchPos;

    Character* GetCharacter(CharacterName name) const;
    // By its name ("Amelia", "Reze", "Frank", "Robert", "Cupid"); none for another name.
    Character* GetCharacter(const std::string& name) const;
    std::vector<Character*> GetUnlockCharacters() const;
    Character* GetNearestIdleCharacter(Cell cell) const;
    int GetAllHarvestQueueCost(const std::string& id) const;
    // The ground tap's walk (also a pavement's); `worldPosition` is where the tap effect shows.
    void MoveCharacterToPosition(Cell cell, engine::Vec3 worldPosition);
    void MoveCharacterToPavementArea(const world::GridBound* area);
    // The centre when walkable and unlocked, else the first such cell of the area; none when no cell is.
    static std::optional<Cell> FindBestWalkablePositionInArea(const world::GridBound* area);

protected:
    void OnRegistration() override;

private:
    void WalkNearestIdle(Cell cell, engine::Vec3 worldPosition);
    void TapEffect(engine::Vec3 worldPosition);
    std::vector<std::string> characterNames_;
};

}  // namespace isle::objects
