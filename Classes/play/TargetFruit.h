// TargetFruit: one target icon of the level, with its "collected:required" counter.
//
// Read first: the icon is a sprite of the kind's frame in the piece atlas; its node tag
// is its TargetFruitType, by which the scene finds it. It counts what reaches it and is
// finished once collected reaches required; it stays finished, and collected may keep
// rising past required. The completion sound is heard once per program run: a counter
// shared by every icon of every level counts completions and only its first one plays.
#pragma once

#include "board/BoardScene.h"
#include "engine/nodes/Sprite.h"

namespace engine {
class LabelAtlas;
}

class TargetFruit : public engine::Sprite {
public:
    // A new icon for `kind` asking for `required` pieces; autoreleased.
    static TargetFruit* create(TargetFruitType kind, int required);

    // Counts n pieces: "collect", the label, and the tick and finished state once reached.
    void AddNum(int n);
    // A short flash of the kind's highlight frame over the icon.
    void showhl();

    bool getIsfinish() const { return m_isfinish; }
    void setIsfinish(bool finished) { m_isfinish = finished; }
    int getRequired() const { return m_required; }
    int getCollected() const { return m_collected; }
    int getKindIndex() const { return m_kindIndex; }
    TargetFruitType getKind() const { return static_cast<TargetFruitType>(m_kindIndex + board::kTargetKindFirst); }
    engine::LabelAtlas* getCountLabel() const { return m_countLabel; }
    engine::Sprite* getTick() const { return m_tick; }

    // Frames of a kind in the piece atlas ("fruit_1.png", "game_plant_3_hl.png" ...).
    static const char* iconFrame(int kindIndex);
    static const char* highlightFrame(int kindIndex);
    // Completions counted since the program started (tests reset it to hear the sound again).
    static int& completionCount();

    static constexpr const char* kCountFont = "UI/GameScene/game_target_num.png";
    static constexpr const char* kTickPicture = "UI/GameScene/game_target_ok.png";
    static constexpr const char* kPieceAtlas = "UI/GameUI/game_fruit.plist";

private:
    TargetFruit() = default;
    bool initWithKind(TargetFruitType kind, int required);
    void showCount();

    // ---- state, in declaration order ----------------------------------------------------
    bool m_isfinish = false;
    int m_required = 0;
    int m_collected = 0;
    engine::LabelAtlas* m_countLabel = nullptr;
    engine::Sprite* m_tick = nullptr;
    int m_kindIndex = 0;
};
