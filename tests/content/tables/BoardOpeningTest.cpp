// Read first: opens every level on the game's own board and checks what the
// player sees first: a piece on every cell that holds one and none elsewhere,
// the level's fixed pieces where the tables put them, and on the tutorial levels
// (all of whose pieces are fixed) exactly the board the tutorial shows, so the
// opening check never had to reshuffle it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "ContentChecks.h"
#include "board/FruitSprite.h"
#include "board/GameLayer.h"
#include "data/LevelData.h"
#include "data/TutorialData.h"
#include "data/UserData.h"
#include "engine/core/Assets.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/store/SettingsStore.h"
#include "support/GameReset.h"

namespace {

class ContentBoardOpening : public ::testing::Test {
protected:
    void SetUp() override {
        savedPaths = engine::Assets::shared().searchPaths();
        engine::Assets::shared().clearSearchPaths();
        engine::Assets::shared().addSearchPath(FF_ASSET_DIR);  // the board's pictures, when built
        engine::Assets::shared().addSearchPath(FF_SOURCE_DIR "/content");
        engine::SettingsStore::setShared(engine::SettingsStore::openInMemory());
        testsupport::resetGameSingletons();
    }
    void TearDown() override {
        engine::AutoreleasePool::shared().drain();
        testsupport::resetGameSingletons();
        engine::SettingsStore::setShared(nullptr);
        engine::Assets::shared().clearSearchPaths();
        for (const auto& p : savedPaths) engine::Assets::shared().addSearchPath(p);
    }

    std::vector<std::string> savedPaths;
};

// The colour index a fixed layout code asks for, or -1 for a random piece.
int fixedColour(int code) {
    if (code >= 301 && code <= 308) return code - 301;
    if (code >= 201 && code <= 208) return code - 201;
    return -1;
}

}  // namespace

TEST_F(ContentBoardOpening, EveryLevelOpensWithItsFixedPiecesInPlace) {
    LevelData* data = LevelData::SharedLevelData();
    for (int level = 1; level <= 230; ++level) {
        UserData::currentLevel = level;
        srand48(level);
        GameLayer* board = GameLayer::create(nullptr);
        ASSERT_NE(board, nullptr);
        bool allFixed = true;
        for (int x = 0; x < content::kSize; ++x) {
            for (int y = 0; y < content::kSize; ++y) {
                int kind = 0, code = 0;
                LevelData::boardCell(data->GetLevelData(), level, x, y, kind);
                LevelData::boardCell(data->GetLevelFruitData(), level, x, y, code);
                FruitSprite* piece = board->fruitAt(x, y);
                const bool holds = kind == 1 || kind == 3;
                ASSERT_EQ(piece != nullptr, holds) << "level " << level << " cell (" << x << "," << y << ")";
                if (!holds) continue;
                if (code == 0) allFixed = false;
                // Plants, sunflowers and eggs never move in a reshuffle; fruits do, so a
                // fixed fruit is only sure to stay when no random piece could line up with it.
                if (code == 100 || code == 101 || code == 210 || (code >= 201 && code <= 208)) {
                    EXPECT_EQ(piece->getLayoutCode(), code) << "level " << level << " (" << x << "," << y << ")";
                }
            }
        }
        if (allFixed) {
            EXPECT_EQ(board->snapshot().initCheckCount, 2) << "level " << level << " was reshuffled at the start";
            for (int x = 0; x < content::kSize; ++x)
                for (int y = 0; y < content::kSize; ++y) {
                    int code = 0;
                    LevelData::boardCell(data->GetLevelFruitData(), level, x, y, code);
                    FruitSprite* piece = board->fruitAt(x, y);
                    if (piece && fixedColour(code) >= 0) {
                        EXPECT_EQ(piece->getImgIndex(), fixedColour(code))
                            << "level " << level << " (" << x << "," << y << ")";
                    }
                }
        }
        engine::AutoreleasePool::shared().drain();
    }
}
