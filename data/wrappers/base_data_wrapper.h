// Base of every data wrapper: the wrappers change the player's record (and the current island's)
// and announce changes on the bus; they never write files.
#pragma once
#include <functional>
#include <memory>

#include "data/save/game_data.h"
#include "engine/runtime.h"
#include "frame/message.h"

namespace isle::data {

class DataController;  // the save controller, a registered manager

class BaseDataWrapper {
public:
    virtual ~BaseDataWrapper() = default;

    // Stores the record and finds the save controller. Concrete wrappers call this first.
    virtual void Initialize(std::shared_ptr<GameData> gameData);

    std::shared_ptr<GameData> gameData;
    DataController* dc = nullptr;

    // Sends on the bus of the manager container; nothing when no bus is registered.
    static void SendMessage(frame::Message message, float delay = 0);
};

// The `_instance` of a wrapper: the one initialised on the current runtime, or null.
template <class Self>
class DataWrapperInstance : public BaseDataWrapper {
public:
    ~DataWrapperInstance() override {
        if (auto* slot = SlotIfAny(); slot && slot->instance == this) slot->instance = nullptr;
    }
    static Self* Instance() {
        auto* slot = SlotIfAny();
        return slot ? slot->instance : nullptr;
    }
    // The record of the initialised wrapper, or null.
    static GameData* Data() {
        Self* self = Instance();
        return self ? self->gameData.get() : nullptr;
    }

protected:
    void SetInstance() { engine::Runtime::Current().Get<Slot>().instance = static_cast<Self*>(this); }

private:
    struct Slot {
        Self* instance = nullptr;
    };
    static Slot* SlotIfAny() {
        auto* rt = engine::Runtime::TryCurrent();
        return rt ? rt->Find<Slot>() : nullptr;
    }
};

}  // namespace isle::data
