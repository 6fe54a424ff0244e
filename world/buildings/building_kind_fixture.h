// Test fixture of the building kinds: an island scene, the recording seams, a bus journal, a clock the
// test moves, and buildings made in code with the children their templates would give them.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui_widgets.h"
#include "frame/game_utils_analytics.h"
#include "world/map/island_fixture.h"
#include "world/seams/recording_services.h"

namespace isle::world::testing {

struct BuildingKindFixture : IslandFixture {
    MapManager* m = nullptr;
    RecordingServices services;
    // Every message of the kinds as "<type> <payload>", in the services' journal.
    struct Bus : frame::IMessageHandle {
        Journal& j;
        explicit Bus(Journal& journal) : j(journal) {}
        void Handle(const frame::Message& msg) override {
            std::string line = "message " + std::to_string(int(msg.type));
            for (size_t i = 0; i < msg.size(); ++i)
                if (auto* s = msg.Get<std::string>(i)) line += " " + *s;
            j.push_back(line);
        }
    } kindBus{services.journal};

    BuildingKindFixture() {
        for (int r = 0; r < 8; ++r) rows.push_back("00000000");
        AddDecorArea(0, true);
        now = 100000;
    }

    void SetUp() override {
        Start();
        m = Load();
        ASSERT_NE(m, nullptr);
        rt.Step(0.02f);
        services.Install({0, 0});
        auto* bus = frame::ManagerContainer::GetManager<frame::MessageManager>();
        bus->AddSubscriber(frame::QenMessageType::OnMiningResource, &kindBus);
        auto& analytics = frame::CurrencyAnalytics::Get();
        analytics.logResourceEarn = [this](int, const std::string& currency, const std::string& source, int amount,
                                           const std::string& group) {
            services.journal.push_back("earn " + currency + " " + source + " " + std::to_string(amount) + " " + group);
        };
        analytics.logResourceSpend = [this](int, const std::string& currency, const std::string& source, int amount,
                                            const std::string& group) {
            services.journal.push_back("spend " + currency + " " + source + " " + std::to_string(amount) + " " + group);
        };
    }

    engine::GameObject* Child(engine::GameObject* parent, const std::string& name, bool active = true) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->SetParent(parent, false);
        go->SetActive(active);
        return go;
    }

    // A building of kind T with its saved state at `level`, not yet set up.
    template <class T>
    T* Make(const std::string& id, int level) {
        data::DataWrapperBuilding::CreateBuilding(id, {0, 0})->level = level;
        T* b = engine::GameObject::Create(id)->AddComponent<T>();
        b->id = id;
        return b;
    }
};

}  // namespace isle::world::testing
