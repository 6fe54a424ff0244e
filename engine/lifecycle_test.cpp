// The lifecycle under hooks that destroy, deactivate, pool and change scenes from inside themselves.
// Run under AddressSanitizer, a freed object touched by the engine fails the test.
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/instance_pool.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/tween.h"

using namespace isle::engine;

namespace {
// Hooks have no access to the fixture, so they reach its journal through this pointer. It is null
// outside a Lifecycle test, and Note then drops the line.
std::vector<std::string>* g_journal = nullptr;

void Note(const std::string& line) {
    if (g_journal) g_journal->push_back(line);
}

// Journals every hook; `on` runs a test's action inside the named hook (once).
struct Probe : Clonable<Probe> {
    std::string id = "p";
    std::map<std::string, std::function<void(Probe&)>> on;
    int touched = 0;  // written after an action, so a freed probe shows up under the sanitizer
    void ReadFields(const nlohmann::json& f) override { ReadField(f, "id", id); }
    // The action is moved out and erased before it runs, so it runs once even if it sets off the
    // same hook again, and the running function does not sit in the map it may change. The write
    // to touched afterwards needs the probe to stay allocated until its hook has returned, even
    // when the action destroyed it.
    void Hook(const char* name) {
        Note(id + "." + name);
        auto it = on.find(name);
        if (it == on.end()) return;
        auto fn = std::move(it->second);
        on.erase(it);
        fn(*this);
        ++touched;
    }
    void Awake() override { Hook("Awake"); }
    void OnEnable() override { Hook("OnEnable"); }
    void Start() override { Hook("Start"); }
    void Update() override { Hook("Update"); }
    void LateUpdate() override { Hook("LateUpdate"); }
    void OnDisable() override { Hook("OnDisable"); }
    void OnDestroy() override { Hook("OnDestroy"); }
};

// Actions a scene document's probe runs in its Awake, by id (documents cannot carry functions).
std::map<std::string, std::function<void(Probe&)>>* g_awakeActions = nullptr;
// The id comes from the document's fields and must be read before Awake for the look-up to hit.
// The action is copied into `on`, so Probe::Awake runs it after journaling, and the map still has
// it for another load.
struct DocProbe : Probe {
    void Awake() override {
        if (g_awakeActions)
            if (auto it = g_awakeActions->find(id); it != g_awakeActions->end()) on["Awake"] = it->second;
        Probe::Awake();
    }
};

using Lines = std::vector<std::string>;

struct Lifecycle : testing::Test {
    Runtime rt;
    Lines journal;
    std::map<std::string, std::function<void(Probe&)>> awakeActions;
    void SetUp() override {
        g_journal = &journal;
        g_awakeActions = &awakeActions;
        ComponentRegistry::Register<DocProbe>("Probe");
        rt.scenes().RegisterBuilder("main", [](Scene&) {});
        rt.scenes().RegisterBuilder("other", [](Scene& s) {
            auto* go = s.CreateRoot("Other");
            // Inactive while the id is set: on an active object AddComponent would run Awake at
            // once and journal it as "p.Awake" instead of "o.Awake".
            go->SetActive(false);
            go->AddComponent<Probe>()->id = "o";
            go->SetActive(true);
        });
        rt.scenes().LoadScene("main");
    }
    // The members are destroyed after this, in reverse order: awakeActions and journal first, rt
    // last. With the pointers cleared, a hook that runs while rt is torn down cannot write to a
    // vector that is already gone.
    void TearDown() override {
        g_journal = nullptr;
        g_awakeActions = nullptr;
    }
    Lines Take() { return std::exchange(journal, {}); }
    // On an active object Awake and OnEnable run inside AddComponent, before the id is set, so
    // they are journaled under the default "p". Tests that use other ids call Take before they
    // compare lines.
    Probe* Make(const std::string& id, GameObject* parent = nullptr) {
        auto* p = GameObject::Create(id, parent)->AddComponent<Probe>();
        p->id = id;
        return p;
    }
    // For actions in hooks as early as Awake: the object stays inactive until the id and action
    // are in place, and SetActive(true) then runs Awake. The action may already have marked the
    // probe for destruction when this returns.
    Probe* MakeArmed(const std::string& id, const char* hook, std::function<void(Probe&)> fn, GameObject* parent = nullptr) {
        auto* go = GameObject::Create(id, parent);
        go->SetActive(false);
        auto* p = go->AddComponent<Probe>();
        p->id = id;
        p->on[hook] = std::move(fn);
        go->SetActive(true);
        return p;
    }
};

struct Button : Component {
    Event<> onClick;
};

struct Panel : Component {
    ScopedSubscription<> sub;
};
}  // namespace

