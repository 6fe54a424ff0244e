/*
 * Sends a typed code to the RedeemGiftCode service and shows the outcome. A non-empty code raises
 * a block layer, which comes down on the success callback, the failure callback or a timer started
 * with the request. Success passes the pack to the reward popup and leaves the input as it was.
 * Failure puts the retry button in the redeem button's place until Retry is pressed or the panel
 * is shown again.
 */
#include "ui/settings/gift_code_panel.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/tween.h"
#include "frame/game_utils.h"
#include "frame/popup/popup_gift.h"
#include "ui/settings/panel_motion.h"

namespace isle::ui {

namespace {
constexpr const char* CLS = "GiftCodePanel";
}  // namespace

// The same panel instance is shown again and again, so whatever the last use left behind is reset
// before it pops in.
void GiftCodePanel::Show() {
    if (auto* input = inputField.get()) input->SetText("");
    if (auto* warning = textWarning.get()) warning->gameObject().SetActive(false);
    SetShown(failPanel, false);
    SetShown(redeemBtn, true);
    SetShown(retryBtn, false);
    SetShown(blockPanel, false);
    if (auto* p = popup.get()) PopIn(gameObject(), *p, SCALE_SECONDS);
}

void GiftCodePanel::OnClickRedeem() {
    // A missing input field counts as an empty code.
    const std::string code = inputField ? inputField->text() : std::string();
    auto* warning = textWarning.get();
    if (code.empty()) {
        if (!warning) return;
        auto& go = warning->gameObject();
        // Half size and full transparency are set before activation, so the label never appears at
        // its final look before the tweens start.
        go.transform().localScale = {0.5f, 0.5f, 0.5f};
        warning->color.a = 0;
        go.SetActive(true);
        // The scale tween is keyed by the object and the fade by the text, so both are killed;
        // otherwise a second tap would leave old tweens writing the same values.
        engine::TweenManager::Current().Kill(&go);
        engine::TweenManager::Current().Kill(warning);
        engine::Tweens::To(
            warning, [warning] { return warning->color.a; }, [warning](float a) { warning->color.a = a; }, 1.0f, 0.5f);
        engine::Tweens::Scale(go, 1.0f, 0.5f);
        return;
    }
    if (warning) warning->gameObject().SetActive(false);
    // Up before the request: an answer given at once must find it to lift.
    SetShown(blockPanel, true);
    const engine::Ref<GiftCodePanel> self(this);
    // With no service set, the layer still goes up and the timer alone takes it down.
    if (auto& redeem = SettingsServices::Get().RedeemGiftCode)
        redeem(
            code,
            [self](const GiftPack& pack) {
                if (auto* p = self.get()) p->OnRedeemSuccess(pack);
            },
            [self](const std::string& message) {
                if (auto* p = self.get()) p->OnRedeemFailed(message);
            });
    // Covers the case where neither callback ever runs.
    StartCoroutine(LiftBlockLater(self));
}

// Static, with the handle passed by value: the coroutine keeps its own copy across the wait and
// tests it afterwards, as the panel may be gone by then.
engine::Task GiftCodePanel::LiftBlockLater(engine::Ref<GiftCodePanel> self) {
    co_await engine::WaitSeconds{BLOCK_SECONDS};
    if (auto* p = self.get()) SetShown(p->blockPanel, false);
}

void GiftCodePanel::OnRedeemSuccess(const GiftPack& pack) {
    SetShown(blockPanel, false);
    if (pack.items.size() != pack.amounts.size())
        engine::Log::Warn(CLS, "the pack has " + std::to_string(pack.items.size()) + " items but " +
                                   std::to_string(pack.amounts.size()) + " amounts; the unpaired ones are dropped");
    std::vector<frame::GiftReward> rewards;
    // Pairs by position up to the shorter list: three items with two amounts give two rewards.
    for (size_t i = 0; i < std::min(pack.items.size(), pack.amounts.size()); ++i)
        rewards.push_back({pack.items[i], pack.amounts[i]});
    if (auto* gift = frame::PopupGift::Instance()) gift->Show(std::move(rewards), 3, "giftCode", "Giftcode", {}, true, false);
}

void GiftCodePanel::OnRedeemFailed(const std::string& message) {
    SetShown(blockPanel, false);
    SetShown(failPanel, true);
    if (auto* text = failMessage.get()) text->SetText(message);
    SetShown(redeemBtn, false);
    SetShown(retryBtn, true);
}

// Sends nothing itself: it clears the code and brings the redeem button back for a new attempt.
void GiftCodePanel::OnClickRetry() {
    SetShown(failPanel, false);
    SetShown(redeemBtn, true);
    SetShown(retryBtn, false);
    if (auto* input = inputField.get()) input->SetText("");
}

void GiftCodePanel::OnClickClose() {
    if (auto* p = popup.get()) PopOut(gameObject(), *p, {}, SCALE_SECONDS);
}

engine::GameObject* GiftCodePanel::BuildTemplate(engine::GameObject* parent) {
    auto* panel = BuildPlatePanel<GiftCodePanel>(parent, "GiftCodePanel");
    auto& body = *panel->popup;
    AddLabel(body, "Title", {560, 90}, {0, 420}, "title_gift_code", 56);
    panel->inputField = AddChild<engine::InputField>(body, "InputField");
    Place(panel->inputField->gameObject(), {620, 110}, {0, 200});
    panel->inputField->gameObject().AddComponent<engine::Image>()->color = engine::Color::White();
    panel->inputField->placeholder = frame::GameUtils::GetTranslateText("des_gift_code_empty");
    panel->textWarning = AddLabel(body, "TextWarning", {620, 60}, {0, 100}, {}, 30);
    panel->redeemBtn = &AddButton(body, "Redeem", OnPanel(panel, &GiftCodePanel::OnClickRedeem), {300, 110}, {0, -250}, {},
                                  "btn_redeem")->gameObject();
    // Same size and position as the redeem button, so the two must not be shown together.
    panel->retryBtn = &AddButton(body, "Retry", OnPanel(panel, &GiftCodePanel::OnClickRetry), {300, 110}, {0, -250}, {},
                                 "btn_retry")->gameObject();
    panel->retryBtn->SetActive(false);  // in the redeem's place after a failure
    // Not hidden here; Show does that at each opening.
    panel->failPanel = engine::GameObject::Create("FailPanel", &body);
    Place(*panel->failPanel, {620, 160}, {0, -40});
    panel->failMessage = AddLabel(*panel->failPanel, "FailMessage", {600, 140}, {}, {}, 32);
    AddCloseButton(body, OnPanel(panel, &GiftCodePanel::OnClickClose));
    // Over everything while the code is checked: no second redeem.
    panel->blockPanel = engine::GameObject::Create("BlockPanel", &panel->gameObject());
    MakeBackdrop(*panel->blockPanel);
    // Must follow MakeBackdrop, which supplies the Image recoloured here.
    panel->blockPanel->GetComponent<engine::Image>()->color = engine::Color{0, 0, 0, 0.2f};
    panel->blockPanel->SetActive(false);
    return &panel->gameObject();
}

}  // namespace isle::ui
