// OpJni: calls into the host through the installed HostServices, and the host's
// callbacks into the game.
#include "host/OpJni.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "host/HostServices.h"
#include "host/MobClickCpp.h"
#include "play/GameScene.h"
#include "store/BuyGoldData.h"

namespace {

const char* text(const char* s) { return s ? s : ""; }

}  // namespace

bool OpJni::callOnBackPressed() { return HostServices::shared().callOnBackPressed(); }

void OpJni::callPause() { HostServices::shared().showInterstitial("pause"); }

void OpJni::callWin() { HostServices::shared().showInterstitial("win"); }

void OpJni::callFail() { HostServices::shared().showInterstitial("fail"); }

void OpJni::callToMore() { HostServices::shared().toMore(); }

void OpJni::callToMarket() { HostServices::shared().viewInMarket(); }

void OpJni::callShare() { HostServices::shared().share(); }

void OpJni::callRank() { HostServices::shared().rank(); }

void OpJni::callLaunchPurchaseFlow(const char* productId) {
    engine::log("send purchase %s", text(productId));
    HostServices::shared().launchPurchaseFlow(text(productId));
}

void OpJni::hiddenBanner() { HostServices::shared().hideBanner(); }

void OpJni::onEvent(const char* id, const char* label, int value) {
    HostServices::shared().onEvent(text(id), text(label), value);
}

void OpJni::signSucc() { engine::log("signSucc"); }

void OpJni::exitApp() {
    engine::log("exitApp");
    MobClickCpp::end();
    engine::Director::shared().end();
}

void OpJni::paySucc(const char* productId, const char* ticket) {
    engine::log("paySucc");
    BuyGoldData::SharedBuyGoldData()->buySucc(text(productId), text(ticket));
}

void OpJni::coinsReward(int amount) {
    engine::log("coinsReward");
    if (GameScene* scene = GameScene::runningGameScene()) scene->addmoves();
}

void OpJni::coinsRewardByTapjoy(int amount) {
    engine::log("coinsRewardByTapjoy");
    if (GameScene* scene = GameScene::runningGameScene()) scene->addmoves();
}

void OpJni::coinsRewardFail() { engine::log("call back error"); }
