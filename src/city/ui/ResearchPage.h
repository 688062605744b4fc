// The research page: ten research lines bought with research points, one running at a time and counted
// down by the game clock, each completion raising its line's level and taking its effect.
#pragma once

#include <array>
#include <string>

#include "core/tables/ResearchLevels.h"
#include "engine/json/Json.h"
#include "engine/scene/Component.h"
#include "engine/scene/Singleton.h"

namespace engine {
class Text;
}
class LocalMapUIViewController;

// Real seconds a research runs per research point spent.
inline constexpr int kResearchSecondsPerPoint = 4;
// Crystals granted by each completion of the crystal line (position 9).
inline constexpr int kResearchCrystalReward = 10;

// The Roman numeral of 1 to 3999 ("" for 0; out of range logged and "").
std::string ToRoman(int number);
// The time label of a research: hours:minutes:seconds, with the days and a point in front from one day up.
std::string ResearchTimeText(int seconds);

class ResearchPage : public engine::Component, public engine::Singleton<ResearchPage> {
public:
    std::array<int, kResearchLineCount> price{};                 // current price per button, 0 for a finished line
    std::array<std::string, kResearchLineCount> m_researchName;  // names shown on the buttons, numeral included
    int selectedBtnNum = 0;

    // Button n: child 1 the name label, child 2 the description, child 3 the price; a Button and a CanvasGroup.
    std::array<engine::Ref<engine::GameObject>, kResearchLineCount> btnObjectArr;
    engine::Ref<engine::GameObject> nowResearchObj;   // the marker over the running line's button
    engine::Ref<engine::GameObject> researchPageObj;  // the visible page the HUD shows and hides
    engine::Ref<engine::Text> textRemainTime, textRP, textRPPerHour;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // A button was touched: asks whether to research that line.
    void TouchBtn(int order);
    // Starts the selected research (the OK of the question).
    void Research();
    // Completes the running research: level, effect, message, back to idle. Nothing when none runs.
    void ResearchComplete();
    // Unlocks one building of "resi", "comm" or "indu" drawn from its offers; its shown name, or "" when none.
    std::string UnlockBuilding(const std::string& type);

    void CheckRemainUnlockBuilding();
    void SetBtnText();
    void SetResearchPointUI();
    void CheckResearchComplete();
    void SetInitTime();
    void MoveNowResearchObj();
    void ChangeTime(int seconds);

    // Builds the visible page under the HUD's canvas and this component beside it; sets hud.researchPageObj.
    static ResearchPage* Build(LocalMapUIViewController& hud);

private:
    void Listen();
    void SetButtonState(int order, bool interactable);
    bool started = false;
};
