// Read first: what the player paid for survives the game being killed at any
// moment. A child process plays level 13 with its profile on a file: it buys
// a coin pack (the credit the host reports) and uses a paid booster, over and
// over, each through the real game (the booster dragged from the bar, the
// purchase credited by the scheduler). Before each of those frames it tells
// the parent the coins it expects after it, and once the frame is over the
// coins it has. The parent kills it with SIGKILL after a random time and
// opens the file: the coins must be those of the last finished frame or of
// the one in flight, never older (no credited purchase lost, no value rolled
// back), and the store must open without being set aside. 20 kills here, 200
// in the long soak (FF_SOAK=long); FF_SOAK_SEED changes the timing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "board/FruitSprite.h"
#include "board/GameLayer.h"
#include "data/UserData.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/store/SettingsStore.h"
#include "platform/headless/HeadlessRunner.h"
#include "play/GameScene.h"
#include "play/PropsSprite.h"
#include "store/BuyGoldData.h"
#include "support/TempDir.h"

using engine::Vec2;

namespace {

enum Message : int32_t { kExpect = 1, kHave = 2 };

void tell(int fd, Message what, int32_t coins) {
    const int32_t m[2] = {what, coins};
    if (write(fd, m, sizeof m) != sizeof m) _exit(3);
}

Vec2 pointOf(GameScene* scene, PropsSprite* button) {
    for (float y = 0; y < 300; y += 4)
        for (float x = 0; x < 480; x += 4)
            if (scene->fruitOfPoint(Vec2(x, y)) == button) return Vec2(x, y);
    return Vec2(-1, -1);
}

bool targetCell(GameLayer* board, int& row, int& col) {
    for (row = 1; row < 7; ++row)
        for (col = 1; col < 7; ++col)
            if (FruitSprite* p = board->fruitAt(row, col); p && p->getFruitType() == FRUIT_NORMAL && board->isTarget(p))
                return true;
    return false;
}

[[noreturn]] void buyAndSpendForever(const std::string& dataDir, int fd, unsigned seed) {
    setenv("FF_QUIET_LOG", "1", 1);  // a line a purchase, hundreds of purchases
    engine::HeadlessRunner::Options options;
    options.dataDir = dataDir;
    engine::HeadlessRunner runner(options);
    engine::Director::shared().setRenderer(nullptr);  // nobody looks at these frames
    UserData* user = UserData::sharedUserData();
    user->SetUnlockLevel(230);
    for (int item = 2; item <= 5; ++item) {
        user->SetPropCnt(item, 0);      // every booster is paid for:
        user->SetIsGivedTool(item, 2);  // the two free ones were given long ago
    }
    if (user->GetUserGold() < 1000000) user->SetUserGold(50000000);
    user->commitNow();
    tell(fd, kHave, user->GetUserGold());
    engine::Director& director = engine::Director::shared();
    for (long play = seed;; ++play) {
        srand48(play);
        UserData::currentLevel = 13;
        engine::Scene* next = GameScene::scene();
        if (director.getRunningScene()) director.replaceScene(next);
        else director.runWithScene(next);
        runner.step();
        GameScene* scene = GameScene::runningGameScene();
        if (!scene) _exit(4);
        GameLayer* board = scene->getGameLayer();
        scene->setInputBlocked(false);
        runner.stepUntil([&] { return board->GetIsTouchEnable() && !board->hasNeedMove() && !board->isMoveOn(); },
                         6000);

        // A purchase: the host's success callback, credited 0.1 s later.
        tell(fd, kExpect, user->GetUserGold() + 2000);
        BuyGoldData::SharedBuyGoldData()->buySucc("com.dorvel.coins5");
        const int before = user->GetUserGold();
        runner.stepUntil([&] { return user->GetUserGold() != before; }, 30);
        tell(fd, kHave, user->GetUserGold());

        // A paid booster, the kind going round.
        const int type = 1 + static_cast<int>(play % 4);
        PropsSprite* button = scene->getPropsButton(type);
        int row = 0, col = 0;
        if (!button || !targetCell(board, row, col)) continue;
        const Vec2 finger = board->convertToWorldSpace(board->positionOfItem(row, col)) - Vec2(-30, 85);
        runner.touchDown(pointOf(scene, button));
        runner.touchMove(finger);
        if (scene->getSelectedProp() != button) continue;
        const int price = user->GetPropCost(PropsSprite::itemIdOf(static_cast<PropsSpriteType>(type)));
        const int coins = user->GetUserGold();
        tell(fd, kExpect, coins - price);
        runner.touchUp(finger);
        if (user->GetUserGold() != coins - price) _exit(5);  // the frame did not pay
        tell(fd, kHave, user->GetUserGold());
    }
}

}  // namespace

TEST(StorePaidProgressSoak, AKillDuringAPurchaseOrAPaidBoosterLosesAtMostTheFrameInFlight) {
    const bool longRun = std::getenv("FF_SOAK") && std::string(std::getenv("FF_SOAK")) == "long";
    const int kills = longRun ? 200 : 20;
    const char* seedText = std::getenv("FF_SOAK_SEED");
    const unsigned seed = seedText ? static_cast<unsigned>(std::atoi(seedText)) : 20u;
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pause(0, 300);  // milliseconds of paid frames before the kill

    testsupport::TempDir dir;
    int committedCoins = -1, frames = 0, inFlight = 0;
    for (int kill = 0; kill < kills; ++kill) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            buyAndSpendForever(dir.path(), pipeFds[1], seed * 1000 + static_cast<unsigned>(kill));
        }
        close(pipeFds[1]);
        int32_t first[2] = {0, 0};
        ASSERT_EQ(read(pipeFds[0], first, sizeof first), static_cast<ssize_t>(sizeof first))
            << "the game ended before its first frame";
        if (committedCoins >= 0)
            EXPECT_EQ(first[1], committedCoins) << "kill " << kill << ": the game started on other coins";
        // The kill falls among the paid frames: the clock starts once the first is under way.
        int32_t have = first[1], expect = -1;
        for (int32_t m[2]; expect < 0 && read(pipeFds[0], m, sizeof m) == sizeof m;) {
            if (m[0] == kExpect) expect = m[1];
            else have = m[1];
        }
        usleep(static_cast<useconds_t>(pause(random)) * 1000);
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the game stopped by itself, status " << status;

        for (int32_t m[2]; read(pipeFds[0], m, sizeof m) == sizeof m;) {
            if (m[0] == kExpect) expect = m[1];
            else {
                have = m[1];
                expect = -1;
                ++frames;
            }
        }
        close(pipeFds[0]);
        inFlight += expect >= 0;

        engine::LogCapture log;
        auto store = engine::SettingsStore::openFile(dir.file("settings.db"));
        engine::SettingsStore::setShared(store);
        UserData::destroyInstance();
        const int coins = UserData::sharedUserData()->GetUserGold();
        EXPECT_FALSE(log.contains("moved it to")) << "kill " << kill;
        EXPECT_TRUE(coins == have || (expect >= 0 && coins == expect))
            << "kill " << kill << ": the file holds " << coins << " coins; the last finished frame had " << have
            << (expect >= 0 ? ", the one in flight " + std::to_string(expect) : std::string());
        committedCoins = coins;
        UserData::destroyInstance();
        engine::SettingsStore::setShared(nullptr);
        if (HasFailure()) break;
    }
    EXPECT_GT(frames, kills) << "the game hardly played";
    RecordProperty("paid_frames", frames);
    RecordProperty("killed_in_flight", inFlight);
}
