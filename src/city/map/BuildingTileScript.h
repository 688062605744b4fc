// A building tile, finished or under construction: the influence it spreads over its square, its road
// contact and the ground it offers, the hourly peace and experience step, collapse, the automatic
// upgrade at the experience limit and the daily peace loss under low safety.
#pragma once

#include <array>
#include <string>

#include "engine/scene/Component.h"

class GeneralTileScript;
class LocalMapLoader;

// What one building gives each tile of its square.
struct BuildingInfluence {
    int rSatis = 0;
    int cSatis = 0;
    int iSatis = 0;
    int peace = 0;
    bool hasSatis = false;
    bool hasPeace = false;
};

// Tiles around a building that its influence reaches; the medium police station ("g2_0") reaches one more.
inline constexpr int kInfluenceReach = 2;
inline constexpr int kPoliceInfluenceReach = 3;

// The influence of a building of class, size and variation (none for a class or size not listed).
BuildingInfluence InfluenceOf(char buildingClass, int buildingSize, int buildingVariation);
// Experience at which a building of this size upgrades itself: 300, 600, 1000 (300 for other sizes).
int ExpUpperLimitOfSize(int buildingSize);
// Experience change of the hourly step for a satisfaction: -2, -1, +1 or +2.
int ExpChangeForSatisfaction(int satisfaction);

// The news line of a villain invasion; {0} becomes a line break.
inline constexpr const char* kInvasionNews =
    "빌런이 도시를 습격했습니다.{0}건물이 파괴되기 전에 해당 지역으로 출동해주세요.";
// Seconds between two invasion rolls of one building: uniform in this range.
inline constexpr float kInvasionRollMinSeconds = 10.0f;
inline constexpr float kInvasionRollMaxSeconds = 20.0f;

// Whether one invasion roll succeeds: u (uniform in [0, 1]) below 1 / clamp(peace + 50, 1, 99), at most
// 5 x city level + 5 buildings invaded already, no city-wide block, a boss left to beat, no tutorial.
bool InvasionRollSucceeds(float u, int buildingPeace, int totalInvaded, int cityLevel, bool blocked, int clearBoss,
                          bool tutorial);

// The news line of a building that collapsed under low peace.
inline constexpr const char* kCollapseNews = "치안이 안 좋은 곳의 건물이 파괴되었습니다!";

class BuildingTileScript : public engine::Component {
public:
    engine::Ref<LocalMapLoader> localMapLoader;
    engine::Ref<GeneralTileScript> gts;
    int nearRoadCount = 0;     // neighbours that are finished roads
    std::string a_tileType;    // the key as last read
    std::string buildingType;  // class letter
    int buildingSize = 0;
    int buildingVariation = 0;
    std::array<std::string, 4> nearTileType;
    int passDirectionX = 100;  // a neighbour direction outside the columns; 100 none
    int passDirectionY = 100;
    bool nowInvasion = false;  // the building is invaded
    int affectAffi = 1;        // +1 while influence is added, -1 while it is taken away
    bool isNearRoad = false;   // a neighbour is a finished road
    bool isGrow = false;

    void Start() override;

    // Spreads (or with isRemove takes away) the building's influence over its square.
    void AffectOtherTile(bool isRemove);
    // Road contact, and the free ground beside it offered (or with isRemove withdrawn).
    void AddRemoveConstructableTile(bool isRemove);
    // After a removal: the neighbours look for construction places again.
    void RefindContructableTileAtNearTile();
    // The hourly step: peace falls under low satisfaction, experience follows it.
    void ChangePeaceAndExpBySatis();
    void ChangePeace(int satis);
    void ChangeExp(int change);
    int ExpUpperLimit() const { return ExpUpperLimitOfSize(buildingSize); }
    // Experience as a share of the limit, 0..100.
    int CalcExpRatio() const;
    // Queues the next size as a free construction.
    void AutoUpgradeThisBuilding();
    // The construction page queued an upgrade of this tile to `toBuildType`.
    void SetThisTileUpgrade(const std::string& toBuildType);
    void StartUpgrade(const std::string& toBuildType);
    // The last queue row gets this tile's position; returns its "KEY".
    std::string SaveLocationToJSONAndLoadKey();
    // The daily peace loss while the city's safety is below half its demand.
    void ChangePeaceBySafety(int pastDay);

    // --- Villain invasion ---
    // Rolls for an invasion every 10 to 20 s while the building is not invaded.
    engine::Routine CheckInvadedRoutine();
    // The invasion spreads over the 3 x 3 block around this building.
    void SetInvasion();
    // Records this building as invaded ("InvadedBuilding") and shows its mark; nothing when it already is.
    void AddInvadedBuiliding();
    // The villain mark above the building; the building counts as invaded.
    void ShowVillainMark();
    // The building leaves the map while invaded: its last record goes and the count falls by one.
    void RemoveInvasion();
    // "x_y" of this building's cell, as the invasion records and the battle area name it.
    std::string InvasionKey();

private:
    void ReadKey();
    void AffectFactor(GeneralTileScript& tile);
    void AffectSatisfaction(GeneralTileScript& tile, char valueType, int value);
    void AffectPeace(GeneralTileScript& tile, int value);
    engine::Routine LateStart();
    GeneralTileScript* Gts();
};
