// Per-type scene singleton: the first live component of type T registers itself with the runtime and
// is found through T::Instance(); a second one is a mistake of the scene and removes itself.
#pragma once
#include <typeinfo>

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/runtime.h"

namespace isle::engine {

template <class T>
class SceneSingleton : public Component {
public:
    static T* Instance() {
        Runtime* rt = Runtime::TryCurrent();
        if (!rt) return nullptr;
        Slot* s = rt->Find<Slot>();
        return s ? s->ref.get() : nullptr;
    }
    static bool Exists() { return Instance() != nullptr; }

    void Awake() final {
        Slot& s = Runtime::Current().Get<Slot>();
        if (s.ref && s.ref.get() != this) {
            Log::Warn("SceneSingleton", std::string("a second ") + typeid(T).name() + " on " + gameObject().Path() +
                                            " is removed");
            GameObject::Destroy(&gameObject());
            return;
        }
        s.ref = Ref<T>(static_cast<T*>(this));
        OnRegistration();
    }

protected:
    // Runs once, when this component becomes the instance (in place of Awake).
    virtual void OnRegistration() {}

private:
    struct Slot {
        Ref<T> ref;
    };
};

}  // namespace isle::engine
