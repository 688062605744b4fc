// The battle scene "MainBattle": it closes the loading page, and a moment later returns to the city through it.
#include "battle/BattleScenes.h"

#include "core/clock/TimeController.h"
#include "core/shell/LoadingPageScript.h"
#include "core/shell/Widgets.h"
#include "engine/render/Camera.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"

namespace {

// Seconds the battle scene shows before it heads back.
constexpr float kStandInSeconds = 1.5f;

class BattleStandIn : public engine::Component {
public:
    void Start() override {
        if (LoadingPageScript::Instance()) LoadingPageScript::Instance()->EndLoading();
        StartRoutine(ReturnToCity());
    }

private:
    engine::Routine ReturnToCity() {
        co_await engine::Wait(kStandInSeconds);
        if (LoadingPageScript::Instance())
            LoadingPageScript::Instance()->StartLoading("LocalMap", "전 투 종 료", "BATTLE END");
        else engine::World::Get().LoadScene("LocalMap");
    }
};

void BuildMainBattleScene() {
    engine::GameObject* cameraObject = engine::GameObject::Create("MainCamera");
    cameraObject->tag = "MainCamera";
    cameraObject->AddComponent<engine::Camera>()->backgroundColor = {0.08f, 0.06f, 0.10f, 1.0f};
    auto* volume = cameraObject->AddComponent<engine::PostProcessVolume>();
    if (TimeController* clock = TimeController::Instance()) clock->postProcessing = volume;
    engine::GameObject* canvas = shellui::MakeCanvas("BattleCanvas", 10);
    shellui::Label(canvas, "textBattle", "전투 준비 중", 48.0f, engine::Colors::white, {0.5f, 0.5f}, {600.0f, 80.0f},
                   {0.0f, 0.0f});
    engine::GameObject::Create("MainBattleScript")->AddComponent<BattleStandIn>();
}

}  // namespace

void RegisterBattleScenes() { engine::SceneRegistry::Register("MainBattle", BuildMainBattleScene); }
