// What a one-time or stepwise offer keeps of its purchase, recorded from the grant itself: the bus's
// OnBuyIAP, sent by the purchase road for every grant (those held by the store at a start included)
// before the grant's save, so the offer's state is saved with the grant whether or not its screen is up.
#pragma once
#include <string>
#include <typeindex>

#include "frame/game_manager.h"
#include "frame/message.h"

namespace isle::shop {

class OfferGrants : public frame::GameManager, public frame::IMessageHandle {
public:
    void Initialize() override;
    std::type_index GetManagerType() const override { return typeid(OfferGrants); }
    void Handle(const frame::Message& message) override;

    // The offer state of one granted pack: a sale page bought, the flash sale's ladder, a bank emptied,
    // the chain pack's paid step taken, the ads relax ladder bought.
    static void Record(const std::string& packName);

    // The purchases whose offer state the preferences hold lately. The save writes the preferences before
    // the player file: a kill between the two brings the purchase back at the next start, and its steps
    // (the flash sale's count of the day) must not be taken twice.
    static constexpr const char* RECORDED_KEY = "offer_grants_recorded";
    static constexpr size_t RECORDED_KEPT = 8;
};

}  // namespace isle::shop