// ---- subscriptions ------------------------------------------------------------------------------

TEST_F(Lifecycle, ASubscriptionWhoseEventIsGoneIsANoOp) {
    // On its child's button: children go before their parent's components.
    auto* panelObj = GameObject::Create("Panel");
    auto* panel = panelObj->AddComponent<Panel>();
    auto* button = GameObject::Create("Button", panelObj)->AddComponent<Button>();
    // The button dies before the panel's component, so the subscription's destructor runs when its
    // event no longer exists and must not touch it.
    panel->sub = ScopedSubscription<>(button->onClick, [] {});
    // On an earlier sibling's event: components go in order.
    auto* row = GameObject::Create("Row");
    auto* first = row->AddComponent<Button>();
    row->AddComponent<Panel>()->sub = ScopedSubscription<>(first->onClick, [] {});
    rt.Step(0.016f);
    // Destroy only marks the object; the next Step carries the destruction out.
    GameObject::Destroy(panelObj);
    rt.Step(0.016f);
    // And on every scene unload.
    auto* later = GameObject::Create("Later");
    auto* laterPanel = later->AddComponent<Panel>();
    laterPanel->sub = ScopedSubscription<>(GameObject::Create("B", later)->AddComponent<Button>()->onClick, [] {});
    // Called outside a frame, the load takes effect before it returns: "main" is unloaded with Row
    // and Later, whose subscriptions again outlive their events.
    EXPECT_NE(rt.scenes().LoadScene("other"), nullptr);
    EXPECT_EQ(rt.FindGameObject("Row"), nullptr);
}

TEST_F(Lifecycle, AHandlerThatDestroysItsEventEndsTheDelivery) {
    auto ev = std::make_unique<Event<>>();
    int calls = 0;
    // The event is freed while its own Invoke is running. The closure still reaches `calls` after
    // the reset, so the delivery has to keep the running handler alive, and it must then stop
    // without reading the event: the count stays at 1.
    ev->Subscribe([&] { ev.reset(); ++calls; });
    ev->Subscribe([&] { ++calls; });
    ev->Invoke();
    EXPECT_EQ(calls, 1);
}

// ---- synchronous scene changes inside a frame ---------------------------------------------------

