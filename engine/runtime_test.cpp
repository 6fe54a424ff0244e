/*
 * Drives real Runtime instances frame by frame and checks what components, tasks, preferences and
 * the clock have done afterwards. Tests about order use the Journal fixture: Recorder components
 * append "id.Hook" entries through g_journal, and Take hands over what was noted since the last
 * check. The other runtime tests count with Ticker or small local components. Scenes come from
 * JSON put into the runtime's text assets or from builders registered in code, and a scene is
 * loaded before objects are created. Time moves by the deltas passed to Step and StepFor, so no
 * test waits for real time.
 */
#include "engine/runtime.h"

#include <gtest/gtest.h>

using namespace isle::engine;

namespace {
// Components are created by the engine and cannot be handed the journal, so they reach it here.
// Not owned; null outside a Journal test, which turns Note into a no-op.
std::vector<std::string>* g_journal = nullptr;

struct Recorder : Component {
    std::string id;
    void Note(const std::string& what) {
        if (g_journal) g_journal->push_back(id + "." + what);
    }
    // Must run before Awake on a component loaded from a document: Note puts id in front, so the
    // expected "a.Awake" would otherwise come out as ".Awake".
    void ReadFields(const nlohmann::json& f) override { ReadField(f, "id", id); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

struct Ticker : Component {
    int ticks = 0;
    void Update() override { ++ticks; }
};

struct Journal : testing::Test {
    Runtime rt;
    std::vector<std::string> journal;
    void SetUp() override {
        g_journal = &journal;
        ComponentRegistry::Register<Recorder>("Recorder");
    }
    // Members are destroyed in reverse order, the journal before rt. Components torn down with rt
    // still run their hooks, so the pointer has to be cleared first or Note would write into a
    // dead vector.
    void TearDown() override { g_journal = nullptr; }
    // Moves the entries out and leaves the journal empty, so each check sees only the hooks run
    // since the previous call.
    std::vector<std::string> Take() { return std::exchange(journal, {}); }
};

// C is a child of B, so the order a, b, c is also hierarchy order, parent before child.
const char* TWO_OBJECTS = R"({"objects": [
    {"name": "A", "components": [{"type": "Recorder", "fields": {"id": "a"}}]},
    {"name": "B", "components": [{"type": "Recorder", "fields": {"id": "b"}}],
     "children": [{"name": "C", "components": [{"type": "Recorder", "fields": {"id": "c"}}]}]}
]})";
}  // namespace

TEST_F(Journal, LifecycleOrderAcrossASceneLoad) {
    rt.assets().Set("scenes/first", TWO_OBJECTS);
    rt.assets().Set("scenes/second", R"({"objects": [{"name": "D", "components": [{"type": "Recorder", "fields": {"id": "d"}}]}]})");
    ASSERT_NE(rt.scenes().LoadScene("first"), nullptr);
    // Every Awake comes before the first OnEnable, and Start is absent: it waits for the next
    // frame.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Awake", "b.Awake", "c.Awake", "a.OnEnable", "b.OnEnable", "c.OnEnable"}));
    rt.Step(0.016f);
    // Hooks go phase by phase over all components, not component by component.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Start", "b.Start", "c.Start", "a.Update", "b.Update", "c.Update",
                                                "a.LateUpdate", "b.LateUpdate", "c.LateUpdate"}));
    auto op = rt.scenes().LoadSceneAsync("second");
    rt.Step(0.016f);  // document read and built
    EXPECT_FALSE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    // Drops the updates that a, b and c still received while the new scene was being built, so the
    // journal next holds only the frame of the swap.
    Take();
    rt.Step(0.016f);  // old scene out, new one in
    EXPECT_TRUE(op->isDone);
    auto j = Take();
    std::vector<std::string> expectStart = {"a.OnDisable", "b.OnDisable", "c.OnDisable", "a.OnDestroy",
                                            "b.OnDestroy", "c.OnDestroy", "d.Awake", "d.OnEnable"};
    ASSERT_GE(j.size(), expectStart.size());
    // Unloading goes root by root from the back; within each root children follow their parent.
    auto at = [&](const char* what) { return std::find(j.begin(), j.end(), what) - j.begin(); };
    // The positions compared below come from a search that yields j.size() for a missing entry, so
    // the presence of d.Awake is settled first.
    EXPECT_EQ(std::count(j.begin(), j.end(), "d.Awake"), 1);
    EXPECT_LT(at("a.OnDestroy"), at("d.Awake"));
    EXPECT_LT(at("d.OnEnable"), at("d.Start"));
    EXPECT_LT(at("d.Start"), at("d.Update"));
    EXPECT_EQ(rt.scenes().sceneCount(), 1);
    EXPECT_EQ(rt.scenes().GetActiveScene()->name(), "second");
}

