/*
 * Exercises 2D queries and trigger contacts on live objects in a small scene. Point tests run on
 * the colliders themselves and through Physics2D, where depth and enabling order decide the
 * sequence of hits. Trigger tests move an object between steps of the runtime, because contacts
 * are found once per frame, and read the outcome from a journal shared by both sides. The last
 * test builds colliders from scene text instead of code.
 */
#include "engine/physics2d.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"

using namespace isle::engine;

namespace {
// GoogleTest builds a new fixture for each test, so every test has its own Runtime and starts from
// an empty scene.
struct PhysicsTest : testing::Test {
    Runtime rt;
    void SetUp() override {
        rt.scenes().RegisterBuilder("map", [](Scene&) {});
        rt.scenes().LoadScene("map");
    }
    template <class C>
    C* Make(const std::string& name, Vec3 pos) {
        auto* go = GameObject::Create(name);
        // The position is set before the component is added, so the collider starts out in its
        // place.
        go->transform().localPosition = pos;
        return go->AddComponent<C>();
    }
    static std::vector<std::string> Names(const std::vector<Collider2D*>& hits) {
        std::vector<std::string> out;
        for (auto* c : hits) out.push_back(c->gameObject().name);
        return out;
    }
};

// Set journal before the first contact, since the handlers use it without a check. Pointing
// several logs at one vector shows the order in which the sides were told.
struct TriggerLog : Component, ITriggerHandler2D {
    std::vector<std::string>* journal = nullptr;
    void OnTriggerEnter2D(const TriggerContact2D& c) override {
        journal->push_back(gameObject().name + " enter " + c.otherTag + (c.other ? "" : " (gone)"));
    }
    void OnTriggerExit2D(const TriggerContact2D& c) override {
        journal->push_back(gameObject().name + " exit " + c.otherTag + (c.other ? "" : " (gone)"));
    }
};
}  // namespace

TEST_F(PhysicsTest, ShapesFollowTheirObjectsPlacement) {
    auto* box = Make<BoxCollider2D>("box", {10, 0, 0});
    box->size = {4, 1};
    box->gameObject().transform().localRotationZ = 90;  // now 1 wide, 4 tall
    // Relative to the centre this is (0.4, 1.9), inside half extents of 0.5 by 2 after the turn.
    // The next point lies 1.9 to the side, which only the unrotated box would hold.
    EXPECT_TRUE(box->OverlapPoint({10.4f, 1.9f}));
    EXPECT_FALSE(box->OverlapPoint({11.9f, 0}));

    auto* circle = Make<CircleCollider2D>("circle", {0, 0, 0});
    circle->offset = {1, 0};
    circle->gameObject().transform().localScale = {2, 1, 1};  // offset and radius scale with the object
    // The offset of 1 doubles to a centre at x 2, and the two points bracket the right edge near x
    // 3.
    EXPECT_TRUE(circle->OverlapPoint({2.9f, 0}));
    EXPECT_FALSE(circle->OverlapPoint({3.1f, 0}));

    auto* parent = GameObject::Create("holder");
    parent->transform().localPosition = {-5, -5, 0};
    auto* poly = Make<PolygonCollider2D>("poly", {0, 0, 0});
    poly->gameObject().SetParent(parent, false);
    poly->points = {{0, 0}, {4, 0}, {4, 4}, {3, 4}, {3, 1}, {1, 1}, {1, 4}, {0, 4}};  // a U
    // With the holder at (-5, -5) this is local (0.5, 3), in the left arm. The next points are
    // local (2, 3), between the arms, and (2, 0.5), in the base.
    EXPECT_TRUE(poly->OverlapPoint({-4.5f, -2}));
    EXPECT_FALSE(poly->OverlapPoint({-3, -2}));  // in the notch of the U
    EXPECT_TRUE(poly->OverlapPoint({-3, -4.5f}));
}

TEST_F(PhysicsTest, HitsAtAPointComeInTheSameOrderEveryTime) {
    auto* back = Make<BoxCollider2D>("back", {0, 0, 1});
    auto* b1 = Make<BoxCollider2D>("first", {0.2f, 0, 0});
    auto* b2 = Make<CircleCollider2D>("second", {-0.2f, 0, 0});
    auto* front = Make<BoxCollider2D>("front", {0, 0.1f, -0.5f});
    Make<BoxCollider2D>("elsewhere", {5, 5, -1});
    (void)back, (void)b1, (void)b2, (void)front;
    auto& physics = Physics2D::Current();
    // Depths are -0.5, 0, 0 and 1; the two at 0 follow the order they were made in. The box at z
    // -1 would lead the list but does not reach this point.
    const std::vector<std::string> expect = {"front", "first", "second", "back"};
    for (int run = 0; run < 3; ++run) EXPECT_EQ(Names(physics.OverlapPointAll({0, 0.2f})), expect);
    b1->gameObject().SetActive(false);
    EXPECT_EQ(Names(physics.OverlapPointAll({0, 0.2f})), (std::vector<std::string>{"front", "second", "back"}));
    b1->gameObject().SetActive(true);  // re-enabled: now the latest of its depth
    EXPECT_EQ(Names(physics.OverlapPointAll({0, 0.2f})), (std::vector<std::string>{"front", "second", "first", "back"}));
    EXPECT_EQ(physics.OverlapPoint({9, 9}), nullptr);
}

