// The animal on a small island: feeding, production, collection up to retirement, early finishes and
// the count of its kind.
#include "objects/animal/animal.h"

#include "data/config/config_wrapper_animal.h"
#include "data/wrappers/data_wrapper_animal.h"
#include "data/wrappers/data_wrapper_info.h"
#include "objects/harvest_fixture.h"

namespace isle::objects {
namespace {

using nlohmann::json;
using testing::HarvestFixture;

struct AnimalTest : HarvestFixture {
    AnimalTest() {
        // Producing 10 min on one m_02; three harvests, then the farewell pays coins and experience.
        tables->assets["Config/ConfigAnimals"] = R"([{"id":"a_cow","requirement":{"id":"m_02","count":"1"},"harvestTime":10,
            "rewards":[{"id":"m_01","count":"3"}],"limitHarvestTime":3,
            "deathRewards":[{"id":"ss_003","count":"50"},{"id":"ss_999","count":"20"}]}])";
        Template("a_cow", "Animal", {{"id", "a_cow"}});
        auto* mm = frame::ManagerContainer::GetManager<frame::MessageManager>();
        for (auto t : {frame::QenMessageType::OnFinishTime, frame::QenMessageType::OnBuildHouse}) mm->AddSubscriber(t, &bus);
        ObjectsLinks::Get().ResourceMissingMultipleInit = [this](const std::vector<data::CountObject>& m, std::function<void()> done) {
            calls.push_back("missing " + m.at(0).id + " " + std::to_string(m.at(0).countValue));
            onBought = std::move(done);
        };
    }
    std::function<void()> onBought;

    void OpenAnimals() {
        if (!started_) {
            Start();
            started_ = true;
        }
        Open();
        bus.Take();
    }
    Animal* Place(Cell c) {
        engine::GameObject* o = rt.scenes().Instantiate("a_cow");
        o->transform().SetPosition({c.x + 0.5f, c.y + 0.5f, 0});
        rt.Step(0.05f);
        Animal* a = o->GetComponent<Animal>();
        a->area->position = c;
        a->CreateGridObject();
        return a;
    }
    Animal* First() {
        for (Animal* a : rt.FindAll<Animal>(true))
            if (a->gameObject().activeSelf()) return a;
        return nullptr;
    }
    void Tick() { rt.StepFor(1.1f, 0.05f); }
    std::vector<std::string> BuildHouse() {
        std::vector<std::string> out;
        for (auto& l : bus.Take())
            if (l.rfind("4 ", 0) == 0) out.push_back(l);
        return out;
    }
};

TEST_F(AnimalTest, ThreeHarvestsThenTheFourthTapRetiresItAndPaysOnce) {
    OpenAnimals();
    Animal* a = Place({5, 4});
    Own("m_02", 3);
    const int exp = data::DataWrapperInfo::Exp();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        a->OnClick();  // feed
        EXPECT_FALSE(a->state->IsHungry());
        now += 600;
        Tick();
        ASSERT_TRUE(a->canHarvest);
        a->OnClick();  // collect
        EXPECT_EQ(Has("m_01"), 3 * (round + 1));
    }
    EXPECT_TRUE(a->IsDead());
    EXPECT_TRUE(a->gameObject().Find("panelReward") == nullptr || a->gameObject().Find("panelReward")->activeSelf());
    Own("ss_003", 0);
    a->OnClick();
    EXPECT_EQ(Has("ss_003"), 50);
    EXPECT_EQ(Has("ss_999"), 0);
    EXPECT_EQ(data::DataWrapperInfo::Exp(), exp + 20);
    EXPECT_TRUE(data::DataWrapperAnimal::GetAnimalState("a_cow", 0) == nullptr);
}

TEST_F(AnimalTest, MissingFoodGoesThroughThePopupWhichFeedsOnceBought) {
    OpenAnimals();
    Animal* a = Place({5, 4});
    a->OnClick();
    EXPECT_EQ(calls.back(), "missing m_02 1");
    EXPECT_TRUE(a->state->IsHungry());
    Own("m_02", 1);
    onBought();
    EXPECT_FALSE(a->state->IsHungry());
    EXPECT_EQ(Has("m_02"), 0);
}

TEST_F(AnimalTest, SkipCostsAGemAtThirtyOneSecondsAndIsFreeAtThirty) {
    OpenAnimals();
    Animal* a = Place({5, 4});
    Animal* b = Place({7, 4});
    Own("m_02", 2);
    Own(Animal::GEM, 3);
    a->OnClick();
    b->OnClick();
    now += 600 - 31;
    a->OnClickComplete();
    EXPECT_EQ(Has(Animal::GEM), 2);
    now += 1;
    bus.Take();
    b->OnClickComplete();
    EXPECT_EQ(Has(Animal::GEM), 2);
    EXPECT_TRUE(b->canHarvest);
    for (auto& l : bus.Take()) EXPECT_NE(l, "37 feed");
}

TEST_F(AnimalTest, TheKindsCounterRisesOncePerPlacedAnimalAndNotAtReloads) {
    OpenAnimals();
    Place({5, 4});
    EXPECT_EQ(BuildHouse(), (std::vector<std::string>{"4 a_cow 0", "4 a_cow 1"}));
    Place({7, 4});
    EXPECT_EQ(BuildHouse(), (std::vector<std::string>{"4 a_cow 2"}));
    for (int reload = 0; reload < 2; ++reload) {
        Open();
        EXPECT_EQ(BuildHouse(), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace isle::objects