TEST_F(Journal, DestroyHappensAtTheEndOfTheFrameAndEmptiesRefs) {
    rt.scenes().RegisterBuilder("built", [](Scene&) {});
    rt.scenes().LoadScene("built");
    GameObject* go = GameObject::Create("X");
    auto* rec = go->AddComponent<Recorder>();
    rec->id = "x";
    Ref<GameObject> ref(go);
    Ref<Recorder> cref(rec);
    rt.Step(0.016f);
    // Discards what creation and the first frame noted; the exact match at the end then covers
    // only what Destroy caused.
    Take();
    GameObject::Destroy(go);
    EXPECT_TRUE(ref);  // still answers until the frame ends
    rt.Step(0.016f);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(cref);
    // Marked for destruction, it gets no more updates, only its way out.
    EXPECT_EQ(Take(), (std::vector<std::string>{"x.OnDisable", "x.OnDestroy"}));
}

TEST_F(Journal, DeactivationDisablesChildrenAndStopsTheirTasks) {
    rt.scenes().RegisterBuilder("built", [](Scene&) {});
    rt.scenes().LoadScene("built");
    GameObject* parent = GameObject::Create("P");
    GameObject* child = GameObject::Create("C", parent);
    auto* rec = child->AddComponent<Recorder>();
    rec->id = "c";
    int steps = 0;
    // The counter is a parameter rather than a capture: a coroutine keeps its parameters in its
    // own frame but reaches captures through the lambda object, which would have to outlive it.
    auto loop = [](int& n) -> Task {
        for (;;) {
            ++n;
            co_await NextFrame{};
        }
    };
    rec->StartCoroutine(loop(steps));
    rt.Step(0.016f);
    Take();
    parent->SetActive(false);
    // No Step in between: OnDisable runs inside SetActive, and reaches the child although only its
    // parent was switched off.
    EXPECT_EQ(Take(), std::vector<std::string>{"c.OnDisable"});
    int before = steps;
    rt.StepFor(0.1f, 0.016f);
    EXPECT_EQ(steps, before);
    EXPECT_FALSE(child->activeInHierarchy());
    parent->SetActive(true);
    // The journal was last emptied before the inactive frames, so this match also shows that no
    // Update or LateUpdate ran in them. Reactivation repeats OnEnable but not Awake.
    EXPECT_EQ(Take(), std::vector<std::string>{"c.OnEnable"});
}

TEST(Runtime, ComponentTaskEndsWithItsObjectAndAPersistentOneSurvivesASceneChange) {
    Runtime rt;
    rt.scenes().RegisterBuilder("one", [](Scene&) {});
    rt.scenes().RegisterBuilder("two", [](Scene&) {});
    rt.scenes().LoadScene("one");
    GameObject* scoped = GameObject::Create("Scoped");
    auto* sc = scoped->AddComponent<Ticker>();
    GameObject* kept = GameObject::Create("Kept");
    GameObject::DontDestroyOnLoad(kept);
    auto* kc = kept->AddComponent<Ticker>();
    int a = 0, b = 0;
    auto loop = [](int& n) -> Task {
        for (;;) {
            ++n;
            co_await NextFrame{};
        }
    };
    sc->StartCoroutine(loop(a));
    kc->StartCoroutine(loop(b));
    // Outside a frame the change happens at once and takes Scoped with it. From here on scoped and
    // sc must not be dereferenced; the counter a outlives them and is read instead.
    rt.scenes().LoadScene("two");
    int a0 = a, b0 = b;
    rt.StepFor(0.1f, 0.016f);
    EXPECT_EQ(a, a0);
    EXPECT_GT(b, b0);
    EXPECT_GT(kc->ticks, 0);
    // Kept is alive at this point, so the persistent set is not counted as a scene.
    EXPECT_EQ(rt.scenes().sceneCount(), 1);
}

