/*
 * Checks a four-paper book's visible pages, timed turns and drags. The fixture fills a BookView
 * with named pages, and the tests turn them by button or drag and compare the current paper, the
 * page names and the event counts. Timed turns progress only when the runtime is stepped, while
 * drags and zero-length turns take effect at once.
 */
#include "engine/ui_book_view.h"

#include <gtest/gtest.h>

#include "engine/runtime.h"

using namespace isle::engine;

namespace {

// Four papers, turnable 1 to 2: the shape a three-set card book has.
struct BookTest : testing::Test {
    Runtime rt;
    BookView* book = nullptr;
    void SetUp() override {
        GameObject* go = GameObject::Create("Book");
        book = go->AddComponent<BookView>();
        // The index in each name lets a test tell which paper and which side is showing.
        for (int i = 0; i < 4; ++i)
            book->papers.push_back({GameObject::Create("Page_" + std::to_string(i) + "_Front", go),
                                    GameObject::Create("Page_" + std::to_string(i) + "_Back", go)});
        book->StartFlippingPaper = 1;
        book->EndFlippingPaper = 2;
    }
};

TEST_F(BookTest, CurrentPaperShowsTheSpread) {
    book->SetCurrentPaper(2);
    EXPECT_EQ(book->leftPage()->name, "Page_1_Back");
    EXPECT_EQ(book->rightPage()->name, "Page_2_Front");
    book->SetCurrentPaper(0);
    EXPECT_EQ(book->leftPage(), nullptr);
    // Past the end is clamped to 4, the closed book with nothing on the right.
    book->SetCurrentPaper(9);
    EXPECT_EQ(book->currentPaper(), 4);
    EXPECT_EQ(book->rightPage(), nullptr);
    // One redraw per SetCurrentPaper call, the clamped one included.
    EXPECT_EQ(book->redrawCount(), 3);
}

TEST_F(BookTest, ButtonTurnRunsOneAtATimeWithinRange) {
    book->SetCurrentPaper(1);
    int done = 0, flips = 0;
    book->OnFlip.AddListener([&] { ++flips; });
    EXPECT_FALSE(book->CanFlip(BookView::FlipMode::LeftToRight));  // paper 0 may not be turned
    ASSERT_TRUE(book->AutoFlip(BookView::FlipMode::RightToLeft, 0.5f, [&] { ++done; }));
    // While the first turn runs, both a second button turn and a drag are refused, even though the
    // range would allow them.
    EXPECT_FALSE(book->AutoFlip(BookView::FlipMode::RightToLeft, 0.5f));
    EXPECT_FALSE(book->DragFlip(BookView::FlipMode::RightToLeft));
    rt.Step(0.25f);
    EXPECT_EQ(book->currentPaper(), 1);
    // The two quarter seconds add up to exactly 0.5, so the turn ends in this frame.
    rt.Step(0.25f);
    EXPECT_EQ(book->currentPaper(), 2);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(flips, 0);  // only drags raise the flip event
    ASSERT_TRUE(book->AutoFlip(BookView::FlipMode::RightToLeft, 0));
    EXPECT_EQ(book->currentPaper(), 3);
    EXPECT_FALSE(book->CanFlip(BookView::FlipMode::RightToLeft));  // past the last turnable paper
}

TEST_F(BookTest, DragTurnRaisesFlipEvenWhenThePageFallsBack) {
    book->SetCurrentPaper(2);
    std::vector<int> seen;
    // Records the paper at the time of the event, which shows that a completed drag moves the page
    // before raising it.
    book->OnFlip.AddListener([&] { seen.push_back(book->currentPaper()); });
    EXPECT_TRUE(book->DragFlip(BookView::FlipMode::LeftToRight));
    EXPECT_TRUE(book->DragFlip(BookView::FlipMode::RightToLeft, false));
    // Would move paper 0, below the range, so it is refused and adds no third entry.
    EXPECT_FALSE(book->DragFlip(BookView::FlipMode::LeftToRight));
    EXPECT_EQ(seen, (std::vector<int>{1, 1}));
}

}  // namespace
