/*
 * Checks EaseValue against a table of hand-set midpoints, then the overshoot argument and the
 * clamping. The ends are compared exactly, because EaseValue returns them without computing the
 * curve, while midpoints get a small tolerance. A new curve needs its own row in the table, as
 * nothing here walks the enum.
 */
#include "engine/ease.h"

#include <gtest/gtest.h>

using namespace isle::engine;

TEST(Ease, EveryCurveAtZeroHalfAndOne) {
    struct Case {
        Ease ease;
        float half;
    };
    const Case cases[] = {
        {Ease::Linear, 0.5f},        {Ease::InQuad, 0.25f},      {Ease::OutQuad, 0.75f},
        {Ease::InOutQuad, 0.5f},     {Ease::InCubic, 0.125f},    {Ease::OutCubic, 0.875f},
        {Ease::InOutCubic, 0.5f},    {Ease::InSine, 0.2928932f}, {Ease::OutSine, 0.7071068f},
        {Ease::InOutSine, 0.5f},     {Ease::InExpo, 0.03125f},   {Ease::OutExpo, 0.96875f},
        {Ease::InOutExpo, 0.5f},     {Ease::InBack, -0.0876975f}, {Ease::OutBack, 1.0876975f},
        {Ease::InOutBack, 0.5f},     {Ease::OutBounce, 0.765625f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(EaseName(c.ease)));
        EXPECT_EQ(EaseValue(c.ease, 0), 0.0f);
        EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.half, 1e-5f);
        EXPECT_EQ(EaseValue(c.ease, 1), 1.0f);
    }
}

TEST(Ease, OvershootShapesTheBackCurvesAndInputIsClamped) {
    EXPECT_NEAR(EaseValue(Ease::OutBack, 0.5f, 0), 0.875f, 1e-6f);  // no overshoot: the cubic
    // At t = 0.7, u is -0.3, so an overshoot of 1.2 gives 1 - 0.0594 + 0.108 = 1.0486.
    EXPECT_GT(EaseValue(Ease::OutBack, 0.7f, 1.2f), 1.0f);
    EXPECT_GT(EaseValue(Ease::OutBack, 0.7f, 2.5f), EaseValue(Ease::OutBack, 0.7f, 1.2f));
    EXPECT_EQ(EaseValue(Ease::OutCubic, -3), 0.0f);
    EXPECT_EQ(EaseValue(Ease::OutCubic, 7), 1.0f);
}
