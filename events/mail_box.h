// The mailbox: the settings area's button (grey below its unlock level, a dot while the server counts
// mail), and the panel that lists the player's mail from the game server, opens a mail (read, and used
// for a plain one), runs its action (claim, link, answer), claims all, deletes and deletes what was
// used. A claimed gift is granted through the shared reward popup.
//
// Index: reward check · row · panel · button
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "data/save/count_object.h"
#include "engine/game_object.h"
#include "engine/task.h"
#include "engine/ui_widgets.h"
#include "frame/popup/base_popup.h"
#include "sdk/core/mail_box_item.h"

namespace isle::events {

using sdk::MailBoxItem;
using sdk::MailContentType;

// ---- reward check ----
// The rewards of a mail's reward JSON (a pack's parallel "items" and "amounts"). Ids that no item table or
// card rule knows, amounts of 0 or less and items without an amount are dropped with a log line; amounts
// are capped at MAX_MAIL_AMOUNT.
constexpr int MAX_MAIL_AMOUNT = 999'999;
std::vector<data::CountObject> GetRewardData(const std::string& rewardJson);
// "d/M/yyyy" of a tick count.
std::string MailDate(int64_t ticks);

// ---- row ----
class ToviMailBoxItem : public engine::Component {
public:
    engine::Ref<engine::GameObject> highlight, iconBox, iconInfo, iconLink, iconInput;
    engine::Ref<engine::Text> textTitle, textDate;
    engine::Ref<engine::CanvasGroup> fadeGroup;
    std::function<void(const MailBoxItem&)> onClick;
    std::optional<MailBoxItem> Data;

    void Init(const MailBoxItem& mail, std::function<void(const MailBoxItem&)> click);
    void SetMailIcon(MailContentType type);
    void TurnOffHighlight();
    void TurnOnHighlight();
    void OnClick();
    void SetDataNull() { Data.reset(); }
    static ToviMailBoxItem* Build(engine::GameObject& parent, const std::string& name);
};

// ---- panel ----
class MailBoxPanel : public frame::BasePopup<MailBoxPanel> {
public:
    static constexpr const char* LOG = "MailBoxPanel";

    engine::Ref<engine::GameObject> popup, elementHolder, rewardContentHolder, panelEmptyContent, panelEmpty,
        detailPanel, buttonSubmitPanel, inputPanel, rewardPanel;
    engine::Ref<engine::Text> contentText, rewardText, textTitle, textDate, buttonText;
    engine::Ref<engine::Button> buttonClose, buttonClaimAll, buttonDeleteRead, buttonDeleteMail, buttonSubmit;
    engine::Ref<engine::InputField> inputText;
    std::vector<engine::Ref<ToviMailBoxItem>> mailItems;
    std::optional<MailBoxItem> CurrentMail;

    std::function<void(const MailBoxItem&)> onMailDeleted, onMailItemClick, onClaimSuccess, onOpenLinkSuccess;
    std::function<void(const MailBoxItem&, const std::string& text)> onSubmitInputSuccess;
    std::function<void(const MailBoxItem&, const std::string& text, const std::string& error)> onSubmitInputError;
    std::function<void(const MailBoxItem&, const std::string& error)> onClaimError, onOpenLinkError;

    void Initialize() override;
    bool CheckUI() const;
    void Show();
    void Close();
    void OnClickClose() { Close(); }
    void LoadMail();
    void RenderMail(const std::vector<MailBoxItem>& list);
    void MailBoxItemClick(const MailBoxItem& mail);
    void UpdatePanelStates();
    void SetActivePanelEmptyContent(bool value);
    ToviMailBoxItem* GetMailItem(const std::string& mailId);
    void OnClickAction();
    void Claim(const MailBoxItem& mail);
    void OpenLink(const MailBoxItem& mail);
    void SubmitInput(const MailBoxItem& mail);
    void ClaimAll();
    void DeleteMail();
    void DeleteRead();
    void RenderReward(const MailBoxItem& mail);

    static engine::GameObject* BuildTemplate(engine::GameObject* parent);

private:
    void ShowDetail(const MailBoxItem& mail);
    void MarkUsed(const std::string& mailId);
    // The action's request is out: the button waits for its answer.
    void SetActionBusy(bool busy);
    std::vector<std::string> pending_;  // mail ids with a use or input request out
};

// ---- button ----
class MailBoxController : public engine::Component {
public:
    static constexpr int LEVEL_UNLOCK_MAILBOX = 5;

    engine::Ref<engine::GameObject> noti;
    engine::Ref<engine::Image> mailboxIcon;
    int levelUnlockMailBox = LEVEL_UNLOCK_MAILBOX;
    std::string grayMat = "gray";

    // A scene document names the button (its image and tap) and the dot by paths below this object.
    void ReadFields(const nlohmann::json& fields) override;
    void Awake() override;
    void Start() override;
    void ShowMailBox();
    bool HasNotification() const;
    void RefreshCount();
    // The component on `host` (which stays active while the menu is slid away), with the dot and the tap
    // of the settings area's mailbox button.
    static MailBoxController* Attach(engine::GameObject& host, engine::GameObject& button);
    static MailBoxController* Current();

private:
    engine::Task StartUp();
    bool Locked() const;
    void Bind(engine::GameObject& button);
    std::string buttonPath_, notiPath_;
};

// Grants a mail's rewards through the shared reward popup (box 1, source "mailbox"). A claimed gift is
// kept in the save (GameData::mailGifts) from before the server hears of the claim until the popup grants
// it, and then stays there as granted, so a stop at any moment neither loses it nor pays it twice.
void GrantMailReward(const MailBoxItem& mail);
// Shows again, at start-up, the gifts claimed and not yet granted when the game stopped.
void ResumeMailGifts();
// The save holds a claim of this mail's gift (granted or owed).
bool IsMailGiftClaimed(const std::string& mailId);

}  // namespace isle::events
