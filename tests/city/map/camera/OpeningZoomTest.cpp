// The city camera's opening zoom, once a run: from the close-up to the city view while the map is
// held still, then never again on a later visit of the same run; a new run plays it again. The
// post-processing volume of the city camera is the one the clock grades.
#include "support/CityMapFixture.h"

#include "city/map/LocalMapCameraController.h"
#include "engine/render/Camera.h"
#include "engine/render/PostProcessVolume.h"

namespace {

class OpeningZoom : public CityMapTest {
protected:
    // Enters the city at the start of a run, as the title leads there.
    void EnterAtRunStart() {
        SaveDataController::Instance()->isStartGame = true;
        StartGame("");
        world->LoadSceneNow("LocalMap");
        world->RunFrames(2);
    }
    static engine::Transform& Pivot() { return engine::Camera::main()->gameObject->Parent()->transform; }
    static void ExpectCityView(const char* when) {
        const engine::Camera* camera = engine::Camera::main();
        EXPECT_NEAR(camera->fieldOfView, 20.0f, 1e-3f) << when;
        const glm::vec3 at = Pivot().Position();
        EXPECT_NEAR(at.x, 3.4f, 1e-3f) << when;
        EXPECT_NEAR(at.y, 5.5f, 1e-3f) << when;
        EXPECT_NEAR(at.z, -8.0f, 1e-3f) << when;
    }
};

}  // namespace

TEST_F(OpeningZoom, ThePlayersFirstVisitOfARunZoomsInOnceWhileTheMapIsHeld) {
    EnterAtRunStart();
    // The close-up: field of view 30, the pivot at (5, 6, -8), the map held still.
    engine::Camera* camera = engine::Camera::main();
    EXPECT_GT(camera->fieldOfView, 20.0f);
    EXPECT_TRUE(GameManager::Instance()->blockCityScroll);
    EXPECT_FALSE(SaveDataController::Instance()->isStartGame);
    world->RunSeconds(3.0f);
    EXPECT_TRUE(GameManager::Instance()->blockCityScroll);  // held until 3.2 s
    world->RunSeconds(0.4f);
    EXPECT_FALSE(GameManager::Instance()->blockCityScroll);
    ExpectCityView("after the zoom");

    // A later visit in the same run starts in the city view with the map free.
    world->LoadSceneNow("LocalMap");
    world->RunFrames(2);
    ExpectCityView("on the next visit");
    EXPECT_FALSE(GameManager::Instance()->blockCityScroll);

    // A new run plays it again.
    NewRun();
    RegisterCityScenes();
    EnterAtRunStart();
    EXPECT_GT(engine::Camera::main()->fieldOfView, 20.0f);
    EXPECT_TRUE(GameManager::Instance()->blockCityScroll);
}

// The clock grades the city camera's volume by the day: full light at noon leaves it neutral, the
// night turns it cool, with strong contrast and bloom.
TEST_F(CityMapTest, TheClockGradesTheCityCamerasVolume) {
    struct Case {
        int64_t secondsInHour;  // of the real hour: the day position t is a 300th of it
        float temperature, contrast, bloom;
    };
    EnterCity();
    auto* volume = engine::Camera::main()->gameObject->GetComponent<engine::PostProcessVolume>();
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(TimeController::Instance()->postProcessing.Get(), volume);
    clock->SetFollowFrames(false);
    for (const Case c : {Case{900, 0.0f, 0.0f, 0.0f},       // t = 3, noon: sun level 1
                         Case{1950, -5.0f, 10.0f, 1.5f},    // t = 6.5: sun level 0.5
                         Case{2700, -10.0f, 20.0f, 3.0f},   // t = 9, midnight: no sun
                         Case{150, -2.5f, 5.0f, 0.75f}}) {  // t = 0.5: sun level 0.75
        clock->SetEpochSeconds(kTestEpoch + c.secondsInHour);
        world->RunFrames(1);
        EXPECT_NEAR(volume->colorGrading.temperature, c.temperature, 1e-4f) << c.secondsInHour;
        EXPECT_NEAR(volume->colorGrading.contrast, c.contrast, 1e-4f) << c.secondsInHour;
        EXPECT_NEAR(volume->bloom.intensity, c.bloom, 1e-4f) << c.secondsInHour;
    }
}
