// The counted quest kinds: design assets that count one bus message type into the event pass's quest
// states (and the daily board's unclaimed entries of their id), each with its own matching and
// availability rule. The board and the event pass share them; a kind is subscribed once while any of
// them holds it loaded.
//
// Index: holders · base · the six kinds · the kind lists of one runtime
#pragma once
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/runtime.h"
#include "frame/message.h"

namespace isle::quests {

// ---- holders ----
enum class KindHolder { DailyBoard, EventPass };

// ---- base ----
class DailyQuestSOBase : public frame::IMessageHandle {
public:
    std::string id;
    int groupId = 1;
    frame::QenMessageType messageType = frame::QenMessageType::None;
    int exp = 0;
    int quality = 1;
    int unlockLevel = 0;
    std::string unlockQuest;
    std::string findSourceId;
    std::string icon;

    // Subscribed while any holder holds it; loading again by the same holder adds nothing.
    void Load(KindHolder holder);
    void Unload(KindHolder holder);
    bool IsLoaded() const { return !holders_.empty(); }

    void Handle(const frame::Message& message) override = 0;
    virtual void Progressing(int amount);
    virtual bool IsUnlock() const = 0;
    int GetRequirementCount() const { return quality; }
    bool IsCompleted() const;

    // The amount of a message: element 1 as a decimal number, 1 when missing or not a number.
    static int Amount(const frame::Message& message);
    // The kind a design entry describes ("kind": Ads, ArrayID, Classic, NoID, Prefix, Requirement);
    // none (logged) for an unknown kind or a missing id.
    static std::shared_ptr<DailyQuestSOBase> FromJson(const nlohmann::json& entry);

protected:
    bool IsOwnType(const frame::Message& m) const { return m.type == messageType; }
    static bool LevelAtLeast(int level);
    static bool QuestDoneOrNone(const std::string& questId);

private:
    std::set<KindHolder> holders_;
};

// ---- the six kinds ----
class DailyQuestSOAds : public DailyQuestSOBase {
public:
    int minAdsYesterday = 0;
    int maxAdsYesterday = 0;
    void Handle(const frame::Message& message) override;
    bool IsUnlock() const override;
};

class DailyQuestSOArrayID : public DailyQuestSOBase {
public:
    std::vector<std::string> requirementIds;
    void Handle(const frame::Message& message) override;
    bool IsUnlock() const override;
};

class DailyQuestSOClassic : public DailyQuestSOBase {
public:
    std::string requirementId;
    void Handle(const frame::Message& message) override;
    bool IsUnlock() const override;
};

class DailyQuestSONoID : public DailyQuestSOBase {
public:
    void Handle(const frame::Message& message) override;
    bool IsUnlock() const override;
};

class DailyQuestSOPrefix : public DailyQuestSOBase {
public:
    std::string requirementPrefixId;
    void Handle(const frame::Message& message) override;
    bool IsUnlock() const override;
};

class DailyQuestSORequirement : public DailyQuestSOBase {
public:
    void Handle(const frame::Message& message) override;
    // Not available while the event pass holds no state of its id.
    bool IsUnlock() const override;
};

// ---- the kind lists of one runtime ----
// Loaded from the content document "DailyQuestKinds": the board's list and the event pass's daily and
// weekly lists; a kind named in several lists is one shared asset.
struct DailyQuestKinds {
    static constexpr const char* ASSET = "DailyQuestKinds";
    std::vector<std::shared_ptr<DailyQuestSOBase>> dailyBoard;
    std::vector<std::shared_ptr<DailyQuestSOBase>> eventPassDaily;
    std::vector<std::shared_ptr<DailyQuestSOBase>> eventPassWeekly;
    bool loaded = false;

    // Parses the document; bad entries are logged and left out.
    void LoadFrom(const std::string& text);
    // The lists of the current runtime, read from the shipped document on first use.
    static DailyQuestKinds& Get();
};

}  // namespace isle::quests