TEST_F(Lifecycle, ASynchronousLoadFromInsideAFrameCompletesAtTheEndOfIt) {
    // Journals the request before making it, so the order checks below can place it ahead of the
    // old scene's end and the new scene's start. Each case touches its probe after this returns,
    // which holds only if the load waits for the end of the frame.
    auto load = [](Probe& p) {
        Note(p.id + " asks");
        Runtime::Current().scenes().LoadScene("other");
    };
    struct Case {
        const char* where;
        std::function<void(Lifecycle&)> arrange;
    } cases[] = {
        {"Update", [&](Lifecycle& t) { t.Make("p")->on["Update"] = load; }},
        {"LateUpdate", [&](Lifecycle& t) { t.Make("p")->on["LateUpdate"] = load; }},
        {"OnDestroy", [&](Lifecycle& t) {
             auto* p = t.Make("p");
             // Update marks the object, so the load is asked from OnDestroy, while the frame's
             // destructions are being carried out.
             p->on["Update"] = [](Probe& self) { GameObject::Destroy(&self.gameObject()); };
             p->on["OnDestroy"] = load;
         }},
        {"a click handler", [&](Lifecycle& t) {
             auto* p = t.Make("p");
             auto* b = p->gameObject().AddComponent<Button>();
             Ref<Probe> ref(p);
             b->onClick.Subscribe([ref, load] {
                 if (ref) load(*ref), ref->touched++;
             });
             // This subscription sits on the runtime's event and stays there for the later cases.
             // Once the scene change has destroyed the button, the Ref tests false and the handler
             // does nothing.
             t.rt.inputUpdate.Subscribe([b = Ref<Button>(b)] {
                 if (b) b->onClick.Invoke();
             });
         }},
        {"a task", [&](Lifecycle& t) {
             auto* p = t.Make("p");
             // The probe and the function are passed as parameters because those are kept in the
             // coroutine's frame. Captures would live in the temporary lambda, which is gone by
             // the time the task resumes.
             p->StartCoroutine([](Probe& self, std::function<void(Probe&)> fn) -> Task {
                 co_await NextFrame{};
                 fn(self);
                 self.touched++;
             }(*p, load));
         }},
        {"a sceneLoaded handler", [&](Lifecycle& t) {
             t.rt.scenes().RegisterBuilder("third", [](Scene& s) { s.CreateRoot("Third")->AddComponent<Probe>(); });
             // The handler needs its own token, which Subscribe returns only after the handler is
             // built; the shared pointer is filled in afterwards and read when the event fires.
             auto token = std::make_shared<EventToken>();
             *token = t.rt.scenes().sceneLoaded.Subscribe([&t, token, load](const std::string& name) {
                 if (name != "third") return;
                 // Unsubscribes from inside the delivery and goes on using its captures, so
                 // removing a handler must not free the closure that is running.
                 t.rt.scenes().sceneLoaded.Unsubscribe(*token);
                 Probe* p = t.rt.FindObjectOfType<Probe>();
                 load(*p);
                 p->touched++;
             });
             t.rt.scenes().LoadSceneAsync("third");
         }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.where);
        rt.scenes().LoadScene("main");
        // Going back to "main" unloads what the previous case left, and those hooks write lines
        // too, so the journal is emptied after the load.
        Take();
        c.arrange(*this);
        // Some cases need more than one frame, such as the task that first waits for the next one.
        // The loop ends as soon as "other" is loaded.
        for (int i = 0; i < 3 && !rt.scenes().GetSceneByName("other"); ++i) rt.Step(0.016f);
        ASSERT_NE(rt.scenes().GetSceneByName("other"), nullptr);
        EXPECT_EQ(rt.scenes().sceneCount(), 1);
        auto j = Take();
        // Gives j.size() for a line that is missing, so the ASSERT_LT checks below test for
        // presence, and a missing "p.OnDestroy" fails its order check as well.
        auto at = [&](const std::string& what) { return std::find(j.begin(), j.end(), what) - j.begin(); };
        ASSERT_LT(at("p asks"), static_cast<long>(j.size()));
        ASSERT_LT(at("o.Awake"), static_cast<long>(j.size()));
        EXPECT_LT(at("p asks"), at("o.Awake"));
        EXPECT_LT(at("p.OnDestroy"), at("o.Awake"));
    }
}

TEST_F(Lifecycle, ALoadAskedInTheAwakeOfALoadingSceneFollowsIt) {
    rt.assets().Set("scenes/doc", R"({"objects": [{"name": "D", "components": [{"type": "Probe", "fields": {"id": "d"}}]}]})");
    awakeActions["d"] = [](Probe&) { Runtime::Current().scenes().LoadScene("other"); };
    EXPECT_EQ(rt.scenes().LoadScene("doc"), nullptr);  // gone again by the time the call returns
    // The document's scene is enabled in full before the request made in its Awake is carried out,
    // and is then taken down. No Start appears because no frame has run.
    EXPECT_EQ(Take(), (Lines{"d.Awake", "d.OnEnable", "d.OnDisable", "d.OnDestroy", "o.Awake", "o.OnEnable"}));
    EXPECT_EQ(rt.scenes().GetActiveScene()->name(), "other");
}

// ---- what a component marked for destruction receives -------------------------------------------

