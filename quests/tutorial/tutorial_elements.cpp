/*
 * Runs the steps of a tutorial, each starting when its object is enabled and ending by moving its
 * parent machine on. Whether a press, a message or a delay ends a step, it goes through the same
 * two actions: LogAction reports the step and, on the last one, records the tutorial as played,
 * and AdvanceAction moves the machine and announces completion. The log has to come first, because
 * it reads the running tutorial and the step's index, which the move can change. Waits run as
 * coroutines on the step, and flags keep one step from ending twice.
 */
#include "quests/tutorial/tutorial_elements.h"

#include "data/wrappers/data_wrapper_tutorial_dialog.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/ui_widgets.h"
#include "quests/quest_links.h"
#include "quests/tutorial/tutorial_controller.h"
#include "quests/tutorial/tutorial_services.h"

namespace isle::quests {
namespace {
using frame::QenMessageType;

std::string Active() { return TutorialController::Active(); }

// Waits `seconds` of real time; 0 is the next frame.
engine::WaitRealtime Wait(float seconds) { return engine::WaitRealtime{seconds}; }
}  // namespace

// ---- the two actions ----------------------------------------------------------------------------

std::string TutorialElement::StepText() const { return Active() + "_" + std::to_string(StateIndex() + 1); }

// Steps are reported counting from 1, so index 0 of tt_d is logged as tt_d_1. On the last step the
// tutorial is recorded and a save requested here, before AdvanceAction runs, so the record already
// stands when the completion message goes out.
void TutorialElement::LogAction() {
    auto& services = TutorialServices::Get();
    if (services.LogTutorial) services.LogTutorial(StepText());
    if (!IsLastState()) return;
    data::DataWrapperTutorialDialog::CompleteTutorial(Active());
    RequestSave();
}

// `last`, the id and the machine are all read before Next, since the move can change or disable
// what they are read from. The id comes from the element's parent and not from Active(), so it
// names the tutorial this step belongs to.
void TutorialElement::AdvanceAction(bool messageFirst) {
    const bool last = IsLastState();
    auto* controller = TutorialController::Instance();
    const std::string id = controller ? controller->GetTutorialIdOfElement(gameObject()) : std::string();
    auto* machine = Machine();
    // The machine's step may deactivate this object; nothing of it is read afterwards.
    if (last && messageFirst) SendMessage(frame::Message(QenMessageType::OnCompleteTutorial, id));
    if (machine) machine->Next();
    if (last && !messageFirst) SendMessage(frame::Message(QenMessageType::OnCompleteTutorial, id));
}

// An empty parameter accepts everything, and so does a message without values. Otherwise the first
// value must be a string equal to the parameter: with m_10 set, m_01 is refused, and so is a first
// value that is not a string.
bool TutorialElement::PassesFilter(const frame::Message& message, const std::string& parameter) {
    if (parameter.empty() || message.size() == 0) return true;
    const auto* first = message.Get<std::string>(0);
    return first && *first == parameter;
}

void TutorialElement::LogThenAdvance(float delay) {
    // Static functions with parameters, because a coroutine keeps copies of its parameters, while
    // the captures of a lambda coroutine are lost with the lambda object.
    struct Steps {
        static engine::Task Log(TutorialElement* step) {
            co_await Wait(0);
            step->LogAction();
        }
        static engine::Task Advance(TutorialElement* step, float seconds) {
            co_await Wait(seconds);
            step->AdvanceAction(false);
        }
    };
    // Started in this order so that with no delay the log still comes first.
    StartCoroutine(Steps::Log(this));
    // Timed from now and not from the log, so a 1-second step lasts 1 second in all.
    StartCoroutine(Steps::Advance(this, delay));
}

// Used by the steps that end on a press. Log, message and move happen in one go after the wait,
// with the completion message ahead of the move.
engine::Task TutorialElement::LogAndAdvanceAfter(float wait) {
    co_await Wait(wait);
    LogAction();
    AdvanceAction(true);
}

void TutorialElement::ReadContent(const nlohmann::json& fields) { engine::ReadField(fields, "content", contentPath_); }

// A hint that is already set is kept; the path is tried only when there is none. A path that finds
// nothing is logged as an error and the step carries on without a button, while a step with no
// path at all stays silent.
void TutorialElement::BindContent(engine::Ref<engine::GameObject>& content, void (*press)(TutorialElement&)) {
    if (!content && !contentPath_.empty()) {
        content = engine::Ref<engine::GameObject>(engine::FindBelow(gameObject(), contentPath_));
        if (!content) engine::Log::Error("TutorialElement", "no hint at " + contentPath_ + " below " + gameObject().Path());
    }
    auto* button = content ? content->GetComponent<engine::Button>() : nullptr;
    if (!button) return;
    // The listener belongs to the button and may outlive the step, so it holds a Ref that is
    // tested before each use.
    engine::Ref<TutorialElement> self(this);
    button->onClick.AddListener([self, press] {
        if (self) press(*self);
    });
}

// Starts from the current value, so a document that omits the field keeps the default. A negative
// number throws before listenerType is touched.
void TutorialElement::ReadListener(const nlohmann::json& fields, QenMessageType& listenerType) {
    int type = static_cast<int>(listenerType);
    engine::ReadField(fields, "listenerType", type);
    if (type < 0) throw engine::FieldError("field 'listenerType' must be a message number, not " + std::to_string(type));
    listenerType = static_cast<QenMessageType>(type);
}

// ---- ClickTutorialElement -----------------------------------------------------------------------

void ClickTutorialElement::ReadFields(const nlohmann::json& fields) {
    engine::ReadField(fields, "delay", delay);
    engine::ReadField(fields, "delayAfterClick", delayAfterClick);
    ReadContent(fields);
}

void ClickTutorialElement::Awake() {
    // The cast holds because BindContent passes back the very step that called it.
    BindContent(content, [](TutorialElement& step) { static_cast<ClickTutorialElement&>(step).OnClickChangeState(); });
}

// Resets the state of an earlier run, so a tutorial that was skipped can be played again.
void ClickTutorialElement::OnEnable() {
    clicked_ = false;
    if (content) content->SetActive(false);
    StartCoroutine(ShowContentLater());
}

engine::Task ClickTutorialElement::ShowContentLater() {
    co_await Wait(delay);
    if (content) content->SetActive(true);
}

void ClickTutorialElement::OnClickChangeState() {
    // A second press before the step ends would finish it twice and skip the step after it.
    if (clicked_) return;
    clicked_ = true;
    // The hint goes at once, although the step itself lasts another delayAfterClick seconds.
    if (content) content->SetActive(false);
    StartCoroutine(LogAndAdvanceAfter(delayAfterClick));
}

// ---- EventTutorialElement -----------------------------------------------------------------------

void EventTutorialElement::ReadFields(const nlohmann::json& fields) {
    ReadContent(fields);
    ReadListener(fields, listenerType);
    engine::ReadField(fields, "delay", delay);
    engine::ReadField(fields, "eventParameter", eventParameter);
}

void EventTutorialElement::Awake() {
    BindContent(content, [](TutorialElement& step) { static_cast<EventTutorialElement&>(step).OnClickChangeState(); });
}

// Leaves the hint as the scene has it, so it can be visible before a message arrives.
void EventTutorialElement::OnEnable() {
    clicked_ = false;
    SetSubscribed(subscribed_, true, listenerType, this);
}

void EventTutorialElement::OnDisable() { SetSubscribed(subscribed_, false, listenerType, this); }

// Takes the hint away for `delay` seconds and then brings it back; the step goes on until the hint
// is pressed.
void EventTutorialElement::Handle(const frame::Message& message) {
    if (message.type != listenerType || !content || !PassesFilter(message, eventParameter)) return;
    content->SetActive(false);
    StartCoroutine(ShowContentLater());
}

engine::Task EventTutorialElement::ShowContentLater() {
    co_await Wait(delay);
    if (content) content->SetActive(true);
}

void EventTutorialElement::OnClickChangeState() {
    if (clicked_) return;
    clicked_ = true;
    StartCoroutine(LogAndAdvanceAfter(0));
}

// ---- DelayTutorialElement -----------------------------------------------------------------------

void DelayTutorialElement::ReadFields(const nlohmann::json& fields) { engine::ReadField(fields, "delay", delay); }

void DelayTutorialElement::OnEnable() { LogThenAdvance(delay); }

// ---- DelayEventTutorialElement ------------------------------------------------------------------

void DelayEventTutorialElement::ReadFields(const nlohmann::json& fields) {
    ReadListener(fields, listenerType);
    engine::ReadField(fields, "delay", delay);
    engine::ReadField(fields, "eventParameter", eventParameter);
    engine::ReadField(fields, "countPlant", countPlant);
    engine::ReadField(fields, "countCrop", countCrop);
}

void DelayEventTutorialElement::OnEnable() { SetSubscribed(subscribed_, true, listenerType, this); }

// Does nothing more when Handle has already unsubscribed, as `subscribed_` is then false.
void DelayEventTutorialElement::OnDisable() { SetSubscribed(subscribed_, false, listenerType, this); }

// Changes the counts, so it must run once per message and only while the step is still listening;
// the order of the test in Handle sees to that.
bool DelayEventTutorialElement::Accepts(const frame::Message& message) {
    if (message.type != listenerType || !PassesFilter(message, eventParameter)) return false;
    if (Active() != TutorialController::CROP_TUTORIAL) return true;
    auto& prefs = engine::Runtime::Current().prefs();
    // The count stays in the step until it reaches CROP_TUTORIAL_COUNT, and only then is it
    // stored. Starting from 0 with a threshold of 4, three crafts return false and the fourth
    // stores 4 and returns true.
    const auto counted = [&](int& count, const char* pref) {
        if (++count < CROP_TUTORIAL_COUNT) return false;
        prefs.SetInt(pref, count);
        return true;
    };
    if (message.type == QenMessageType::OnReceiveItem) return counted(countCrop, TutorialController::COUNT_CROP);
    if (message.type == QenMessageType::OnStartCrafting) return counted(countPlant, TutorialController::COUNT_PLANT);
    // Other message types finish the crop tutorial's step without being counted.
    return true;
}

void DelayEventTutorialElement::Handle(const frame::Message& message) {
    if (!subscribed_ || !Accepts(message)) return;
    // Unsubscribes before the delay starts; otherwise a second message during it would advance the
    // machine twice and skip a step.
    SetSubscribed(subscribed_, false, listenerType, this);
    LogThenAdvance(delay);
}

}  // namespace isle::quests
