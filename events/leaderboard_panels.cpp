// Leaderboard event panels and the season ranking view.
#include "events/leaderboard_panels.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "data/config/config_wrapper_order.h"
#include "data/save/data_controller.h"
#include "engine/ease.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/skeleton_graphic.h"
#include "engine/tween.h"
#include "events/event_ui_parts.h"
#include "events/leaderboard_icons.h"
#include "frame/game_utils.h"
#include "frame/manager_container.h"
#include "frame/manager_extension.h"
#include "frame/message_manager.h"
#include "frame/player_pref_controller.h"
#include "frame/popup/popup_gift.h"
#include "frame/time_manager.h"
#include "frame/utils.h"
#include "sdk/core/tovi_behaviour.h"
#include "ui/settings/avatar_panel.h"
#include "ui/settings/panel_motion.h"

namespace isle::events {
namespace {
using engine::GameObject;
using engine::Vec3;
// Builds and drives the event popup: an introduction shown once, a tutorial, and a ranking window
// with a strip of milestone boxes. Show picks the introduction or OpenList; OpenList turns to the
// tutorial until that has been seen, and otherwise starts the ranking view's Init. Init asks
// LeaderboardController for a snapshot, and LoadLeaderBoard turns it into rows, the player's
// score, box positions and scroll targets. A small pool of cells is laid over the rows by ShowRows
// as the scroller moves. Claims are written to the saved event state, which the HUD icon's badge
// also depends on.
constexpr const char* LOG = LeaderboardController::LOG;
using parts::ROW;
using parts::WINDOW;
constexpr engine::Color MINE{0.95f, 0.8f, 0.3f, 0.35f};
// Rank that marks an empty padding row. It has to differ from -1, which already stands for a
// player beyond the list.
constexpr int FILLER = -999;
constexpr const char* ANIM_TUT_SKELETON = "LeaderboardTut";
constexpr const char* ANIM_TUT_CLIP = "hand";

// Kills a tween still running on the part before starting the new one, so an opening and a closing
// never pull at the same scale. OutBack overshoots the target a little and settles; InBack first
// swells and then shrinks.
void ScaleTo(GameObject& part, float scale, bool open, std::function<void()> then = {}) {
    engine::Tweens::Kill(&part);
    auto t = engine::Tweens::Scale(part, scale, LeaderboardEventPanel::OPEN_SECONDS)
                 .SetEase(open ? engine::Ease::OutBack : engine::Ease::InBack);
    if (then) t.OnComplete(std::move(then));
}

// Joins the rewards with two spaces: ids a and b with counts 5 and 2 give "a x5  b x2". An empty
// list gives an empty string.
std::string RewardPreview(const std::vector<data::CountObject>& rewards) {
    std::string text;
    for (const auto& r : rewards) text += (text.empty() ? "" : "  ") + r.id + " x" + std::to_string(r.countValue);
    return text;
}
}  // namespace

// ---- row cell ----

LeaderboardSeasonElementController* LeaderboardSeasonElementController::Build(GameObject& parent, const std::string& name) {
    auto* go = parts::Part(name, &parent, {780, LeaderboardSeasonPanelController::ROW_HEIGHT}, {});
    auto* c = go->AddComponent<LeaderboardSeasonElementController>();
    c->group = go->AddComponent<engine::CanvasGroup>();
    c->bg = parts::Plate("bg", go, {780, 88}, {}, ROW);
    c->bgPlayer = &parts::Plate("bgPlayer", go, {780, 88}, {}, MINE)->gameObject();
    c->cup = parts::Picture("cup", go, {60, 60}, {-350, 0, 0}, "");
    // Sits at the same spot as the cup, so the number is drawn together with it.
    c->txtRank = parts::Label("txtRank", go, {90, 50}, {-350, 0, 0});
    c->avatar = parts::Picture("avatar", go, {70, 70}, {-265, 0, 0}, "");
    c->txtName = parts::Label("txtName", go, {260, 50}, {-90, 0, 0});
    c->txtScore = parts::Label("txtScore", go, {160, 50}, {110, 0, 0});
    // Two tiles, centred at x 250 and 335. Init finds their children by the names "icon" and
    // "textQuantity", so the names must match in both places.
    for (int i = 0; i < 2; ++i) {
        GameObject* tile = parts::Part("reward" + std::to_string(i), go, {70, 70}, {250.0f + 85 * i, 0, 0});
        parts::Picture("icon", tile, {56, 56}, {}, "");
        parts::Label("textQuantity", tile, {70, 30}, {0, -26, 0}, 22);
        tile->SetActive(false);
        c->rewardElements.emplace_back(tile);
    }
    return c;
}

// Cells are reused for other rows while the list scrolls, so this has to overwrite everything the
// previous row left behind, including what the new row does not have.
void LeaderboardSeasonElementController::Init(const LeaderboardSeasonElementData& row) {
    data = row;
    // A filler row is made transparent, not inactive: whether a cell is active is decided by
    // ShowRows.
    if (auto* g = group.get()) g->alpha = row.rank == FILLER ? 0.0f : 1.0f;
    if (auto* t = txtName.get()) t->SetText(row.rank == FILLER ? std::string() : row.userName);
    if (auto* t = txtRank.get()) t->SetText(row.rank == FILLER ? "" : row.rank == -1 ? "200+" : std::to_string(row.rank));
    if (auto* img = avatar.get()) {
        std::string id = row.avatar;
        // Id "0" means no avatar is given in the row: the player's own row falls back to the
        // locally chosen avatar, another player's to avatar 1.
        if (id == "0") id = row.isMe ? std::to_string(frame::PlayerPrefController::AvatarIndex()) : "1";
        ui::AvatarIcon::Load(*img, ui::AvatarIcon::KeyOf(id));
    }
    // Ranks 1 to 3 have their own art, so rank 2 loads cupTop2 and bgTop2. Other values, among
    // them -1 and the filler mark, get the normal art.
    const int r = row.rank;
    if (auto* c = cup.get())
        c->SetSprite(engine::Sprite{r >= 1 && r <= 3 ? "UI/Leaderboard/cupTop" + std::to_string(r) : "UI/Leaderboard/cupNormal", {60, 60}});
    if (auto* b = bg.get())
        b->SetSprite(engine::Sprite{r >= 1 && r <= 3 ? "UI/Leaderboard/bgTop" + std::to_string(r) : "UI/Leaderboard/bgNormal", {780, 88}});
    if (auto* p = bgPlayer.get()) p->SetActive(row.isMe);
    if (auto* t = txtScore.get()) t->SetText((isLowerRank ? "" : "Score: ") + row.GetScore());
    // Hidden first because of the reuse: a row with one reward would otherwise still show the
    // second tile of the row before it.
    for (auto& tile : rewardElements)
        if (tile) tile->SetActive(false);
    const auto rewards = LeaderboardController::FormatRewards(row.reward);
    // Surplus rewards are logged and left out of the display; with three rewards the first two are
    // shown.
    if (rewards.size() > rewardElements.size())
        engine::Log::Warn(LOG, "a row's " + std::to_string(rewards.size()) + " rewards are more than its tiles");
    for (size_t i = 0; i < rewards.size() && i < rewardElements.size(); ++i) {
        GameObject* tile = rewardElements[i].get();
        if (!tile) continue;
        tile->SetActive(true);
        if (auto* q = engine::FindBelow(*tile, "textQuantity")) q->GetComponent<engine::Text>()->SetText(std::to_string(rewards[i].countValue));
        if (auto* icon = engine::FindBelow(*tile, "icon")) ui::AvatarIcon::Load(*icon->GetComponent<engine::Image>(), rewards[i].id);
    }
}

// ---- ranking view ----

std::string LeaderboardSeasonPanelController::GetPlayerName() {
    using P = frame::PlayerPrefController;
    // The first non-empty name wins, in this order: Facebook, Google, then the name stored for the
    // player.
    if (!P::FBUserName().empty()) return P::FBUserName();
    if (!P::GoogleUserName().empty()) return P::GoogleUserName();
    return P::PlayerName();
}

// Builds the player's row from local name and avatar plus the snapshot's score, so a changed name
// shows without waiting for the server's list. Rank and reward come from the caller, because a
// player beyond the list needs values other than the snapshot's. The user id is empty while none
// is known.
LeaderboardSeasonElementData LeaderboardSeasonPanelController::OwnRow(const LeaderboardData& snapshot, int rank,
                                                                      const std::string& reward) const {
    auto* core = sdk::ToviBehaviour::GetInstance();
    return {scoreType, rank, core && core->UserId ? *core->UserId : std::string(), GetPlayerName(),
            std::to_string(frame::PlayerPrefController::AvatarIndex()), snapshot.score, true, reward};
}

// Spreads the boxes in proportion to their scores, so the last score must be the largest. For a
// width of 1000 the ends are -485 and 470; scores 100, 200 and 400 then land at -246.25, -7.5 and
// 470.
std::vector<float> LeaderboardSeasonPanelController::PlaceBoxes(const std::vector<int>& scores, float width) {
    std::vector<float> xs;
    // No milestones, or a last score of 0, which would be a division by zero, gives no positions;
    // PlaceMilestoneBoxes then hides the boxes.
    if (scores.empty() || scores.back() == 0) return xs;
    const float left = -width / 2 + 15, right = width / 2 - 30;
    for (int s : scores) xs.push_back(left + (right - left) * static_cast<float>(s) / static_cast<float>(scores.back()));
    return xs;
}

// Computes a box's opacity from its distance to the visible edges. x and the window are measured
// from the content's centre: with 600 of 1000 visible and p = 0.5 the window runs from -300 to
// 300. If the fade came to 60, a box at -270 would get 30 / 60 = 0.5.
float LeaderboardSeasonPanelController::EdgeAlpha(float x, float p, float visibleWidth, float contentWidth) {
    const float from = (contentWidth - visibleWidth) * p - contentWidth / 2;
    const float fade = FADE_SHARE * visibleWidth;
    float alpha = 1;
    // Without a fade zone there is nothing to divide by, and boxes stay opaque.
    if (fade <= 0) return alpha;
    if (x < from + fade) alpha = (x - from) / fade;
    else if (x > from + visibleWidth - fade) alpha = (from + visibleWidth - x) / fade;
    // Boxes outside the window come out negative and are held at 0.
    return std::clamp(alpha, 0.0f, 1.0f);
}

// Picks the milestone to bring into view: the first reached but unclaimed one, else the first not
// yet reached, else the last. For scores 100, 200, 300 and a score of 250, claims {0} give index 1
// and claims {0, 1} give index 2. An empty list would give -1, so callers must rule it out.
int LeaderboardSeasonPanelController::NewestRewardIndex(const std::vector<int>& scores, const std::vector<int>& claimed,
                                                         int score) {
    const auto isClaimed = [&](int i) { return std::find(claimed.begin(), claimed.end(), i) != claimed.end(); };
    const int n = static_cast<int>(scores.size());
    for (int i = 0; i < n; ++i)
        if (scores[i] <= score && !isClaimed(i)) return i;
    for (int i = 0; i < n; ++i)
        if (scores[i] > score) return i;
    return n - 1;
}

// Starts or restarts the view for a score type. It is called on opening, after the tutorial and by
// the retry, so it first ends whatever an earlier call left waiting.
void LeaderboardSeasonPanelController::Init(const std::string& type) {
    scoreType = type;
    if (auto* l = goLoading.get()) l->SetActive(true);
    StopCoroutine(retry_);
    retry_ = 0;
    auto* c = LeaderboardController::Self();
    const EventData* data = c ? c->GetEventDataByScoreType(type) : nullptr;
    if (!data) return;  // no running event: the loading indicator stays
    // Keeps a copy, which Countdown reads later, after this call has returned.
    eventData = *data;
    engine::Ref<LeaderboardSeasonPanelController> self(this);
    // The answer may come after the view is closed or destroyed; the Ref and the active check drop
    // it then, so no coroutines are started on a hidden view.
    c->GetLeaderboardData(eventData->scoreType, [self](const LeaderboardData* snapshot) {
        if (auto* v = self.get(); v && v->isActiveAndEnabled()) v->LoadLeaderBoard(snapshot);
    });
    StopCoroutine(countdown_);
    countdown_ = StartCoroutine(Countdown());
}

// Repeated on each frame because the on-screen scale changes while the popup grows open. At scale
// 0 the height is 0 too, and the last usable cellPixels is kept.
void LeaderboardSeasonPanelController::Update() {
    // A drag of one row's height moves one row, whatever the panel's scale on screen.
    if (auto* s = scroller.get(); s && rowHolder)
        if (const float h = ROW_HEIGHT * rowHolder->transform().lossyScale().y; h > 0) s->cellPixels = h;
}

// The ids must be zeroed along with the stop. LoadLeaderBoard starts a retry only while retry_ is
// 0, so a stale id would block retries after the view is opened again.
void LeaderboardSeasonPanelController::OnDisable() {
    StopAllCoroutines();
    countdown_ = retry_ = strip_ = 0;
}

// Only displays the remaining time. Completing the event is the job of the icon's own countdown on
// the HUD.
engine::Task LeaderboardSeasonPanelController::Countdown() {
    co_await engine::NextFrame{};
    const std::optional<double> end = eventData ? TicksToUnixSeconds(eventData->endTime) : std::nullopt;
    if (!end) co_return;
    while (true) {
        if (auto* t = txtCountDown.get())
            t->SetText(frame::Utils::FormatTimeDay(static_cast<int64_t>(*end) - frame::TimeManager::UnixTimeNow()));
        co_await engine::WaitSeconds{1};
    }
}

engine::Task LeaderboardSeasonPanelController::AskAgain() {
    // A null snapshot asks again after a second while the view is open (it used to recurse at once).
    co_await engine::WaitRealtime{1};
    // Cleared before Init, which stops whatever retry_ names; that would be this very coroutine,
    // still in the middle of the call.
    retry_ = 0;
    Init(scoreType);
}

// Turns a snapshot into the whole view. The steps build on each other: rows and myScore first,
// then the scroller's counts, then the cells, and last the milestone strip, which needs myScore.
void LeaderboardSeasonPanelController::LoadLeaderBoard(const LeaderboardData* snapshot) {
    if (!snapshot) {
        if (auto* l = goLoading.get()) l->SetActive(true);
        // One retry at a time: further null answers while one is waiting do not add another.
        if (!retry_) retry_ = StartCoroutine(AskAgain());
        return;
    }
    if (auto* n = textNoti.get()) n->SetActive(snapshot->userDatas.empty());
    rows.clear();
    std::optional<LeaderboardSeasonElementData> pinned;
    for (const auto& row : snapshot->userDatas) {
        if (!row.isMe) {
            rows.push_back(row);
            continue;
        }
        // The player's row is replaced by one made locally, with rank, reward and score from the
        // snapshot. The same row also feeds the panel below the list and the copies held at its
        // edges.
        LeaderboardSeasonElementData own = OwnRow(*snapshot, snapshot->top, snapshot->reward);
        rows.push_back(own);
        if (auto* p = playerInfo.get()) p->Init(own);
        pinned = own;
        myScore = snapshot->score;
    }
    LeaderboardIcon* icon = LeaderBoardIconController::GetIconByScoreType(scoreType);
    if (snapshot->hasUserInList) {
        if (icon) icon->UpdateRank(snapshot->top);
    } else {
        // Beyond the list the score for the milestones comes from the saved state, or 0 without
        // one. The rank becomes -1, shown as "200+", and a score above 0 earns the consolation
        // reward in place of the snapshot's.
        const data::EventState* state = DataWrapperLeaderBoard::GetEventState(scoreType);
        myScore = state ? state->score : 0;
        if (icon) icon->UpdateRank(-1);
        pinned = OwnRow(*snapshot, -1, myScore > 0 ? std::string(LeaderboardController::CONSOLATION_REWARD) : snapshot->reward);
        if (auto* p = playerInfo.get()) p->Init(*pinned);
    }
    // One filler always closes the list, and more are added until it fills the view. If n were 7,
    // 20 rows would become 21 and totalCount 15, the number of positions with seven full rows in
    // view; the last one shows indices 14 to 20. Three rows would be padded to 7, with totalCount
    // 1.
    const int n = SCROLL_SENSITIVITY;
    LeaderboardSeasonElementData filler;
    filler.rank = FILLER;
    rows.push_back(filler);
    while (static_cast<int>(rows.size()) < n) rows.push_back(filler);
    totalCount = static_cast<int>(rows.size()) - (n - 1);
    top = snapshot->top;
    const int listed = static_cast<int>(snapshot->userDatas.size());
    // MyCell counts from 1, like the rank. A rank below 1 or past the listed rows maps to
    // OUTSIDE_CELL.
    MyCell = top >= 1 && top <= listed ? top : OUTSIDE_CELL;
    if (auto* s = scroller.get()) {
        s->SetTotalCount(totalCount);
        s->MyCell = MyCell;
        // The copies at the list's edges are filled here because ShowRows deals with the pooled
        // cells alone.
        for (auto* pin : {s->keepCellUp.get(), s->keepCellDown.get()})
            if (auto* cell = pin ? pin->GetComponent<LeaderboardSeasonElementController>() : nullptr; cell && pinned)
                cell->Init(*pinned);
        // Back to the top without animation, so the scroll further down runs from first place to
        // the player's row.
        s->JumpTo(0);
    }
    // Forces a rebind: the row indices may be the same as before while their contents are new.
    ShowRows(true);
    if (const auto* milestones = data::ConfigWrapperOrder::GetLeaderboardMilestonesByScoreType(scoreType);
        milestones && !milestones->empty()) {
        // The bar shows the score as a share of the last milestone: 150 of 300 gives 0.5. A last
        // score of 0 is skipped to avoid dividing by it.
        if (auto* s = progressSlider.get(); s && milestones->back().score > 0)
            s->SetValue(static_cast<float>(myScore) / static_cast<float>(milestones->back().score));
        PlaceMilestoneBoxes(*milestones);
        UpdateArrows();
        // Ends an earlier strip movement, which would otherwise fight the new one over the same
        // position.
        StopCoroutine(strip_);
        strip_ = StartCoroutine(ScrollToNewestReward());
    } else {
        engine::Log::Warn(LOG, "No milestones found for scoreType: " + scoreType);
    }
    // Rank 1 is position 0. A rank of 0 or -1 gives a negative position and is skipped, as is one
    // past the rows.
    if (auto* s = scroller.get(); s && top - 1 >= 0 && top - 1 < static_cast<int>(rows.size()))
        s->ScrollTo(static_cast<float>(top - 1), LIST_SCROLL_SECONDS, engine::Ease::OutCubic);
    if (auto* l = goLoading.get()) l->SetActive(false);
    // Must follow PlaceMilestoneBoxes, which switches on a box for each position, claimed ones
    // included; this pass hides those again.
    PaintBoxes();
}

// Lays the pooled cells over the rows in view. At position 3.25 cell 0 shows row index 3, a
// quarter of a row above the top slot, cell 1 shows index 4, and so on. Moving within a row shifts
// the cells without filling them again.
void LeaderboardSeasonPanelController::ShowRows(bool rebind) {
    const float p = scroller ? scroller->position() : 0;
    const int first = static_cast<int>(std::floor(p));
    // New entries start at -1, meaning no row is bound, so their first showing fills them.
    bound_.resize(cells.size(), -1);
    for (size_t k = 0; k < cells.size(); ++k) {
        auto* cell = cells[k].get();
        if (!cell) continue;
        const int at = first + static_cast<int>(k);
        // Only slots with some part inside the view show; a whole position leaves the last slot out.
        const bool shown = at < static_cast<int>(rows.size()) && static_cast<float>(at) - p < SCROLL_SENSITIVITY;
        cell->gameObject().SetActive(shown);
        if (!shown) {
            // A hidden cell forgets its row, so it is filled again when it returns.
            bound_[k] = -1;
            continue;
        }
        // Filling a cell reloads texts, sprites and avatar, so it happens only on a forced rebind
        // or when the cell passes to another row.
        if (rebind || bound_[k] != at) cell->Init(rows[static_cast<size_t>(at)]);
        bound_[k] = at;
        // Centres the slots on the list: at a whole position the first one sits
        // (SCROLL_SENSITIVITY - 1) / 2 rows above the middle, and later ones go down from there.
        cell->gameObject().transform().localPosition.y = ROW_HEIGHT * ((SCROLL_SENSITIVITY - 1) / 2.0f - (static_cast<float>(at) - p));
    }
}

// Sets position and visibility of the boxes from the milestone scores. It knows nothing of claims;
// PaintBoxes deals with them afterwards.
void LeaderboardSeasonPanelController::PlaceMilestoneBoxes(const std::vector<data::LeaderboardRewardData>& milestones) {
    if (boxRewards.empty()) return engine::Log::Warn(LOG, "BoxRewards array is null or empty");
    if (milestones.empty()) return engine::Log::Warn(LOG, "RewardDatas array is null or empty");
    auto* bar = progressSlider ? progressSlider->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    if (!bar) return engine::Log::Warn(LOG, "the progress slider has no layout rectangle");
    std::vector<int> scores;
    for (const auto& m : milestones) scores.push_back(m.score);
    // Bar and boxes share one parent and the bar is centred in it, so positions measured from the
    // bar's centre serve as the boxes' local x.
    const std::vector<float> xs = PlaceBoxes(scores, bar->rect().width);
    for (size_t i = 0; i < boxRewards.size(); ++i) {
        GameObject* box = boxRewards[i].get();
        if (!box) continue;
        // Boxes without a position, because there are fewer milestones than boxes, are switched
        // off.
        box->SetActive(i < xs.size());
        if (i < xs.size()) box->transform().localPosition.x = xs[i];
    }
    // Opacity depends on x, so it is computed again once the boxes have moved.
    ApplyEdgeFade(StripPosition());
}

float LeaderboardSeasonPanelController::StripPosition() const {
    auto* s = scrollRectRewards.get();
    return s ? s->horizontalNormalizedPosition() : 0;
}

// Hides the arrow pointing to an end the strip has reached and refreshes the fade. It runs on
// scroll changes and on each step of EaseStrip, so arrows and fade follow the strip whoever moves
// it.
void LeaderboardSeasonPanelController::UpdateArrows() {
    const float p = StripPosition();
    if (auto* a = leftArrowButton.get()) a->SetActive(p > LEFT_ARROW_FROM);
    if (auto* a = rightArrowButton.get()) a->SetActive(p < RIGHT_ARROW_UNTIL);
    ApplyEdgeFade(p);
}

// Changes just the alpha of a box's own Image and leaves its colour alone. Without content or a
// view rectangle there are no widths to compute with, and nothing changes.
void LeaderboardSeasonPanelController::ApplyEdgeFade(float p) {
    auto* strip = scrollRectRewards.get();
    auto* content = strip ? strip->content.get() : nullptr;
    auto* view = strip ? strip->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    if (!content || !view) return;
    const float v = view->rect().width, c = content->rect().width;
    for (auto& ref : boxRewards)
        if (GameObject* box = ref.get())
            if (auto* image = box->GetComponent<engine::Image>())
                image->color.a = EdgeAlpha(box->transform().localPosition.x, p, v, c);
}

// Waits briefly, then eases the strip to the milestone that matters most to the player now.
engine::Task LeaderboardSeasonPanelController::ScrollToNewestReward() {
    if (!scrollRectRewards) {
        engine::Log::Warn(LOG, "ScrollRectRewards is null");
        co_return;
    }
    co_await engine::WaitSeconds{STRIP_SCROLL_DELAY};
    // Milestones and state are fetched after the wait, not before it, so a claim made meanwhile is
    // taken into account.
    const auto* milestones = data::ConfigWrapperOrder::GetLeaderboardMilestonesByScoreType(scoreType);
    if (!milestones || milestones->empty()) {
        engine::Log::Warn(LOG, "No milestones found for scoreType: " + scoreType);
        co_return;
    }
    const data::EventState* state = DataWrapperLeaderBoard::GetEventState(scoreType);
    if (!state) {
        engine::Log::Warn(LOG, "EventState not found for scoreType: " + scoreType);
        co_return;
    }
    std::vector<int> scores;
    for (const auto& m : *milestones) scores.push_back(m.score);
    const int a = NewestRewardIndex(scores, state->rewardsClaimed, myScore);
    // Maps an index to a strip position: index 3 of 8 milestones gives 3 / 7, about 0.43. A single
    // milestone would divide by 0, so it uses position 0.
    const float target = scores.size() > 1 ? std::clamp(static_cast<float>(a) / static_cast<float>(scores.size() - 1), 0.0f, 1.0f) : 0;
    co_await EaseStrip(target, STRIP_SCROLL_SECONDS);
}

// Eases from the present position to the target. With seconds at 0 or below the loop is skipped
// and the strip jumps to the target.
engine::Task LeaderboardSeasonPanelController::EaseStrip(float target, float seconds) {
    const float from = StripPosition();
    for (float elapsed = 0; seconds > 0;) {
        const float t = std::clamp(elapsed / seconds, 0.0f, 1.0f);
        if (t >= 1) break;
        // OutCubic covers most of the way early: at half the time it gives 0.875, so a move from 0
        // to 1 already stands at 0.875.
        if (auto* s = scrollRectRewards.get()) s->SetHorizontalNormalizedPosition(from + engine::EaseValue(engine::Ease::OutCubic, t) * (target - from));
        UpdateArrows();
        co_await engine::NextFrame{};
        elapsed += engine::Runtime::Current().time().deltaTime;
    }
    // The loop ends before it draws t = 1, so the exact target is set here.
    if (auto* s = scrollRectRewards.get()) s->SetHorizontalNormalizedPosition(target);
    UpdateArrows();
}

// Shares strip_ with the automatic scroll, so a tap on an arrow takes over from it, or from an
// earlier tap.
void LeaderboardSeasonPanelController::MoveStrip(float target, float seconds) {
    StopCoroutine(strip_);
    strip_ = StartCoroutine(EaseStrip(target, seconds));
}

// Steps from where the strip stands now, not from the target of a move in progress, and stops at
// the ends 0 and 1.
void LeaderboardSeasonPanelController::ScrollLeft() { MoveStrip(std::max(0.0f, StripPosition() - ARROW_STEP), ARROW_SCROLL_SECONDS); }
void LeaderboardSeasonPanelController::ScrollRight() { MoveStrip(std::min(1.0f, StripPosition() + ARROW_STEP), ARROW_SCROLL_SECONDS); }

// Hides claimed boxes and shows reached ones. A box neither claimed nor reached stays as
// PlaceMilestoneBoxes left it, so that a tap can still preview its rewards. Box index, milestone
// index and the number stored in rewardsClaimed are the same.
void LeaderboardSeasonPanelController::PaintBoxes() {
    const data::EventState* state = DataWrapperLeaderBoard::GetEventState(scoreType);
    const auto* milestones = data::ConfigWrapperOrder::GetLeaderboardMilestonesByScoreType(scoreType);
    if (!state || !milestones) return;
    for (size_t i = 0; i < boxRewards.size() && i < milestones->size(); ++i) {
        GameObject* box = boxRewards[i].get();
        if (!box) continue;
        const bool claimed = std::find(state->rewardsClaimed.begin(), state->rewardsClaimed.end(), static_cast<int>(i)) !=
                             state->rewardsClaimed.end();
        if (claimed) box->SetActive(false);
        else if (myScore >= (*milestones)[i].score) box->SetActive(true);
    }
}

// A tap on a box does one of three things: nothing if it is claimed, a preview if the score is too
// low, or the claim itself.
void LeaderboardSeasonPanelController::OnClickGiftBox(int index) {
    const auto* milestones = data::ConfigWrapperOrder::GetLeaderboardMilestonesByScoreType(scoreType);
    const data::EventState* state = DataWrapperLeaderBoard::GetEventState(scoreType);
    if (!milestones || index < 0 || index >= static_cast<int>(milestones->size()) || !state) {
        engine::Log::Warn(LOG, "No milestones found for scoreType: " + scoreType +
                                   " or index out of range: " + std::to_string(index));
        return;
    }
    if (std::find(state->rewardsClaimed.begin(), state->rewardsClaimed.end(), index) != state->rewardsClaimed.end()) return;
    const auto& milestone = (*milestones)[index];
    GameObject* box = index < static_cast<int>(boxRewards.size()) ? boxRewards[index].get() : nullptr;
    if (myScore < milestone.score) {
        // The preview label is a child of the box that Build creates inactive under this name.
        if (GameObject* preview = box ? engine::FindBelow(*box, "preview") : nullptr) {
            preview->SetActive(true);
            preview->GetComponent<engine::Text>()->SetText(RewardPreview(milestone.rewards));
        }
        return;
    }
    // Checked before the claim is recorded: without a popup to show the gifts, the milestone must
    // stay claimable.
    auto* popup = frame::PopupGift::Instance();
    if (!popup) return;
    std::vector<frame::GiftReward> gifts;
    for (const auto& r : milestone.rewards) gifts.push_back({r.id, r.countValue});
    // Picks the popup's box by milestone index: 0 to 5 give 0, 6 to 10 give 2, later ones give 1.
    const int boxId = index <= 5 ? 0 : index <= 10 ? 2 : 1;
    // Marked claimed before the popup shows, so the event's completion never pays it again.
    DataWrapperLeaderBoard::ClaimEventMileStone(scoreType, index);
    // The save is requested after the claim is recorded and before the popup shows, so what is
    // saved already includes the claim.
    if (auto* dc = data::DataController::Self()) dc->SaveData(true);
    popup->Show(std::move(gifts), boxId, LeaderboardController::RANKING_SOURCE, LeaderboardController::RANKING_SOURCE,
                nullptr, true, false);
    if (box) box->SetActive(false);
    // Comes after the claim, since the badge is worked out from the saved state and should go out
    // when no reward is left.
    if (LeaderboardIcon* icon = LeaderBoardIconController::GetIconByScoreType(scoreType)) icon->CheckNotiActive();
}

// Builds the view's parts and wires their handlers. The handlers capture a Ref, so an event
// arriving after the view is destroyed is ignored.
LeaderboardSeasonPanelController* LeaderboardSeasonPanelController::Build(GameObject& parent) {
    auto* go = parts::Part("LeaderboardSeason", &parent, {820, 1100}, {});
    auto* v = go->AddComponent<LeaderboardSeasonPanelController>();
    engine::Ref<LeaderboardSeasonPanelController> self(v);
    v->txtCountDown = parts::Label("txtCountDown", go, {400, 44}, {0, 470, 0}, 28);
    // The milestone strip: a bar with one box per milestone, wider than the part of it on screen.
    GameObject* strip = parts::Part("Milestones", go, {STRIP_VIEW_WIDTH, 140}, {0, 360, 0});
    strip->AddComponent<engine::RectMask2D>();
    GameObject* content = parts::Part("content", strip, {BAR_WIDTH, 140}, {});
    auto* scroll = strip->AddComponent<engine::ScrollRect>();
    scroll->content = content->GetComponent<engine::RectTransform>();
    scroll->vertical = false;
    // Set before the handler is subscribed, so UpdateArrows is not called while the view's fields
    // are still empty.
    scroll->SetHorizontalNormalizedPosition(0);
    scroll->onValueChanged.Subscribe([self](engine::Vec2) {
        if (auto* p = self.get()) p->UpdateArrows();
    });
    v->scrollRectRewards = scroll;
    v->progressSlider = parts::Plate("progressSlider", content, {BAR_WIDTH, 24}, {0, -40, 0}, ROW)->gameObject().AddComponent<engine::Slider>();
    v->boxHolder = content;
    // The boxes start hidden and without a useful x; PlaceMilestoneBoxes gives them both once the
    // milestones are known. The captured i is the milestone index passed to OnClickGiftBox.
    for (int i = 0; i < 8; ++i) {
        engine::Button* b = parts::Button("milestoneBox" + std::to_string(i), content, {70, 70}, {0, 10, 0}, "UI/Leaderboard", [self, i] {
            if (auto* p = self.get()) p->OnClickGiftBox(i);
        });
        auto* preview = parts::Label("preview", &b->gameObject(), {300, 40}, {0, 60, 0}, 22);
        preview->gameObject().SetActive(false);
        b->gameObject().SetActive(false);
        v->boxRewards.emplace_back(&b->gameObject());
    }
    // The arrows are centred 10 outside the strip's visible part and belong to the view, not the
    // content, so they do not scroll with the boxes.
    const float arrowX = STRIP_VIEW_WIDTH / 2 + 10;
    v->leftArrowButton = &parts::Button("leftArrowButton", go, {50, 80}, {-arrowX, 370, 0}, "UI/Leaderboard", [self] {
        if (auto* p = self.get()) p->ScrollLeft();
    })->gameObject();
    v->rightArrowButton = &parts::Button("rightArrowButton", go, {50, 80}, {arrowX, 370, 0}, "UI/Leaderboard", [self] {
        if (auto* p = self.get()) p->ScrollRight();
    })->gameObject();
    // The ranking: slots over the rows that follow the scroller, which a finger drags.
    GameObject* list = &parts::Plate("Rows", go, {800, ROW_HEIGHT * SCROLL_SENSITIVITY}, {0, -10, 0}, engine::Color{0, 0, 0, 0})->gameObject();
    list->AddComponent<engine::RectMask2D>();
    v->rowHolder = list;
    auto* scroller = list->AddComponent<engine::Scroller>();
    scroller->scrollSensitivity = SCROLL_SENSITIVITY;
    scroller->cellPixels = ROW_HEIGHT;
    scroller->keepCell = true;
    list->AddComponent<engine::SnapScrollView>()->scroller = scroller;
    // Scrolling passes false, so cells that keep their row are just moved.
    scroller->onValueChanged.Subscribe([self](float) {
        if (auto* p = self.get()) p->ShowRows(false);
    });
    v->scroller = scroller;
    // One cell more than the rows that fit: between two whole positions the first and last rows
    // are both cut, so an extra row is in view. With room for 7, position 3.25 touches indices 3
    // to 10, which is eight.
    for (int i = 0; i <= SCROLL_SENSITIVITY; ++i) {
        auto* cell = LeaderboardSeasonElementController::Build(*list, "row" + std::to_string(i));
        cell->gameObject().SetActive(false);
        v->cells.emplace_back(cell);
    }
    // Copies of the player's row held at the list's edges while the row itself is out of view.
    const float edge = ROW_HEIGHT * (SCROLL_SENSITIVITY - 1) / 2.0f;
    for (auto [name, y, pin] : {std::tuple{"keepCellUp", edge, &scroller->keepCellUp}, std::tuple{"keepCellDown", -edge, &scroller->keepCellDown}}) {
        auto* cell = LeaderboardSeasonElementController::Build(*list, name);
        cell->gameObject().transform().localPosition = {0, y, 0};
        cell->gameObject().SetActive(false);
        *pin = &cell->gameObject();
    }
    auto* own = LeaderboardSeasonElementController::Build(*go, "playerInfo");
    own->gameObject().transform().localPosition = {0, -400, 0};
    v->playerInfo = own;
    v->goLoading = &parts::Label("goLoading", go, {400, 60}, {0, 0, 0})->gameObject();
    v->goLoading->GetComponent<engine::Text>()->SetText(frame::GameUtils::GetTranslateText("txt_loading"));
    auto* noti = parts::Label("textNoti", go, {600, 60}, {0, 100, 0});
    noti->SetText(frame::GameUtils::GetTranslateText("leaderboard_no_rows"));
    v->textNoti = &noti->gameObject();
    // Hidden until a snapshot arrives with an empty list.
    v->textNoti->SetActive(false);
    return v;
}

// ---- event panel ----

void LeaderboardEventPanel::Initialize() {
    // Takes over the active event. Without one, eventData and scoreType keep their former values.
    auto* c = LeaderboardController::Self();
    const EventData* data = c ? c->GetEventDataActive() : nullptr;
    if (data) {
        eventData = *data;
        scoreType = data->scoreType;
    }
}

// Opens the popup on the introduction at first and on the list afterwards. The type given here
// reaches just the direct way to the list; the start button and the tutorial use scoreType, so
// Initialize has to run first.
void LeaderboardEventPanel::Show(const std::string& type) {
    ui::SetHudShown(false);
    gameObject().SetActive(true);
    ui::PlayAppear("sfx_popup_open");
    const bool intro = frame::PlayerPrefController::FirstShowLeaderboard();
    if (auto* p = popupStart.get()) p->SetActive(intro);
    if (auto* p = popup.get()) p->SetActive(!intro);
    if (auto* t = tutPanel.get()) t->SetActive(false);
    if (!intro) {
        OpenList(type);
        return;
    }
    if (auto* t = txtCountDownStart.get()) {
        const std::optional<double> end = eventData ? TicksToUnixSeconds(eventData->endTime) : std::nullopt;
        t->SetText(end ? frame::Utils::FormatTimeDay(static_cast<int64_t>(*end) - frame::TimeManager::UnixTimeNow()) : "");
    }
    if (auto* p = popupStart.get()) {
        // Starts from nothing, so the tween shows the window growing.
        p->transform().localScale = Vec3{0, 0, 0};
        ScaleTo(*p, 1, true);
    }
    frame::PlayerPrefController::SetFirstShowLeaderboard(false);
    engine::Runtime::Current().prefs().Save();  // seen once: a stop before the next save must not show it again
}

// Shows the ranking, or the tutorial in its place as long as this type's tutorial has not been
// seen. After the tutorial, CloseTut opens the list itself, so this method is not needed a second
// time.
void LeaderboardEventPanel::OpenList(const std::string& type) {
    if (!DataWrapperLeaderBoard::GetHasShowTut(type)) {
        ShowTutorial();
        return;
    }
    GameObject* p = popup.get();
    if (!p) return;
    // Activated before Init, because Init starts coroutines on the view and its answer is dropped
    // when the view is not active.
    p->SetActive(true);
    if (auto* v = leaderboardController.get()) v->Init(type);
    p->transform().localScale = Vec3{0, 0, 0};
    ScaleTo(*p, 1, true);
}

// Plays the tutorial from the start, both on the first visit and from the tutorial button. The
// list is hidden meanwhile and comes back in CloseTut.
void LeaderboardEventPanel::ShowTutorial() {
    if (auto* t = tutPanel.get()) t->SetActive(true);
    if (auto* p = popup.get()) p->SetActive(false);
    // The tutorial button shows it again: one live copy of the animation at a time.
    if (auto* old = animTut.get()) GameObject::Destroy(old);
    animTut.reset();
    if (GameObject* tpl = animTutTemplate.get(); tpl && tutPanel) {
        GameObject* anim = engine::Runtime::Current().scenes().Instantiate(*tpl, tutPanel.get());
        anim->transform().localPosition = ANIM_TUT_AT;
        anim->transform().localScale = Vec3::One();
        anim->SetActive(true);
        if (auto* skeleton = anim->GetComponent<engine::SkeletonGraphic>()) skeleton->SetAnimation(0, ANIM_TUT_CLIP, true);
        animTut = anim;
    }
    for (auto* part : {text2.get(), text3.get(), text4.get(), closeTut.get()})
        if (part) part->SetActive(false);
    if (auto* t = text2.get()) t->SetActive(true);
    // Brings in the parts one by one: text2 is there at once, text3 follows after 0.2 seconds,
    // text4 after 0.4 and the close button after 0.8. The part is captured as a Ref and checked
    // again when the delay ends.
    auto reveal = [this](const engine::Ref<GameObject>& part, float seconds) {
        frame::ManagerExtension::DelayInvoke(
            engine::Ref<engine::Object>(this),
            [part] {
                if (auto* go = part.get()) go->SetActive(true);
            },
            seconds, true);
    };
    reveal(text3, 0.2f);
    reveal(text4, 0.4f);
    reveal(closeTut, 0.8f);
    // Recorded when the tutorial is shown, not when it is closed, so leaving midway does not bring
    // it up again by itself.
    DataWrapperLeaderBoard::SetHasShowTut(scoreType, true);
}

// Shrinks the introduction and goes on to the list when the tween completes. The window stays
// active until then, so its own state tells whether there is anything to close.
void LeaderboardEventPanel::OnClickStart() {
    GameObject* p = popupStart.get();
    if (!p || !p->activeSelf()) return;
    engine::Ref<LeaderboardEventPanel> self(this);
    ScaleTo(*p, 0, false, [self] {
        auto* panel = self.get();
        if (!panel) return;
        if (auto* start = panel->popupStart.get()) start->SetActive(false);
        panel->OpenList(panel->scoreType);
    });
}

void LeaderboardEventPanel::OnClickTut() { ShowTutorial(); }

// Ends the tutorial and shows the list without going through OpenList. The scale is therefore set
// to 1 outright, and Init is called after the popup is active, as its answer requires.
void LeaderboardEventPanel::CloseTut() {
    if (auto* c = closeTut.get()) c->SetActive(false);
    if (auto* anim = animTut.get()) GameObject::Destroy(anim);
    animTut.reset();
    if (auto* t = tutPanel.get()) t->SetActive(false);
    if (auto* p = popup.get()) {
        p->SetActive(true);
        p->transform().localScale = Vec3{1, 1, 1};
    }
    if (auto* v = leaderboardController.get()) v->Init(scoreType);
}

void LeaderboardEventPanel::OnClickClose() {
    // While the introduction is up there is no list to close, and closing would skip the start
    // button.
    if (auto* start = popupStart.get(); start && start->activeSelf()) return;
    // The steps that end the popup, kept in one place for both ways out below. The Ref is checked
    // because the panel may be destroyed before the tween completes.
    auto finish = [self = engine::Ref<LeaderboardEventPanel>(this)] {
        auto* panel = self.get();
        if (!panel) return;
        ui::SetHudShown(true);
        panel->gameObject().SetActive(false);
        if (auto* bus = frame::ManagerContainer::GetManager<frame::MessageManager>())
            bus->SendMessage(frame::Message(frame::QenMessageType::OnClosePopup));
    };
    GameObject* p = popup.get();
    // With no visible list there is nothing to shrink, so the popup ends at once.
    if (!p || !p->activeInHierarchy()) return finish();
    ScaleTo(*p, 0, false, finish);
}

// Builds the whole popup and returns it inactive; Show switches it on. The order flag changes
// nothing but the title.
GameObject* LeaderboardEventPanel::Build(GameObject* parent, const std::string& name, bool order) {
    auto* go = GameObject::Create(name, parent);
    go->SetActive(false);
    go->AddComponent<engine::RectTransform>()->sizeDelta = {1080, 1920};
    auto* panel = go->AddComponent<LeaderboardEventPanel>();
    engine::Ref<LeaderboardEventPanel> self(panel);
    // Turns a method into a button handler that does nothing once the panel is gone.
    auto call = [self](void (LeaderboardEventPanel::*f)()) {
        return [self, f] {
            if (auto* p = self.get()) (p->*f)();
        };
    };
    // At 4000 square it reaches well past the 1080 by 1920 panel on all sides.
    parts::Plate("Dim", go, {4000, 4000}, {}, engine::Color{0, 0, 0, 0.55f});
    const std::string title = frame::GameUtils::GetTranslateText(order ? "order_ranking_name" : "energy_ranking_name");
    // The introduction of a new event.
    GameObject* start = &parts::Plate("popupStart", go, {820, 900}, {}, WINDOW)->gameObject();
    parts::Label("title", start, {700, 70}, {0, 370, 0}, 40)->SetText(title);
    parts::Label("intro", start, {700, 200}, {0, 120, 0})->SetText(frame::GameUtils::GetTranslateText("leaderboard_intro"));
    panel->txtCountDownStart = parts::Label("txtCountDownStart", start, {400, 50}, {0, -80, 0});
    parts::Button("btnStartLeaderboard", start, {300, 110}, {0, -330, 0}, "UI/Leaderboard", call(&LeaderboardEventPanel::OnClickStart));
    panel->popupStart = start;
    // The ranking list.
    GameObject* window = &parts::Plate("popup", go, {860, 1200}, {}, WINDOW)->gameObject();
    parts::Label("title", window, {700, 70}, {0, 545, 0}, 40)->SetText(title);
    panel->leaderboardController = LeaderboardSeasonPanelController::Build(*window);
    parts::Button("btnCloseLeaderboard", window, {90, 90}, {385, 555, 0}, "UI/Leaderboard", call(&LeaderboardEventPanel::OnClickClose));
    parts::Button("btnTutLeaderboard", window, {90, 90}, {-385, 555, 0}, "UI/Leaderboard", call(&LeaderboardEventPanel::OnClickTut));
    panel->popup = window;
    // The tutorial of an event.
    GameObject* tut = &parts::Plate("tutPanel", go, {820, 900}, {}, WINDOW)->gameObject();
    panel->text2 = &parts::Label("text2", tut, {700, 120}, {0, 250, 0})->gameObject();
    panel->text3 = &parts::Label("text3", tut, {700, 120}, {0, 90, 0})->gameObject();
    panel->text4 = &parts::Label("text4", tut, {700, 120}, {0, -70, 0})->gameObject();
    const char* keys[] = {"leaderboard_tut_1", "leaderboard_tut_2", "leaderboard_tut_3"};
    // Pairs with keys by index, so the first tutorial text goes to text2.
    GameObject* texts[] = {panel->text2.get(), panel->text3.get(), panel->text4.get()};
    for (int i = 0; i < 3; ++i) texts[i]->GetComponent<engine::Text>()->SetText(frame::GameUtils::GetTranslateText(keys[i]));
    panel->closeTut = &parts::Button("btnCloseTut", tut, {300, 110}, {0, -330, 0}, "UI/Leaderboard", call(&LeaderboardEventPanel::CloseTut))->gameObject();
    panel->tutPanel = tut;
    tut->SetActive(false);
    // A hidden model that ShowTutorial copies into the tutorial window. It hangs under the popup
    // itself, so destroying a copy leaves it intact for the next showing.
    GameObject* anim = parts::Part("animTut", go, {260, 260}, {});
    anim->AddComponent<engine::SkeletonGraphic>()->skeleton = ANIM_TUT_SKELETON;
    anim->SetActive(false);
    panel->animTutTemplate = anim;
    window->SetActive(false);
    return go;
}

// ---- the two popups ----

void LeaderboardPanelOR::Initialize() {
    if (auto* p = gameObject().GetComponent<LeaderboardEventPanel>()) p->Initialize();
}
void LeaderboardPanelOR::Show(const std::string& type) {
    if (auto* p = gameObject().GetComponent<LeaderboardEventPanel>()) p->Show(type);
}
GameObject* LeaderboardPanelOR::BuildTemplate(GameObject* parent) {
    GameObject* go = LeaderboardEventPanel::Build(parent, "LeaderboardPanelOR", true);
    go->AddComponent<LeaderboardPanelOR>();
    return go;
}

// Same forwarding as the order popup, for the other score types: the icon sends any type except
// "orderScore" here.
void LeaderboardPanelER::Initialize() {
    if (auto* p = gameObject().GetComponent<LeaderboardEventPanel>()) p->Initialize();
}
void LeaderboardPanelER::Show(const std::string& type) {
    if (auto* p = gameObject().GetComponent<LeaderboardEventPanel>()) p->Show(type);
}
GameObject* LeaderboardPanelER::BuildTemplate(GameObject* parent) {
    GameObject* go = LeaderboardEventPanel::Build(parent, "LeaderboardPanelER", false);
    go->AddComponent<LeaderboardPanelER>();
    return go;
}

}  // namespace isle::events
