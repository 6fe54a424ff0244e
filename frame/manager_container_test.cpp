/*
 * Drives the container and the manager extension by stepping a runtime by hand, so each
 * expectation is tied to a frame or a span of time. Probe managers write their number and frame
 * into a shared journal, which shows who initialised, when and in what order. Start-up tests
 * compare that journal, while routine tests count ticks or fired actions across scene unloads,
 * time-scale changes and destroyed owners. A container wakes as soon as it is created, but its
 * start-up runs only in the next step, so the tests step once before they rely on registered
 * managers.
 */
#include "frame/manager_container.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/runtime.h"
#include "frame/manager_extension.h"
#include "frame/scene_controller.h"
#include "frame/screen_settings.h"

using namespace isle::frame;
using namespace isle::engine;

namespace {

struct Journal {
    std::vector<std::string> lines;
};

// A manager of its own type N that notes the frame of its Initialize.
template <int N>
struct Probe : GameManager {
    // Borrowed from the fixture and used without a null check, so it must be set before
    // Initialize; MakeProbe does this.
    Journal* journal = nullptr;
    // Runs after the journal line is written, so a probe whose hook throws still shows up in the
    // journal.
    std::function<void()> onInit;
    int inits = 0;
    void Initialize() override {
        ++inits;
        journal->lines.push_back("M" + std::to_string(N) + "@" + std::to_string(Runtime::Current().time().frameCount));
        if (onInit) onInit();
    }
    std::type_index GetManagerType() const override { return typeid(Probe<N>); }
};

// Registers under another manager's type: a configuration error seen at lookup.
struct Impostor : GameManager {
    void Initialize() override {}
    // Claims the key of Probe<1> without deriving from it. Next to a real Probe<1> this is a
    // duplicate; alone it registers, and the dynamic_cast in GetManager then fails.
    std::type_index GetManagerType() const override { return typeid(Probe<1>); }
};

struct Plain : Component {};

class Container : public ::testing::Test {
public:
    Runtime rt;
    Journal journal;

    void SetUp() override {
        Log::SetConsoleEnabled(false);
        rt.scenes().RegisterBuilder("Splash", [](Scene&) {});
        rt.scenes().RegisterBuilder("LOADING", [](Scene&) {});
        rt.scenes().LoadScene("Splash");
    }
    // The console switch is static and outlives the fixture, so it has to be turned back on for
    // tests that follow.
    void TearDown() override { Log::SetConsoleEnabled(true); }

    template <int N>
    std::shared_ptr<Probe<N>> MakeProbe() {
        auto p = std::make_shared<Probe<N>>();
        p->journal = &journal;
        return p;
    }

    // The groups can be assigned after AddComponent because Start, which reads them, waits for the
    // first step; Awake has already run by then.
    ManagerContainer* MakeContainer(std::vector<ManagerGroup> groups) {
        auto* c = GameObject::Create("ManagerContainer")->AddComponent<ManagerContainer>();
        c->managerGroups = std::move(groups);
        return c;
    }

    // Waits before it counts, so the frame that starts it adds nothing and each later step adds
    // one. The counter is the caller's and must outlive the routine.
    static Task Forever(int* ticks) {
        for (;;) {
            co_await NextFrame{};
            ++*ticks;
        }
    }
};

}  // namespace

// With S as the starting frame, M1 and M2 initialise in S, M3 in S + 1 and M4 in S + 2. The wait
// after the last group ends in S + 3, the extra one in S + 4, where HasInit turns true.
TEST_F(Container, ThreeGroupsInitialiseOneFrameEachAndReportOnTheFourthFrame) {
    auto m1 = MakeProbe<1>();
    auto m2 = MakeProbe<2>();
    auto m3 = MakeProbe<3>();
    auto m4 = MakeProbe<4>();
    Probe<4>* seenFromFirst = nullptr;
    // The first manager looks up one from the last group, which works only if registration of all
    // groups comes before any Initialize.
    m1->onInit = [&] { seenFromFirst = ManagerContainer::GetManager<Probe<4>>(); };
    ManagerContainer* c = MakeContainer({{{m1, m2}}, {{m3}}, {{m4}}});

    rt.Step(0.016f);  // the container starts: registration and the first group
    const int64_t start = rt.time().frameCount;
    EXPECT_EQ(seenFromFirst, m4.get());  // registered before anyone initialises
    EXPECT_EQ(ManagerContainer::GetManager<Probe<3>>(), m3.get());
    EXPECT_FALSE(c->HasInit());

    for (int frame = 1; frame <= 3; ++frame) {
        rt.Step(0.016f);
        EXPECT_FALSE(c->HasInit()) << frame;
        EXPECT_FALSE(c->IsValid());
    }
    rt.Step(0.016f);
    EXPECT_TRUE(c->HasInit());
    EXPECT_TRUE(c->IsValid());

    auto at = [&](int n, int64_t f) { return "M" + std::to_string(n) + "@" + std::to_string(f); };
    EXPECT_EQ(journal.lines, (std::vector<std::string>{at(1, start), at(2, start), at(3, start + 1), at(4, start + 2)}));
    // Another second of frames shows that start-up runs once and the flag stays set.
    rt.StepFor(1.0f);
    EXPECT_TRUE(c->HasInit());
    EXPECT_EQ(m1->inits, 1);
}

