// The city information page: supply and demand, peace, safety and satisfaction, growth, incomes and
// their losses, the hero's stats, the districts that lack something, and the three map overlays.
#pragma once

#include <array>
#include <string>

#include "engine/render/Color.h"
#include "engine/scene/Component.h"

namespace engine {
class Text;
class Image;
}  // namespace engine
class LocalMapUIViewController;

// "#,##0": thousands separated by commas, with its sign.
std::string GroupedNumber(int value);
// "0.#" followed by "%": at most one decimal ("66.7%", "100%").
std::string PercentText(float percent);
// Colour of a share of 0..100 shown as the hue share / 360 at full saturation and value.
engine::Color ShareColor(float share);
// supply / demand x 100 held to 0..100, a demand of 0 taken as 1.
float SupplyShare(int demand, int supply);
// min(current, total) / total x 100; 0 when there is no total.
float CurrentShare(int current, int total);

class InformationViewer : public engine::Component {
public:
    engine::Ref<engine::Text> elecDemand, elecSupply, elecDiff, waterDemand, waterSupply, waterDiff, jobDemand,
        jobSupply, jobDiff;
    engine::Ref<engine::GameObject> elecGauge, waterGauge, jobGauge;
    engine::Ref<engine::Text> peaceDiff, safetyDiff, satisDiff;
    engine::Ref<engine::GameObject> peaceGauge, safetyGauge, satisGauge;
    engine::Ref<engine::Text> growthRate;
    engine::Ref<engine::Text> textPopulTotal, textPopulLoss, textPopulCurrent, textCashIncomeTotal, textCashIncomeLoss,
        textCashIncomeCurrent, textMatIncomeTotal, textMatIncomeLoss, textMatIncomeCurrent, textCrystalIncomeTotal,
        textCrystalIncomeLoss, textCrystalIncomeCurrent, textBPTotal, textBPLoss, textBPCurrent;
    // Rows of the hero's stats.
    int pow = 0, hp = 1, dex = 2, def = 3, con = 4;
    std::array<engine::Ref<engine::Text>, 5> statBuildingText, statEquipText, statTotalText;
    engine::Ref<engine::Text> fame;
    // District icons; [0] jobs, [1] water, [2] electricity.
    engine::Ref<engine::Image> iconResi;
    std::array<engine::Ref<engine::Image>, 3> iconComm, iconIndu;
    engine::Ref<LocalMapUIViewController> lmuivc;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void SetAllInfo();
    void SetDemand();
    void SetPeaceSafety();
    void SetInformation();
    void SetHeroStat();
    void SetIcon();

    void TouchPeaceMap() { TouchMap("peace"); }
    void TouchSatisMap() { TouchMap("satis"); }
    void TouchExpMap() { TouchMap("exp"); }
    // Tints every building of the map by "peace", "satis" or "exp" and lets it be tapped.
    void ShowMap(const std::string& type);
    // A building tile's satisfaction for its own class (99 for other classes).
    static int ProperRate(engine::GameObject* tile);

    static void ChangeValueAndGauge(engine::Text* textDemand, int demand, engine::Text* textSupply, int supply,
                                    engine::Text* textDiff, engine::GameObject* gauge);
    static void ChangeValueAndGaugePercentage(int current, int total, engine::Text* text, engine::GameObject* gauge);
    static void SetIconColor(engine::Image* icon, const engine::Color& color);

    // Makes the page under the HUD's canvas and sets hud.informationObj.
    static InformationViewer* Build(LocalMapUIViewController& hud);

private:
    void TouchMap(const std::string& type);
};
