// The pre-battle page over the chosen location: the hero's power against the villains', the enemies
// that will come with their counts, three booster slots filled from the inventory, and the start.
#pragma once

#include <array>
#include <string>

#include "core/save/SaveDataController.h"
#include "engine/json/Json.h"
#include "engine/render/Color.h"
#include "engine/scene/Component.h"

namespace engine {
class Button;
class Text;
}  // namespace engine
class LocalMapUIViewController;

// Booster slots on the page.
inline constexpr int kBoosterSlots = 3;
// The names of bosses in the enemy list, and their outline.
inline constexpr engine::Color kBossNameColor{0.73f, 0.6f, 1.0f, 1.0f};
inline constexpr engine::Color kBossNameOutline{0.16f, 0.0f, 0.5f, 1.0f};

class BattleStartPage : public engine::Component {
public:
    engine::Ref<LocalMapUIViewController> lmuivc;
    std::array<engine::Ref<engine::GameObject>, kBoosterSlots> btnConsumable;  // child 0: the slot's icon
    engine::Ref<engine::GameObject> m_scrollContentEnemy;                      // parent of the enemy entries
    engine::Ref<engine::Text> heroPower, villainPower;
    engine::Ref<engine::Button> btnBattleStart;
    int selectedOrder = 0;                         // the slot being filled
    engine::Ref<engine::GameObject> consumablePage;  // the booster chooser
    engine::Json itemJSONArray = engine::Json::Array();  // the inventory records the chooser lists
    engine::Ref<engine::GameObject> m_scrollContent;    // the chooser's list
    CsvTable enemyUnitData;                             // "EnemyGroupData/enemyStatData", loaded when shown
    int totalVillainPower = 0;

    void OnEnable() override;
    void OnDisable() override;

    // The hero's power, the enemy list with the villains' power.
    void SetStageInformation();
    // Adds `enemyCount` times the power of one `enemyKey` to totalVillainPower (and the game's villainPower).
    void CalcVillainPower(const std::string& enemyKey, int enemyCount);
    // A table figure at city level `cityLevel` and gauge factor `villainGaugeAffi`: a boss keeps its own,
    // any other enemy ceiling(raised^cityLevel x originValue x villainGaugeAffi).
    static int ConvertStat(const std::string& enemyType, int cityLevel, float villainGaugeAffi, int originValue,
                           float raised);
    // The villain gauge's factor on ordinary enemies: 1 + G x 0.5 / 100 below a full gauge, 1 when full.
    static float VillainGaugeAffi(float villainGauge);
    // The power of one enemy of `type` with these table figures.
    static int EnemyPower(const std::string& type, int cityLevel, float villainGauge, int power, int health,
                          float levelAffiPower, float levelAffiHealth);

    // A slot button: a filled slot is emptied, an empty one opens the chooser for it.
    void TouchConsumableBtn(int slot);
    void SetConsumablePage();
    // The chooser lists inventory[category][type].
    void SetInventoryBtn(const std::string& category, const std::string& type);
    void CreateItemBtnInScrollBox();
    void SetBtnInformation(const engine::Json& record, const std::string& key, engine::GameObject* button);
    // The chosen record goes into the slot being filled; the chooser closes.
    void TouchItemBtn(const engine::Json& record);
    void DetachConsumable(int slot);
    void DetachConsumables();
    void ExitConsumablePage();
    // The start: each slotted booster is applied and one of its stack spent, then the battle starts.
    void TouchBattleStartBtn();

    // Builds the page "missionBoxObj" (hidden) under the HUD's canvas and sets hud.missionBoxObj.
    static BattleStartPage* Build(LocalMapUIViewController& hud);

private:
    engine::Routine LateStart();
    void ClearEnemyList();
    // The slot holding the record with this "GETORDER", or -1.
    int SlotOf(int getOrder) const;
};
