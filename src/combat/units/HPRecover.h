// The hero's healing between battles on the city map: a share of its health every full minute, or a
// full recovery counted down after a battle lost on 0 HP; time away from the game counts in both.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Singleton.h"

namespace engine {
class Text;
}

// What the recovery tells the city HUD: its full-recovery display, the time left of it, the hero
// challenge button and the HP line. The city HUD implements it.
class HeroRecoveryView {
public:
    virtual ~HeroRecoveryView() = default;
    virtual void EnterFullRecover(bool isEnterRecover) = 0;
    virtual void ChangeRemainRecoverTime(int remainTime) = 0;
    virtual void CheckShowHeroChallenge(bool nowRecover) = 0;
    virtual void UpdateHP() = 0;
};

// Seconds of a full recovery before the research takes its share off.
inline constexpr int kFullRecoverSeconds = 1800;
// Seconds the HP-recovery research takes off a full recovery per level.
inline constexpr int kRecoverSecondsPerResearchLevel = 120;
// The news line of a full recovery that has ended.
inline constexpr const char* kFullRecoverNews = "회복이 성공적으로 끝났습니다.";

// A component of the city's "UICanvas". Reads and writes the player record of GameManager: "HPRATIO",
// "EXIT_TIME", the HP-recovery research level and "CHARACTER"."MainCharacter"."RECOVER_TIME".
class HPRecover : public engine::Component, public engine::Singleton<HPRecover> {
public:
    engine::Ref<engine::Component> lmuivc;           // the city HUD, a HeroRecoveryView
    engine::Ref<engine::GameObject> nowRecoveryObj;  // the recovering marker, shown while HP is not full
    engine::Ref<engine::Text> recoveryText;          // the recovery hint
    float elaspedTime = 0.0f;                        // seconds since the last step
    float minuteTime = 0.0f;                         // seconds collected toward the next heal
    bool isFullRecover = false;
    int64_t pastSecond = 0;  // seconds between the saved exit time and now, never below 0
    // Heal per minute in percent by research level 0 to 5.
    static constexpr std::array<int, 6> recoverValue{5, 6, 7, 8, 9, 10};

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    // Back from a pause: the time away is credited toward the minute heals (outside a full recovery).
    void OnApplicationPause(bool paused) override;

    // A healing item has set the HP ratio: the full recovery (if any) ends here.
    void RecoverByItem();
    // The recovery hint with the heal per minute of the research level.
    void SetRecoveryText();

    // pastSecond from "EXIT_TIME": 0 when it is 0 or lies in the future (a clock set back).
    void CalcReconnectTime();
    // The HUD's full-recovery display on; the time away comes off "RECOVER_TIME" (never below 0).
    void EnterFullRecover();
    // The marker and the hero challenge button by the HP ratio.
    void ShowNowRecovery();
    // Seconds taken off a full recovery: 120 per research level.
    static int MinusRecoverTime();
    // One heal: a share of the maximum health by the research level, or all of it (isFullRecover) with
    // the news line. The HP never passes the maximum.
    void RecoverHP10Percent(bool isFullRecover);
    // One step, run a little more than once a second.
    void Step();

    // The heal per minute in percent at a research level; a level outside 0..5 is held to it.
    static int RecoverPercent(int researchLevel);
    // The HP-recovery research level of the player record (0 without a game state).
    static int ResearchLevel();
    // The recovery hint for a heal per minute of `percent`.
    static std::string RecoveryText(int percent);

    // Makes the component on the HUD's canvas `canvas`, with its marker and hint under the HP line.
    static HPRecover* Build(engine::GameObject* canvas);

private:
    HeroRecoveryView* View() const;
    engine::Routine CreditTimeAway();
};
