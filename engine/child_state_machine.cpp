// The child-object state machine: one active child at a time.
#include "engine/child_state_machine.h"

#include "engine/log.h"
#include "engine/scene.h"

namespace isle::engine {
namespace {
constexpr const char* CLS = "ChildStateMachine";
}

GameObject* ChildStateMachine::Current() const {
    // Looks at each child's own flag, so the machine still has a current state while its own
    // object is inactive. If several are active, the first sibling counts.
    for (const auto& child : gameObject().children())
        if (child->activeSelf()) return child.get();
    return nullptr;
}

int ChildStateMachine::CurrentIndex() const {
    GameObject* current = Current();
    return current ? current->GetSiblingIndex() : -1;
}

void ChildStateMachine::ChangeState(GameObject* state) {
    // Only direct children are states; a grandchild is refused like any other object.
    if (!state || state->parent() != &gameObject()) {
        Log::Error(CLS, "ChangeState: " + (state ? state->name : std::string("none")) + " is not a state of " +
                            gameObject().Path());
        return;
    }
    // Every other active child leaves, so a scene that starts with several active ends with one.
    for (const auto& child : gameObject().children())
        if (child.get() != state && child->activeSelf()) child->SetActive(false);
    // Activation comes last, so the old states are already off when the new one starts. Choosing
    // the state that is already active does not restart it.
    if (!state->activeSelf()) state->SetActive(true);
}

void ChildStateMachine::ChangeState(int index) {
    if (index < 0 || size_t(index) >= gameObject().childCount()) {
        Log::Error(CLS, "ChangeState: no state " + std::to_string(index) + " in " + gameObject().Path() + " (" +
                            std::to_string(gameObject().childCount()) + " states)");
        return;
    }
    ChangeState(gameObject().GetChild(size_t(index)));
}

void ChildStateMachine::Next() {
    const int current = CurrentIndex();
    if (current < 0) {
        // The literal 0 picks the int overload, as an exact match is preferred to a null pointer.
        if (gameObject().childCount() > 0) ChangeState(0);
        return;
    }
    // With three states, Next goes from 1 to 2, then to none, and a further call starts again at
    // 0.
    if (size_t(current) + 1 >= gameObject().childCount()) {
        Exit();
        return;
    }
    ChangeState(current + 1);
}

void ChildStateMachine::Exit() {
    for (const auto& child : gameObject().children())
        if (child->activeSelf()) child->SetActive(false);
}

void ChildStateMachine::OnEnable() {
    // Runs at each enable, so switching the object off and on returns the machine to its default
    // state. An index that is too large is logged by ChangeState.
    if (defaultState >= 0) ChangeState(defaultState);
}

void ChildStateMachine::ReadFields(const nlohmann::json& fields) { ReadField(fields, "defaultState", defaultState); }

ChildStateMachine* ChildState::Machine() const {
    GameObject* parent = gameObject().parent();
    // Looked up at each call and not stored, so the answer stays right after the state moves to
    // another parent.
    return parent ? parent->GetComponent<ChildStateMachine>() : nullptr;
}

bool ChildState::IsLastState() const {
    GameObject* parent = gameObject().parent();
    // Every sibling counts, active or not. An object without a parent is never the last state.
    return parent && size_t(StateIndex()) + 1 == parent->childCount();
}

}  // namespace isle::engine
