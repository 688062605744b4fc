// The pages of the city HUD beyond the construction page, built when the city scene starts.
#include "city/CityPages.h"

#include "city/growth/AskInvestment.h"
#include "city/growth/InformationViewer.h"
#include "city/growth/MayorBonus.h"
#include "city/growth/MessageReader.h"
#include "city/growth/NextLevelChecker.h"
#include "city/growth/ResearchPage.h"
#include "city/map/BattleLocationCalculator.h"
#include "city/map/BuildingInfo.h"
#include "city/map/LocalMapUIViewController.h"
#include "core/DebugModeScript.h"
#include "core/SettingPage.h"

void BuildCityPages(LocalMapUIViewController& hud) {
    // One line a page: each page's own Build function sets the HUD's field for it.
    (void)hud;
    BuildBattleFlow(hud);
    BuildInvestPages(hud);
    BuildBuildingInfoPage(hud);
    SettingPage::Build(hud);
    BuildDebugPanel(hud);
    ResearchPage::Build(hud);
    MayorBonus::Build(hud);
    NextLevelChecker::Build(hud);
    MessageReader::Build(hud);
    InformationViewer::Build(hud);
}