TEST_F(Container, ConfigurationErrorsStopStartUpAndSayWhy) {
    struct Case {
        const char* name;
        std::function<std::vector<ManagerGroup>(Container&)> groups;
        const char* logged;
        std::vector<std::string> initialised;
    };
    const Case cases[] = {
        {"duplicate type",
         [](Container& t) {
             // The clash sits in the second group, yet Probe<1> in the first is not initialised
             // either, since registration goes through every group beforehand.
             return std::vector<ManagerGroup>{{{t.MakeProbe<1>()}}, {{t.MakeProbe<2>(), std::make_shared<Impostor>()}}};
         },
         "Probe<1>; start-up stopped",
         {}},
        {"throwing Initialize",
         [](Container& t) {
             // Expected names are M1 and M2: the failing probe notes itself before it throws, M3
             // behind it in the same group is skipped, and the third group is never started.
             auto bad = t.MakeProbe<2>();
             bad->onInit = [] { throw std::runtime_error("table missing"); };
             return std::vector<ManagerGroup>{{{t.MakeProbe<1>()}}, {{bad, t.MakeProbe<3>()}}, {{t.MakeProbe<4>()}}};
         },
         "failed: table missing; start-up stopped",
         {"M1", "M2"}},
        {"empty entry",
         [](Container& t) { return std::vector<ManagerGroup>{{{t.MakeProbe<1>(), nullptr}}}; },
         "ManagerContainer: a manager group holds an empty entry",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A runtime per row gives each row an empty container slot and its own frame count; the
        // journal belongs to the fixture and is cleared by hand.
        Runtime fresh;
        fresh.scenes().RegisterBuilder("Splash", [](Scene&) {});
        fresh.scenes().LoadScene("Splash");
        journal.lines.clear();
        LogCapture cap;
        ManagerContainer* container = MakeContainer(c.groups(*this));
        fresh.StepFor(0.5f);
        EXPECT_FALSE(container->HasInit());
        EXPECT_TRUE(cap.Contains(c.logged));
        std::vector<std::string> names;
        // Cuts "M1@5" down to "M1", as the frame does not matter here.
        for (auto& l : journal.lines) names.push_back(l.substr(0, l.find('@')));
        EXPECT_EQ(names, c.initialised);
    }
}

TEST_F(Container, LookupsFindOnlyWhatIsRegisteredAsItsOwnType) {
    EXPECT_EQ(ManagerContainer::GetManager<Probe<1>>(), nullptr);  // no container yet
    EXPECT_EQ(ManagerContainer::Instance(), nullptr);

    // The impostor occupies the key of Probe<1> and counts as registered, hence the count of 2
    // below.
    auto impostor = std::make_shared<Impostor>();
    ManagerContainer* c = MakeContainer({{{impostor, MakeProbe<2>()}}});
    rt.Step(0.016f);
    EXPECT_EQ(ManagerContainer::Instance(), c);
    EXPECT_EQ(ManagerExtension::GetManager<Probe<2>>(), c->managerGroups[0].managers[1].get());
    EXPECT_EQ(ManagerContainer::GetManager<Probe<3>>(), nullptr);
    EXPECT_EQ(c->registeredCount(), 2u);

    LogCapture cap;
    // The key is found but the cast fails, so the result is nullptr and the log names both the
    // requested and the actual type.
    EXPECT_EQ(ManagerContainer::GetManager<Probe<1>>(), nullptr);
    EXPECT_TRUE(cap.Contains("ManagerContainer: the manager registered as ")); EXPECT_TRUE(cap.Contains("Probe<1> is a (anonymous namespace)::Impostor"));
}

// No step is taken, so everything checked here has to come from Awake alone.
TEST_F(Container, FirstContainerStaysTheInstanceAndKeepsTheScreenOn) {
    ManagerContainer* first = MakeContainer({});
    ManagerContainer* second = MakeContainer({});
    EXPECT_EQ(ManagerContainer::Instance(), first);
    EXPECT_NE(first, second);
    EXPECT_EQ(rt.Get<ScreenSettings>().sleepTimeout, ScreenSettings::NEVER_SLEEP);
    ASSERT_NE(first->coroutineHolder(), nullptr);
    EXPECT_EQ(first->coroutineHolder()->gameObject().name, "CoroutineHolder");
    EXPECT_EQ(first->coroutineHolderCrossScene()->gameObject().parent(), &first->gameObject());
}

TEST_F(Container, OnlyTheSceneBoundHostStopsAtSceneUnload) {
    ManagerContainer* c = MakeContainer({});
    rt.Step(0.016f);
    int persistent = 0, sceneBound = 0;
    EXPECT_TRUE(c->StartCoroutine(Forever(&persistent), false));
    EXPECT_TRUE(c->StartCoroutine(Forever(&sceneBound), true));
    // A default-constructed Task is not valid, so no routine starts and the handle converts to
    // false.
    EXPECT_FALSE(c->StartCoroutine(Task(), false));  // nothing to run

    rt.Step(0.016f);
    EXPECT_EQ(persistent, 1);
    EXPECT_EQ(sceneBound, 1);

    // Splash stays loaded throughout; unloading an additive scene is enough to stop the
    // scene-bound routine, whose count then stays at 1.
    rt.scenes().LoadScene("LOADING", LoadSceneMode::Additive);
    rt.scenes().UnloadScene("LOADING");  // the loading scene's own unload counts
    rt.StepFor(0.1f, 0.02f);
    EXPECT_EQ(sceneBound, 1);
    EXPECT_GE(persistent, 5);

    // The persistent host also survives a single-mode change of scene.
    rt.scenes().LoadScene("LOADING");
    // Taken after the scene change, so one more tick in the next step proves the routine is still
    // running.
    int before = persistent;
    rt.Step(0.016f);
    EXPECT_EQ(persistent, before + 1);
}

TEST_F(Container, ContainerDelayInvokeWaitsScaledOrRealTime) {
    ManagerContainer* c = MakeContainer({});
    rt.Step(0.016f);
    std::vector<std::string> fired;
    // Only this one is due after the single 0.016 s step; the other two need a full second.
    c->DelayInvoke([&] { fired.push_back("next"); }, 0, true, false);
    c->DelayInvoke([&] { fired.push_back("scaled"); }, 1.0f, true, false);
    c->DelayInvoke([&] { fired.push_back("real"); }, 1.0f, false, false);
    EXPECT_TRUE(fired.empty());
    rt.Step(0.016f);
    EXPECT_EQ(fired, std::vector<std::string>{"next"});

    // With the game's time frozen, 1.5 real seconds complete the real-time delay and add nothing
    // to the scaled one.
    rt.time().timeScale = 0;
    rt.StepFor(1.5f, 0.1f);
    EXPECT_EQ(fired, (std::vector<std::string>{"next", "real"}));
    rt.time().timeScale = 1;
    // The scaled delay has used up only 0.016 s so far, so this further 1.1 s is what completes
    // it.
    rt.StepFor(1.1f, 0.1f);
    EXPECT_EQ(fired, (std::vector<std::string>{"next", "real", "scaled"}));
}

TEST_F(Container, ExtensionDelayInvokeRunsOnRealTimeAndOnItsOwner) {
    MakeContainer({});
    rt.Step(0.016f);
    auto* owner = GameObject::Create("Owner")->AddComponent<Plain>();
    auto* keeper = GameObject::Create("Keeper")->AddComponent<Plain>();

    int zero = 0, two = 0, own = 0, notOwn = 0, missing = 0;
    ManagerExtension::DelayInvoke(keeper, [&] { ++zero; }, 0);
    EXPECT_EQ(zero, 0);  // never inside the call
    ManagerExtension::DelayInvoke(keeper, [&] { ++two; }, 2.0f);
    // The last argument ties the action to its owner: with true it is lost when the owner is
    // destroyed, with false it fires anyway.
    ManagerExtension::DelayInvoke(owner, [&] { ++own; }, 1.0f, true);
    ManagerExtension::DelayInvoke(owner, [&] { ++notOwn; }, 1.0f, false);
    // An empty owner does not suppress the action, even with the flag set to true.
    ManagerExtension::DelayInvoke(Ref<Object>(), [&] { ++missing; }, 1.0f, true);
    ManagerExtension::DelayInvoke(keeper, nullptr, 0.5f);  // ends quietly

    rt.Step(0.016f);
    EXPECT_EQ(zero, 1);
    // The owner goes after 0.016 s, well before either of its one-second delays is due.
    GameObject::Destroy(&owner->gameObject());
    rt.time().timeScale = 0;
    // About 1.916 real seconds have passed after this, enough for the one-second delays but not
    // for the two-second one; the 0.3 s below takes it past 2.
    rt.StepFor(1.9f, 0.1f);
    EXPECT_EQ(two, 0);
    EXPECT_EQ(own, 0);
    EXPECT_EQ(notOwn, 1);
    EXPECT_EQ(missing, 1);
    rt.StepFor(0.3f, 0.1f);
    EXPECT_EQ(two, 1);  // two real seconds although the game's time stood still
    EXPECT_EQ(own, 0);
}

// Deactivating the owner cancels the delay instead of pausing it: a full second after
// reactivation, twice the 0.5 s delay, still fires nothing.
TEST_F(Container, ExtensionDelayInvokeOnADeactivatedOwnerIsDropped) {
    MakeContainer({});
    rt.Step(0.016f);
    auto* owner = GameObject::Create("Owner")->AddComponent<Plain>();
    int fired = 0;
    ManagerExtension::DelayInvoke(owner, [&] { ++fired; }, 0.5f, true);
    owner->gameObject().SetActive(false);
    rt.StepFor(1.0f, 0.1f);
    owner->gameObject().SetActive(true);
    rt.StepFor(1.0f, 0.1f);
    EXPECT_EQ(fired, 0);
}

TEST_F(Container, InvokeUniqueKeepsOnlyTheLastSchedule) {
    MakeContainer({});
    rt.Step(0.016f);
    auto* c = GameObject::Create("Mover")->AddComponent<Plain>();
    std::vector<double> calls;
    auto record = [&] { calls.push_back(rt.time().time); };
    ManagerExtension::InvokeUnique(c, "Refresh", 1.0f, record);
    rt.StepFor(0.5f, 0.1f);
    ManagerExtension::InvokeUnique(c, "Refresh", 1.0f, record);
    rt.StepFor(0.5f, 0.1f);
    const double last = rt.time().time;
    ManagerExtension::InvokeUnique(c, "Refresh", 1.0f, record);
    rt.StepFor(3.0f, 0.1f);
    ASSERT_EQ(calls.size(), 1u);
    // The action can fire only on a step, so it may come up to one 0.1 s step late; the tolerance
    // allows for that and a little rounding.
    EXPECT_NEAR(calls[0], last + 1.0, 0.11);

    LogCapture cap;
    ManagerExtension::InvokeUnique(nullptr, "Refresh", 1.0f, record);
    EXPECT_TRUE(cap.Contains("ManagerExtension: InvokeUnique(Refresh): no component"));
}

// No container is created here. Both routines would raise the same counter if they ran, and each
// refused call logs its own line, hence the count of 2.
TEST_F(Container, RoutinesWithoutAContainerAreDroppedWithALogLine) {
    LogCapture cap;
    int fired = 0;
    EXPECT_FALSE(ManagerExtension::DelayInvoke(Ref<Object>(), [&] { ++fired; }, 0));
    EXPECT_FALSE(ManagerExtension::StartCoroutine(nullptr, Forever(&fired), false));
    rt.StepFor(0.1f);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(cap.Count("there is no manager container"), 2u);
}

TEST_F(Container, PlayLoadsTheFirstIslandOnceInitialised) {
    SceneController::RegisterScenes(rt.scenes());
    rt.scenes().RegisterBuilder("MAP_1", [](Scene&) {});
    auto* services = GameObject::Create("Services");
    // The controller has to outlive Splash, because it is what carries out the change to MAP_1.
    GameObject::DontDestroyOnLoad(services);
    auto* scenes = services->AddComponent<SceneController>();
    ManagerContainer* c = MakeContainer({{{MakeProbe<1>()}}});
    rt.Step(0.016f);
    // One step has initialised the only group, but HasInit needs two more frames, so this click
    // does nothing.
    c->OnClickPlay();
    EXPECT_EQ(scenes->currentSceneName, "");
    rt.StepFor(0.1f);
    c->OnClickPlay();
    // The name changes within the call itself, while the loaded scene is looked for only after
    // three more seconds of steps.
    EXPECT_EQ(scenes->currentSceneName, "MAP_1");
    rt.StepFor(3.0f, 0.05f);
    EXPECT_NE(rt.scenes().GetSceneByName("MAP_1"), nullptr);
}