TEST_F(Lifecycle, AComponentMarkedForDestructionGetsOnlyOnDisableAndOnDestroy) {
    auto self = [](Probe& p) { GameObject::Destroy(&p); };
    auto object = [](Probe& p) { GameObject::Destroy(&p.gameObject()); };
    struct Case {
        const char* name;
        std::function<void(Lifecycle&)> arrange;
        Lines expect;
    } cases[] = {
        {"itself in Awake", [&](Lifecycle& t) { t.MakeArmed("p", "Awake", self); }, {"p.Awake", "p.OnDestroy"}},
        {"its object in Awake", [&](Lifecycle& t) { t.MakeArmed("p", "Awake", object); }, {"p.Awake", "p.OnDestroy"}},
        {"its parent in a child's Awake", [&](Lifecycle& t) {
             // The parent is active and only the child is held back, so the child's Awake destroys
             // the object above it in the middle of the child's activation.
             auto* parent = GameObject::Create("parent");
             t.MakeArmed("p", "Awake", [parent](Probe&) { GameObject::Destroy(parent); }, parent);
         }, {"p.Awake", "p.OnDestroy"}},
        {"itself in Start", [&](Lifecycle& t) { t.MakeArmed("p", "Start", self); },
         {"p.Awake", "p.OnEnable", "p.Start", "p.OnDisable", "p.OnDestroy"}},
        {"by an earlier sibling's Update", [&](Lifecycle& t) {
             auto* a = t.Make("a");
             t.rt.Step(0.016f);
             auto* p = t.Make("p");
             // Two frames start both probes, and Take drops those lines. In the next frame a's
             // Update marks p before p's turn, so p gets neither Update nor LateUpdate, only the
             // two closing hooks after a.LateUpdate. The last two lines are a's second frame.
             t.rt.Step(0.016f);
             t.Take();
             a->on["Update"] = [p](Probe&) { GameObject::Destroy(p); };
         }, {"a.Update", "a.LateUpdate", "p.OnDisable", "p.OnDestroy", "a.Update", "a.LateUpdate"}},
        {"its object between frames", [&](Lifecycle& t) {
             auto* p = t.Make("p");
             t.rt.Step(0.016f);
             t.Take();
             GameObject::Destroy(&p->gameObject());
         }, {"p.OnDisable", "p.OnDestroy"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        rt.scenes().LoadScene("main");
        Take();
        c.arrange(*this);
        rt.Step(0.016f);
        // A second frame, so that a hook wrongly sent to a component after its destruction would
        // show up as an extra line.
        rt.Step(0.016f);
        EXPECT_EQ(Take(), c.expect);
    }
}

TEST_F(Lifecycle, AComponentOfASceneDocumentDestroyedInAwakeNeverStarts) {
    rt.assets().Set("scenes/doc", R"({"objects": [
        {"name": "D", "components": [{"type": "Probe", "fields": {"id": "d"}}, {"type": "Probe", "fields": {"id": "e"}}]},
        {"name": "F", "components": [{"type": "Probe", "fields": {"id": "f"}}]}]})");
    // d destroys its whole object and f only itself, so object F remains without components. The
    // expected order has f.OnDestroy first although d was marked earlier.
    awakeActions["d"] = [](Probe& p) { GameObject::Destroy(&p.gameObject()); };
    awakeActions["f"] = [](Probe& p) { GameObject::Destroy(&p); };
    ASSERT_NE(rt.scenes().LoadScene("doc"), nullptr);
    rt.Step(0.016f);
    // e, behind d on the object d destroyed, is never woken.
    EXPECT_EQ(Take(), (Lines{"d.Awake", "f.Awake", "f.OnDestroy", "d.OnDestroy"}));
    // e is gone too, without having received a hook.
    EXPECT_EQ(rt.componentCount(), 0u);
}

// ---- activation read again after every hook -----------------------------------------------------

