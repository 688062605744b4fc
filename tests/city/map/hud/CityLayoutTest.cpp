// The city's screen order over the real UI tree: with each page and popup of the city open in turn,
// no visible text or control of the HUD lies under or over the page's visible texts and controls, no
// text of the page is clipped by its rect, its list or the panel it sits on or drawn in a colour that
// does not stand out from that panel, and the page fits the 1600 x 720 screen; and the story's dialogue
// scene keeps its portraits, text box and skip button apart and every shipped line in its box.
#include "support/BattleScreens.h"
#include "support/CityMapFixture.h"
#include "support/CityScreens.h"
#include "support/DialogueScenes.h"
#include "support/ItemRevealScreens.h"
#include "support/LotteryScreens.h"
#include "support/ScreenRects.h"

#include <cmath>
#include <functional>

#include "city/ui/LocalMapUIViewController.h"
#include "core/save/SaveDataController.h"
#include "core/shell/PopUpController.h"
#include "core/state/MainManager.h"
#include "engine/core/Screen.h"
#include "engine/render/SpriteShapes.h"
#include "engine/resource/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITap.h"
#include "items/Inventory.h"
#include "items/ui/AskUseHealpack.h"
#include "items/ui/InventoryPageController.h"
#include "story/DataCheckScenario.h"
#include "story/DialogueController.h"
#include "story/DialogueScene.h"
#include "story/GeneralDialogueReader.h"
#include "story/ImageController.h"
#include "story/ScenarioScript.h"
#include "story/TutorialScript.h"
#include "story/TutorialSteps.h"
#include "support/TutorialDriver.h"
#include "support/VipMarketShow.h"

