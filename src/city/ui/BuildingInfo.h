// The building info mode of the city: a tap on a building or road selects it, makes it glow and shows
// its name, kind, description, satisfaction, peace, experience and how its neighbours affect it; from
// the box the player can demolish it after a question.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/input/TapGesture.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class Text;
class Image;
}  // namespace engine

class LocalMapUIViewController;

// What a built building of the selected class gains from one neighbour of tile key `neighbourKey`
// (the neighbour's own influence, by class, size and variation), added to the preview sum of that
// neighbour's class (r, c, i or the special one); the other sums get 0.
struct AffectPreview {
    int fromR = 0;
    int fromC = 0;
    int fromI = 0;
    int fromSp = 0;
};
AffectPreview AffectOfNeighbour(char selectedClass, const std::string& neighbourKey);
// "소형 주거" for "r1_0": size word, a space, class word (either may be empty).
std::string ConvertKeyToString(const std::string& key);
// The colour of a figure of 1..99 shown in the box: red at low values, green at high ones.
glm::vec4 FigureColor(int value);
// The colour of an influence icon for a preview sum: black at 0, red below, green above.
glm::vec4 AffectIconColor(int fromValue);
// The experience that fills the bar: 300, 600, 1000 by the size digit (300 for others).
int InfoExpCap(char sizeDigit);

class BuildingInfo : public engine::Component {
public:
    static constexpr const char* kRoadQuestion = "도로를 철거하시겠습니까?";
    static constexpr const char* kBuildingQuestion = "건물을 철거하시겠습니까?";
    static constexpr const char* kRoadInUse = "근처에 건물이 있어서 철거할 수 없습니다.";

    // The information page's map colouring by mode ("peace", "satis", "exp"); taken from the HUD's
    // information page at start when not set.
    std::function<void(const std::string& mapMode)> showMap;
    std::vector<std::vector<std::string>> buildingListCSV;  // column 0 key, 1 name, 9 description
    engine::Ref<engine::GameObject> boxInfo;
    engine::Ref<engine::Image> iconResi, iconComm, iconIndu, iconSp;
    engine::Ref<engine::Text> textBuildingName, textBuildingType, textBuildingStat, textValue, textPeaceValue;
    engine::Ref<engine::GameObject> barObj;  // the experience bar, full at an x scale of 100
    engine::Ref<engine::GameObject> selectedTile;
    int fromR = 0, fromC = 0, fromI = 0, fromSp = 0;
    std::string mapMode;  // "peace", "satis", "exp" or empty
    // The press on the map: offsets summed over the held frames past 100 pixels make it a drag.
    engine::TapGesture tap{100.0f, engine::DragMeasure::SummedOffsets};
    bool rayBlock = false;  // taps select nothing while set (a selection is shown)

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Switches the pick colliders of every building and road on or off.
    void EnableBoxCollider(bool enable);
    // Shows the tile's figures and makes it the selection.
    void ShowSelectBuildingInfo(engine::GameObject* tile);
    // The box's demolish button: asks, then demolishes the selection.
    void TouchBtnDestroy();
    // Closes the box; taps select again 0.1 s later.
    void DeselectBuilding();
    void ResetValue();
    // The influence preview of the neighbours within two tiles of the selection.
    void CheckTileAffect(const std::string& key);
    // The four influence icons painted from the preview sums.
    void ShowAffectBuilding();
    // The experience bar grows to the selection's experience over 0.5 s.
    void SetBuildingEXP();
    // Every building loses its glow.
    void ResetBuilidngColor();

    // Builds the mode's objects under the HUD's canvas (hidden), its button in the HUD's bottom row,
    // and sets the HUD's buildingInfo.
    static BuildingInfo* Build(LocalMapUIViewController& hud);

private:
    int ProperRate(const std::string& key) const;
    void SetUI(const std::string& name, const std::string& kind, const std::string& description, char cls,
               int satisfaction, int peace);
    void ClearSelectionGlow();
    engine::Tween barTween;
    engine::Routine ReleaseRayBlockLater();
    engine::Routine EnableBoxColliderLater();
};

// Builds the building info mode into the HUD (BuildCityPages calls it).
void BuildBuildingInfoPage(LocalMapUIViewController& hud);