TEST_F(Lifecycle, AComponentDeactivatingItsObjectInAwakeRunsOnceActivatedAgain) {
    auto* go = GameObject::Create("p");
    rt.Step(0.016f);
    // Built by hand because AddComponent<Probe>() would run Awake before an action could be set.
    auto* p = new Probe;  // added to a live object: Awake runs inside AddComponent
    p->on["Awake"] = [](Probe& self) { self.gameObject().SetActive(false); };
    go->AddComponent(std::unique_ptr<Component>(p));
    rt.Step(0.016f);
    // Awake ends with the object inactive, so neither OnEnable nor Start may follow, and the frame
    // passes the probe by. The later activation must not repeat Awake.
    EXPECT_EQ(Take(), (Lines{"p.Awake"}));
    go->SetActive(true);
    rt.Step(0.016f);
    EXPECT_EQ(Take(), (Lines{"p.OnEnable", "p.Start", "p.Update", "p.LateUpdate"}));
}

TEST_F(Lifecycle, ASiblingDeactivatingTheObjectInOnEnableStopsTheOthers) {
    auto* go = GameObject::Create("x");
    go->SetActive(false);
    auto* a = go->AddComponent<Probe>();
    a->id = "a";
    // a runs first among the three and switches the object off while the activation is still going
    // through them. b and c are awake by then but must not be enabled, while a, already enabled,
    // gets its OnDisable.
    a->on["OnEnable"] = [](Probe& self) { self.gameObject().SetActive(false); };
    go->AddComponent<Probe>()->id = "b";
    GameObject::Create("child", go)->AddComponent<Probe>()->id = "c";
    go->SetActive(true);
    rt.Step(0.016f);
    EXPECT_EQ(Take(), (Lines{"a.Awake", "b.Awake", "c.Awake", "a.OnEnable", "a.OnDisable"}));
    go->SetActive(true);
    rt.Step(0.016f);
    // The action was used up the first time, so this activation goes through. All three get their
    // first Start here, a included, and no Awake is repeated.
    EXPECT_EQ(Take(), (Lines{"a.OnEnable", "b.OnEnable", "c.OnEnable", "a.Start", "b.Start", "c.Start", "a.Update",
                             "b.Update", "c.Update", "a.LateUpdate", "b.LateUpdate", "c.LateUpdate"}));
}

// ---- tasks --------------------------------------------------------------------------------------

TEST_F(Lifecycle, AStoppedTaskNeverRunsAgain) {
    struct Case {
        const char* name;
        std::function<void(Probe&)> stop;
    } cases[] = {
        {"its host stopped by an awaited task", [](Probe& p) { p.StopAllCoroutines(); }},
        {"its component disabled by an awaited task", [](Probe& p) { p.SetEnabled(false); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* p = Make("p");
        rt.Step(0.016f);
        Take();
        // The stop comes from inside the awaited task, while it is running. It still goes on to
        // its own end, but finishing must not resume the parent that waits for it.
        auto child = [](Probe& host, std::function<void(Probe&)> stop) -> Task {
            co_await NextFrame{};
            stop(host);
            Note("child ends");
        };
        // Takes the inner task by value, so it lives in the parent's frame, and stopping the
        // parent while the inner one runs must not free the code being executed.
        p->StartCoroutine([](Task inner) -> Task {
            co_await inner;
            Note("parent runs on");
        }(child(*p, c.stop)));
        rt.Step(0.016f);
        rt.Step(0.016f);
        auto j = Take();
        EXPECT_NE(std::find(j.begin(), j.end(), "child ends"), j.end());
        EXPECT_EQ(std::find(j.begin(), j.end(), "parent runs on"), j.end());
        GameObject::Destroy(&p->gameObject());
        rt.Step(0.016f);
    }
}

TEST_F(Lifecycle, AWaitPredicateThatStopsItsOwnTaskEndsIt) {
    auto* p = Make("p");
    rt.Step(0.016f);
    for (int stopAtCheck : {1, 2}) {  // the check as it starts waiting, and the scheduler's
        int checks = 0;
        p->StartCoroutine([](Probe& self, int& n, int stopAt) -> Task {
            // Returns true right after stopping its own task, so the wait looks fulfilled although
            // the task has ended; whoever called the predicate must notice the stop before
            // resuming. With stopAt 2 the first call makes n 1 and returns false, and the second
            // makes it 2 and stops.
            co_await WaitUntil{[&self, &n, stopAt] {
                if (++n < stopAt) return false;
                self.StopAllCoroutines();
                return true;
            }};
            Note("resumed");
        }(*p, checks, stopAtCheck));
        rt.Step(0.016f);
        rt.Step(0.016f);
        // Equality also shows that the predicate is not called again after the stop; `checks` ends
        // with this iteration, so a later call would write through a dangling reference.
        EXPECT_EQ(checks, stopAtCheck);
    }
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "resumed"), 0);
}

