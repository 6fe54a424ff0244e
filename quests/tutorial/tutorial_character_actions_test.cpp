// The character actions on a real island: every character walks to (or is put on) the cell at its
// index, whatever the number of cells.
#include <gtest/gtest.h>

#include "objects/character.h"
#include "objects/harvest_fixture.h"
#include "quests/tutorial/tutorial_helper.h"

namespace isle::quests {
namespace {
using objects::CharacterName;
using world::Cell;

// Puts Amelia at {1, 1} and Reze at {2, 1} and lists them in that order, so entry 0 of
// characterTargetPositions belongs to Amelia and entry 1 to Reze.
struct CharacterActions : objects::testing::HarvestFixture {
    TutorialHelper* helper = nullptr;
    objects::Character *amelia = nullptr, *reze = nullptr;
    void SetUp() override {
        AddCharacter(CharacterName::Amelia, {1, 1});
        AddCharacter(CharacterName::Reze, {2, 1});
        ASSERT_NE(Open(), nullptr);
        auto* controller = objects::CharacterController::Instance();
        amelia = controller->GetCharacter(CharacterName::Amelia);
        reze = controller->GetCharacter(CharacterName::Reze);
        ASSERT_TRUE(amelia && reze);
        helper = engine::GameObject::Create("Step")->AddComponent<TutorialHelper>();
        helper->characters = {engine::Ref<objects::Character>(amelia), engine::Ref<objects::Character>(reze)};
    }
};

// The cells are read without stepping the runtime, so a character that walked there would still be
// on its old cell.
TEST_F(CharacterActions, SetPositionPutsEachCharacterOnItsCellAtOnce) {
    helper->characterTargetPositions = {{4, 3}, {5, 3}};
    helper->SetPositionCharacter();
    EXPECT_EQ(amelia->CellPos(), (Cell{4, 3}));
    EXPECT_EQ(reze->CellPos(), (Cell{5, 3}));
}

// In the first round only index 0 has a target: Amelia goes from {1, 1} to {4, 1} and Reze, at
// index 1, stays on {2, 1}. In the second round both have one and both move.
TEST_F(CharacterActions, EveryCharacterWalksToItsCellAndOnlyThoseWithACellMove) {
    helper->characterTargetPositions = {{4, 1}};  // one cell for two characters
    helper->MoveCharacter(true);
    // Walking takes time, so the runtime runs on before the cells are compared.
    rt.StepFor(5, 0.05f);
    EXPECT_EQ(amelia->CellPos(), (Cell{4, 1}));
    EXPECT_EQ(reze->CellPos(), (Cell{2, 1}));
    helper->characterTargetPositions = {{1, 2}, {5, 2}};
    helper->MoveCharacterWithDialog(false);
    rt.StepFor(5, 0.05f);
    EXPECT_EQ(amelia->CellPos(), (Cell{1, 2}));
    EXPECT_EQ(reze->CellPos(), (Cell{5, 2}));
}

}  // namespace
}  // namespace isle::quests
