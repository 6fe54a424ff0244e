// The ambient loop follows the main camera in and out of the zone, and no other collider.
#include "world/tools/music_zone.h"

#include <gtest/gtest.h>

#include "engine/runtime.h"
#include "frame/audio_manager.h"
#include "frame/manager_container.h"

namespace isle::world {
namespace {

// One trigger zone at the origin and two movers that start outside it. They differ in tag, which
// is what the zone decides by.
struct SoundZone : ::testing::Test {
    engine::Runtime rt;
    std::shared_ptr<frame::AudioManager> audio = std::make_shared<frame::AudioManager>();
    engine::GameObject* camera = nullptr;
    engine::GameObject* gull = nullptr;

    void SetUp() override {
        rt.scenes().RegisterBuilder("MAP_0", [](engine::Scene&) {});
        rt.scenes().LoadScene("MAP_0");
        auto* c = engine::GameObject::Create("ManagerContainer")->AddComponent<frame::ManagerContainer>();
        c->managerGroups = {{{audio}}};
        // The zone reaches the audio manager through the container, so the container is stepped,
        // for at most five frames, until it reports that it is ready.
        for (int i = 0; i < 5 && !c->HasInit(); ++i) rt.Step(1.0f / 60);
        ASSERT_TRUE(c->HasInit());

        engine::GameObject* zone = engine::GameObject::Create("Beach");
        auto* box = zone->AddComponent<engine::BoxCollider2D>();
        // The box reaches 2 units from its centre to each side, so (1, 1) is inside and the
        // movers' start at (10, 10) is well outside.
        box->size = {4, 4};
        box->isTrigger = true;
        zone->AddComponent<MusicZone>()->clip = "waves";
        camera = Mover("Main Camera", "MainCamera");
        gull = Mover("Gull", "Untagged");
        // A first step with both movers outside, so that later moves count as entering.
        rt.Step(0.02f);
    }
    engine::GameObject* Mover(const std::string& name, const std::string& tag) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->tag = tag;
        go->transform().localPosition = {10, 10, 0};
        go->AddComponent<engine::CircleCollider2D>()->radius = 0.1f;
        return go;
    }
    // True only for a "waves" source that is playing and set to loop, so a one-shot of the same
    // clip would not pass.
    bool Looping() const {
        auto it = audio->sfxList.find("waves");
        if (it == audio->sfxList.end()) return false;
        for (const auto& s : it->second)
            if (s && s->isPlaying() && s->loop) return true;
        return false;
    }
};

TEST_F(SoundZone, LoopsWhileTheMainCameraIsInside) {
    // The gull enters first and alone, which shows that an untagged collider starts nothing.
    gull->transform().localPosition = {0, 0, 0};
    rt.Step(0.02f);
    EXPECT_FALSE(Looping());

    camera->transform().localPosition = {1, 1, 0};
    rt.Step(0.02f);
    EXPECT_TRUE(Looping());

    // The gull leaves while the camera stays, so a stop that ignored the tag would show here.
    gull->transform().localPosition = {10, 10, 0};  // another collider leaving changes nothing
    rt.Step(0.02f);
    EXPECT_TRUE(Looping());

    camera->transform().localPosition = {10, 10, 0};
    rt.StepFor(1.5f, 0.05f);  // past the fade
    EXPECT_FALSE(Looping());
}

}  // namespace
}  // namespace isle::world
