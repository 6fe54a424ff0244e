// ManagerExtension: the container's routines and timed calls for any caller.
#include "frame/manager_extension.h"

#include "engine/log.h"

namespace isle::frame {

namespace {

constexpr const char* CLS = "ManagerExtension";

// Both branches suspend before the action, so a delay of 0 or -1 still puts it off to the next
// frame. The routine holds action by value, which keeps it alive over the wait.
engine::Task RealtimeDelay(std::function<void()> action, float delay) {
    if (delay <= 0)
        co_await engine::NextFrame{};
    else
        co_await engine::WaitRealtime{delay};
    // Calling an empty std::function would throw std::bad_function_call.
    if (action) action();
}

ManagerContainer* RequireContainer(const char* what) {
    ManagerContainer* c = ManagerContainer::Instance();
    if (!c) engine::Log::Error(CLS, std::string(what) + ": there is no manager container; routine dropped");
    return c;
}

}  // namespace

CoroutineHandle ManagerExtension::StartCoroutine(const GameManager*, engine::Task routine, bool isCrossScene) {
    // Tested before the container lookup, so an invalid routine gives an empty handle with no log
    // entry.
    if (!routine.Valid()) return {};
    ManagerContainer* c = RequireContainer("StartCoroutine");
    return c ? c->StartCoroutine(std::move(routine), isCrossScene) : CoroutineHandle{};
}

CoroutineHandle ManagerExtension::DelayInvoke(engine::Ref<engine::Object> thisObj, std::function<void()> action,
                                              float delay, bool selfCoroutine) {
    if (selfCoroutine) {
        // A reference that yields null goes on to the container unlogged; a live object that is no
        // component goes there too, but logged.
        if (engine::Object* obj = thisObj.get()) {
            if (auto* self = dynamic_cast<engine::Component*>(obj)) {
                // This move is followed by a return on either outcome, so the second move of
                // action further down cannot meet an emptied function.
                engine::TaskId id = self->StartCoroutine(RealtimeDelay(std::move(action), delay));
                return id ? CoroutineHandle{self, id} : CoroutineHandle{};
            }
            engine::Log::Error(CLS, "DelayInvoke: selfCoroutine needs a component; running on the persistent host");
        }
    }
    ManagerContainer* c = RequireContainer("DelayInvoke");
    if (!c) return {};
    return c->StartCoroutine(RealtimeDelay(std::move(action), delay), false);
}

void ManagerExtension::InvokeUnique(engine::Component* thisObj, const std::string& methodName, float delay,
                                    std::function<void()> method) {
    if (!thisObj) {
        engine::Log::Error(CLS, "InvokeUnique(" + methodName + "): no component");
        return;
    }
    // Cancelling must come first: after Invoke it would also remove the new schedule, which has
    // the same name.
    thisObj->CancelInvoke(methodName);
    thisObj->Invoke(methodName, delay, std::move(method));
}

}  // namespace isle::frame
