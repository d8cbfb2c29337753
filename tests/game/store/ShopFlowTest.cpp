// The coin shop end to end in a level: out of moves with too few coins, play on opens
// the shop over the dialog, a pack bought there pays for the moves, and play on works.
#include "StoreFixture.h"

#include "app/HostCallbacks.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "play/GameScene.h"
#include "play/PlayOnLayer.h"
#include "store/BuyGoldLayer.h"

namespace {

class StoreShopFlow : public storetest::StoreFixture {};

TEST_F(StoreShopFlow, ShortOfCoinsOutOfMovesBuyAPackThenPlayOn) {
    UserData::currentLevel = 1;
    engine::Director::shared().replaceScene(GameScene::scene());
    runner->step(2);
    GameScene* level = GameScene::runningGameScene();
    ASSERT_NE(level, nullptr);
    level->setMovesLeft(0);
    level->setGameOver(true);
    level->showPlayOnLayer();
    runner->step(60);
    PlayOnLayer* dialog = level->snapshot().playOnLayer;
    ASSERT_NE(dialog, nullptr);

    tapNode(dialog->getPlayOnButton());
    auto* shop = dynamic_cast<BuyGoldLayer*>(level->getChildByTag(GameScene::kShopTag));
    ASSERT_NE(shop, nullptr) << "too few coins: the coin shop opens over the dialog";
    EXPECT_EQ(level->getMovesLeft(), 0);
    runner->step(40);

    // The 2000-coin pack, tapped through the shop's menu over the dialog.
    tapNode(shop->getMenu()->getChildByTag(105));
    const auto flows = host->callsNamed("launchPurchaseFlow");
    ASSERT_EQ(flows.size(), 1u);
    EXPECT_EQ(flows[0].args[0], "com.dorvel.coins5");
    HostCallbacks::paySucc("com.dorvel.coins5");  // the store reports success
    runner->step(8);
    EXPECT_EQ(user->GetUserGold(), 2000);

    shop->onClose(nullptr);
    runner->step(40);
    EXPECT_EQ(level->getChildByTag(GameScene::kShopTag), nullptr);
    EXPECT_EQ(level->getChildByTag(GameScene::kShopDimTag), nullptr);
    ASSERT_EQ(level->snapshot().playOnLayer, dialog) << "the dialog stayed";

    tapNode(dialog->getPlayOnButton());
    runner->step(60);
    EXPECT_EQ(user->GetUserGold(), 2000 - PlayOnLayer::kContinuePrice);
    EXPECT_EQ(level->getMovesLeft(), PlayOnLayer::kContinueMoves);
}

}  // namespace
