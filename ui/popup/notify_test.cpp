// The toast: one text at a time, a fresh two seconds per show, and the data layer's toast hook.
#include "ui/popup/notify.h"

#include "data/data_links.h"
#include "ui/ui_fixture.h"

namespace isle::ui {
namespace {

struct Toast : testing::UiFixture {
    Notify* n = nullptr;
    Toast() {
        Notify::LinkDataLayer();
        n = Notify::Instance();
    }
    float Scale() const { return n->popup->transform().localScale.x; }
    float Alpha() const { return n->canvasGroup->alpha; }
    bool Shown() const { return n->gameObject().activeSelf(); }
};

TEST_F(Toast, ALoneShowGrowsInStaysTwoSecondsAndIsGoneAtTwoAndAHalf) {
    data::DataLinks::Get().NotifyShow("Not enough energy");  // through the data layer's hook
    EXPECT_TRUE(Shown());
    EXPECT_EQ(n->conten->text, "Not enough energy");
    EXPECT_FLOAT_EQ(Scale(), 0.5f);
    EXPECT_EQ(Alpha(), 0);
    Frames(0.55f);
    EXPECT_FLOAT_EQ(Scale(), 1);
    EXPECT_FLOAT_EQ(Alpha(), 1);
    Frames(1.4f);  // 1.95 s
    EXPECT_FLOAT_EQ(Alpha(), 1);
    Frames(0.3f);  // hiding
    EXPECT_LT(Alpha(), 1);
    EXPECT_TRUE(Shown());
    Frames(0.3f);  // 2.55 s
    EXPECT_FALSE(Shown());
}

TEST_F(Toast, ASecondShowASecondLaterReplacesTheTextAndMovesTheHide) {
    n->Show("first");
    Frames(1.0f);
    n->Show("second");
    EXPECT_EQ(n->conten->text, "second");
    EXPECT_FLOAT_EQ(Scale(), 0.5f);
    EXPECT_EQ(Alpha(), 0);
    Frames(1.9f);  // 2.9 s after the first: its hide would have run at 2
    EXPECT_FLOAT_EQ(Alpha(), 1);
    Frames(0.7f);  // 3.6 s: the second's hide ran at 3 and ended at 3.5
    EXPECT_FALSE(Shown());
}

TEST_F(Toast, AShowWhileHidingGrowsBackAndStaysAFullTwoSeconds) {
    n->Show("first");
    Frames(2.25f);  // half-way out
    ASSERT_LT(Alpha(), 1);
    n->Show("again");
    EXPECT_TRUE(Shown());
    Frames(0.5f);  // the stopped fade-out never deactivates it
    EXPECT_TRUE(Shown());
    EXPECT_FLOAT_EQ(Alpha(), 1);
    Frames(1.45f);  // 1.95 s after the second show
    EXPECT_FLOAT_EQ(Alpha(), 1);
    EXPECT_EQ(n->conten->text, "again");
    Frames(0.6f);
    EXPECT_FALSE(Shown());
}

}  // namespace
}  // namespace isle::ui