// ---- the pool -----------------------------------------------------------------------------------

namespace {
// Its copies take from other pools when they wake.
struct Taker : Clonable<Taker> {
    std::vector<GameObject*>* others = nullptr;
    void Awake() override {
        // Null while the template itself wakes. The pointer is set on the template afterwards and
        // carried over by cloning, so only the copies take from the other pools.
        if (others)
            for (GameObject* tpl : *others) InstancePool::Take(tpl);
    }
};
}  // namespace

TEST_F(Lifecycle, APoolCopyWhoseAwakeTakesFromOtherPoolsIsMadeWhole) {
    std::vector<GameObject*> others;  // each registers a template of its own on first take
    for (int i = 0; i < 6; ++i) {
        others.push_back(GameObject::Create("fx" + std::to_string(i)));
        others.back()->SetActive(false);
    }
    auto* tpl = GameObject::Create("card");
    auto* taker = tpl->AddComponent<Taker>();
    taker->others = &others;  // armed after the template itself woke
    // Making the two copies runs their Awake, which adds pools for the six other templates while
    // "card" is still being filled. A reference into the collection of pools held across that
    // Awake could go stale.
    InstancePool::AddTemplate(tpl, 2);
    EXPECT_EQ(InstancePool::IdleCount("card"), 2);
    GameObject* card = InstancePool::Take("card");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(InstancePool::IdleCount("card"), 1);
}

TEST_F(Lifecycle, APooledInstanceReturnedAndTakenAgainStartsClean) {
    auto* tpl = GameObject::Create("fx");
    tpl->AddComponent<Probe>()->id = "fx";
    tpl->SetActive(false);
    GameObject* first = InstancePool::Take(tpl);
    Ref<GameObject> firstRef(first);
    Ref<Probe> firstProbe(first->GetComponent<Probe>());
    // Leaves a tween running towards x = 10 when the instance goes back; one frame of 0.1 s covers
    // only part of its 1 s.
    Tweens::Move(*first, {10, 0, 0}, 1.0f);
    rt.Step(0.1f);
    InstancePool::Return(first);
    GameObject* second = InstancePool::Take(tpl);
    ASSERT_EQ(second, first);  // the same instance, reused
    // Back at the origin, the instance must stay there for two more frames. If the old tween had
    // survived the return, it would move it again.
    second->transform().localPosition = {};
    rt.Step(0.1f);
    rt.Step(0.1f);
    // The address is the same, yet references taken before the return must read as dead, so a
    // holder from the earlier use cannot reach the new one. A reference taken now works.
    EXPECT_FALSE(firstRef);
    EXPECT_FALSE(firstProbe);
    EXPECT_EQ(second->transform().localPosition, (Vec3{}));
    Ref<GameObject> secondRef(second);
    EXPECT_TRUE(secondRef);
    EXPECT_NE(second->GetComponent<Probe>(), nullptr);
}

// ---- callbacks that throw -----------------------------------------------------------------------

TEST_F(Lifecycle, ThrowingCallbacksAreLoggedAndTheRestOfTheFrameRuns) {
    rt.assets().Set("templates/t", R"({"name": "T"})");
    LogCapture log;
    int ran = 0;
    rt.mainThread().Post([] { throw std::runtime_error("posted"); });
    rt.mainThread().Post([&] { ++ran; });
    // An int is not a std::exception, so only a catch-all handler stops it. The log line therefore
    // names the template instead of a message.
    rt.scenes().InstantiateAsync("t", nullptr, [](GameObject*) { throw 42; });
    auto load = rt.scenes().LoadSceneAsync("other");
    for (int i = 0; i < 3; ++i) EXPECT_NO_THROW(rt.Step(0.016f));
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(load->isDone);
    EXPECT_TRUE(log.Contains("posted"));
    EXPECT_TRUE(log.Contains("instantiating t threw"));
}

