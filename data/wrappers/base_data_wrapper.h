// Base of every data wrapper: the wrappers change the player's record (and the current island's)
// and announce changes on the bus; they never write files.
#pragma once
#include <functional>
#include <memory>

#include "data/runtime_instance.h"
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

// A data wrapper whose static operations act through the one initialised on the current runtime.
template <class Self>
class DataWrapperInstance : public BaseDataWrapper, public RuntimeInstance<Self> {
public:
    using RuntimeInstance<Self>::Instance;
    // The record of the initialised wrapper, or null.
    static GameData* Data() {
        Self* self = Instance();
        return self ? self->gameData.get() : nullptr;
    }
};

}  // namespace isle::data
