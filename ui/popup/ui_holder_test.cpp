// The popup base over the UI root: one instance per panel type and runtime, made from its template on
// first use, and the UI's fade as the fly-outs read it.
#include "ui/popup/ui_holder.h"

#include "engine/scene.h"
#include "frame/popup/base_popup.h"
#include "ui/ui_fixture.h"

namespace isle::ui {
namespace {

struct Inits {
    std::vector<std::string> order;
};

struct LazyPanel : frame::BasePopup<LazyPanel> {
    void Initialize() override { engine::Runtime::Current().Get<Inits>().order.push_back("lazy"); }
};

// Its Initialize reads another panel: every template must be assigned before it runs.
struct EagerPanel : frame::BasePopup<EagerPanel> {
    LazyPanel* other = nullptr;
    void Initialize() override {
        engine::Runtime::Current().Get<Inits>().order.push_back("eager");
        other = LazyPanel::Instance();
    }
};

struct PopupBase : testing::UiFixture {
    std::vector<std::string>& inits = rt.Get<Inits>().order;
    PopupBase() {
        engine::ComponentRegistry::Register<LazyPanel>("LazyPanel");
        engine::ComponentRegistry::Register<EagerPanel>("EagerPanel");
        for (const char* name : {"LazyPanel", "EagerPanel"})
            rt.scenes().RegisterTemplate(name, {{"name", name}, {"components", {{{"type", name}}}}});
        rt.scenes().RegisterBuilder("MAP_0", [](engine::Scene&) {});
    }
    // A fresh UI root listing both templates, the eager one preloaded (the preload list comes first on
    // purpose: the eager panel's Initialize reads the lazy one).
    UIHolder* ListedRoot() {
        auto* go = engine::GameObject::Create("ListedRoot");
        go->SetActive(false);
        auto* h = go->AddComponent<UIHolder>();
        h->popups = {"EagerPanel", "LazyPanel", "NoSuchPanel"};
        h->preloadPopups = {"EagerPanel"};
        go->SetActive(true);
        return h;
    }
};

TEST_F(PopupBase, OneLiveInstancePerTypeInitialisedOnceUnderTheRoot) {
    frame::BasePopup<LazyPanel>::AssignPrefab([](engine::GameObject* parent) {
        auto* go = engine::GameObject::Create("Lazy", parent);
        go->AddComponent<LazyPanel>();
        return go;
    });
    LazyPanel* first = LazyPanel::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(LazyPanel::Instance(), first);
    EXPECT_EQ(inits, std::vector<std::string>{"lazy"});
    EXPECT_EQ(first->gameObject().parent(), root);
    EXPECT_FALSE(first->gameObject().activeSelf());
}

TEST_F(PopupBase, PreloadedPanelsExistAtOnceAfterEveryTemplateIsAssigned) {
    engine::GameObject::Destroy(root);
    Frame();
    UIHolder* h = ListedRoot();
    ASSERT_EQ(UIHolder::Instance(), h);
    auto& live = frame::PopupRegistry::Get().instances;
    ASSERT_TRUE(live.count(typeid(EagerPanel)));
    auto* eager = dynamic_cast<EagerPanel*>(live[typeid(EagerPanel)].get());
    ASSERT_NE(eager, nullptr);
    EXPECT_EQ(eager->gameObject().parent(), &h->gameObject());
    // The eager panel found the lazy one's template already assigned.
    EXPECT_EQ(inits, (std::vector<std::string>{"eager", "lazy"}));
    EXPECT_EQ(eager->other, LazyPanel::Instance());
    EXPECT_TRUE(h->IsUIActive());
}

TEST_F(PopupBase, ANewSceneMakesANewInstanceUnderItsOwnRoot) {
    engine::GameObject::Destroy(root);
    Frame();
    ListedRoot();
    // A handle, not the address: the allocator may hand the old panel's memory to the new one.
    engine::Ref<LazyPanel> before = LazyPanel::Instance();
    ASSERT_TRUE(before);
    rt.scenes().LoadScene("MAP_0");
    Frame();
    EXPECT_FALSE(before) << "the old scene's panel went with its root";
    UIHolder* h = ListedRoot();
    engine::Ref<LazyPanel> after = LazyPanel::Instance();
    ASSERT_TRUE(after);
    EXPECT_EQ(after->gameObject().parent(), &h->gameObject());
    EXPECT_EQ(std::count(inits.begin(), inits.end(), "lazy"), 2);
}

TEST_F(PopupBase, FadingOutStopsFlyOutsAtOnceWhileTheFadeRuns) {
    BuildHud();
    holder->SetUIActive(false);
    EXPECT_FALSE(holder->IsUIActive());
    Frames(0.1f);
    EXPECT_GT(holder->canvasGroup->alpha, 0.4f);
    ItemProp::Spawn("ss_003", 5, *hud->bag, true);
    EXPECT_TRUE(Icons().empty());
    Frames(0.2f);
    EXPECT_EQ(holder->canvasGroup->alpha, 0);
    holder->SetUIActive(true);
    EXPECT_TRUE(holder->IsUIActive());
    ItemProp::Spawn("ss_003", 5, *hud->bag, true);
    EXPECT_EQ(Icons().size(), 5u);
}

}  // namespace
}  // namespace isle::ui