// ---- a tree edited while it is destroyed --------------------------------------------------------

TEST_F(Lifecycle, AChildAddedWhileItsTreeDiesGetsItsWholeLifecycle) {
    Event<> bus;
    auto* parent = Make("parent");
    // The child is added after its parent has been marked and while the tree is being taken down,
    // so a list of the tree's objects made beforehand would miss it.
    parent->on["OnDisable"] = [&bus](Probe& self) {
        auto* go = GameObject::Create("late", &self.gameObject());
        go->SetActive(false);
        auto* late = go->AddComponent<Probe>();
        late->id = "late";
        auto token = bus.Subscribe([late] { late->touched++; });
        // Only this hook removes the handler that holds the raw `late` pointer. If the child were
        // freed without its OnDestroy, bus.Invoke() below would write to a dead probe and Count
        // would stay at 1.
        late->on["OnDestroy"] = [&bus, token](Probe&) { bus.Unsubscribe(token); };
        go->SetActive(true);
    };
    rt.Step(0.016f);
    Take();
    GameObject::Destroy(&parent->gameObject());
    rt.Step(0.016f);
    EXPECT_EQ(Take(), (Lines{"parent.OnDisable", "late.Awake", "late.OnEnable", "late.OnDisable", "parent.OnDestroy",
                             "late.OnDestroy"}));
    bus.Invoke();
    EXPECT_EQ(bus.Count(), 0u);
}

TEST_F(Lifecycle, AChildMovedOutOfADyingTreeLivesOnWhole) {
    auto* parent = Make("parent");
    auto* child = Make("child", &parent->gameObject());
    auto* keeper = GameObject::Create("keeper");
    // The move happens while the parent's tree is being destroyed, so the child has to be looked
    // up under its current parent before it is freed.
    parent->on["OnDestroy"] = [child, keeper](Probe&) { child->gameObject().SetParent(keeper); };
    rt.Step(0.016f);
    Ref<GameObject> childRef(&child->gameObject());
    GameObject::Destroy(&parent->gameObject());
    rt.Step(0.016f);
    // Drops the lines of the frame in which the tree died. The next one must be an ordinary frame
    // for the child, with no second Start.
    Take();
    rt.Step(0.016f);
    ASSERT_TRUE(childRef);
    EXPECT_EQ(childRef->parent(), keeper);
    EXPECT_EQ(childRef->GetComponent<Probe>(), child);
    EXPECT_EQ(Take(), (Lines{"child.Update", "child.LateUpdate"}));
}

// ---- runtime-wide state -------------------------------------------------------------------------

TEST_F(Lifecycle, ALongChainOfDestructionsEndsInOneFrame) {
    std::vector<Ref<GameObject>> chain;
    Probe* prev = nullptr;
    for (int i = 0; i < 20; ++i) {
        Probe* p = Make("c" + std::to_string(i));
        // Each object's end marks the next one, so the queue of destructions keeps growing while
        // it is worked through. One Step has to go on until nothing is left, 20 rounds here.
        if (prev) prev->on["OnDestroy"] = [next = Ref<GameObject>(&p->gameObject())](Probe&) { GameObject::Destroy(next.get()); };
        chain.emplace_back(&p->gameObject());
        prev = p;
    }
    rt.Step(0.016f);
    GameObject::Destroy(chain.front().get());
    rt.Step(0.016f);
    for (auto& r : chain) EXPECT_FALSE(r);
}

namespace {
struct Later {
    int value = 0;
};
struct Earlier {
    // Needs the runtime to be still current while its services are destroyed. Get then creates
    // Later at that moment, because nothing asked for it before.
    ~Earlier() { Runtime::Current().Get<Later>().value = 1; }
};
}  // namespace

