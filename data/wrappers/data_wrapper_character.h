// The characters the player has unlocked (GameData::unlockCharacter).
#pragma once
#include "data/wrappers/base_data_wrapper.h"

namespace isle::data {

// Characters are looked up by casting these values to int and searching the player's unlock list,
// so changing a number would make existing entries match a different character.
enum class CharacterName : int { Amelia = 0, Reze = 1, Frank = 2, Robert = 3, Cupid = 4 };

class DataWrapperCharacter : public DataWrapperInstance<DataWrapperCharacter> {
public:
    void Initialize(std::shared_ptr<GameData> gameData) override;

    static bool IsCharacterUnlocked(CharacterName characterName);
    static void UnlockCharacter(int characterName);  // once
    static int GetUnlockCharacterCount();
};

}  // namespace isle::data
