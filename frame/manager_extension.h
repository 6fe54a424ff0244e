// Calls any engine object can make on the container: manager lookup, routines that outlive their
// caller, delayed calls and the debounced timed call by method name.
#pragma once
#include <functional>
#include <string>

#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/task.h"
#include "frame/manager_container.h"

namespace isle::frame {

class ManagerExtension {
public:
    template <class T>
    static T* GetManager(const engine::Object* /*thisObj*/ = nullptr) {
        return ManagerContainer::GetManager<T>();
    }

    // Forwards to the container; an empty handle (logged) when there is none.
    static CoroutineHandle StartCoroutine(const GameManager* gm, engine::Task routine, bool isCrossScene);

    // `action` once after `delay` seconds of real time (0: the next frame). With selfCoroutine and a live
    // component, the wait runs on that component and is dropped if it is destroyed or deactivated first;
    // otherwise it runs on the container's persistent host and always fires.
    static CoroutineHandle DelayInvoke(engine::Ref<engine::Object> thisObj, std::function<void()> action, float delay,
                                       bool selfCoroutine = false);

    // Cancels every pending timed call named `methodName` on `thisObj`, then schedules `method` under that
    // name after `delay` seconds of scaled time: repeated calls keep only the last schedule.
    static void InvokeUnique(engine::Component* thisObj, const std::string& methodName, float delay,
                             std::function<void()> method);
};

}  // namespace isle::frame
