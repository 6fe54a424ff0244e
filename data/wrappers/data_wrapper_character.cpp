// Unlocked characters.
#include "data/wrappers/data_wrapper_character.h"

#include <algorithm>

#include "engine/log.h"

namespace isle::data {
namespace {
// Unlocked characters are kept as plain ints in the shared GameData. Each query or unlock first
// passes through Require, which logs the operation's name and returns null before initialisation,
// so callers fall back to false, zero or no change.
GameData* Require(const char* op) {
    GameData* d = DataWrapperCharacter::Data();
    if (!d) engine::Log::Error("DataWrapperCharacter", std::string(op) + ": the wrapper is not initialised");
    return d;
}
}  // namespace

void DataWrapperCharacter::Initialize(std::shared_ptr<GameData> data) {
    BaseDataWrapper::Initialize(std::move(data));
    SetInstance();
}

bool DataWrapperCharacter::IsCharacterUnlocked(CharacterName characterName) {
    GameData* d = Require("IsCharacterUnlocked");
    if (!d) return false;
    const int v = static_cast<int>(characterName);
    return std::find(d->unlockCharacter.begin(), d->unlockCharacter.end(), v) != d->unlockCharacter.end();
}

// Takes the raw number and does not check it against CharacterName. Repeats are skipped, which
// keeps the count equal to distinct characters.
void DataWrapperCharacter::UnlockCharacter(int characterName) {
    GameData* d = Require("UnlockCharacter");
    if (!d) return;
    auto& list = d->unlockCharacter;
    if (std::find(list.begin(), list.end(), characterName) == list.end()) list.push_back(characterName);
}

int DataWrapperCharacter::GetUnlockCharacterCount() {
    GameData* d = Require("GetUnlockCharacterCount");
    return d ? static_cast<int>(d->unlockCharacter.size()) : 0;
}

}  // namespace isle::data
