// ChildStateMachine: a state machine whose states are its object's children; the active child is the
// current state. ChildState is a state's component, which finds its machine on the parent object.
#pragma once
#include <string>

#include "engine/game_object.h"

namespace isle::engine {

class ChildStateMachine : public Component {
public:
    static constexpr const char* TYPE_NAME = "ChildStateMachine";

    // The child made active whenever the machine's object becomes active; -1 leaves all as they are.
    int defaultState = -1;

    // Deactivates the current child (when it is another one) and activates `state`, which must be a
    // child of this object; anything else is logged and ignored.
    void ChangeState(GameObject* state);
    // The same by sibling index; an index past the last child is logged and ignored.
    void ChangeState(int index);
    // None current: the first child. The last: leaves it, so no child is active. Else the next sibling.
    void Next();
    // Deactivates the current child, if any.
    void Exit();

    GameObject* Current() const;
    int CurrentIndex() const;

    void OnEnable() override;
    void ReadFields(const nlohmann::json& fields) override;
};

class ChildState : public Component {
public:
    // The machine on the parent object; none for a state outside a machine.
    ChildStateMachine* Machine() const;
    int StateIndex() const { return gameObject().GetSiblingIndex(); }
    bool IsLastState() const;
};

}  // namespace isle::engine
