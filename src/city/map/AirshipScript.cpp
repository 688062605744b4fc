// The airship: allowance of adverts, drifting within the pan area, turns, lamp, the advert offer and
// its lottery ticket.
#include "city/map/AirshipScript.h"

#include <cmath>

#include "city/economy/CityEconomy.h"
#include "core/clock/TimeController.h"
#include "core/save/SaveDataController.h"
#include "core/services/AnalyticsManager.h"
#include "core/services/CheckNetwork.h"
#include "core/shell/PopUpController.h"
#include "core/state/GameManager.h"
#include "core/state/GameModes.h"
#include "core/state/MainManager.h"
#include "core/state/NewsQueue.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Platform.h"
#include "engine/render/BoxVisual.h"
#include "engine/render/Camera.h"
#include "engine/render/Color.h"
#include "engine/time/Clock.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/UISystem.h"
#include "items/Inventory.h"

namespace {

// Seconds between turns, a turn's length, and the lamp's refresh.
constexpr float kTurnInterval = 20.0f;
constexpr float kTurnSeconds = 10.0f;
constexpr float kLampRefresh = 25.0f;

int64_t NowSeconds() { return engine::Clock::Current().EpochSeconds(); }

}  // namespace

const engine::MethodTable<AirshipScript>& AirshipScript::Methods() {
    static const engine::MethodTable<AirshipScript> table{{"SetLight", &AirshipScript::SetLight}};
    return table;
}

bool AirshipScript::CallMethod(std::string_view name) { return Methods().Call(this, name); }

void AirshipScript::Start() {
    auto& prefs = engine::Platform::Get().prefs;
    if (NowSeconds() - prefs.GetLong("airshipFirstAdsTime") > kAirshipAdsWindowSeconds) {
        prefs.SetInt("remainAirshipAds", kAirshipAdsPerWindow);
        prefs.Save();
    }
    if (prefs.GetInt("remainAirshipAds") <= 0) {
        gameObject->SetActive(false);
        return;
    }
    engine::Random& random = engine::Random::Cosmetic();
    const float x = random.Range(-2.1f, 7.9f);
    const float z = random.Range(-10.0f, -5.0f);
    transform().localPosition = {x, 8.0f, z};
    Invoke("SetLight", 1.0f);
    StartRoutine(TurnRoutine());
}

void AirshipScript::FixedUpdate() {
    const glm::vec3 at = transform().Position();
    if (const CityEconomy* economy = CityEconomy::Instance()) {
        if (at.x > economy->minCameraX && at.x < economy->maxCameraX && at.z > economy->minCameraZ &&
            at.z < economy->maxCameraZ) {
            nowOutMap = false;
            nowCorrectMoving = false;
        } else {
            nowOutMap = true;
        }
    }
    engine::GameObject* model = airshipObj ? airshipObj.Get() : gameObject;
    if (engine::Rigidbody* body = rb.Get()) body->velocity = model->transform.Forward() * speed;
}

void AirshipScript::Update() {
    // The tap is read once per frame, where the release is seen.
    if (MainManager::Instance() && MainManager::Instance()->isTutorial) return;
    const engine::Input& input = engine::Input::Get();
    if (!input.PointerUp()) return;
    if (PopUpController::Instance() && PopUpController::Instance()->nowPopupShowing) return;
    // Only a player on the map clears ruins and taps the airship, never one in a page or a pick.
    if (GameModes::cityMode != GameModes::CityMode::Map) return;
    // A release on a HUD control or a popup is that control's tap alone.
    if (engine::UISystem::Get().IsPointerOverUI()) return;
    if (GameManager::Instance() && GameManager::Instance()->blockCityScroll) return;
    engine::Camera* camera = engine::Camera::main();
    if (!camera || !airshipCollider) return;
    engine::RaycastHit hit;
    if (engine::Physics().Raycast(camera->ScreenPointToRay(input.PointerPosition()), hit) &&
        hit.collider == airshipCollider.Get())
        CheckShowAD();
}

engine::Routine AirshipScript::TurnRoutine() {
    while (true) {
        if (!nowCorrectMoving) Turn();
        co_await engine::Wait(kTurnInterval);
    }
}

void AirshipScript::Turn() {
    engine::GameObject* model = airshipObj ? airshipObj.Get() : gameObject;
    const float a = model->transform.localEulerAngles.y;
    float d = engine::Random::Cosmetic().Range(-90.0f, 90.0f);
    if (nowOutMap) {
        d = 180.0f;
        nowCorrectMoving = true;
    }
    engine::DOLocalRotate(model, {0.0f, a + d, 0.0f}, kTurnSeconds);
}