TEST_F(PhysicsTest, TriggerEnterAndExitCarryTheOthersTag) {
    std::vector<std::string> journal;
    auto* zone = Make<BoxCollider2D>("zone", {0, 0, 0});
    zone->size = {2, 2};
    zone->isTrigger = true;
    zone->gameObject().tag = "Zone";
    zone->gameObject().AddComponent<TriggerLog>()->journal = &journal;
    auto* walker = Make<CircleCollider2D>("walker", {5, 0, 0});
    walker->gameObject().tag = "Player";
    walker->gameObject().AddComponent<TriggerLog>()->journal = &journal;
    auto* rock = Make<BoxCollider2D>("rock", {6, 0, 0});  // two solids never trigger
    (void)rock;

    rt.Step(0.1f);
    EXPECT_TRUE(journal.empty());
    // The zone reaches x 1, so the walker's centre is still outside and only the rim of its circle
    // overlaps.
    walker->gameObject().transform().localPosition = {1.2f, 0, 0};
    rt.Step(0.1f);
    EXPECT_EQ(journal, (std::vector<std::string>{"zone enter Player", "walker enter Zone"}));
    rt.Step(0.1f);
    EXPECT_EQ(journal.size(), 2u);  // staying inside is no news
    walker->gameObject().transform().localPosition = {3, 0, 0};
    rt.Step(0.1f);
    // The zone was enabled first and has the lower serial, so it is told first and the walker's
    // line comes last.
    EXPECT_EQ(journal.back(), "walker exit Zone");
    walker->gameObject().transform().localPosition = {0, 0, 0};
    rt.Step(0.1f);
    // Drops the earlier exit and the new entry, leaving only what the destruction causes.
    journal.clear();
    GameObject::Destroy(&walker->gameObject());
    rt.Step(0.1f);
    rt.Step(0.1f);
    // The walker is gone and hears nothing, while the zone gets the remembered tag with a null
    // other. The second step adds no repeat.
    EXPECT_EQ(journal, (std::vector<std::string>{"zone exit Player (gone)"}));
}

TEST_F(PhysicsTest, CollidersReadTheirFieldsFromScenes) {
    // Scene text names components by these strings, so they are registered before the load.
    ComponentRegistry::Register<BoxCollider2D>("BoxCollider2D");
    ComponentRegistry::Register<CircleCollider2D>("CircleCollider2D");
    ComponentRegistry::Register<PolygonCollider2D>("PolygonCollider2D");
    rt.assets().Set("scenes/shapes", R"({"objects": [
        {"name": "b", "position": [0, 0, 0], "components": [{"type": "BoxCollider2D", "fields": {"size": [2, 1], "offset": [1, 0], "isTrigger": true}}]},
        {"name": "c", "position": [0, 0, 0], "components": [{"type": "CircleCollider2D", "fields": {"radius": 3}}]},
        {"name": "p", "position": [0, 0, 0], "components": [{"type": "PolygonCollider2D", "fields": {"points": [[0, 0], [1, 0], [0, 1]]}}]}]})");
    ASSERT_NE(rt.scenes().LoadScene("shapes", LoadSceneMode::Additive), nullptr);
    auto* b = rt.FindObjectOfType<BoxCollider2D>();
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->isTrigger);
    // Size 2 by 1 shifted by 1 spans x 0 to 2 and y -0.5 to 0.5; without the offset, x would end
    // at 1.
    EXPECT_TRUE(b->OverlapPoint({1.9f, 0.4f}));
    EXPECT_EQ(rt.FindObjectOfType<CircleCollider2D>()->radius, 3);
    EXPECT_EQ(rt.FindObjectOfType<PolygonCollider2D>()->points.size(), 3u);
    // The second point has a single number. That one bad field makes the whole load return null,
    // with a log line.
    rt.assets().Set("scenes/badshape", R"({"objects": [{"name": "p", "components": [{"type": "PolygonCollider2D", "fields": {"points": [[0, 0], [1]]}}]}]})");
    LogCapture log;
    EXPECT_EQ(rt.scenes().LoadScene("badshape", LoadSceneMode::Additive), nullptr);
    EXPECT_TRUE(log.Contains("malformed polygon point"));
}