TEST(Runtime, DebouncedInvokeByNameRunsOnceAfterTheLastCall) {
    Runtime rt;
    rt.scenes().RegisterBuilder("s", [](Scene&) {});
    rt.scenes().LoadScene("s");
    auto* c = GameObject::Create("D")->AddComponent<Ticker>();
    int calls = 0;
    for (int i = 0; i < 3; ++i) {
        // The calls are asked at 0, 0.2 and 0.4 s, each due 0.5 s later. With the earlier ones
        // cancelled only the one due at 0.9 s remains, still pending when the loop ends at 0.6 s.
        // Without the cancel the first would fire at 0.5 s.
        c->CancelInvoke("Save");
        // The name only labels the pending call for CancelInvoke and IsInvoking; what runs is the
        // lambda.
        c->Invoke("Save", 0.5f, [&] { ++calls; });
        rt.StepFor(0.2f, 0.1f);
    }
    EXPECT_TRUE(c->IsInvoking("Save"));
    rt.StepFor(1.0f, 0.1f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(c->IsInvoking("Save"));
}

TEST(Runtime, BrokenDocumentsFailNamingFileAndObjectAndLoadNothing) {
    struct Case {
        const char* doc;
        const char* expect;
    } cases[] = {
        {R"({"objects": [{"name": "Ok", "components": [{"type": "Ticker"}]},
                         {"name": "Bad", "children": [{"name": "Deep", "components": [{"type": "Nope"}]}]}]})",
         "content/scenes/broken.json: object 'Bad/Deep': unknown component type 'Nope'"},
        {R"({"objects": [{"name": "Hud", "position": "left"}]})", "content/scenes/broken.json: object 'Hud': field 'position'"},
        {R"({"objects": [{"name": "Hud", "components": [{"type": "Ticker"}], "active": 3}]})", "object 'Hud': field 'active'"},
        {R"({"objects": [ {"name": )", "content/scenes/broken.json: malformed JSON"},
    };
    for (auto& c : cases) {
        Runtime rt;
        ComponentRegistry::Register<Ticker>("Ticker");
        // A fresh capture for each case, so a message logged by an earlier document cannot satisfy
        // this one.
        LogCapture cap;
        rt.assets().Set("scenes/broken", c.doc);
        EXPECT_EQ(rt.scenes().LoadScene("broken"), nullptr) << c.doc;
        EXPECT_TRUE(cap.Contains(c.expect)) << (cap.Lines().empty() ? "" : cap.Lines().back().text);
        EXPECT_EQ(rt.scenes().sceneCount(), 0);
        // In the first case object 'Ok' is valid and precedes the broken one, so zero also shows
        // that no part of a failing document stays behind.
        EXPECT_EQ(rt.componentCount(), 0u);
    }
}

TEST(Runtime, TemplatesInstantiateByKeyAtOnceOrOverFrames) {
    Runtime rt;
    ComponentRegistry::Register<Ticker>("Ticker");
    rt.scenes().RegisterBuilder("s", [](Scene&) {});
    rt.scenes().LoadScene("s");
    rt.assets().Set("templates/tree", R"({"name": "Tree", "components": [{"type": "Ticker"}], "children": [{"name": "Leaves"}]})");
    GameObject* parent = GameObject::Create("Map");
    // The key is the asset name without its folder: "tree" finds "templates/tree", as "first"
    // finds "scenes/first" for scenes.
    GameObject* now = rt.scenes().Instantiate("tree", parent);
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->Path(), "Map/Tree");
    EXPECT_NE(now->Find("Leaves"), nullptr);
    GameObject* later = nullptr;
    bool called = false;
    rt.scenes().InstantiateAsync("tree", parent, [&](GameObject* g) {
        later = g;
        // Kept apart from the pointer so that a callback delivering null can be told from no
        // callback at all.
        called = true;
    });
    rt.Step(0.016f);
    EXPECT_FALSE(called);
    rt.Step(0.016f);
    ASSERT_TRUE(called);
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(parent->childCount(), 2u);
    LogCapture cap;
    EXPECT_EQ(rt.scenes().Instantiate("missing", parent), nullptr);
    EXPECT_TRUE(cap.Contains("missing"));
}

// A folder named in the options is not removed with the runtime, unlike the temporary default, so
// successive runtimes can share it and the test must delete it.
RuntimeOptions InFolder(const std::filesystem::path& dir) {
    RuntimeOptions o;
    o.dataFolder = dir;
    return o;
}

TEST(Runtime, PreferencesSurviveARestart) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("isle-prefs-test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    {
        // The inner scope destroys this runtime before the next opens the folder. No save is asked
        // for, so the values must be on disk by the time the destructor returns.
        Runtime rt(InFolder(dir));
        rt.prefs().SetInt("level", 7);
        rt.prefs().SetFloat("volume", 0.25f);
        rt.prefs().SetString("blob", std::string(200000, 'x'));
        rt.prefs().SetString("gone", "soon");
        rt.prefs().DeleteKey("gone");
    }
    {
        Runtime rt(InFolder(dir));
        EXPECT_EQ(rt.prefs().GetInt("level"), 7);
        EXPECT_FLOAT_EQ(rt.prefs().GetFloat("volume"), 0.25f);
        EXPECT_EQ(rt.prefs().GetString("blob").size(), 200000u);
        EXPECT_FALSE(rt.prefs().HasKey("gone"));
        EXPECT_EQ(rt.prefs().GetInt("volume", -1), -1);  // wrong kind reads as the default
        rt.prefs().DeleteAll();
    }
    {
        Runtime rt(InFolder(dir));
        EXPECT_FALSE(rt.prefs().HasKey("level"));
    }
    std::filesystem::remove_all(dir);
}

