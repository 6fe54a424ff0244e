// One call reports a gain or spend everywhere: the SDK's resource log, the per-island event of gems
// and energy, and the cloud service's resource event.
#include "frame/game_utils_analytics.h"

#include "frame/game_utils.h"

namespace isle::frame {
namespace {
// The item ids treated as currencies here. The two public functions compare against them to choose
// the channels and the type name.
constexpr const char* GEM = "ss_001";
constexpr const char* ENERGY = "ss_000";
constexpr const char* COIN = "ss_003";

// Level 0 is reported while no level source is hooked up.
int Level() {
    auto& a = CurrencyAnalytics::Get();
    return a.level ? a.level() : 0;
}

// The map id becomes part of the event name: prefix "earn_gem_map_" on map 2 gives
// "earn_gem_map_2". Without a map source the name ends in 0, and without an event hook nothing is
// sent.
void MapEvent(const std::string& prefix, int amount) {
    auto& a = CurrencyAnalytics::Get();
    if (!a.logEvent) return;
    a.logEvent(prefix + std::to_string(a.currentMapId ? a.currentMapId() : 0), "value", amount);
}

// Does nothing while the hook is empty. Each channel tests its own hook, so one that is not
// connected does not silence the others.
void Earn(const char* currency, const std::string& source, int amount, const std::string& sourceSub) {
    auto& a = CurrencyAnalytics::Get();
    if (a.logResourceEarn) a.logResourceEarn(Level(), currency, source, amount, sourceSub);
}

void Spend(const char* currency, const std::string& source, int amount, const std::string& group) {
    auto& a = CurrencyAnalytics::Get();
    if (a.logResourceSpend) a.logResourceSpend(Level(), currency, source, amount, group);
}
}  // namespace

void CurrencyAnalytics::LogGemEarn(const std::string& source, int amount, const std::string& sourceSub) {
    Earn("gem", source, amount, sourceSub);
    MapEvent("earn_gem_map_", amount);
}

void CurrencyAnalytics::LogEnergyEarn(const std::string& source, int amount, const std::string& sourceSub) {
    Earn("energy", source, amount, sourceSub);
    MapEvent("earn_energy_map_", amount);
}

// Coins go to the resource log alone; gems and energy also get the event named after the map.
void CurrencyAnalytics::LogCoinEarn(const std::string& source, int amount, const std::string& sourceSub) {
    Earn("coin", source, amount, sourceSub);
}

void CurrencyAnalytics::LogGemSpend(const std::string& source, int amount, const std::string& group) {
    Spend("gem", source, amount, group);
    MapEvent("spend_gem_map_", amount);
}

void CurrencyAnalytics::LogEnergySpend(const std::string& source, int amount, const std::string& group) {
    Spend("energy", source, amount, group);
    MapEvent("spend_energy_map_", amount);
}

void CurrencyAnalytics::LogCoinSpend(const std::string& source, int amount, const std::string& group) {
    Spend("coin", source, amount, group);
}

// Example: "ss_001" with amount 5 on map 2 gives a "gem" entry in the resource log, the event
// "earn_gem_map_2" with value 5, and the cloud event with type "gem" and amount 5.
void GameUtils::LogCurrencyEarn(const std::string& currencyId, const std::string& source, int amount,
                                const std::string& sourceSub) {
    // Zero and negative amounts reach no channel, so a loss has to be reported through
    // LogCurrencySpend with a positive amount.
    if (amount <= 0) return;
    // Stays empty for an id that is none of the three. Such an item skips the resource log and the
    // map event, but the cloud event below still goes out with an empty type.
    std::string type;
    if (currencyId == GEM) {
        CurrencyAnalytics::LogGemEarn(source, amount, sourceSub);
        type = "gem";
    } else if (currencyId == ENERGY) {
        CurrencyAnalytics::LogEnergyEarn(source, amount, sourceSub);
        type = "energy";
    } else if (currencyId == COIN) {
        CurrencyAnalytics::LogCoinEarn(source, amount, sourceSub);
        type = "coin";
    }
    // The gain source of the cloud event is the caller's sub-source.
    if (auto& a = CurrencyAnalytics::Get(); a.logEarnResource) a.logEarnResource(type, amount, sourceSub);
}

// Takes the same path as the earn side: "ss_000" with amount 3 on map 1 logs an "energy" spend,
// sends "spend_energy_map_1" with value 3, and then the cloud event.
void GameUtils::LogCurrencySpend(const std::string& currencyId, const std::string& source, int amount,
                                 const std::string& group) {
    // The amount is the size of the spend as a positive number; a negative one is dropped, not
    // turned round.
    if (amount <= 0) return;
    std::string type;
    if (currencyId == GEM) {
        CurrencyAnalytics::LogGemSpend(source, amount, group);
        type = "gem";
    } else if (currencyId == ENERGY) {
        CurrencyAnalytics::LogEnergySpend(source, amount, group);
        type = "energy";
    } else if (currencyId == COIN) {
        CurrencyAnalytics::LogCoinSpend(source, amount, group);
        type = "coin";
    }
    // Unlike the earn side, the spend event carries the source, not the group.
    if (auto& a = CurrencyAnalytics::Get(); a.logSpendResource) a.logSpendResource(type, amount, source);
}

}  // namespace isle::frame
