/*
 * Drives a ChildStateMachine over a small tree of children that start inactive, and checks which
 * child is current after each change. The children write to a shared journal as they are enabled
 * and disabled, so the order of its entries shows that the old child leaves before the new one
 * begins. Each test builds its own runtime, scene and tree, so no state carries over between them.
 */
#include "engine/child_state_machine.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"

using namespace isle::engine;

namespace {

// A state that records when its work begins and ends.
struct Step : ChildState {
    // Must be set before the step is first activated, since both hooks write through it.
    std::vector<std::string>* journal = nullptr;
    void OnEnable() override { journal->push_back("+" + gameObject().name); }
    void OnDisable() override { journal->push_back("-" + gameObject().name); }
};

struct Machine {
    std::vector<std::string> journal;  // outlives the runtime, whose teardown disables the steps
    Runtime rt;
    GameObject* root = nullptr;
    ChildStateMachine* machine = nullptr;
    std::vector<Step*> steps;

    explicit Machine(int count) {
        rt.scenes().RegisterBuilder("s", [](Scene&) {});
        rt.scenes().LoadScene("s");
        root = GameObject::Create("Tutorial");
        machine = root->AddComponent<ChildStateMachine>();
        for (int i = 0; i < count; ++i) {
            GameObject* child = GameObject::Create("s" + std::to_string(i), root);
            // Inactive before the component is added, so that OnEnable does not run while
            // `journal` is still null.
            child->SetActive(false);
            Step* s = child->AddComponent<Step>();
            s->journal = &journal;
            steps.push_back(s);
        }
    }
};

}  // namespace

TEST(ChildStateMachine, NextWalksTheChildrenAndLeavesAtTheEnd) {
    Machine m(3);
    // No child has been entered yet, and -1 stands for that.
    EXPECT_EQ(m.machine->CurrentIndex(), -1);
    m.machine->Next();
    m.machine->Next();
    EXPECT_EQ(m.machine->CurrentIndex(), 1);
    m.machine->Next();
    EXPECT_TRUE(m.steps[2]->IsLastState());
    EXPECT_EQ(m.steps[2]->Machine(), m.machine);
    m.machine->Next();  // from the last: no child stays active
    EXPECT_EQ(m.machine->Current(), nullptr);
    EXPECT_EQ(m.journal, (std::vector<std::string>{"+s0", "-s0", "+s1", "-s1", "+s2", "-s2"}));
}

TEST(ChildStateMachine, ChangeStateSwapsOneChildAndRefusesStrangers) {
    Machine m(3);
    m.machine->ChangeState(2);
    m.machine->ChangeState(2);  // already current: nothing leaves or begins
    m.machine->ChangeState(0);
    EXPECT_EQ(m.journal, (std::vector<std::string>{"+s2", "-s2", "+s0"}));

    LogCapture log;
    m.machine->ChangeState(3);
    GameObject* stranger = GameObject::Create("elsewhere");
    m.machine->ChangeState(stranger);
    EXPECT_TRUE(log.Contains("no state 3"));
    EXPECT_TRUE(log.Contains("elsewhere is not a state"));
    EXPECT_EQ(m.machine->CurrentIndex(), 0);
}

TEST(ChildStateMachine, DefaultStateStartsEachTimeTheMachineIsEnabled) {
    Machine m(2);
    m.machine->defaultState = 0;
    // Moves off the default, so that the 0 read at the end can only come from enabling the machine
    // again.
    m.machine->ChangeState(1);
    m.root->SetActive(false);
    m.root->SetActive(true);
    EXPECT_EQ(m.machine->CurrentIndex(), 0);
}
