// The player's mailbox on the game server: the mail list, counts, read, use, input, trigger points and
// delete. Acknowledgements are numbers: 1 succeeds, anything else is an error (200, empty text).
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sdk/core/json_fields.h"
#include "sdk/core/mail_box_item.h"

namespace isle::sdk {

struct MailNumnberInfo {
    int32_t Normal = 0;
    int32_t Reward = 0;
    int32_t OpenLink = 0;
    int32_t Input = 0;
    int32_t Total = 0;

    template <class S, class V>
    static void Fields(S& s, V&& v) {
        v("Normal", s.Normal);
        v("Reward", s.Reward);
        v("OpenLink", s.OpenLink);
        v("Input", s.Input);
        v("Total", s.Total);
    }
    bool operator==(const MailNumnberInfo&) const = default;
};
ISLE_SDK_JSON_RECORD(MailNumnberInfo)

struct ToviMailBox {
    using ErrorCallback = std::function<void(int64_t code, const std::string& error)>;
    using Done = std::function<void()>;

    static void GetMailCount(std::function<void(int64_t)> onComplete, ErrorCallback errorCallback);
    static void GetMailNumber(std::function<void(std::optional<MailNumnberInfo>)> onComplete,
                              ErrorCallback errorCallback);
    static void GetMails(std::function<void(std::optional<std::vector<MailBoxItem>>)> onComplete,
                         const std::string& lang, ErrorCallback errorCallback);
    static void ReadMail(const std::string& mailId, Done onSuccess, ErrorCallback errorCallback);
    static void UseMail(const std::string& mailId, Done onSuccess, ErrorCallback errorCallback);
    static void SubmitInput(const std::string& mailId, const std::string& inputValue, Done onSuccess,
                            ErrorCallback errorCallback);
    static void ActivatedTriggerPoint(const std::string& triggerPoint, Done onSuccess, ErrorCallback errorCallback);
    static void DeleteMails(const std::vector<std::string>& mailIds, Done onSuccess, ErrorCallback errorCallback);

    // A signed 32-bit decimal with blanks around it and an optional sign; true only for 1.
    static bool IsNumericAck(const std::string& answer);
    // An empty or unreadable count is 0.
    static int64_t ParseCount(const std::string& answer);
};

}  // namespace isle::sdk