TEST(Runtime, ClockFollowsRealFrameTimeAndTimeScaleOnlyTouchesGameTime) {
    Runtime rt;
    int64_t start = rt.clock().NowMs();
    rt.time().timeScale = 0.5f;
    // Ten frames of 0.1 s move the clock by 1000 ms and unscaled time by 1 s, while game time
    // gains 10 × 0.05 = 0.5 s.
    rt.StepFor(1.0f, 0.1f);
    EXPECT_EQ(rt.clock().NowMs() - start, 1000);
    EXPECT_NEAR(rt.time().time, 0.5, 1e-6);
    EXPECT_NEAR(rt.time().unscaledTime, 1.0, 1e-6);
    EXPECT_EQ(rt.time().frameCount, 10);
}

TEST(Runtime, FixedUpdateRunsAtItsOwnStep) {
    struct Fixed : Component {
        int steps = 0;
        void FixedUpdate(float) override { ++steps; }
    };
    Runtime rt;
    rt.scenes().RegisterBuilder("s", [](Scene&) {});
    rt.scenes().LoadScene("s");
    auto* f = GameObject::Create("F")->AddComponent<Fixed>();
    rt.StepFor(1.0f, 0.05f);  // 20 frames of 0.05 s: 50 fixed steps of 0.02 s, give or take one
    // Each frame holds 2.5 fixed steps, so the remainder has to carry over; dropping it would give
    // 2 × 20 = 40. The tolerance covers rounding at the last boundary.
    EXPECT_NEAR(f->steps, 50, 1);
}

TEST(Runtime, AThrowingUpdateIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("bad update"); }
    };
    Runtime rt;
    rt.scenes().RegisterBuilder("s", [](Scene&) {});
    rt.scenes().LoadScene("s");
    // Created before the ticker and therefore updated before it, so the ticks below prove that the
    // loop continues past the throw.
    GameObject::Create("T")->AddComponent<Thrower>();
    auto* t = GameObject::Create("U")->AddComponent<Ticker>();
    LogCapture cap;
    rt.Step(0.016f);
    rt.Step(0.016f);
    EXPECT_TRUE(cap.Contains("bad update"));
    EXPECT_EQ(t->ticks, 2);
}

TEST(Event, UnsubscribeTokensAndThrowingHandlers) {
    Event<int> ev;
    int a = 0, b = 0;
    auto ta = ev.Subscribe([&](int v) { a += v; });
    // Placed between the two counting handlers so that b shows whether later handlers still run.
    // Its token is dropped, which does not end the subscription.
    ev.Subscribe([](int) { throw std::runtime_error("handler fault"); });
    ev.Subscribe([&](int v) { b += v; });
    LogCapture cap;
    ev.Invoke(2);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 2);
    EXPECT_TRUE(cap.Contains("handler fault"));
    ev.Unsubscribe(ta);
    ev.Invoke(1);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 3);
}

TEST(Runtime, EachFramePhaseReachesTheComponentsWhoseClassOrABaseImplementsIt) {
    struct Counts {
        int update = 0, late = 0, fixed = 0;
    };
    struct Late : Component {
        // Set only after AddComponent returns, which is early enough because the counting hooks
        // first run in Step.
        Counts* n = nullptr;
        void LateUpdate() override { ++n->late; }
    };
    struct Both : Late {
        void Update() override { ++n->update; }
    };
    struct Inherited : Both {};  // Update and LateUpdate from its bases
    struct Fixed : Component {
        Counts* n = nullptr;
        void FixedUpdate(float) override { ++n->fixed; }
    };
    Runtime rt;
    rt.scenes().RegisterBuilder("s", [](Scene&) {});
    rt.scenes().LoadScene("s");
    Counts late, both, inherited, fixed;
    GameObject::Create("L")->AddComponent<Late>()->n = &late;
    GameObject::Create("B")->AddComponent<Both>()->n = &both;
    GameObject::Create("I")->AddComponent<Inherited>()->n = &inherited;
    GameObject::Create("F")->AddComponent<Fixed>()->n = &fixed;
    rt.time().fixedDeltaTime = 0.01f;
    rt.Step(0.02f);
    rt.Step(0.02f);
    EXPECT_EQ((std::vector<int>{late.update, late.late, both.update, both.late, inherited.update, inherited.late}),
              (std::vector<int>{0, 2, 2, 2, 2, 2}));
    // Two frames of two steps. Exact here, because 0.02f is precisely twice 0.01f in binary and
    // leaves no remainder.
    EXPECT_EQ(fixed.fixed, 4);
}
