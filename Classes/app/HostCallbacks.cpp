// HostCallbacks: the host's answers, reaching the store's data and the running level.
#include "app/HostCallbacks.h"

#include <string>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "host/MobClickCpp.h"
#include "play/GameScene.h"
#include "store/BuyGoldData.h"

namespace {

// Building a std::string from a null pointer or printing one with %s is undefined, so null becomes
// an empty string before either use.
const char* text(const char* s) { return s ? s : ""; }

}  // namespace

void HostCallbacks::signSucc() { engine::log("signSucc"); }

void HostCallbacks::exitApp() {
    engine::log("exitApp");
    MobClickCpp::end();
    engine::Director::shared().end();
}

void HostCallbacks::paySucc(const char* productId, const char* ticket) {
    engine::log("paySucc");
    BuyGoldData::SharedBuyGoldData()->buySucc(text(productId), text(ticket));
}

void HostCallbacks::payFail(const char* productId) {
    engine::log("payFail %s", text(productId));
    int pack = 0;
    // The id is compared by content, not by pointer, and the index is shifted by one so that 0
    // stays free for no match: an id found at kPacks[2] posts 3.
    for (int i = 0; i < BuyGoldData::kPackCount; ++i)
        if (text(productId) == std::string(BuyGoldData::kPacks[i].productId)) pack = i + 1;
    engine::NotificationCenter::shared().postNotification("PurchaseFail", pack);
}

void HostCallbacks::coinsReward(int amount) {
    engine::log("coinsReward");
    // With no level running the pointer is null and the reward is dropped, not kept for the next
    // level.
    if (GameScene* scene = GameScene::runningGameScene()) scene->addmoves();
}

void HostCallbacks::coinsRewardByTapjoy(int amount) {
    engine::log("coinsRewardByTapjoy");
    if (GameScene* scene = GameScene::runningGameScene()) scene->addmoves();
}

void HostCallbacks::coinsRewardFail() { engine::log("call back error"); }
