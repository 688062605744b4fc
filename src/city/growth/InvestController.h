// The investment of battle loot: four sectors (roads, residential, commercial, industrial) gather the
// invested material by their levels, and each full store has the city build one building of its sector.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/scene/Component.h"

namespace engine {
class Text;
}
class InvestLocationFinder;

inline constexpr int kInvestSectors = 4;
// Save names, preference keys of the levels and building classes of the four sectors.
inline constexpr std::array<const char*, kInvestSectors> kInvestSaveNames{"INFRA", "RESI", "COMM", "INDU"};
inline constexpr std::array<const char*, kInvestSectors> kInvestPrefKeys{"infraInvest", "resiInvest", "commInvest",
                                                                         "induInvest"};
inline constexpr std::array<const char*, kInvestSectors> investBuildingClassArr{"infra", "r", "c", "i"};
// Threshold growth per city level and base need by level.
inline constexpr std::array<int, kInvestSectors> raiseMaterial{0, 4, 9, 18};
inline constexpr std::array<int, 4> defaultNeedInvestMaterial{0, 10, 50, 200};
// Seconds of building time per unit of a building's material when the city builds it by itself.
inline constexpr int kInvestBuildSecondsPerMaterial = 10;

// The material an investment of the loot brings: (material + round(cash x 0.1) + crystals x 10) x 1.2, rounded.
int InvestMaterialOf(int cash, int material, int crystal);
// The threshold of a sector at a level and city level.
int InvestThreshold(int sector, int level, int cityLevel);
// The material each sector gets of `mat` by the levels (all zero when every sector is stopped).
std::array<int, kInvestSectors> InvestShares(const std::array<int, kInvestSectors>& levels, int mat);
// The level after a touch of the sector's button: roads toggle 0/1, the others cycle 0..3.
int NextInvestLevel(int sector, int level);
// The page's name of a sector at a level.
const char* InvestName(int sector, int level);

class InvestController : public engine::Component {
public:
    std::array<int, kInvestSectors> investAffiArr{};   // sector levels (preferences)
    std::array<int, kInvestSectors> investedMatArr{};  // material gathered (save "INVEST_MAT")
    std::array<engine::Ref<engine::GameObject>, kInvestSectors> btnInvestArr;
    engine::Ref<InvestLocationFinder> investLocationFinder;

    void OnEnable() override;

    // Reads the levels from the preferences and the stores from the save (a new game starts both).
    void CheckJSON();
    void CreateJSON();
    void ReadLevels();
    // Every sector back at level 1 in the preferences, as a new game starts them.
    static void ResetLevels();
    void ChangeInvestlevel(int typeNum);
    // Invests `mat` material; false (with the notice) when every sector is stopped.
    bool GetInvestment(int mat);
    // Builds whatever the stored material already pays for.
    void ForceBuild() { GetInvestment(0); }
    void SetUI();
    void SetSingleBtn(int typeNum);
    void SetBtnText(int typeNum);
    void ChangeGaugeAbs(int typeNum, int now, int full);
    int Full(int typeNum) const;

    // Makes the investment page (hidden) on the HUD's object; its close button runs touchToMain.
    static InvestController* Build(engine::GameObject* hudRoot, std::function<void()> touchToMain);

private:
    void CheckGaugeTobuild(int typeNum, int change);
    void WriteJSON();
    engine::Routine ChangeGauge(int typeNum, int delta, int full);
};