void AirshipScript::SetLight() {
    const bool lampOn = TimeController::Instance() && TimeController::Instance()->isLampOn;
    if (engine::Visual* lamp = airshipMat.Get())
        lamp->SetEmission(lampOn ? engine::ColorFromHSV(0.0f, 0.0f, 0.6f) : engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
    Invoke("SetLight", kLampRefresh);
}

void AirshipScript::CheckShowAD() {
    PopUpController* popups = PopUpController::Instance();
    if (!popups) return;
    std::string text = kAdQuestion;
    if (GameManager::Instance()) text = NewsQueue::ConvertColoredText(kAdReward, kAdQuestion, false);
    engine::Ref<AirshipScript> self(this);
    popups->ShowPopUp(text,
                      [self] {
                          if (self) self->ShowAD();
                      },
                      {});
}

void AirshipScript::ShowAD() {
    if (CheckNetwork::Instance() && !CheckNetwork::Instance()->CheckNetworkConnection()) return;
    engine::Log::Info("광고 시청 시작!");
    engine::Ref<AirshipScript> self(this);
    engine::Platform::Get().rewardedVideo.Show([self](engine::RewardedVideo::Result result) {
        if (self) self->CompleteMethod(result == engine::RewardedVideo::Result::Completed, "rewardedVideo");
    });
}

void AirshipScript::CompleteMethod(bool completed, const std::string& /*advertiser*/) {
    if (!completed) {
        engine::Log::Info("광고 시청 실패");
        return;
    }
    auto& platform = engine::Platform::Get();
    AnalyticsManager::SendSingle("Ads_Airship");
    AnalyticsManager::SendSingle("Ads_Complete");
    Inventory::AddInventoryItem("lottery", 1, std::nullopt, true);
    engine::Log::Info("광고 시청 성공");
    gameObject->SetActive(false);
    const int remain = platform.prefs.GetInt("remainAirshipAds");
    if (remain == kAirshipAdsPerWindow) platform.prefs.SetLong("airshipFirstAdsTime", NowSeconds());
    platform.prefs.SetInt("remainAirshipAds", remain - 1);
    platform.prefs.Save();
}

namespace {

// The airship's model is drawn in units of its own, a hull about one unit long, and scaled by this:
// at its height, close under the city camera, it then shows about as long as three small houses.
constexpr float kAirshipModelScale = 0.35f;

engine::BoxVisual* AddAirshipPart(engine::GameObject* model, const char* name, glm::vec3 size, glm::vec3 center,
                                  engine::Color color) {
    auto* part = engine::GameObject::Create(name, model)->AddComponent<engine::BoxVisual>();
    part->size = size * kAirshipModelScale;
    part->center = center * kAirshipModelScale;
    part->SetColor(color);
    return part;
}

}  // namespace

AirshipScript* AirshipScript::Create(engine::GameObject* parent) {
    engine::GameObject* root = engine::GameObject::Create("Airship", parent);
    engine::GameObject* model = engine::GameObject::Create("airshipObj", root);
    // The envelope: a long hull of stacked sections, fattest in the middle and tapering to both ends,
    // nose to +z (the way the body flies), with a red band round its waist.
    const engine::Color hull{0.93f, 0.90f, 0.82f, 1.0f};
    const engine::Color hullTop{0.98f, 0.96f, 0.90f, 1.0f};
    const engine::Color band{0.78f, 0.22f, 0.20f, 1.0f};
    struct Section {
        float length, width, z;
        bool banded;
    };
    for (const Section& part : {Section{0.10f, 0.16f, 0.46f, false}, Section{0.14f, 0.24f, 0.35f, false},
                                Section{0.46f, 0.30f, 0.05f, false}, Section{0.08f, 0.31f, 0.0f, true},
                                Section{0.16f, 0.24f, -0.26f, false}, Section{0.12f, 0.16f, -0.40f, false}}) {
        engine::BoxVisual* section = AddAirshipPart(model, "hull", {part.width, part.width * 0.92f, part.length},
                                                    {0.0f, 0.0f, part.z}, part.banded ? band : hull);
        section->topColor = part.banded ? band : hullTop;
    }
    // Tail fins in the band's red, one upright and one across; the gondola under the hull; the lamp
    // on the nose, where the city camera sees it.
    const engine::Color fin{0.70f, 0.20f, 0.18f, 1.0f};
    AddAirshipPart(model, "fin", {0.03f, 0.30f, 0.16f}, {0.0f, 0.02f, -0.42f}, fin);
    AddAirshipPart(model, "fin", {0.36f, 0.03f, 0.16f}, {0.0f, 0.0f, -0.42f}, fin);
    AddAirshipPart(model, "gondola", {0.09f, 0.07f, 0.22f}, {0.0f, -0.17f, 0.04f}, {0.42f, 0.30f, 0.20f, 1.0f});
    engine::BoxVisual* lamp =
        AddAirshipPart(model, "lamp", {0.06f, 0.06f, 0.04f}, {0.0f, 0.0f, 0.53f}, {1.0f, 0.95f, 0.8f, 1.0f});

    auto* body = root->AddComponent<engine::Rigidbody>();
    body->useGravity = false;
    // A little larger than the model, so a finger finds it.
    auto* box = model->AddComponent<engine::BoxCollider>();
    box->size = glm::vec3(0.44f, 0.44f, 1.10f) * kAirshipModelScale;
    box->center = glm::vec3(0.0f, -0.05f, 0.0f) * kAirshipModelScale;
    box->isTrigger = true;

    auto* airship = root->AddComponent<AirshipScript>();
    airship->airshipObj = model;
    airship->rb = body;
    airship->airshipMat = lamp;
    airship->airshipCollider = box;
    airship->speed = 0.3f;
    return airship;
}
