// The reward tile and the reward-preview tooltip: texts, icons as they arrive, and the tooltip's
// appearance once every icon is in.
#include "frame/popup/popup_gift_info.h"

#include "frame/popup/popup_gift_element.h"
#include "frame/popup/popup_gift_fixture.h"

namespace isle::frame {
namespace {

// Tests the tile and the tooltip against a sprite catalog whose answers can be delayed. SetUp adds
// a manager container holding the sprite controller to the popup fixture and steps until it is
// ready, since icons are requested through it. The tests then fill a tile or tooltip, let time
// pass around the delay, and check what is visible.
struct RewardPreviewTest : testing::PopupGiftFixture {
    // This can be bound during construction because the base fixture, and rt in it, is built
    // first.
    engine::SpriteCatalog& catalog = rt.Get<engine::SpriteCatalog>();

    void SetUp() override {
        PopupGiftFixture::SetUp();
        auto* c = engine::GameObject::Create("ManagerContainer")->AddComponent<ManagerContainer>();
        c->managerGroups = {{{std::make_shared<SpriteController>()}}};
        // Initialisation may take several frames. Five steps are the limit, and the assertion then
        // stops the test before its body runs.
        for (int i = 0; i < 5 && !c->HasInit(); ++i) rt.Step(DT);
        ASSERT_TRUE(c->HasInit());
        for (const char* id : {"ss_003", "ss_001", "m_1"}) catalog.Add(std::string("Icons/") + id + ".png");
    }

    PopupGiftInfo* Tooltip(int slots) {
        auto* go = engine::GameObject::Create("PopupGiftInfo", uiRoot);
        auto* info = go->AddComponent<PopupGiftInfo>();
        // Image and text are added in pairs, so the same index in both lists means the same slot.
        for (int j = 0; j < slots; ++j) {
            info->imageGift.emplace_back(engine::GameObject::Create("Image", go)->AddComponent<engine::Image>());
            info->textGiftQuantity.emplace_back(engine::GameObject::Create("Quantity", go)->AddComponent<engine::Text>());
        }
        return info;
    }
};

TEST_F(RewardPreviewTest, ATileShowsTheNameTheAmountAndTheIcon) {
    auto* tile = PopupGiftElement::Create(uiRoot);
    tile->Init("ss_003", 25);
    // The amount is checked before any frame has passed; the name and icon are given one frame to
    // arrive.
    EXPECT_EQ(tile->textQuantity->text, "x25");
    rt.Step(DT);
    EXPECT_EQ(tile->textName->text, "Coin");
    EXPECT_EQ(tile->icon->spriteKey(), "Icons/ss_003.png");
}

TEST_F(RewardPreviewTest, ATileReusedBeforeItsIconArrivesKeepsTheNewerIcon) {
    // The first icon would arrive at 0.5 s, after the newer one. Waiting a full second lets the
    // late answer come in, so an overwrite would be seen.
    catalog.SetScript("Icons/ss_003.png", {.delaySeconds = 0.5f});
    auto* tile = PopupGiftElement::Create(uiRoot);
    tile->Init("ss_003", 1);
    tile->Init("ss_001", 2);
    Frames(1);
    EXPECT_EQ(tile->icon->spriteKey(), "Icons/ss_001.png");
    EXPECT_EQ(tile->textQuantity->text, "x2");
}

TEST_F(RewardPreviewTest, TheTooltipHidesSpareSlotsAndShowsOnceEveryIconArrived) {
    catalog.SetScript("Icons/m_1.png", {.delaySeconds = 0.5f});
    PopupGiftInfo* info = Tooltip(3);
    info->Init({{"ss_003", 40}, {"m_1", 2}});
    EXPECT_FALSE(info->gameObject().activeSelf());
    // activeSelf is the slot's own flag, so it is true here although the tooltip above it is
    // hidden.
    EXPECT_TRUE(info->imageGift[1]->gameObject().activeSelf());
    EXPECT_FALSE(info->imageGift[2]->gameObject().activeSelf());
    EXPECT_FALSE(info->textGiftQuantity[2]->gameObject().activeSelf());
    EXPECT_EQ(info->textGiftQuantity[0]->text, "40");
    // The two waits lie on either side of the 0.5 s delay: 0.3 s, then 0.6 s.
    Frames(0.3f);
    EXPECT_FALSE(info->gameObject().activeSelf());  // one icon is still on its way
    Frames(0.3f);
    EXPECT_TRUE(info->gameObject().activeSelf());
    EXPECT_EQ(info->imageGift[1]->spriteKey(), "Icons/m_1.png");
    Frames(0.5f);
    EXPECT_FLOAT_EQ(info->gameObject().transform().localScale.x, 1);

    Tap();  // any press puts it away
    // The closing scale takes 0.25 s and the tap only about 0.033 s, so the object is still active
    // here.
    EXPECT_TRUE(info->gameObject().activeSelf());
    Frames(0.3f);
    EXPECT_FALSE(info->gameObject().activeSelf());
}

TEST_F(RewardPreviewTest, ALongerListThanTheSlotsIsLoggedAndFillsTheSlotsThereAre) {
    PopupGiftInfo* info = Tooltip(1);
    engine::LogCapture log;
    info->Init({{"ss_003", 1}, {"ss_001", 2}});
    EXPECT_TRUE(log.Contains("PopupGiftInfo: a preview of 2 rewards has only 1 slots"));
    // Only the slot in use asks for an icon, so one answer is enough. Counting both rewards would
    // leave the tooltip hidden for good.
    rt.Step(DT);
    EXPECT_TRUE(info->gameObject().activeSelf());
    EXPECT_EQ(info->imageGift[0]->spriteKey(), "Icons/ss_003.png");
}

}  // namespace
}  // namespace isle::frame
