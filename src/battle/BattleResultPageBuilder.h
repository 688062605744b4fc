// The result page's objects under the result camera, laid out for the game's 1600 x 720 picture.
#pragma once

namespace engine {
class GameObject;
}
class MainBattleController;
class ShowBattleResult;

// Builds the page "resultView" as child 0 of `resultCamera`, hidden until the victory shows it.
ShowBattleResult* BuildBattleResultPage(engine::GameObject* resultCamera);
// Gives the result page its flow, and the flow the page's OK button "btnReturnLocal", whose tap is
// the flow's way back to the city.
void BindBattleResultPage(ShowBattleResult* page, MainBattleController* flow);
// Registers the template of one reward box ("battle/rewardBox").
void RegisterBattleResultTemplates();
