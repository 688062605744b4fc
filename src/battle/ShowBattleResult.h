// The result page of a won battle: the people and money at stake and lost, the share lost on its
// gauge, the rank, one box per reward, and the OK button back to the city.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Color.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace engine {
class Text;
}
class MainBattleController;

class ShowBattleResult : public engine::Component {
public:
    // One step of the reward grid in the page's units, and the page's units in canvas units.
    static constexpr float kRewardBoxStep = 1.4f;
    static constexpr float kRewardUnit = 100.0f;
    // Reward boxes on one row.
    static constexpr int kRewardBoxesPerRow = 4;

    engine::Ref<MainBattleController> mainBattleController;  // found on "MainBattleScript" at start
    engine::Ref<engine::GameObject> blackObj;                // the dark backdrop
    engine::Ref<engine::GameObject> CharacterObj;            // the hero's portrait
    engine::Ref<engine::GameObject> resultObj;               // the result panel
    engine::Ref<engine::GameObject> boxBattleResult, boxDmg;
    engine::Ref<engine::Text> textTotalPeople, textDmgPeople, textTotalMoney, textDmgMoney, textDmgRate;
    engine::Ref<engine::GameObject> dmgGaugeBack, dmgGauge, dmgRateSpr;
    engine::Ref<engine::GameObject> rankObj;
    std::vector<std::pair<std::string, std::string>> rankDic;  // rank letter -> its picture
    engine::Ref<engine::GameObject> btnOK;
    std::string rewardBoxTemplate = "battle/rewardBox";  // child 0 the icon, child 1 the count
    engine::Ref<engine::GameObject> rewardGroup;
    // Copies taken at start.
    int totalPeople = 0;
    int dmgPeople = 0;
    int totalMoney = 0;
    int dmgMoney = 0;

    // The four numbers and the share written, then the page played.
    void Start() override;
    // The screen's veil back as it was before the page.
    void OnDestroy() override;

    // The page step by step: backdrop and veil, portrait, panel, numbers, gauge, rank, rewards, OK.
    engine::Routine ShowResultRoutine();
    // One box per reward, half a second apart.
    engine::Routine CreateItemBox();

    // Where reward box `index` stands under the reward group (canvas units): four to a row.
    static glm::vec3 RewardBoxPosition(int index);
    // The share as the page shows it: a whole percentage, halves to even ("12%" for 0.125).
    static std::string RateText(float ratio);
    // The gauge's colour for a share: green at 0, red from 0.7 on.
    static engine::Color GaugeColor(float ratio);
    // True once the page has played to its end (the OK button shown).
    bool Finished() const { return finished; }

private:
    float Ratio() const;
    void SetVeil(float interpolation);

    bool finished = false;
    bool veilTaken = false;
    float veilAlpha = 0.0f;  // the veil's own alpha before the page
};
