// The pages of the city HUD beyond the construction page, built when the city scene starts.
#include "city/ui/CityPages.h"

#include "city/growth/NextLevelChecker.h"
#include "city/map/BattleLocationCalculator.h"
#include "city/ui/AskInvestment.h"
#include "city/ui/BuildingInfo.h"
#include "city/ui/DebugModeScript.h"
#include "city/ui/HeroChallengePage.h"
#include "city/ui/InformationViewer.h"
#include "city/ui/LocalMapUIViewController.h"
#include "city/ui/MayorBonus.h"
#include "city/ui/MessageReader.h"
#include "city/ui/ResearchPage.h"
#include "city/ui/SelectVillainPage.h"
#include "city/ui/SettingPage.h"
#include "items/ui/AskUseHealpack.h"
#include "items/ui/InventoryPageController.h"
#include "items/ui/ItemReveals.h"
#include "items/ui/LotteryScript.h"
#include "items/ui/StoreController.h"

void BuildCityPages(LocalMapUIViewController& hud) {
    // One line a page: each page's own Build function sets the HUD's field for it.
    BuildBattleFlow(hud);
    BuildInvestPages(hud);
    BuildBuildingInfoPage(hud);
    SettingPage::Build(hud);
    BuildDebugPanel(hud);
    ResearchPage::Build(hud);
    MayorBonus::Build(hud);
    SelectVillainPage::Build(hud);
    NextLevelChecker* checker = NextLevelChecker::Build(hud.gameObject);
    hud.AddCoveredBox(checker->boxObject.Get());
    hud.AddCoveredBox(checker->boxVillainGauge.Get());
    MessageReader* reader = MessageReader::Build(hud);
    hud.AddCoveredBox(reader->messageObj.Get());
    InformationViewer::Build(hud);
    HeroChallengePage::Build(hud);
    InventoryPageController::Build(hud);
    StoreController::Build(hud);
    BuildItemReveals(hud);
    AskUseHealpack::Build(hud);
    LotteryScript::Register(hud);
}
