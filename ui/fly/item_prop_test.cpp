// Reward fly-outs: how many icons, their stagger per target, where each item flies, when the two kinds
// of flight start, the counted fly-out, and the floating texts.
#include "ui/fly/item_prop.h"

#include <set>

#include "ui/ui_fixture.h"

namespace isle::ui {
namespace {

using data::CountObject;

// Every test starts with a built HUD and a `source` object that transform spawns fly from. The
// targets come from `hud`, the parent canvases from `holder`.
struct FlyOut : testing::UiFixture {
    engine::GameObject* source = nullptr;
    FlyOut() {
        BuildHud();
        source = engine::GameObject::Create("Source", root);
        source->AddComponent<engine::RectTransform>();
    }
    // Delays of the flying icons bound for `target`, in spawn order.
    std::vector<float> Delays(engine::GameObject* target) {
        std::vector<float> out;
        for (ItemProp* p : Icons())
            if (p->target.get() == target) out.push_back(p->delay);
        return out;
    }
    // Looks at the image's own object, not the ItemProp's: an icon still waiting out its delay is
    // already listed by Icons() while its image is hidden.
    bool IconShown(ItemProp* p) const { return p->icon->gameObject().activeSelf(); }
};

std::vector<float> Stagger(int n) {
    std::vector<float> out;
    // Multiplies for each icon instead of adding STAGGER up, because the tests compare the floats
    // exactly and a running sum could round differently. Stagger(3) is 0, 0.08, 0.16.
    for (int i = 0; i < n; ++i) out.push_back(static_cast<float>(i) * ItemProp::STAGGER);
    return out;
}

TEST_F(FlyOut, AThousandCoinsFlyThirtyIconsTheStaggerApart) {
    ItemProp::Spawn("ss_003", 1000, *source, true);
    // The amount 1000 is capped at MAX_ICONS.
    EXPECT_EQ(Icons().size(), 30u);
    EXPECT_EQ(Delays(hud->coinIcon.get()), Stagger(30));
    // Six seconds cover the last icon: its delay is 29 × 0.08 = 2.32 s, it starts from a transform
    // at twice that, 4.64 s, and scatter plus flight add at most 1.2 s, which gives 5.84 s.
    Frames(6);
    EXPECT_TRUE(Icons().empty());  // all landed and back in the pool
}

TEST_F(FlyOut, TheStaggerCountsPerTargetAcrossTheWholeList) {
    ItemProp::Spawn({CountObject("ss_001", 3), CountObject("ss_003", 2), CountObject("m_01", 2), CountObject("m_02", 2)},
                    *source, false);
    EXPECT_EQ(Delays(hud->gemIcon.get()), Stagger(3));
    EXPECT_EQ(Delays(hud->coinIcon.get()), Stagger(2));
    // The bag's delays run on from m_01 to m_02 as 0, 0.08, 0.16, 0.24, while gems and coins each
    // begin at 0 again.
    EXPECT_EQ(Delays(hud->bag.get()), Stagger(4));  // two materials share one stagger
    for (ItemProp* p : Icons()) EXPECT_EQ(p->gameObject().parent(), holder->itemPropCanvasMain.get());
}

TEST_F(FlyOut, EachItemFliesToItsCounter) {
    const std::pair<const char*, engine::GameObject*> cases[] = {
        {"set_01", hud->cardCollectionIcon.get()}, {"bomb_1", hud->buildIcon.get()}, {"d_01", hud->buildIcon.get()},
        {"ss_001", hud->gemIcon.get()},           {"ss_000", hud->energyIcon.get()}, {"ss_003", hud->coinIcon.get()},
        {"ss_999", hud->expIcon.get()},           {"m_35", hud->bag.get()},          {"r_011", hud->bag.get()}};
    for (auto& [id, target] : cases) {
        SCOPED_TRACE(id);
        EXPECT_EQ(ItemProp::TargetOf(id), target);
    }
}

TEST_F(FlyOut, FromATransformAnIconStartsAtTwiceItsDelayFromAPointAtItsDelay) {
    ItemProp::Spawn("ss_001", 3, *source, true);
    ItemProp::Spawn("ss_003", 3, engine::Vec2{100, 100}, true);
    auto icons = Icons();
    ASSERT_EQ(icons.size(), 6u);
    ItemProp* third = nullptr;       // gems, delay 0.16: moves at 0.32 s
    ItemProp* thirdPoint = nullptr;  // coins, delay 0.16: moves at 0.16 s
    for (ItemProp* p : icons) {
        // Delays are 0, 0.08 and 0.16, so a bound of 0.15 picks the third icon without comparing
        // floats for equality. The two ids have different targets, so each has its own third icon.
        if (p->delay > 0.15f && p->itemId == "ss_001") third = p;
        if (p->delay > 0.15f && p->itemId == "ss_003") thirdPoint = p;
    }
    ASSERT_TRUE(third && thirdPoint);
    // 0.2 s lies between the two starts, 0.16 s and 0.32 s; the further 0.15 s brings the clock to
    // 0.35 s, past both.
    Frames(0.2f);
    EXPECT_FALSE(IconShown(third));
    EXPECT_TRUE(IconShown(thirdPoint));
    Frames(0.15f);
    EXPECT_TRUE(IconShown(third));
}

TEST_F(FlyOut, ACountedFlyOutCountsItsLabelDownAndCompletesOnce) {
    struct Case {
        int amount;
        std::string first, last;
    };
    // One icon lowers the label by one and at most 30 fly, so 50 ends at 20 and only amounts up to
    // 30 reach 0.
    for (const Case& c : {Case{50, "49", "20"}, Case{20, "19", "0"}}) {
        SCOPED_TRACE(c.amount);
        auto* label = engine::GameObject::Create("Price", root)->AddComponent<engine::Text>();
        label->SetText(std::to_string(c.amount));
        int completions = 0;
        std::vector<std::string> shown;
        ItemProp::Spawn("ss_001", c.amount, *source, hud->gemIcon.get(), true, label, [&] {
            ++completions;
            // Checked inside the callback, which proves the last count is on the label before the
            // completion runs.
            EXPECT_EQ(label->text, c.last);
        });
        for (int i = 0; i < 600 && completions == 0; ++i) {
            Frame();
            // Records each new text once. The first entry is the untouched amount, seen before any
            // icon lands, so the first countdown step is shown[1] and the total is one more than
            // the icons: 31 texts for 50, 21 for 20.
            if (shown.empty() || shown.back() != label->text) shown.push_back(label->text);
        }
        EXPECT_EQ(completions, 1);
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown[1], c.first);
        EXPECT_EQ(shown.back(), c.last);
        EXPECT_EQ(shown.size(), static_cast<size_t>(std::min(c.amount, 30) + 1));
        // Another second of frames would expose a late second completion.
        Frames(1);
        EXPECT_EQ(completions, 1);
    }
}

TEST_F(FlyOut, ACountedFlyOutWithTheUIHiddenEndsAtOnce) {
    holder->SetUIActive(false);
    auto* label = engine::GameObject::Create("Price", root)->AddComponent<engine::Text>();
    label->SetText("50");
    int completions = 0;
    ItemProp::Spawn("ss_001", 50, *source, hud->gemIcon.get(), true, label, [&] { ++completions; });
    EXPECT_TRUE(Icons().empty());
    // Without icons the label goes straight to 0, not to the 20 a visible run from 50 ends at. No
    // frame has run yet, so the completion came within Spawn itself.
    EXPECT_EQ(label->text, "0");
    EXPECT_EQ(completions, 1);
}

TEST_F(FlyOut, DecorationScoreTextsFloatAndGoBack) {
    EXPECT_EQ(ItemProp::DecorScoreText(15, true), "+15");
    EXPECT_EQ(ItemProp::DecorScoreText(15, false), "-15");
    ItemProp::SpawnDecorScoreText(15, true, engine::Vec2{10, 10}, true, 0);
    auto texts = holder->itemPropCanvasOverlay->GetComponentsInChildren<ItemProp>(false);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->textComponent->text, "+15");
    // The height is kept before any frame runs, as the later check needs the starting point.
    float y = texts[0]->gameObject().transform().localPosition.y;
    Frames(0.5f);
    EXPECT_GT(texts[0]->gameObject().transform().localPosition.y, y);
    EXPECT_LT(texts[0]->canvasGroup->alpha, 1);
    Frames(0.6f);
    // After 1.1 s the text has left the active children, so the canvas is searched again instead
    // of reading texts[0].
    EXPECT_TRUE(holder->itemPropCanvasOverlay->GetComponentsInChildren<ItemProp>(false).empty());
}

}  // namespace
}  // namespace isle::ui
