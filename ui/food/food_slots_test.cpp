// The feeding widgets: an entry hidden below its unlock level, a shown count the owner lowers until the
// next data change, and a slot emptied by eating or by its cancel button.
#include "ui/food/food_slots.h"

#include "ui/ui_fixture.h"

namespace isle::ui {
namespace {

// The tool table is in place before Start(), and level 2 lies between the two unlock levels, so
// t_hay shows and t_cake hides.
struct FoodSlotsTest : testing::UiFixture {
    FoodSlotsTest() {
        tables->assets["Config/ConfigTools"] = R"([{"id":"t_hay","unlockLevel":1,"foodFor":"a_01"},
            {"id":"t_cake","unlockLevel":5,"foodFor":"a_02"}])";
        Start();
        data::DataWrapperInfo::SetLevel(2);
    }
    FoodElement* Entry() {
        auto* go = engine::GameObject::Create("food", root);
        auto* e = go->AddComponent<FoodElement>();
        e->icon = AddPart<engine::Image>(*go, "icon");
        e->textCount = AddPart<engine::Text>(*go, "textCount");
        e->select = engine::GameObject::Create("select", go);
        return e;
    }
    SlotEating* Slot() {
        auto* go = engine::GameObject::Create("slot", root);
        auto* s = go->AddComponent<SlotEating>();
        s->icon = AddPart<engine::Image>(*go, "icon");
        s->btnCancel = engine::GameObject::Create("btnCancel", go);
        return s;
    }
    template <class T>
    T* AddPart(engine::GameObject& parent, const char* name) {
        return engine::GameObject::Create(name, &parent)->AddComponent<T>();
    }
};

TEST_F(FoodSlotsTest, AnEntryBelowItsUnlockLevelStaysHiddenAndNeverCallsBack) {
    int pressed = 0;
    auto* cake = Entry();
    cake->Init("t_cake", [&](FoodElement&) { ++pressed; });
    EXPECT_FALSE(cake->gameObject().activeSelf());
    // Pressed directly although the entry is hidden, which shows that no callback was stored, not
    // merely that no press can reach it.
    cake->OnPointerDown({});
    EXPECT_EQ(pressed, 0);

    auto* hay = Entry();
    // Adds 1 for the right entry and 100 for any other, so the single sum checks both the number
    // of presses and the argument.
    hay->Init("t_hay", [&](FoodElement& e) { pressed += &e == hay ? 1 : 100; });
    EXPECT_TRUE(hay->gameObject().activeSelf());
    EXPECT_FALSE(hay->select->activeSelf());
    hay->OnPointerDown({});
    EXPECT_EQ(pressed, 1);
}

TEST_F(FoodSlotsTest, TheShownCountDropsUntilTheNextDataChange) {
    data::DataWrapperItem::AddItem("t_hay", 5);
    auto* hay = Entry();
    hay->Init("t_hay", {});
    EXPECT_EQ(hay->textCount->text, "x5");
    // Only the label drops to 4; the inventory still holds 5, and the data change writes that
    // back.
    hay->SetChangeQuantity(-1);
    EXPECT_EQ(hay->textCount->text, "x4");
    EXPECT_EQ(data::DataWrapperItem::GetItem("t_hay"), 5);
    DataChange();
    EXPECT_EQ(hay->textCount->text, "x5");
}

TEST_F(FoodSlotsTest, EatingEmptiesTheSlotSilentlyAndCancelRunsItsActionOnce) {
    int cancelled = 0;
    auto* slot = Slot();
    EXPECT_FALSE(slot->IsActive());
    // With a sprite already set, Init shows the icon at once and HasFood needs no loaded image.
    slot->icon->SetSprite(engine::Sprite{"Icons/t_hay.png", {64, 64}});
    slot->Init("t_hay", [&] { ++cancelled; });
    EXPECT_TRUE(slot->IsActive());
    EXPECT_TRUE(slot->HasFood());
    EXPECT_TRUE(slot->btnCancel->activeSelf());
    // Eating clears the slot but leaves the cancel callback uncalled, hence the count of 0.
    slot->OnEating();
    EXPECT_FALSE(slot->IsActive());
    EXPECT_FALSE(slot->HasFood());
    EXPECT_FALSE(slot->btnCancel->activeSelf());
    EXPECT_EQ(cancelled, 0);

    // The slot has to be filled again, because eating cleared its Id and hid its button.
    slot->Init("t_hay", [&] { ++cancelled; });
    slot->OnClickCancel();
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(slot->Id, "");
    EXPECT_FALSE(slot->btnCancel->activeSelf());
}

}  // namespace
}  // namespace isle::ui
