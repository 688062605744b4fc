// The old stat-upgrade page: shown, it reads its price labels and the gold; its exit clears what it
// put up and gives the buttons back bare; an upgrade changes nothing.
#include <gtest/gtest.h>

#include "combat/units/CharacterSetting.h"
#include "core/shell/Widgets.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "support/GameTestWorld.h"

using CharacterSettingTest = GameTestWorld;

// Wires the page by hand, shows it, clicks one upgrade and then exits, checking the state after
// each step. The order matters: the exit removes the click listeners, so the click has to come
// before it.
TEST_F(CharacterSettingTest, ShowReadsLabelsAndGoldExitGivesButtonsBackBare) {
    GameManager* gm = StartGame("");
    gm->nowGold = 1234;
    engine::GameObject* canvas = shellui::MakeCanvas("UICanvas", 10);
    engine::GameObject* pageObject = engine::GameObject::Create("characterPage", canvas);
    // Kept inactive while its fields are filled, so the page is first shown with its gold label,
    // buttons and parent object already in place.
    pageObject->SetActive(false);
    auto* page = pageObject->AddComponent<CharacterSetting>();
    page->nowGoldText = shellui::Label(pageObject, "nowGoldText", "", 20.0f, engine::Colors::white, {0.5f, 0.5f},
                                       {200.0f, 40.0f});
    const char* names[] = {"btnPowerUpgrade", "btnSpeedUpgrade", "btnConsenUpgrade", "btnHpUpgrade",
                           "btnDefenseUpgrade"};
    for (size_t i = 0; i < 5; ++i) {
        engine::Button* button = shellui::MakeButton(pageObject, names[i], "", engine::Colors::gray, {0.5f, 0.5f},
                                                     {100.0f, 40.0f}, {0.0f, 50.0f * static_cast<float>(i)},
                                                     [page] { page->Upgrade(); });
        // Buttons 0, 2 and 4 start usable and visible while 1 and 3 start disabled and hidden, so
        // the checks after the exit prove that both states are restored and not merely left alone.
        button->interactable = i % 2 == 0;
        button->gameObject->SetActive(i % 2 == 0);
        page->upgradeBtn[i] = button;
    }
    engine::GameObject* parent = engine::GameObject::Create("statUpParent", pageObject);
    engine::GameObject::Create("statUp0", parent);
    engine::GameObject::Create("statUp1", parent);
    page->statUpParent = parent;

    pageObject->SetActive(true);
    world->RunFrames(1);
    EXPECT_EQ(page->nowGoldText->GetText(), "1234");
    for (size_t i = 0; i < 5; ++i) {
        // The test never sets needGoldText; the page must find each label itself, as the first
        // child of the matching button.
        ASSERT_NE(page->needGoldText[i].Get(), nullptr) << i;
        EXPECT_EQ(page->needGoldText[i]->gameObject, page->upgradeBtn[i]->gameObject->Child(0)) << i;
    }

    // An upgrade changes neither the gold nor the record.
    const std::string record = gm->dataJSON.Dump();
    // Button 0 is one of those left active and interactable, and its listener calls the page's
    // Upgrade.
    page->upgradeBtn[0]->Click();
    EXPECT_EQ(gm->nowGold, 1234);
    EXPECT_EQ(gm->dataJSON.Dump(), record);

    page->BtnExit();
    world->RunFrames(1);
    EXPECT_FALSE(pageObject->ActiveSelf());
    // The two statUp children must be gone, while the parent itself stays and can still be asked
    // for its count.
    EXPECT_EQ(parent->ChildCount(), 0u);
    for (size_t i = 0; i < 5; ++i) {
        engine::Button* button = page->upgradeBtn[i].Get();
        EXPECT_TRUE(button->gameObject->ActiveSelf()) << i;
        EXPECT_TRUE(button->interactable) << i;
        // Even the listener given at creation is dropped, so a button does nothing on a click
        // after the exit until a new one is added.
        EXPECT_EQ(button->OnClick().ListenerCount(), 0u) << i;
    }
}
