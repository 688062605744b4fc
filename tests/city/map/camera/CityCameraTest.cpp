// The city camera: pan limits at city level 3, the pinch and wheel range, the drag threshold and the flights.
#include <gtest/gtest.h>

#include "city/economy/CityEconomy.h"
#include "city/map/LocalMapCameraController.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "support/GameTestWorld.h"

namespace {

struct Rig {
    engine::GameObject* pivot;
    engine::Camera* camera;
    LocalMapCameraController* controller;
};

Rig MakeRig() {
    engine::GameObject* pivot = engine::GameObject::Create("CameraPivot");
    engine::GameObject* cameraObject = engine::GameObject::Create("MainCamera", pivot);
    cameraObject->tag = "MainCamera";
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->fieldOfView = 20.0f;
    auto* controller = cameraObject->AddComponent<LocalMapCameraController>();
    return {pivot, camera, controller};
}

}  // namespace

// The limits of city level 3: x from -3.6 to 9.9, z from -12.5 to -3; each axis stops on its own.
TEST(CityCameraPan, EachAxisStopsAtItsOwnLimitOfCityLevelThree) {
    constexpr float minX = -3.6f, maxX = 9.9f, minZ = -12.5f, maxZ = -3.0f;
    struct Case {
        glm::vec3 pivot, offset, expected;
    };
    for (const Case& c : std::vector<Case>{
             // Inside: x moves by the offset, z by twice it, the height stays.
             {{3.4f, 5.5f, -8.0f}, {1.0f, 0.0f, 0.5f}, {2.4f, 5.5f, -9.0f}},
             // Past the low x limit: x held at -3.6 and the height set to 5.5; z still moves.
             {{-3.0f, 6.0f, -8.0f}, {1.0f, 0.0f, 0.5f}, {-3.6f, 5.5f, -9.0f}},
             // Past the high z limit only.
             {{3.4f, 6.0f, -3.5f}, {0.5f, 0.0f, -1.0f}, {2.9f, 5.5f, -3.0f}},
             // Towards a corner: both axes stop.
             {{9.5f, 5.5f, -12.0f}, {-1.0f, 0.0f, 1.0f}, {9.9f, 5.5f, -12.5f}},
         }) {
        const glm::vec3 result = CityCameraPanStep(c.pivot, c.offset, minX, maxX, minZ, maxZ);
        EXPECT_NEAR(result.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(result.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(result.z, c.expected.z, 1e-5f);
    }
}

TEST(CityCameraPinch, TheFieldOfViewStaysBetweenEightAndTwenty) {
    struct Case {
        float fieldOfView, previous, current, expected;
    };
    for (const Case& c : std::vector<Case>{
             {8.0f, 100.0f, 300.0f, 8.0f},    // spreading at 8 stays at 8
             {20.0f, 300.0f, 100.0f, 20.0f},  // pinching in at 20 stays at 20
             {14.0f, 100.0f, 200.0f, 12.0f},  // 100 pixels apart: 2 degrees in
             {14.0f, 200.0f, 150.0f, 15.0f},
         }) {
        EXPECT_FLOAT_EQ(CityCameraPinchStep(c.fieldOfView, c.previous, c.current, 0.02f), c.expected);
    }
}

// A notch of the wheel zooms as 50 pixels of pinch do: up narrows the view, down widens it, within [8, 20].
TEST(CityCameraWheel, ANotchZoomsAsAPinchAndStaysBetweenEightAndTwenty) {
    struct Case {
        float fieldOfView, notches, expected;
    };
    for (const Case& c : std::vector<Case>{
             {14.0f, 1.0f, 13.0f},
             {14.0f, -2.0f, 16.0f},
             {14.0f, 0.5f, 13.5f},  // half a notch of a smooth wheel
             {8.5f, 3.0f, 8.0f},
             {19.0f, -4.0f, 20.0f},
         }) {
        EXPECT_FLOAT_EQ(CityCameraWheelStep(c.fieldOfView, c.notches, 0.02f), c.expected) << c.notches;
        EXPECT_FLOAT_EQ(CityCameraWheelStep(c.fieldOfView, c.notches, 0.02f),
                        CityCameraPinchStep(c.fieldOfView, 100.0f, 100.0f + 50.0f * c.notches, 0.02f));
    }
}

class CityCameraScene : public GameTestWorld {};

// Turning the wheel over the city zooms the camera, never past its range, and not while scrolling is
// blocked (a page, a flight) or a popup shows.
TEST_F(CityCameraScene, TheWheelZoomsTheCityCameraWhereAPinchWould) {
    GameManager* gm = StartGame("");
    Rig rig = MakeRig();
    world->RunFrames(2);
    auto& input = engine::Input::Get();
    const auto turn = [&](float notches) {
        input.InjectWheel(notches);
        world->RunFrames(1);
        return rig.camera->fieldOfView;
    };
    EXPECT_FLOAT_EQ(turn(2.0f), 18.0f);
    EXPECT_FLOAT_EQ(turn(-1.0f), 19.0f);
    for (int i = 0; i < 30; ++i) turn(1.0f);
    EXPECT_FLOAT_EQ(rig.camera->fieldOfView, kCityMinFieldOfView);
    for (int i = 0; i < 30; ++i) turn(-1.0f);
    EXPECT_FLOAT_EQ(rig.camera->fieldOfView, kCityMaxFieldOfView);

    gm->blockCityScroll = true;
    EXPECT_FLOAT_EQ(turn(3.0f), kCityMaxFieldOfView);
    gm->blockCityScroll = false;
    PopUpController::Instance()->ShowSinglePop("알림", {});
    world->RunFrames(1);
    EXPECT_FLOAT_EQ(turn(3.0f), kCityMaxFieldOfView);
    PopUpController::Instance()->SelectNo();
    world->RunSeconds(0.2f);
    EXPECT_FLOAT_EQ(turn(3.0f), 17.0f);
}

TEST_F(CityCameraScene, LimitsOfLevelThreeHoldWhileDraggingFarAway) {
    GameManager* gm = StartGame("");
    gm->dataJSON["ID"]["CITY_LEVEL"] = 3;
    CityEconomy::Instance()->CalcMapLimitAffi();
    EXPECT_FLOAT_EQ(CityEconomy::Instance()->minCameraX, -3.6f);
    EXPECT_FLOAT_EQ(CityEconomy::Instance()->maxCameraX, 9.9f);
    EXPECT_FLOAT_EQ(CityEconomy::Instance()->minCameraZ, -12.5f);
    EXPECT_FLOAT_EQ(CityEconomy::Instance()->maxCameraZ, -3.0f);
    Rig rig = MakeRig();
    world->RunFrames(2);
    EXPECT_EQ(rig.pivot->transform.Position(), glm::vec3(3.4f, 5.5f, -8.0f));

    // Long drags in every direction: the pivot never leaves the limits.
    auto& input = engine::Input::Get();
    for (const glm::vec2 to : {glm::vec2(1500, 700), glm::vec2(100, 50), glm::vec2(1500, 50), glm::vec2(100, 700)}) {
        input.InjectPointerDown(800, 360);
        world->RunFrames(1);
        for (int step = 1; step <= 30; ++step) {
            const glm::vec2 p = glm::vec2(800, 360) + (to - glm::vec2(800, 360)) * (static_cast<float>(step) / 30.0f);
            input.InjectPointerMove(p.x, p.y);
            world->RunFrames(1);
            const glm::vec3 at = rig.pivot->transform.Position();
            ASSERT_GE(at.x, CityEconomy::Instance()->minCameraX - 1e-4f);
            ASSERT_LE(at.x, CityEconomy::Instance()->maxCameraX + 1e-4f);
            ASSERT_GE(at.z, CityEconomy::Instance()->minCameraZ - 1e-4f);
            ASSERT_LE(at.z, CityEconomy::Instance()->maxCameraZ + 1e-4f);
        }
        input.InjectPointerUp(to.x, to.y);
        world->RunFrames(1);
    }
}

TEST_F(CityCameraScene, ASmallQuickPressNeverMovesTheMapButAHeldOneDoes) {
    GameManager* gm = StartGame("");
    gm->dataJSON["ID"]["CITY_LEVEL"] = 10;
    CityEconomy::Instance()->CalcMapLimitAffi();
    Rig rig = MakeRig();
    world->RunFrames(2);
    const glm::vec3 start = rig.pivot->transform.Position();
    auto& input = engine::Input::Get();

    // Up to 5 pixels from the press and released within half a second: nothing moves.
    input.InjectPointerDown(800, 360);
    world->RunFrames(1);
    for (int i = 0; i < 20; ++i) {
        input.InjectPointerMove(800 + (i % 2 ? 5.0f : -5.0f), 360 + (i % 2 ? -5.0f : 5.0f));
        world->RunFrames(1);
    }
    input.InjectPointerUp(805, 355);
    world->RunFrames(1);
    EXPECT_EQ(rig.pivot->transform.Position(), start);

    // Held still past half a second, the map then follows even a small move.
    input.InjectPointerDown(800, 360);
    world->RunFrames(40);
    input.InjectPointerMove(803, 360);
    world->RunFrames(1);
    EXPECT_NE(rig.pivot->transform.Position(), start);
    input.InjectPointerUp(803, 360);
    world->RunFrames(1);

    // Nothing moves while the city's scrolling is blocked.
    const glm::vec3 before = rig.pivot->transform.Position();
    gm->blockCityScroll = true;
    input.InjectPointerDown(800, 360);
    world->RunFrames(1);
    input.InjectPointerMove(1200, 600);
    world->RunFrames(5);
    input.InjectPointerUp(1200, 600);
    world->RunFrames(1);
    EXPECT_EQ(rig.pivot->transform.Position(), before);
}

TEST_F(CityCameraScene, AfterTheFlightBackThePivotStaysOverTheBattleLocation) {
    StartGame("");
    Rig rig = MakeRig();
    world->RunFrames(2);
    const glm::vec3 location{6.0f, 0.0f, -7.0f};
    rig.controller->SetCameraToBattleLocation(location);
    world->RunSeconds(2.5f);
    EXPECT_NEAR(rig.camera->fieldOfView, 50.0f, 1e-3f);
    EXPECT_NEAR(glm::length(rig.pivot->transform.Position() - location), 0.0f, 1e-3f);
    world->RunSeconds(10.0f);  // orbiting
    rig.controller->ResetCameraView();
    world->RunSeconds(2.5f);
    EXPECT_NEAR(rig.camera->fieldOfView, 20.0f, 1e-3f);
    EXPECT_NEAR(glm::length(rig.pivot->transform.Position() - location), 0.0f, 1e-3f);
    EXPECT_NEAR(rig.pivot->transform.localEulerAngles.x, 50.0f, 1e-2f);
    EXPECT_NEAR(rig.controller->cameraObject->transform.localPosition.z, -12.0f, 1e-3f);
    // The orbit stopped: the heading no longer changes.
    const glm::vec3 heading = rig.pivot->transform.localEulerAngles;
    world->RunSeconds(5.0f);
    EXPECT_NEAR(glm::length(rig.pivot->transform.localEulerAngles - heading), 0.0f, 1e-3f);
}
