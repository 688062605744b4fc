// City-wide building upkeep: the hourly and daily peace and experience step over every building.
#include "city/growth/BuildController.h"

void BuildController::ChangeAllBuildingPeace(bool isSatis, int days) {
    if (buildingPeaceStep) buildingPeaceStep(isSatis, days);
}
