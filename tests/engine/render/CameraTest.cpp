// Camera projection: world to screen and back, rays, the main camera, orthographic views.
#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// Projects world points to the screen and back and checks them against numbers worked out by hand,
// with cameras built as components of fresh game objects. A test declares its World before it
// makes a camera, since the helper is handed no world. The screen size is static state that
// outlives a test, so it is set before points are projected and put back where a test needed
// another size.
Camera* MakeCamera(glm::vec3 position, glm::vec3 euler, const char* tag = "MainCamera") {
    GameObject* go = GameObject::Create("Camera");
    go->tag = tag;
    go->transform.localPosition = position;
    go->transform.localEulerAngles = euler;
    return go->AddComponent<Camera>();
}

void ExpectNear(glm::vec3 a, glm::vec3 b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

}  // namespace

TEST(Camera, PointAheadIsTheScreenCentreAndPitchLooksDown) {
    World world;
    Screen::width = 1600;
    Screen::height = 720;
    Camera* cam = MakeCamera({0, 10, -10}, {45, 0, 0});
    // 45 degrees down from (0, 10, -10) looks at the origin.
    glm::vec3 s = cam->WorldToScreenPoint({0, 0, 0});
    // The camera is 10 above and 10 behind the origin, so z is sqrt(10*10 + 10*10), about 14.14:
    // the depth along the view axis, not the world z.
    EXPECT_NEAR(s.x, 800.0f, 1e-3f);
    EXPECT_NEAR(s.y, 360.0f, 1e-3f);
    EXPECT_NEAR(s.z, std::sqrt(200.0f), 1e-3f);
    // Up in the world is up on the screen (smaller y); +x is to the right.
    EXPECT_LT(cam->WorldToScreenPoint({0, 1, 0}).y, 360.0f);
    EXPECT_GT(cam->WorldToScreenPoint({1, 0, 0}).x, 800.0f);
    // A point at the top edge of a 60 degree view.
    Camera* straight = MakeCamera({0, 0, 0}, {0, 0, 0}, "Untagged");
    // Half of the 60 degrees lies above the axis, so at depth 5 the edge is tan(30) * 5, about
    // 2.89 up, and lands on y 0.
    glm::vec3 top = straight->WorldToScreenPoint({0, std::tan(glm::radians(30.0f)) * 5.0f, 5.0f});
    EXPECT_NEAR(top.y, 0.0f, 1e-2f);
}

TEST(Camera, ScreenPointsRoundTripThroughTheWorld) {
    World world;
    Screen::width = 1600;
    Screen::height = 720;
    struct Case {
        bool orthographic;
        glm::vec3 position, euler;
        glm::vec2 screen;
        float depth;
    };
    for (const Case& c : std::vector<Case>{{false, {0, 5.5f, -12}, {50, -30, 0}, {100, 650}, 10.0f},
                                           {false, {3, 2, 1}, {10, 200, 5}, {1599, 0}, 3.0f},
                                           {true, {0, 20, 0}, {90, 0, 0}, {400, 100}, 7.0f}}) {
        Camera* cam = MakeCamera(c.position, c.euler);
        cam->orthographic = c.orthographic;
        glm::vec3 point = cam->ScreenToWorldPoint({c.screen.x, c.screen.y, c.depth});
        ExpectNear(cam->WorldToScreenPoint(point), {c.screen.x, c.screen.y, c.depth}, 2e-3f);

        // The ray through the point passes through the same world point.
        Ray ray = cam->ScreenPointToRay(c.screen);
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        glm::vec3 toPoint = point - ray.origin;
        float along = glm::dot(toPoint, ray.direction);
        // GetPoint(along) is the foot of the perpendicular from the point to the ray, so a ray
        // that missed the point would show the gap here. This needs the unit direction checked
        // above.
        ExpectNear(ray.GetPoint(along), point, 2e-3f);
        ExpectNear(cam->WorldToScreenPoint(ray.origin), {c.screen.x, c.screen.y, cam->nearClipPlane}, 1e-2f);
        Destroy(cam->gameObject);
        world.RunFrames(1);
    }
}

TEST(Camera, ViewportRectPlacesTheProjection) {
    World world;
    Screen::width = 1000;
    Screen::height = 500;
    Camera* cam = MakeCamera({0, 0, -5}, {0, 0, 0});
    cam->rect = {0.5f, 0.0f, 0.5f, 1.0f};
    glm::vec3 centre = cam->WorldToScreenPoint({0, 0, 0});
    // The viewport is the right half, 500 to 1000 across with its centre at 750; being 500 by 500
    // it has aspect 1.
    EXPECT_NEAR(centre.x, 750.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 250.0f, 1e-3f);
    EXPECT_FLOAT_EQ(cam->Aspect(), 1.0f);
    Screen::width = 1600;
    Screen::height = 720;
}

TEST(Camera, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    World world;
    // Made first but with another tag, so creation order alone would pick the wrong camera.
    Camera* other = MakeCamera({}, {}, "UICamera");
    Camera* first = MakeCamera({}, {});
    Camera* second = MakeCamera({}, {});
    EXPECT_EQ(Camera::main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    second->gameObject->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    first->SetEnabled(true);
    EXPECT_EQ(Camera::main(), first);
    // The second camera is still inactive, so nothing is left to take over.
    Destroy(first->gameObject);
    world.RunFrames(1);
    EXPECT_EQ(Camera::main(), nullptr);
    (void)other;
}
