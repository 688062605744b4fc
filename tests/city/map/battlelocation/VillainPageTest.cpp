// The villain page: an entry per villain of the stage list, locked villains and the current one out of
// reach, and the switch after the player confirms, which starts the new villain from its first stage.
#include "support/CityMapFixture.h"

#include "city/ui/LocalMapUIViewController.h"
#include "city/ui/SelectVillainPage.h"
#include "combat/state/MainBattleManager.h"
#include "core/shell/PopUpController.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UITap.h"

class VillainPageScene : public CityMapTest {
protected:
    static LocalMapUIViewController* Hud() { return LocalMapUIViewController::Instance(); }
    static engine::GameObject* Entry(int index) {
        return Hud()->villainPageObj->GetComponent<SelectVillainPage>()->m_content->Child(static_cast<size_t>(index));
    }
    static engine::Button* ButtonOf(int index) { return Entry(index)->Child(0)->GetComponent<engine::Button>(); }

    void OpenPage() {
        std::string error;
        ASSERT_TRUE(engine::TapUI("UICanvas/uIBtnGroup/TouchVillainPage", &error)) << error;
        world->RunFrames(2);
        ASSERT_TRUE(Hud()->villainPageObj->ActiveSelf());
    }
};

TEST_F(VillainPageScene, LockedAndCurrentVillainsCannotBeChosenAndAConfirmedChoiceStartsAtStageZero) {
    EnterCity();
    MainBattleManager* battle = MainBattleManager::Instance();
    engine::Json stages = battle->m_stageJSON["STAGE"];
    ASSERT_GE(stages.Count(), 4u);
    stages[2]["LEVEL"] = 3;  // a third villain open at level 3; the fourth stays locked
    battle->m_stageJSON["NOW_VILLAIN"] = 1;
    battle->m_stageJSON["NOW_STAGE"] = 7;
    OpenPage();
    ASSERT_EQ(Hud()->villainPageObj->GetComponent<SelectVillainPage>()->m_content->ChildCount(), stages.Count());

    struct Case {
        int index;
        bool pressable, current, locked;
        int stars;
    };
    for (const Case c : {Case{0, true, false, false, 1}, Case{1, false, true, false, 1}, Case{2, true, false, false, 3},
                         Case{3, false, false, true, 0}}) {
        SCOPED_TRACE(c.index);
        engine::GameObject* face = Entry(c.index)->Child(0);
        EXPECT_EQ(ButtonOf(c.index)->interactable, c.pressable);
        EXPECT_EQ(face->Child(0)->ActiveSelf(), c.current);
        EXPECT_EQ(face->Child(1)->ActiveSelf(), !c.locked);
        int shown = 0;
        for (const auto& star : face->Child(1)->Children()) shown += star->ActiveSelf() ? 1 : 0;
        EXPECT_EQ(shown, c.stars);
        const std::string picture = face->Child(2)->GetComponent<engine::Image>()->sprite;
        EXPECT_EQ(picture, c.locked ? std::string("Sprite/villainBtn/lock")
                                    : "Sprite/villainBtn/" + stages[c.index]["KEY"].AsString());
    }

    // The locked and the current villain take no tap: no question, nothing changes.
    PopUpController* popups = PopUpController::Instance();
    for (const int index : {1, 3}) {
        engine::TapUI(Entry(index)->Child(0)->Path());
        world->RunFrames(2);
        EXPECT_EQ(popups->Top(), nullptr) << index;
    }
    // "No" keeps the villain; "yes" switches to it from its first stage and returns to the map.
    engine::TapUI(Entry(2)->Child(0)->Path());
    world->RunFrames(2);
    ASSERT_NE(popups->Top(), nullptr);
    EXPECT_EQ(popups->Top()->message, "진행 중인 빌런을 포기하고\n다른 빌런을 선택하시겠습니까?");
    popups->SelectNo();
    world->RunFrames(2);
    EXPECT_EQ(battle->m_stageJSON["NOW_VILLAIN"].AsInt(), 1);
    EXPECT_EQ(battle->m_stageJSON["NOW_STAGE"].AsInt(), 7);
    EXPECT_TRUE(Hud()->villainPageObj->ActiveSelf());
    engine::TapUI(Entry(2)->Child(0)->Path());
    world->RunFrames(2);
    popups->SelectYes();
    world->RunFrames(2);
    EXPECT_EQ(battle->m_stageJSON["NOW_VILLAIN"].AsInt(), 2);
    EXPECT_EQ(battle->m_stageJSON["NOW_STAGE"].AsInt(), 0);
    EXPECT_FALSE(Hud()->villainPageObj->ActiveSelf());
    EXPECT_TRUE(Hud()->uIBtnGroup->ActiveSelf());

    // Opened again, the new villain is the current one.
    OpenPage();
    EXPECT_FALSE(ButtonOf(2)->interactable);
    EXPECT_TRUE(Entry(2)->Child(0)->Child(0)->ActiveSelf());
    EXPECT_TRUE(ButtonOf(1)->interactable);
}
