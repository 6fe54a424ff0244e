// The analytics channels a currency gain or spend is reported to, and what the report reads of the
// player. The cloud service, the SDK facade, the analytics service and the player-info wrapper fill
// these per-runtime hooks at start-up; tests fill them with recording fakes. An unset hook is skipped.
#pragma once
#include <functional>
#include <string>

#include "engine/runtime.h"

namespace isle::frame {

struct CurrencyAnalytics {
    // DataWrapperInfo: the player's level and the current island's id (0 when unset).
    std::function<int()> level;
    std::function<int()> currentMapId;
    // FirebaseServiceController.LogEarnResource / LogSpendResource ("resource_gain" / "resource_spend").
    std::function<void(const std::string& resourceType, int amount, const std::string& gainSource)> logEarnResource;
    std::function<void(const std::string& resourceType, int amount, const std::string& spendSource)> logSpendResource;
    // ToviController.LogResourceEarn / LogResourceSpend.
    using ResourceLog = std::function<void(int targetLevel, const std::string& currency, const std::string& sourceDetail,
                                           int amount, const std::string& group)>;
    ResourceLog logResourceEarn;
    ResourceLog logResourceSpend;
    // The analytics service's plain event with one integer parameter.
    std::function<void(const std::string& name, const std::string& parameter, int value)> logEvent;

    static CurrencyAnalytics& Get() { return engine::Runtime::Current().Get<CurrencyAnalytics>(); }

    // The per-currency reports behind GameUtils::LogCurrencyEarn / LogCurrencySpend.
    static void LogGemEarn(const std::string& source, int amount, const std::string& sourceSub);
    static void LogEnergyEarn(const std::string& source, int amount, const std::string& sourceSub);
    static void LogCoinEarn(const std::string& source, int amount, const std::string& sourceSub);
    static void LogGemSpend(const std::string& source, int amount, const std::string& group);
    static void LogEnergySpend(const std::string& source, int amount, const std::string& group);
    static void LogCoinSpend(const std::string& source, int amount, const std::string& group);
};

}  // namespace isle::frame