namespace {

using screenrect::Contains;
using screenrect::Overlap;

bool Under(const engine::GameObject* object, const engine::GameObject* root) {
    for (const engine::GameObject* o = object; o; o = o->Parent())
        if (o == root) return true;
    return false;
}

// A text with something to read, or a control.
bool Meaningful(const engine::UISystem::Element& e) {
    if (e.alpha <= 0.01f) return false;
    if (auto* text = dynamic_cast<engine::Text*>(e.component)) {
        const std::string& s = text->GetText();
        return s.find_first_not_of(" \n") != std::string::npos && text->color.a * e.alpha > 0.01f;
    }
    return e.object->GetComponent<engine::Selectable>() != nullptr &&
           e.component == e.object->GetComponent<engine::Image>();
}

// Where a text's letters fall in its rect: its laid-out size placed by its alignment.
engine::Rect InkRect(const engine::Text& text, const engine::Rect& rect) {
    const float width = text.wrap ? std::min(text.PreferredWidth(), rect.width) : text.PreferredWidth();
    const float height = text.PreferredHeight();
    const int anchor = static_cast<int>(text.alignment);
    const float x = anchor % 3 == 0 ? rect.x : (anchor % 3 == 1 ? rect.x + (rect.width - width) * 0.5f : rect.xMax() - width);
    const float y = anchor / 3 == 0 ? rect.y : (anchor / 3 == 1 ? rect.y + (rect.height - height) * 0.5f : rect.yMax() - height);
    return {x, y, width, height};
}

// Relative luminance of a colour (sRGB channels), and the contrast of two colours (1 to 21).
float Luminance(const glm::vec4& c) {
    const auto channel = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
}
float Contrast(const glm::vec4& a, const glm::vec4& b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// The nearest panel around an object (its first ancestor with an image), whose edge cuts what sticks out.
const engine::GameObject* Container(const engine::GameObject* object) {
    for (const engine::GameObject* o = object->Parent(); o; o = o->Parent())
        if (o->GetComponent<engine::Image>()) return o;
    return nullptr;
}

class CityLayout : public CityMapTest {
protected:
    void Tap(const std::string& path) {
        std::string error;
        ASSERT_TRUE(engine::TapUI(path, &error)) << path << ": " << error;
        world->RunFrames(3);
    }

    // Checks the screen as it is now, with `page` (a page root or a popup's canvas) open over the HUD.
    void CheckScreen(const std::string& name, engine::GameObject* page) {
        SCOPED_TRACE(name);
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(page->ActiveInHierarchy());
        LocalMapUIViewController* hud = LocalMapUIViewController::Instance();
        const std::vector<engine::UISystem::Element> elements = engine::UISystem::Get().CollectElements();
        // An element under an opaque panel drawn later that covers all of it does not show.
        const auto hidden = [&](size_t i) {
            for (size_t j = i + 1; j < elements.size(); ++j) {
                const auto* image = dynamic_cast<engine::Image*>(elements[j].component);
                if (image && image->color.a * elements[j].alpha >= 0.9f && Contains(elements[j].rect, elements[i].rect))
                    return true;
            }
            return false;
        };
        std::vector<size_t> hudItems, pageItems;
        for (size_t i = 0; i < elements.size(); ++i) {
            const engine::UISystem::Element& e = elements[i];
            // A list entry scrolled wholly out of its list's window is not drawn.
            if (!Meaningful(e) || hidden(i) || (e.clip && !Overlap(*e.clip, e.rect))) continue;
            if (Under(e.object, page)) pageItems.push_back(i);
            else if (Under(e.object, hud->gameObject) && !IsModeObject(e.object)) hudItems.push_back(i);
        }
        EXPECT_FALSE(pageItems.empty());
        const engine::Rect screen{0.0f, 0.0f, static_cast<float>(engine::Screen::width),
                                  static_cast<float>(engine::Screen::height)};
        for (size_t p : pageItems) {
            const engine::UISystem::Element& e = elements[p];
            EXPECT_TRUE(Contains(screen, e.rect)) << e.object->Path() << " leaves the screen";
            for (size_t h : hudItems)
                EXPECT_FALSE(Overlap(e.rect, elements[h].rect))
                    << e.object->Path() << " meets the HUD's " << elements[h].object->Path();
            // Nothing of the page lies partly under an opaque panel of the page drawn after it (as cards
            // under the queue box would).
            for (size_t j = p + 1; j < elements.size(); ++j) {
                const auto* image = dynamic_cast<engine::Image*>(elements[j].component);
                if (!image || image->color.a * elements[j].alpha < 0.9f || !Under(elements[j].object, page)) continue;
                // A lottery card's scratch cover lies over its pictures by design.
                if (elements[j].object->Parent() && elements[j].object->Parent()->name == "scratchCover") continue;
                if (Under(e.object, elements[j].object) || Under(elements[j].object, e.object) ||
                    Contains(elements[j].rect, e.rect))
                    continue;
                EXPECT_FALSE(Overlap(e.rect, elements[j].rect))
                    << e.object->Path() << " is partly under " << elements[j].object->Path();
            }
            if (auto* text = dynamic_cast<engine::Text*>(e.component)) {
                const glm::vec2 size = e.frame.rectSize;
                if (!text->wrap) {
                    EXPECT_LE(text->PreferredWidth(), size.x + 0.5f)
                        << e.object->Path() << " \"" << text->GetText() << "\" is cut at its right edge";
                }
                EXPECT_LE(text->PreferredHeight(), size.y + 0.5f)
                    << e.object->Path() << " \"" << text->GetText() << "\" is cut at its bottom";
                // Nor do its letters run past a scroll view's edge or the edge of the panel it sits on.
                const engine::Rect ink = InkRect(*text, e.rect);
                if (e.clip) {
                    EXPECT_TRUE(Contains(*e.clip, ink)) << e.object->Path() << " \"" << text->GetText() << "\" is cut by its list";
                }
                for (const engine::UISystem::Element& panel : elements) {
                    if (panel.object != Container(e.object) || !dynamic_cast<engine::Image*>(panel.component)) continue;
                    EXPECT_TRUE(Contains(panel.rect, ink))
                        << e.object->Path() << " \"" << text->GetText() << "\" runs past the edge of " << panel.object->Path();
                }
                // And it reads on the panel right under its letters (an icon's picture aside).
                for (size_t j = p; j-- > 0;) {
                    const auto* under = dynamic_cast<engine::Image*>(elements[j].component);
                    if (!under || under->color.a * elements[j].alpha < 0.9f || !elements[j].rect.Contains(ink.Center()))
                        continue;
                    if (engine::SpriteShapes::FindPicture(under->sprite)) break;
                    const glm::vec4 panel =
                        under->sprite.empty() ? under->color : engine::SpriteShapes::StyleFor(under->sprite).color * under->color;
                    EXPECT_GE(Contrast(text->color, panel), 2.0f)
                        << e.object->Path() << " \"" << text->GetText() << "\" does not read on " << elements[j].object->Path();
                    break;
                }
            }
        }
    }

    // The objects of the city's modes on the HUD's canvas, which are not the HUD itself.
    static bool IsModeObject(const engine::GameObject* object) {
        LocalMapUIViewController* hud = LocalMapUIViewController::Instance();
        for (const engine::GameObject* o = object; o && o != hud->gameObject; o = o->Parent()) {
            if (o->Parent() != hud->gameObject) continue;
            for (const engine::Ref<engine::GameObject>* page :
                 {&hud->informationObj, &hud->constPageObj, &hud->researchPageObj, &hud->settingPageObj,
                  &hud->mayorBonusObj, &hud->investPageObj, &hud->buildingInfo, &hud->selectBattleLocation,
                  &hud->missionBoxObj, &hud->noticePageObj, &hud->warningGroup, &hud->villainPageObj,
                  &hud->heroChallengeObj, &hud->inventoryPageObj, &hud->boxRecoveryPage, &hud->storePageObj,
                  &hud->lotteryObj})
                if (page->Get() == o) return true;
            return o->name == "btnCancelConst" || o->name == "boxConstPop";
        }
        return false;
    }
};

}  // namespace

TEST_F(CityLayout, EveryPageAndPopupOfTheCityCoversTheHudAndFitsTheScreen) {
    engine::Screen::width = 1600;
    engine::Screen::height = 720;
    StartGame("");
    engine::GameObject::Create("CityBuildOwnersHost")->AddComponent<CityBuildOwnersHost>();
    EnterCity();
    world->RunSeconds(1.0f);
    LocalMapUIViewController* hud = LocalMapUIViewController::Instance();
    ASSERT_NE(hud, nullptr);
    PopUpController* popups = PopUpController::Instance();
    const auto back = [&] { BackToTheMap(*world); };

    // Boosters for the pre-battle page's slots and chooser, and the way to the page.
    for (const char* key : {"atkBooster", "atkBooster", "hpBooster", "villainStop", "materialRadar"})
        Inventory::AddInventoryItem(key, 3, std::nullopt, true);
    const auto openBattleStart = [&] {
        Tap("UICanvas/sideUI/TouchBtnBattleLocation");
        engine::GameObject* road = FirstGlowingRoad();
        EXPECT_NE(road, nullptr);
        if (road) hud->selectBattleLocation->GetComponent<SelectBattleLocation>()->SelectTile(road);
        world->RunSeconds(0.3f);
    };
    const auto boosterButton = [](size_t index) {
        const engine::Json boosters = GameManager::Instance()->inventoryJSON["CONSUMABLE"]["booster"];
        return "UICanvas/missionBoxObj/consumablePage/itemList/Content/item" +
               std::to_string(boosters[index]["GETORDER"].AsInt());
    };
    struct PageCase {
        const char* name;
        std::function<engine::GameObject*()> open;
    };
    const auto viaButton = [&](const char* button, engine::Ref<engine::GameObject>& page) {
        return [&, button] {
            Tap(std::string("UICanvas/uIBtnGroup/") + button);
            return page.Get();
        };
    };
    std::vector<PageCase> cases{
        {"information", viaButton("TouchBtnInformation", hud->informationObj)},
        {"research", viaButton("TouchBtnResearchPage", hud->researchPageObj)},
        {"mayor bonus", viaButton("TouchBtnMayorBonusPage", hud->mayorBonusObj)},
        {"investment",
         [&] {
             Tap("UICanvas/sideUI/TouchBtnInvestPage");
             return hud->investPageObj.Get();
         }},
        {"settings", viaButton("TouchBtnSettingPage", hud->settingPageObj)},
        {"building info", viaButton("TouchBuildingInfoBtn", hud->buildingInfo)},
        {"battle location",
         [&] {
             Tap("UICanvas/sideUI/TouchBtnBattleLocation");
             return hud->selectBattleLocation.Get();
         }},
        {"villain page", viaButton("TouchVillainPage", hud->villainPageObj)},
        {"pre-battle page with boosters",
         [&] {
             openBattleStart();
             Tap("UICanvas/missionBoxObj/btnConsumable/btnConsumable0");
             Tap(boosterButton(0));
             Tap("UICanvas/missionBoxObj/btnConsumable/btnConsumable1");
             Tap(boosterButton(2));
             return hud->missionBoxObj.Get();
         }},
        {"booster chooser",
         [&] {
             openBattleStart();
             Tap("UICanvas/missionBoxObj/btnConsumable/btnConsumable0");
             Tap(boosterButton(1));
             Tap("UICanvas/missionBoxObj/btnConsumable/btnConsumable2");
             return hud->missionBoxObj.Get();
         }},
        {"notice page",
         [&] {
             hud->noticePageObj->SetActive(true);
             world->RunFrames(2);
             return hud->noticePageObj.Get();
         }},
        {"page not ready",
         [&] {
             // The store's button with its page taken away for the moment.
             const engine::Ref<engine::GameObject> store = hud->storePageObj;
             hud->storePageObj = nullptr;
             Tap("UICanvas/uIBtnGroup/TouchBtnStorePage");
             hud->storePageObj = store;
             return popups->Top() ? popups->Top()->canvas.Get() : nullptr;
         }},
    };
    for (int tab = 0; tab < 5; ++tab)
        cases.push_back({"construction tab", [&, tab] {
                             Tap("UICanvas/uIBtnGroup/TouchBtnConstPage");
                             Tap("UICanvas/ConstPage/leftBtnGroup/TouchCategoryBtn" + std::to_string(tab));
                             return hud->constPageObj.Get();
                         }});
    cases.push_back({"construction question", [&] {
                         Tap("UICanvas/uIBtnGroup/TouchBtnConstPage");
                         Tap("UICanvas/ConstPage/leftBtnGroup/TouchCategoryBtn1");
                         Tap("UICanvas/ConstPage/BuildingScroll/BuildingList/r1_0");
                         return popups->Top() ? popups->Top()->canvas.Get() : nullptr;
                     }});
    // The hero challenge with every story boss beaten: its list, and the detail of the boss with the
    // longest names.
    const auto openChallenge = [&] {
        GameManager::Instance()->dataJSON["ID"]["CLEAR_BOSS"] = 10;
        hud->CheckShowHeroChallenge(false);
        Tap("UICanvas/sideUI/TouchHeroChallengePage");
        return hud->heroChallengeObj.Get();
    };
    cases.push_back({"hero challenge list", openChallenge});
    cases.push_back({"hero challenge detail", [&] {
                         engine::GameObject* page = openChallenge();
                         Tap("UICanvas/HeroChallengePage/selectVillainPage/m_content/boss_9");
                         return page;
                     }});
    // The bag with a whole set, two accessories and a skill worn, and its upgrade choice with two chosen.
    std::vector<engine::Json> wearing;
    for (const char* key : {"semiHeroUp", "semiHeroDown", "semiHeroGlove", "semiHeroShoes", "muffler", "goggle"})
        wearing.push_back(Inventory::AddInventoryItem(key, 4, ItemStatMap{{"POW", 12}, {"HPRatio", 40}}, false).Clone());
    wearing.push_back(Inventory::AddInventoryItem("explosionBall", 3, std::nullopt, false).Clone());
    for (int i = 0; i < 3; ++i) Inventory::AddInventoryItem("redHeroUp", 3, ItemStatMap{{"DEF", 8}}, false);
    const auto openInventory = [&](bool choosing) {
        Tap("UICanvas/uIBtnGroup/TouchBtnInventoryPage");
        InventoryPageController* bag = InventoryPageController::Instance();
        for (const engine::Json& record : wearing) bag->EquipItem(record);
        if (choosing) {
            Tap("UICanvas/InventoryPage/upgradeBtn");
            Tap("UICanvas/InventoryPage/itemList/Content/item0");
            Tap("UICanvas/InventoryPage/itemList/Content/item1");
        }
        return hud->inventoryPageObj.Get();
    };
    cases.push_back({"inventory with equipment worn", [&] { return openInventory(false); }});
    cases.push_back({"inventory upgrade choice", [&] { return openInventory(true); }});
    // The reveals of new items over the city: five box cards face up, and an upgrade's result.
    cases.push_back({"box reveal", [&] { return OpenBoxReveal(*world); }});
    cases.push_back({"upgrade reveal", [&] { return OpenUpgradeReveal(*world); }});
    // The scratch lottery: a card fresh from its ticket, and one scratched with its result and buttons.
    cases.push_back({"lottery card", [&] { return OpenFreshLotteryCard(*world); }});
    cases.push_back({"lottery card scratched", [&] { return OpenScratchedLotteryCard(*world); }});
    cases.push_back({"lottery odds", [&] { return OpenLotteryOdds(*world); }});
    // The healing items after a battle lost, the hero recovering under the page.
    AskUseHealpack* healpack = hud->gameObject->GetComponent<AskUseHealpack>();
    ASSERT_NE(healpack, nullptr);
    cases.push_back({"healing items", [&] {
                         // One of each, as many as the page shows without scrolling.
                         GameManager::Instance()->inventoryJSON["CONSUMABLE"]["restore"] = engine::Json::Array();
                         Inventory::AddInventoryItem("restoreHPSmall", 1, std::nullopt, true);
                         Inventory::AddInventoryItem("restoreHPMedium", 2, std::nullopt, true);
                         Inventory::AddInventoryItem("restoreHPLarge", 3, std::nullopt, true);
                         GameManager::Instance()->dataJSON["ID"]["HPRATIO"] = 0.5f;
                         world->RunSeconds(1.5f);
                         healpack->ShowPage();
                         world->RunFrames(2);
                         return healpack->boxRecoveryPage.Get();
                     }});
    // The store: a box entry, a skill entry, and a price the wallet cannot pay.
    const auto openStore = [&](const char* tab, const char* category, int crystals) {
        GameManager::Instance()->nowCrystal = crystals;
        Tap("UICanvas/uIBtnGroup/TouchBtnStorePage");
        Tap(std::string("UICanvas/StorePage/leftBtnGroup/") + tab);
        Tap(std::string("UICanvas/StorePage/normalStore/boxBtnGroup/") + tab + "/" + category);
        Tap("UICanvas/StorePage/normalStore/itemList/Content/item2");
        return hud->storePageObj.Get();
    };
    cases.push_back({"store box entry", [&] { return openStore("EQUIP", "BOX", 200); }});
    cases.push_back({"store skill entry", [&] { return openStore("SKILL", "normal", 200); }});
    cases.push_back({"store greyed price", [&] { return openStore("EQUIP", "BOX", 1); }});
    // --- The VIP market, the store's fifth tab: its list with offers sold out and locked, and a detail.
    cases.push_back({"vip market list", [&] { return ShowVipMarketScene(*world, *hud); }});
    cases.push_back({"vip market detail", [&] { return ShowVipMarketScene(*world, *hud, "battleBoxPack"); }});
    // --- end of the VIP market
    for (size_t i = 0; i < cases.size(); ++i) {
        engine::GameObject* page = cases[i].open();
        CheckScreen(std::string(cases[i].name) + " " + std::to_string(i), page);
        if (page == hud->missionBoxObj.Get()) hud->TouchToMainForBattle();
        CloseItemReveals(*world);
        CloseLotteryOdds(*world);
        if (page == healpack->boxRecoveryPage.Get()) healpack->ClosePage();
        back();
    }
}

// The story's dialogue scene: the portraits stand clear of the text box, its name box and the skip
// button, all inside the screen; every spoken line and speaker of the shipped scripts fits its box,
// and so do the ending title's texts.
TEST_F(CityLayout, TheDialogueSceneKeepsEveryShippedLineInItsBoxAndClearOfThePortraits) {
    RegisterStoryScenes();
    StartGame("");
    GeneralDialogueReader* reader = dialogue::OpenSceneForOwnScript(*world);
    ASSERT_NE(reader, nullptr);
    reader->StartDialogueText("layout", "// 배치\nStartDialogue()\nDelay(3)\nhero.Show()\nenemy.Show()\n\"닥터 매드:흐흐흐\"\n");
    ASSERT_TRUE(world->RunUntil([reader] { return reader->textBoxText->GetText() == "흐흐흐 "; }, 10.0f));
    world->RunSeconds(0.5f);

    const engine::Rect screen{0.0f, 0.0f, static_cast<float>(engine::Screen::width),
                              static_cast<float>(engine::Screen::height)};
    const auto rectOf = [](engine::GameObject* object) { return engine::RectTransform::FrameOf(object).ScreenRect(); };
    engine::GameObject* nameBox = reader->nameBoxText->gameObject->Parent();
    engine::GameObject* skip = reader->btnSkip->gameObject;
    for (engine::GameObject* portrait : {reader->userScg->gameObject, reader->enemyScg->gameObject}) {
        EXPECT_TRUE(Contains(screen, rectOf(portrait))) << portrait->Path() << " is cut by the screen";
        for (engine::GameObject* other : {reader->textBoxObj->gameObject, nameBox, skip})
            EXPECT_FALSE(Overlap(rectOf(portrait), rectOf(other))) << portrait->Path() << " meets " << other->Path();
    }
    for (engine::GameObject* object : {reader->textBoxObj->gameObject, nameBox, skip})
        EXPECT_TRUE(Contains(screen, rectOf(object))) << object->Path() << " leaves the screen";
    EXPECT_FALSE(Overlap(rectOf(skip), rectOf(reader->textBoxObj->gameObject)));

    // Every spoken line of every script, typed out whole in the box.
    engine::Text* text = reader->textBoxText.Get();
    engine::Text* name = reader->nameBoxText.Get();
    const glm::vec2 textSize = engine::RectTransform::FrameOf(text->gameObject).rectSize;
    const glm::vec2 nameSize = engine::RectTransform::FrameOf(name->gameObject).rectSize;
    int lines = 0;
    for (const std::string& script : StoryScriptNames()) {
        const std::optional<std::string> source = engine::Resources::LoadText("Scenario/" + script);
        ASSERT_TRUE(source) << script;
        for (const std::string& line : SplitScenarioLines(*source)) {
            const ScenarioLine parsed = ParseScenarioLine(line);
            if (parsed.kind != ScenarioLineKind::Spoken) continue;
            ++lines;
            text->SetText(parsed.text);
            EXPECT_LE(text->PreferredHeight(), textSize.y + 0.5f) << script << ": \"" << parsed.text << "\" is cut";
            name->SetText(parsed.speaker);
            EXPECT_LE(name->PreferredWidth(), nameSize.x + 0.5f) << script << ": " << parsed.speaker << " is cut";
        }
    }
    EXPECT_GT(lines, 100);
    for (const engine::Ref<engine::Graphic>* ending :
         {&reader->imageController->endingTitleSpr, &reader->imageController->endingTextSpr}) {
        auto* label = dynamic_cast<engine::Text*>(ending->Get());
        ASSERT_NE(label, nullptr);
        const glm::vec2 size = engine::RectTransform::FrameOf(label->gameObject).rectSize;
        EXPECT_LE(label->PreferredWidth(), size.x + 0.5f) << label->GetText();
        EXPECT_LE(label->PreferredHeight(), size.y + 0.5f) << label->GetText();
    }
}

// Every step of the equipment and game-goal tables: the guide's face and text box stay on the screen
// and off the step's hole, and the text fits its box.
TEST_F(CityLayout, TheItemTutorialsGuideStaysOnTheScreenAndOffEveryHole) {
    StartGame("");
    MainManager::Instance()->isTutorial = true;
    const engine::Rect screen{0.0f, 0.0f, static_cast<float>(engine::Screen::width),
                              static_cast<float>(engine::Screen::height)};
    const auto rectOf = [](engine::GameObject* object) { return engine::RectTransform::FrameOf(object).ScreenRect(); };
    for (const char* name : {"tutorial_equipment", "tutorial_gameTarget"}) {
        const std::vector<TutorialStep> steps =
            ParseTutorialSteps(SaveDataController::LoadCsvData(std::string("dataCSV/tutorial/") + name), name);
        ASSERT_FALSE(steps.empty()) << name;
        // Laid out as a table of its own, so the steps' effects on the city stay out of it.
        TutorialScript* tutorial = TutorialScript::Create(false);
        tutorial->isDebug = true;
        tutorial->tutorialName = "tutorial_layout";
        tutorial->tutorialData = steps;
        world->RunFrames(2);
        for (size_t s = 1; s <= steps.size(); ++s) {
            ASSERT_EQ(tutorial->currentStep, static_cast<int>(s));
            world->RunFrames(1);
            const std::string where = std::string(name) + " " + std::to_string(s) + "단계";
            engine::GameObject* box = tutorial->textBox->Child(0)->Child(0);
            engine::GameObject* face = tutorial->characterIcon->Child(0)->Child(0);
            const engine::Rect hole = rectOf(tutorial->btnTarget->gameObject);
            for (engine::GameObject* object : {box, face}) {
                EXPECT_TRUE(Contains(screen, rectOf(object))) << where << ": " << object->Path() << " leaves the screen";
                if (!steps[s - 1].holeCentre.empty() && hole.width > 0.0f) {
                    EXPECT_FALSE(Overlap(rectOf(object), hole)) << where << ": " << object->Path() << " covers the hole";
                }
            }
            // The arrow, all through its bounce: on the screen, beside the hole, not on it.
            if (steps[s - 1].arrow != "none" && tutorial->arrowObjBounce->ChildCount()) {
                engine::Text* mark = tutorial->arrowObjBounce->Child(0)->GetComponentInChildren<engine::Text>(true);
                ASSERT_NE(mark, nullptr);
                for (int quarter = 0; quarter < 4; ++quarter) {
                    world->RunSeconds(0.25f);
                    EXPECT_TRUE(Contains(screen, rectOf(mark->gameObject))) << where << ": the arrow leaves the screen";
                    EXPECT_FALSE(Overlap(rectOf(mark->gameObject), hole)) << where << ": the arrow covers the hole";
                }
            }
            engine::Text* text = tutorial->tutorialText.Get();
            const glm::vec2 size = engine::RectTransform::FrameOf(text->gameObject).rectSize;
            // The text wraps at the box's width; wrapped, it must fit the box's height.
            if (!text->wrap) {
                EXPECT_LE(text->PreferredWidth(), size.x + 0.5f) << where << ": " << text->GetText();
            }
            EXPECT_LE(text->PreferredHeight(), size.y + 0.5f) << where << ": " << text->GetText();
            if (s < steps.size()) tutorial->SetOKNextTrue();
        }
        engine::Destroy(tutorial->gameObject);
        world->RunFrames(1);
    }
}

// Every step of the city tutorial's table over the city: the guide's face and text box stay on the
// screen, keep clear of the hole, and the text fits its box; the arrow stays on the screen, outside
// the hole and on its side.
TEST_F(CityLayout, TheCityTutorialKeepsItsGuideAndArrowClearOfEveryHole) {
    StartGame("");
    EnterCity();
    world->RunSeconds(1.0f);
    const std::vector<TutorialStep> steps = ParseTutorialSteps(
        SaveDataController::LoadCsvData("dataCSV/tutorial/tutorial_cityManagement"), "tutorial_cityManagement");
    ASSERT_EQ(steps.size(), 64u);
    MainManager::Instance()->isTutorial = true;
    TutorialScript* tutorial = TutorialScript::Create(false);
    tutorial->isDebug = true;
    tutorial->tutorialName = "tutorial_cityManagement";
    tutorial->tutorialData = steps;
    world->RunSeconds(1.5f);  // the first step's delay
    const engine::Rect screen{0.0f, 0.0f, static_cast<float>(engine::Screen::width),
                              static_cast<float>(engine::Screen::height)};
    const auto rectOf = [](engine::GameObject* object) { return engine::RectTransform::FrameOf(object).ScreenRect(); };
    engine::GameObject* face = tutorial->characterIcon->FindDescendant("portrait");
    engine::GameObject* box = tutorial->textBox->FindDescendant("panel");
    engine::GameObject* arrow = tutorial->arrowObjBounce->FindDescendant("arrowMark");
    ASSERT_TRUE(face && box && arrow);
    for (int n = 1; n <= 64; ++n) {
        if (n > 1) tutorial->SetOKNextTrue();
        world->RunFrames(1);
        ASSERT_EQ(tutorial->currentStep, n);
        SCOPED_TRACE("step " + std::to_string(n) + ": " + steps[static_cast<size_t>(n - 1)].text);
        EXPECT_TRUE(Contains(screen, rectOf(face)));
        EXPECT_TRUE(Contains(screen, rectOf(box)));
        const glm::vec2 textSize = engine::RectTransform::FrameOf(tutorial->tutorialText->gameObject).rectSize;
        EXPECT_LE(tutorial->tutorialText->PreferredHeight(), textSize.y + 0.5f) << "the text is cut";
        const engine::Rect hole = TutorialHoleRect(*tutorial);
        if (hole.width <= 0.0f) continue;
        EXPECT_TRUE(Contains(screen, hole));
        EXPECT_FALSE(Overlap(hole, rectOf(face)));
        EXPECT_FALSE(Overlap(hole, rectOf(box)));
        if (!tutorial->arrowParent->ActiveInHierarchy()) continue;
        const engine::Rect mark = rectOf(arrow);
        EXPECT_TRUE(Contains(screen, mark)) << "the arrow leaves the screen";
        EXPECT_FALSE(Overlap(hole, mark)) << "the arrow covers the hole";
        EXPECT_FALSE(Overlap(rectOf(box), mark)) << "the text box covers the arrow";
    }
}
