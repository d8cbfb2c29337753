// BuyGoldData: crediting the coin packs the store reports as bought.
//
// Read first: the host's success callback hands a product id to buySucc, which queues
// it and schedules one crediting 0.1 s later on the engine's scheduler (not on the
// running scene, so a scene change in between does not drop it). Each crediting takes
// the oldest queued id, so two successes in one frame are both credited, each once for
// its own product. Crediting: "PurchaseSucc" with the amount, the coins added, the
// unlimited-lives window opened (at most once a calendar day, not for the 10800 and
// 2000 packs), "GoldValueChanged", ad-free for good and the banner hidden (not for the
// 2000 pack), and the pack's analytics event. An id no pack has credits nothing and
// says so in the log. The profile (UserData) is the only store of what was credited.
// A host that keeps its own record of reported purchases passes a ticket with each and
// is told, through the credited listener, once each one has been credited (or refused
// as unknown); creditAllPending credits every waiting purchase at once (the game is
// closing and its timers are about to go).
#pragma once

#include <deque>
#include <functional>
#include <string>

#include "engine/core/Ref.h"

class BuyGoldData : public engine::Ref {
public:
    static BuyGoldData* SharedBuyGoldData();
    // Frees the singleton; credits still waiting are dropped (their timers stop).
    static void destroyInstance();

    // The product id most recently handed over by the host (the queue holds the rest).
    static std::string sku_id2;

    // One coin pack of the store.
    struct Pack {
        const char* productId;
        int coins;
        const char* event;  // analytics event id
        int eventValue;
    };
    static constexpr int kPackCount = 6;
    static const Pack kPacks[kPackCount];
    // The pack of a product id, or null when no pack has it.
    static const Pack* packFor(const std::string& productId);
    // The window and ad-free rules follow the amount.
    static bool opensLimitWindow(int coins) { return coins != 10800 && coins != 2000; }
    static bool setsAdFree(int coins) { return coins != 2000; }
    // The window of unlimited lives lasts this long after its start.
    static constexpr long kLimitSeconds = 7200;
    static constexpr float kCreditDelay = 0.1f;

    // Queues a product id and schedules its crediting kCreditDelay later.
    void buySucc(const std::string& productId, const std::string& ticket = std::string());
    // Credits every queued product id now, oldest first.
    void creditAllPending();
    // Told after each queued purchase is credited (known: a pack had the id).
    using CreditedListener = std::function<void(const std::string& ticket, const std::string& productId, bool known)>;
    static void setCreditedListener(CreditedListener listener);
    // Credits the oldest queued product id.
    void buySucc2(float dt);
    // Credits one product id now (the crediting steps above); false for an unknown id.
    bool credit(const std::string& productId);
    // Product ids waiting to be credited.
    int pendingCount() const { return static_cast<int>(m_pending.size()); }

    // Today's local date as the text YYYYMMDD.
    static std::string todayText();

private:
    BuyGoldData() = default;
    ~BuyGoldData() override;

    struct Pending {
        unsigned key;
        std::string productId;
        std::string ticket;
    };
    void creditAndTell(const Pending& entry);
    // Each reported purchase's timer credits its own entry, so a timer dropped with the
    // director (a shutdown) never makes a later timer credit the wrong entry.
    void creditEntry(unsigned key);

    std::deque<Pending> m_pending;
    unsigned m_nextKey = 0;
};