// There is no expectation to check: the test passes if the tear-down completes, and a Later that
// was not destroyed would show up under a leak checker.
TEST(RuntimeState, AServiceMadeWhileServicesAreDestroyedIsDestroyedToo) {
    Runtime rt;
    rt.Get<Earlier>();
    // Tear-down of rt reaches Later from Earlier's destructor.
}

namespace {
// Every N is a type of its own, which gives as many service types as a test wants, each told apart
// by its starting value.
template <int N>
struct Numbered {
    int value = N;
};
template <int... N>
std::vector<int> ValuesOf(Runtime& rt, std::integer_sequence<int, N...>) {
    // A braced list is evaluated from left to right, so the services are created in the order of
    // N.
    return {(rt.Get<Numbered<N>>().value)...};
}
template <int... N>
std::vector<const void*> AddressesOf(Runtime& rt, std::integer_sequence<int, N...>) {
    // Find does not create a service: it gives null for one not asked for yet, so ValuesOf must
    // have run first.
    return {static_cast<const void*>(rt.Find<Numbered<N>>())...};
}
}  // namespace

// More service types than the runtime keeps at hand: each look-up still finds its own service, the same
// one every time, and only in its own runtime.
TEST(RuntimeState, EachServiceTypeFindsItsOwnServiceEveryTime) {
    constexpr auto TYPES = std::make_integer_sequence<int, 150>();
    Runtime rt;
    EXPECT_EQ(rt.Find<Numbered<0>>(), nullptr);
    const std::vector<int> values = ValuesOf(rt, TYPES);
    for (int i = 0; i < 150; ++i) ASSERT_EQ(values[i], i);
    rt.Get<Numbered<7>>().value = 700;
    const std::vector<const void*> addresses = AddressesOf(rt, TYPES);
    EXPECT_EQ(AddressesOf(rt, TYPES), addresses);
    // A set drops duplicates, so 150 entries mean that no two types share a service.
    EXPECT_EQ(std::set<const void*>(addresses.begin(), addresses.end()).size(), 150u);
    EXPECT_EQ(rt.Get<Numbered<7>>().value, 700);
    {
        // While it lives, this runtime has its own set of services: type 7 starts again at 7
        // although the outer one holds 700, and destroying it must leave the outer value alone.
        Runtime other;
        EXPECT_EQ(other.Find<Numbered<7>>(), nullptr);
        EXPECT_EQ(other.Get<Numbered<7>>().value, 7);
    }
    EXPECT_EQ(rt.Get<Numbered<7>>().value, 700);
}

TEST(RuntimeState, ComponentTypesBelongToTheirRuntime) {
    Runtime first;
    ComponentRegistry::Register<Probe>("OnlyInFirst");
    EXPECT_TRUE(ComponentRegistry::Has("OnlyInFirst"));
    // The registry's functions take no runtime, so the one they act on depends on the calling
    // thread: here it is `second`, and after the join it is `first` again.
    std::thread other([] {
        Runtime second;
        EXPECT_FALSE(ComponentRegistry::Has("OnlyInFirst"));
        ComponentRegistry::Register<Probe>("OnlyInSecond");
        second.assets().Set("scenes/s", R"({"objects": [{"name": "A", "components": [{"type": "OnlyInSecond"}]}]})");
        EXPECT_NE(second.scenes().LoadScene("s"), nullptr);
    });
    other.join();
    EXPECT_FALSE(ComponentRegistry::Has("OnlyInSecond"));
}

TEST(RuntimeState, AnObjectMadeWithNoActiveSceneIsPersistentAndSaysSo) {
    Runtime rt;
    LogCapture log;
    // No scene has been loaded, so there is none to own the object; it falls back to the
    // persistent scene and a warning names it.
    GameObject* go = GameObject::Create("Loose");
    EXPECT_EQ(go->scene(), &rt.scenes().persistent());
    EXPECT_TRUE(log.Contains("Loose: created while no scene is active"));
    GameObject* kept = GameObject::CreatePersistent("Kept");  // asked for: no warning
    EXPECT_EQ(kept->scene(), &rt.scenes().persistent());
    EXPECT_FALSE(log.Contains("Kept:"));
}
