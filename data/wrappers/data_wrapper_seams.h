// The base of the state wrappers and their shorthands over the player-info wrapper, the bus and the
// clock.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/data_links.h"
#include "data/wrappers/achievement_counters.h"
#include "data/wrappers/base_data_wrapper.h"
#include "data/wrappers/data_wrapper_info.h"
#include "data/save/game_data.h"
#include "frame/message.h"

namespace isle::data {

// A wrapper whose initialisation is the base's and then becoming the `_instance`.
template <class Self>
class StateWrapper : public DataWrapperInstance<Self> {
public:
    void Initialize(std::shared_ptr<GameData> data) override {
        BaseDataWrapper::Initialize(std::move(data));
        this->SetInstance();
    }
};

// Shorthands over the player-info wrapper, the bus and the clock.
namespace wrapper {
MapState* CurrentMap();
std::shared_ptr<MapState> CurrentMapShared();
int Level();
void NotifyShow(const std::string& text);
// Immediate send on the container's bus; nothing when there is no bus yet.
void Send(frame::Message message);
// Server-corrected Unix seconds.
int Now();
// The first state of that id and index (trees and animals are numbered per id).
template <class T>
std::shared_ptr<T> FindByIdIndex(StateList<T>& list, const std::string& id, int index) {
    for (auto& s : list)
        if (s && s->id == id && s->index == index) return s;
    return nullptr;
}
}  // namespace wrapper

}  // namespace isle::data
