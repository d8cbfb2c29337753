// BuyGoldData: the pack table, the queue of reported purchases and the crediting steps
// in their order.
#include "store/BuyGoldData.h"

#include <cstdio>

#include "data/UserData.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Scheduler.h"
#include "host/OpJni.h"

namespace {

// Made on first use by SharedBuyGoldData and cleared by destroyInstance; a later call would make a
// fresh one with an empty queue.
BuyGoldData* g_instance = nullptr;

// Kept outside the instance, so the listener can be set before the instance exists and outlives
// destroyInstance.
BuyGoldData::CreditedListener& creditedListener() {
    static BuyGoldData::CreditedListener listener;
    return listener;
}

}  // namespace

std::string BuyGoldData::sku_id2;

const BuyGoldData::Pack BuyGoldData::kPacks[kPackCount] = {
    {"com.dorvel.coins1", 118000, "iap_prop_1", 388}, {"com.dorvel.coins2", 46000, "iap_prop_2", 155},
    {"com.dorvel.coins3", 22000, "iap_prop_3", 77},   {"com.dorvel.coins4", 10800, "iap_prop_4", 38},
    {"com.dorvel.coins5", 2000, "iap_prop_5", 8},     {"com.dorvel.coins6", 1, "iap_prop_6", 8},
};

BuyGoldData* BuyGoldData::SharedBuyGoldData() {
    if (!g_instance) g_instance = new BuyGoldData();
    return g_instance;
}

// The shared pointer is cleared before the release, so the old instance can no longer be reached
// through it while it goes away.
void BuyGoldData::destroyInstance() {
    if (!g_instance) return;
    BuyGoldData* gone = g_instance;
    g_instance = nullptr;
    if (!gone->m_pending.empty())
        engine::log("purchase: %d credit(s) still waiting at shutdown are dropped", gone->pendingCount());
    gone->release();
}

// The credit timers capture this object, so they must be gone before it is.
BuyGoldData::~BuyGoldData() { engine::Director::shared().getScheduler().unscheduleAllForTarget(this); }

// Needs an exact match of the whole id. The result points into the static table, so it stays valid
// and must not be freed.
const BuyGoldData::Pack* BuyGoldData::packFor(const std::string& productId) {
    for (const Pack& pack : kPacks)
        if (productId == pack.productId) return &pack;
    return nullptr;
}

// Padding to eight digits makes the texts compare in the same order as the numbers, which the date
// test in credit relies on.
std::string BuyGoldData::todayText() {
    char text[16];
    std::snprintf(text, sizeof text, "%08d", engine::Clock::shared().localDate());
    return text;
}

void BuyGoldData::setCreditedListener(CreditedListener listener) { creditedListener() = std::move(listener); }

// Credits nothing yet: the purchase waits in the queue for its timer. The key is new for each
// report, so two purchases of the same product stay separate entries.
void BuyGoldData::buySucc(const std::string& productId, const std::string& ticket) {
    sku_id2 = productId;
    const unsigned key = m_nextKey++;
    m_pending.push_back(Pending{key, productId, ticket});
    // One timer per reported purchase, crediting its own entry of the queue.
    engine::Director::shared().getScheduler().schedule([this, key](float) { creditEntry(key); }, this,
                                                       "BuyGoldData.credit." + std::to_string(key), 0, 0, kCreditDelay,
                                                       false, this);
}

// Credits the oldest entry at once and cancels its timer. The entry is copied out first, as it
// leaves the queue before it is credited.
void BuyGoldData::buySucc2(float dt) {
    if (m_pending.empty()) return;
    const Pending entry = m_pending.front();
    m_pending.pop_front();
    engine::Director::shared().getScheduler().unschedule("BuyGoldData.credit." + std::to_string(entry.key), this);
    creditAndTell(entry);
}

void BuyGoldData::creditAllPending() {
    while (!m_pending.empty()) buySucc2(0);
}

// The listener also hears of unknown products, with known set to false, and the commit follows in
// either case.
void BuyGoldData::creditAndTell(const Pending& entry) {
    const bool known = credit(entry.productId);
    if (creditedListener()) creditedListener()(entry.ticket, entry.productId, known);
    // What the player paid for is on disk before any frame shows it, in one commit with
    // whatever the listener noted beside it (the host's ticket).
    UserData::sharedUserData()->commitNow();
}

// Searches by key because buySucc2 may already have taken entries from the front. If the key is
// gone nothing happens, so an entry is not credited twice.
void BuyGoldData::creditEntry(unsigned key) {
    for (auto it = m_pending.begin(); it != m_pending.end(); ++it) {
        if (it->key != key) continue;
        const Pending entry = *it;
        m_pending.erase(it);
        creditAndTell(entry);
        return;
    }
}

// Listeners of "PurchaseSucc" run before the coins are added, those of "GoldValueChanged" after.
// An unknown id returns before any notification or change.
bool BuyGoldData::credit(const std::string& productId) {
    engine::log("puchase success!!!");
    const Pack* pack = packFor(productId);
    if (!pack) {
        engine::log("purchase: unknown product id \"%s\", nothing credited", productId.c_str());
        return false;
    }
    const int amount = pack->coins;
    engine::NotificationCenter& center = engine::NotificationCenter::shared();
    center.postNotification("PurchaseSucc", amount);

    UserData* user = UserData::sharedUserData();
    user->SetUserGold(user->GetUserGold() + amount);

    if (opensLimitWindow(amount)) {
        const std::string today = todayText();
        user->SetNowDate(today);
        // The window opens only if it was last opened on an earlier day, so a second such purchase
        // on the same day leaves its start time and count alone.
        if (user->GetLimitUseLifeDate() < user->GetNowDate()) {
            user->SetLimitUseLifeTime(UserData::getCurrentTime());
            user->SetLimitUseLifeDate(today);
            user->SetLimitUseLifeNum(1);
        }
    }
    center.postNotification("GoldValueChanged");

    // The switch happens once; later purchases skip it and do not hide the banner again.
    if (!user->getIsAdFree() && setsAdFree(amount)) {
        user->setIsAdFree(true);
        OpJni::hiddenBanner();
    }
    OpJni::onEvent(pack->event, productId.c_str(), pack->eventValue);
    return true;
}
