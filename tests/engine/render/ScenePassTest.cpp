// The 3D pass through the renderer with the null backend: what reaches the draw list, in what order;
// shape visuals, rendering layers and pictures of models.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/BoxVisual.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ModelPicture.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/QuadVisual.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShapeVisual.h"
#include "engine/render/SpriteShapes.h"
#include "engine/render/SpriteVisual.h"
#include "engine/render/WorldText.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

// Renders small scenes through a renderer with a null backend and reads the draw list and the
// statistics instead of pixels. The fixture builds the world, a 1600 by 720 screen and a camera at
// z -10 looking along +z, so the world origin lands on (800, 360). Tests change the scene, call
// RenderFrame and then read LastFrame and LastStats, which describe the frame just rendered.
// ColourAt replays the painter's order over the list, so what it returns depends on the sorting.
// Ambient light is global, and the tests that change it write it back.
struct Scene3D {
    World world;
    Renderer* renderer;
    Camera* camera;
    Scene3D() {
        Screen::width = 1600;
        Screen::height = 720;
        renderer = world.AddSubsystem<Renderer>(std::make_unique<NullRenderBackend>());
        GameObject* go = GameObject::Create("Main Camera");
        go->tag = "MainCamera";
        go->transform.localPosition = {0, 0, -10};
        camera = go->AddComponent<Camera>();
        // Black leaves the colour channels at zero wherever no object is drawn, so a channel above
        // zero must come from an object. The background is itself painted as triangles, so an
        // empty spot reads as opaque black rather than as nothing.
        camera->backgroundColor = Colors::black;
    }
    BoxVisual* Box(glm::vec3 at, Color color, const char* name = "Box") {
        GameObject* go = GameObject::Create(name);
        go->transform.localPosition = at;
        auto* box = go->AddComponent<BoxVisual>();
        box->SetColor(color);
        return box;
    }
};

// The colour of the last triangle covering a screen point, as the painter would leave it.
std::optional<Color32> ColourAt(const DrawList& list, glm::vec2 p) {
    std::optional<Color32> found;
    const auto& v = list.Vertices();
    const auto& idx = list.Indices();
    for (const auto& cmd : list.Commands()) {
        // Text commands are passed over, so a label lying on a shape does not change the colour
        // found there.
        if (cmd.kind != DrawList::CommandKind::Triangles) continue;
        for (uint32_t i = cmd.first; i < cmd.first + cmd.count; i += 3) {
            glm::vec2 a = v[idx[i]].position, b = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
            auto side = [&](glm::vec2 p0, glm::vec2 p1) {
                // Cross product of the edge with the vector to p: its sign tells on which side of
                // the edge p lies, and zero means on the line.
                return (p1.x - p0.x) * (p.y - p0.y) - (p1.y - p0.y) * (p.x - p0.x);
            };
            float d0 = side(a, b), d1 = side(b, c), d2 = side(c, a);
            // Outside means that the signs differ, so both windings work and a point on an edge
            // counts as covered. For (0,0), (10,0), (0,10) the point (2,2) gives 20, 60, 20 and is
            // inside; (12,2) gives 20 and -40 for the first two edges and is outside.
            bool hasNeg = d0 < 0 || d1 < 0 || d2<0, hasPos = d0> 0 || d1 > 0 || d2 > 0;
            // Later triangles overwrite earlier ones without blending, so the search must run to
            // the end. The first vertex speaks for the whole triangle, which suits flat-coloured
            // faces.
            if (!(hasNeg && hasPos)) found = v[idx[i]].color;
        }
    }
    return found;
}

}  // namespace

TEST(ScenePass, BoxShowsThreeLitFacesWhereTheCameraSeesIt) {
    Scene3D s;
    s.camera->transform().localPosition = {4, 6, -8};
    s.camera->transform().LookAt({0, 0, 0});
    s.Box({0, 0, 0}, Colors::red);
    s.renderer->RenderFrame();
    const ScenePassStats& stats = s.renderer->LastStats();
    EXPECT_EQ(stats.faces, 3);  // top, -z and +x face this camera
    // Drawn and culled faces add up to the six of a box.
    EXPECT_EQ(stats.culledFaces, 3);
    glm::vec3 centre = s.camera->WorldToScreenPoint({0, 0, 0});
    auto colour = ColourAt(s.renderer->LastFrame(), {centre.x, centre.y});
    ASSERT_TRUE(colour);
    EXPECT_GT(colour->r, 60);
    EXPECT_EQ(colour->g, 0);
    // Far from the box only the background shows.
    EXPECT_EQ(ColourAt(s.renderer->LastFrame(), {5, 5}), (Color32{0, 0, 0, 255}));
}

TEST(ScenePass, NearerFacesArePaintedLastWhateverTheCreationOrder) {
    Scene3D s;
    // The near box is made first: painting in creation order would leave the far blue one on top
    // at the centre.
    s.Box({0, 0, 0}, Colors::green, "Near");
    s.Box({0, 0, 5}, Colors::blue, "Far");
    s.renderer->RenderFrame();
    auto colour = ColourAt(s.renderer->LastFrame(), {800, 360});
    ASSERT_TRUE(colour);
    EXPECT_GT(colour->g, 0);
    EXPECT_EQ(colour->b, 0);
}

TEST(ScenePass, LayersInactiveObjectsAndDisabledVisualsAreNotDrawn) {
    Scene3D s;
    BoxVisual* box = s.Box({0, 0, 0}, Colors::white);
    s.renderer->RenderFrame();
    EXPECT_EQ(s.renderer->LastStats().visuals, 1);
    box->gameObject->SetLayer(5);
    // Clears bit 5 alone, so the box drops out by its layer while the other layers stay visible.
    s.camera->cullingMask = ~(1u << 5);
    s.renderer->RenderFrame();
    EXPECT_EQ(s.renderer->LastStats().visuals, 0);
    // Each cause is undone before the next is set, so the zero that follows has a single reason.
    s.camera->cullingMask = 0xFFFFFFFFu;
    box->SetEnabled(false);
    s.renderer->RenderFrame();
    EXPECT_EQ(s.renderer->LastStats().visuals, 0);
    box->SetEnabled(true);
    box->gameObject->SetActive(false);
    s.renderer->RenderFrame();
    EXPECT_EQ(s.renderer->LastStats().visuals, 0);
    // Behind the camera: rejected by the view test.
    box->gameObject->SetActive(true);
    // The camera stands at z -10 and looks along +z, so this is 10 units behind it.
    box->transform().localPosition = {0, 0, -20};
    s.renderer->RenderFrame();
    EXPECT_EQ(s.renderer->LastStats().visuals, 0);
    Destroy(box->gameObject);
    s.world.RunFrames(1);
    s.renderer->RenderFrame();
    EXPECT_EQ(s.renderer->LastStats().visuals, 0);
}

TEST(ScenePass, GroundCrossingTheNearPlaneIsClippedToTheViewport) {
    Scene3D s;
    s.camera->transform().localPosition = {0, 1, 0};
    s.camera->transform().localEulerAngles = {10, 0, 0};
    GameObject* ground = GameObject::Create("Ground");
    auto* quad = ground->AddComponent<QuadVisual>();
    // The ground reaches 100 units behind the camera as well as ahead. Corners behind it cannot be
    // projected, so the quad has to be cut at the near plane first; it still counts as one face.
    quad->size = {200, 200};
    quad->SetColor(Colors::green);
    s.renderer->RenderFrame();
    EXPECT_EQ(s.renderer->LastStats().faces, 1);
    for (const DrawVertex& v : s.renderer->LastFrame().Vertices()) {
        EXPECT_GE(v.position.x, -0.01f);
        EXPECT_LE(v.position.x, 1600.01f);
        EXPECT_GE(v.position.y, -0.01f);
        EXPECT_LE(v.position.y, 720.01f);
    }
    // The bottom of the screen is ground, the top is sky.
    EXPECT_GT(ColourAt(s.renderer->LastFrame(), {800, 700})->g, 0);
    // Pitched 10 degrees down with 30 degrees of view above the axis, the top of the screen looks
    // about 20 degrees above the horizon.
    EXPECT_EQ(ColourAt(s.renderer->LastFrame(), {800, 5})->g, 0);
    // Seen from below, a one-sided quad is not drawn; a double-sided one is.
    s.camera->transform().localPosition = {0, -1, 0};
    // A negative pitch looks up, so the quad stays in view and the count of zero comes from its
    // facing alone.
    s.camera->transform().localEulerAngles = {-10, 0, 0};
    s.renderer->RenderFrame();
    EXPECT_EQ(s.renderer->LastStats().faces, 0);
    quad->doubleSided = true;
    s.renderer->RenderFrame();
    EXPECT_EQ(s.renderer->LastStats().faces, 1);
}

TEST(ScenePass, LightsShadeFacesAndEmissionAddsToThem) {
    Scene3D s;
    s.camera->transform().localPosition = {0, 0, -10};
    BoxVisual* box = s.Box({0, 0, 0}, Colors::white);
    RenderSettings::ambientLight = {0.2f, 0.2f, 0.2f, 1.0f};
    GameObject* sun = GameObject::Create("Sun");
    Light* light = sun->AddComponent<Light>();
    // Shining along +z: straight onto the -z face the camera sees.
    light->color = {1.0f, 0.5f, 0.0f, 1.0f};
    light->intensity = 0.5f;
    s.renderer->RenderFrame();
    Color32 lit = *ColourAt(s.renderer->LastFrame(), {800, 360});
    // The light meets the face head on, so a channel is ambient plus colour times intensity: red
    // 0.2 + 1.0 * 0.5 = 0.7, green 0.2 + 0.5 * 0.5 = 0.45, blue 0.2 + 0 = 0.2. The tolerance
    // leaves room for rounding to bytes.
    EXPECT_NEAR(lit.r, 0.7f * 255, 1.5f);
    EXPECT_NEAR(lit.g, 0.45f * 255, 1.5f);
    EXPECT_NEAR(lit.b, 0.2f * 255, 1.5f);
    // Turned away from the face: ambient only.
    sun->transform.localEulerAngles = {0, 180, 0};
    s.renderer->RenderFrame();
    EXPECT_NEAR(ColourAt(s.renderer->LastFrame(), {800, 360})->r, 0.2f * 255, 1.5f);
    box->SetEmission({0.0f, 0.0f, 0.5f, 1.0f});
    s.renderer->RenderFrame();
    // Emission is added on top of the ambient share: 0.2 + 0.5 = 0.7.
    EXPECT_NEAR(ColourAt(s.renderer->LastFrame(), {800, 360})->b, 0.7f * 255, 1.5f);
    // Ambient light is not part of the world, so without this the next tests would start from the
    // darker value.
    RenderSettings::ambientLight = {0.42f, 0.42f, 0.46f, 1.0f};
}

TEST(ScenePass, SharedMaterialChangesEveryVisualUntilOneTakesItsOwn) {
    Scene3D s;
    auto shared = std::make_shared<Material>(Colors::red);
    BoxVisual* a = s.Box({-2, 0, 0}, Colors::white);
    BoxVisual* b = s.Box({2, 0, 0}, Colors::white);
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    // Both visuals hold the same material, so a change made through the pointer shows in both
    // without telling them.
    shared->color = Colors::blue;
    EXPECT_EQ(a->GetColor(), Colors::blue);
    EXPECT_EQ(b->GetColor(), Colors::blue);
    // Setting a colour on the visual gives it a material of its own; written into the shared one,
    // it would turn the other box green too.
    b->SetColor(Colors::green);
    EXPECT_EQ(a->GetColor(), Colors::blue);
    EXPECT_EQ(shared->color, Colors::blue);
    // The name ending in 2 reaches the value that "_EmissionColor" reads back, while a name that
    // is not known reads as clear.
    shared->SetColor("_EmissionColor2", Colors::white);
    EXPECT_EQ(a->SharedMaterial()->GetColor("_EmissionColor"), Colors::white);
    EXPECT_EQ(a->SharedMaterial()->GetColor("_Unknown"), Colors::clear);
}

TEST(ScenePass, SpritesTextsAndParticlesAreSortedWithTheFaces) {
    Scene3D s;
    GameObject* sprite = GameObject::Create("Coin");
    sprite->transform.localPosition = {0, 0, 0};
    auto* sv = sprite->AddComponent<SpriteVisual>();
    // The key "icon_coin" contains this word, so the sprite is drawn as a gold circle with a
    // label, and that label is the first of the two texts below.
    SpriteShapes::RegisterWord("coin", {SpriteShape::Circle, {1.0f, 0.82f, 0.1f, 1.0f}, "동전"});
    sv->spriteKey = "icon_coin";
    sv->size = {2, 2};
    GameObject* label = GameObject::Create("Label");
    label->transform.localPosition = {0, 2, 0};
    label->AddComponent<WorldText>()->text = "시장";
    s.Box({0, 0, 3}, Colors::blue);  // behind the sprite
    s.renderer->RenderFrame();
    const DrawList& list = s.renderer->LastFrame();
    ASSERT_EQ(list.Texts().size(), 2u);  // the sprite's label and the world text
    EXPECT_EQ(list.Texts()[0].text, "동전");
    auto colour = ColourAt(list, {800, 360});
    ASSERT_TRUE(colour);
    EXPECT_GT(colour->r, 200);  // the gold coin in front of the blue box

    // At zero alpha the sprite gives no item and no label, which leaves the world text as the
    // single text.
    sv->SetAlpha(0.0f);
    GameObject* sparks = GameObject::Create("Sparks");
    auto* emitter = sparks->AddComponent<ParticleEmitter>();
    emitter->looping = false;
    emitter->maxParticles = 12;
    emitter->Play();
    // Play fills the emitter up to its maximum at once, before a frame has run.
    EXPECT_EQ(emitter->ParticleCount(), 12);
    s.world.RunSeconds(0.5f);
    s.renderer->RenderFrame();
    EXPECT_EQ(s.renderer->LastFrame().Texts().size(), 1u);
    // The camera looks along the axis of the box, so just its -z face is turned this way.
    EXPECT_EQ(s.renderer->LastStats().items, 12 + 1 + 1);  // sparks, the text and the face of the box
    // That makes 1.1 seconds since Play: the particles have run out, and without looping no new
    // ones follow.
    s.world.RunSeconds(0.6f);
    EXPECT_EQ(emitter->ParticleCount(), 0);
}

TEST(ScenePass, CamerasDrawByDepthAndTheirViewportsClearOnlyThemselves) {
    Scene3D s;
    // The camera made first gets the higher depth, so creation order would paint the full-screen
    // blue over the red half. Had the red camera cleared the whole screen, the point at x 100
    // would be red as well.
    s.camera->depth = 1;
    s.camera->backgroundColor = Colors::red;
    s.camera->rect = {0.5f, 0, 0.5f, 1};
    GameObject* go = GameObject::Create("Back");
    Camera* back = go->AddComponent<Camera>();
    back->depth = 0;
    back->backgroundColor = Colors::blue;
    s.renderer->RenderFrame();
    const DrawList& list = s.renderer->LastFrame();
    EXPECT_EQ(ColourAt(list, {100, 100}), ToColor32(Colors::blue));
    EXPECT_EQ(ColourAt(list, {1500, 100}), ToColor32(Colors::red));
    EXPECT_EQ(s.renderer->LastStats().cameras, 2);
}

TEST(Renderer, ScreenshotWithoutAnyWayToDrawFailsWithALoggedLine) {
    Scene3D s;
    // With no factory to supply a backend and a null backend in the renderer, nothing is left that
    // could draw the picture.
    Renderer::SetScreenshotBackendFactory(nullptr);
    Log::SetQuiet(true);
    // Emptied first, so the line found below must come from this call. Quiet mode still records
    // lines, or Contains would find none.
    Log::Clear();
    EXPECT_FALSE(s.renderer->Screenshot("/tmp/none.png"));
    EXPECT_TRUE(Log::Contains("스크린샷"));
    Log::SetQuiet(false);
}

TEST(ScenePass, ObjectsWithBrokenTransformsAreSkipped) {
    Scene3D s;
    BoxVisual* box = s.Box({0, 0, 0}, Colors::white);
    // One NaN spreads to whatever is multiplied by it, and comparisons with it are false, so it
    // can slip through range checks. The second box tries the same with an infinite scale.
    box->transform().localPosition = {std::nanf(""), 0, 0};
    s.Box({0, 0, 2}, Colors::red)->transform().localScale = {INFINITY, 1, 1};
    s.renderer->RenderFrame();
    for (const DrawVertex& v : s.renderer->LastFrame().Vertices()) {
        ASSERT_TRUE(std::isfinite(v.position.x));
        ASSERT_TRUE(std::isfinite(v.position.y));
    }
}

// A shape visual as the city's buildings use it: a wall, a window low down on it, a window on the
// face turned away, and parts for the near and the middle distance.
TEST(ShapeVisual, PanelsPaintOverTheirFaceAndPartsShowAtTheirDistances) {
    Scene3D s;
    // Above and in front, looking down at the wall's foot, as the city camera looks at buildings.
    s.camera->transform().localPosition = {0, 6, -8};
    s.camera->transform().LookAt({0, 0.5f, 0});
    GameObject* go = GameObject::Create("Building");
    auto* shapes = go->AddComponent<ShapeVisual>();
    ShapePart wall;
    wall.size = {4, 6, 2};
    wall.center = {0, 3, 0};
    wall.color = Colors::white;
    // Add returns the index of the part, which panels name as their host.
    const int host = shapes->Add(wall);
    ShapePart window;
    window.kind = ShapePart::Kind::Panel;
    window.facing = PanelFacing::MinusZ;
    window.size = {1, 1, 0};
    window.center = {0, 0.6f, -1};  // low on the face toward the camera: its own middle lies behind the wall's
    window.color = Colors::blue;
    // Along the view axis the middle of the wall's face is about 7.5 away and the window's about
    // 8.8. Sorted by those depths the window would be painted first and covered; the host makes it
    // follow its wall.
    window.host = static_cast<int16_t>(host);
    shapes->Add(window);
    ShapePart behind = window;
    behind.facing = PanelFacing::PlusZ;
    behind.center = {0, 3, 1};
    behind.color = Colors::red;
    shapes->Add(behind);
    s.renderer->RenderFrame();
    const glm::vec3 at = s.camera->WorldToScreenPoint({0, 0.6f, -1});
    const Color32 seen = *ColourAt(s.renderer->LastFrame(), {at.x, at.y});
    EXPECT_TRUE(seen.b > 0 && seen.r == 0 && seen.g == 0) << "the wall is painted over its window";
    bool red = false;
    // Looks through the vertices rather than at a point, because a red panel hidden under the wall
    // would escape ColourAt. The white wall has all three channels above zero and so does not
    // match.
    for (const DrawVertex& v : s.renderer->LastFrame().Vertices()) red = red || (v.color.r > 0 && v.color.g == 0 && v.color.b == 0);
    EXPECT_FALSE(red) << "a panel on a face turned away is not drawn";

    // A near part and a middle part by the pixels a unit covers.
    shapes->ClearParts();
    shapes->Add(wall);
    ShapePart nearOnly = window, middleOnly = window;
    nearOnly.lod = kLodNear;
    middleOnly.lod = kLodMiddle;
    middleOnly.color = Colors::green;
    // The parts were cleared, so the wall added again has index 0. Both panels share one place on
    // it and differ in colour, which tells which of them was drawn.
    nearOnly.host = middleOnly.host = 0;
    shapes->Add(nearOnly);
    shapes->Add(middleOnly);
    shapes->nearPixels = 40.0f;
    shapes->farPixels = 10.0f;
    struct Case {
        float distance;
        bool blue, green;
    };
    for (const Case c : {Case{8.0f, true, false}, Case{40.0f, false, true}, Case{400.0f, false, false}}) {
        // Scales the whole offset, so the direction from the origin stays the same while the
        // camera stands 10, 50 and 500 units from it. With a 60 degree view on 720 pixels a unit
        // covers about 62, 12 and 1 pixels: above nearPixels, between the two limits, and below
        // farPixels.
        s.camera->transform().localPosition = glm::vec3(0, 6, -8) * (c.distance / 8.0f);
        s.camera->transform().LookAt({0, 0.5f, 0});
        s.renderer->RenderFrame();
        bool blue = false, green = false;
        for (const DrawVertex& v : s.renderer->LastFrame().Vertices()) {
            blue = blue || (v.color.b > 0 && v.color.r == 0 && v.color.g == 0);
            green = green || (v.color.g > 0 && v.color.r == 0 && v.color.b == 0);
        }
        EXPECT_EQ(blue, c.blue) << c.distance;
        EXPECT_EQ(green, c.green) << c.distance;
    }
}

// Rendering layers: a light shines on the visuals that share one of its layers (street lamps light
// walls but not the road under them).
TEST(ScenePass, ALightShinesOnlyOnVisualsOfItsRenderingLayers) {
    Scene3D s;
    RenderSettings::ambientLight = {0.2f, 0.2f, 0.2f, 1.0f};
    BoxVisual* box = s.Box({0, 0, 0}, Colors::white);
    GameObject* lamp = GameObject::Create("Lamp");
    lamp->transform.localPosition = {0, 0, -1.5f};
    Light* light = lamp->AddComponent<Light>();
    light->type = LightType::Point;
    light->range = 3.0f;
    light->renderingLayerMask = 1u << 1;
    s.renderer->RenderFrame();
    // Kept before the mask changes, as the next frame replaces the draw list.
    const uint8_t lit = ColourAt(s.renderer->LastFrame(), {800, 360})->r;
    // Every layer but the lamp's: the two masks share no bit, so the box falls back to the ambient
    // 0.2 * 255 = 51 although the lamp is still within range.
    box->renderingLayerMask = ~(1u << 1);
    s.renderer->RenderFrame();
    EXPECT_NEAR(ColourAt(s.renderer->LastFrame(), {800, 360})->r, 0.2f * 255, 1.5f);
    EXPECT_GT(lit, 0.2f * 255 + 20);
    RenderSettings::ambientLight = {0.42f, 0.42f, 0.46f, 1.0f};
}

// A picture of a model is its drawn triangles fitted to their own box; a sprite key with a picture
// draws those triangles, tinted, into whatever rect shows the key.
TEST(ModelPicture, AModelsTrianglesBecomeThePictureOfAKey) {
    Scene3D s;
    GameObject* model = GameObject::Create("Model");
    // The box hangs under an empty parent, so the picture has to gather the visuals of the
    // children.
    s.Box({0, 0, 0}, Colors::red)->gameObject->SetParent(model);
    const SpritePicture picture = PhotographModel(model);
    ASSERT_FALSE(picture.indices.empty());
    EXPECT_EQ(picture.indices.size(), 18u);  // the three faces seen from above and the front, two triangles each
    for (const DrawVertex& v : picture.vertices) {
        EXPECT_GE(v.position.x, -0.01f);
        EXPECT_LE(v.position.x, picture.size.x + 0.01f);
    }
    // An inactive model gives an empty picture, so callers must be ready for one without
    // triangles.
    model->SetActive(false);
    EXPECT_TRUE(PhotographModel(model).indices.empty());

    SpriteShapes::SetPicture("icon_test", std::make_shared<SpritePicture>(picture));
    DrawList list;
    SpriteShapes::Draw(list, "icon_test", {100, 100, 50, 50}, {0.5f, 0.5f, 0.5f, 1.0f});
    // The same number of indices means that the picture replaces the shape and label a key would
    // otherwise get, rather than being added to them.
    ASSERT_EQ(list.Indices().size(), picture.indices.size());
    for (const DrawVertex& v : list.Vertices()) {
        // The rect allows 0.1 pixel of slack on each side, from 99.9 to 150.1. Green stays zero
        // because the tint multiplies the red of the model instead of mixing grey into it.
        EXPECT_TRUE(Rect({99.9f, 99.9f, 50.2f, 50.2f}).Contains(v.position));
        EXPECT_EQ(v.color.g, 0);
    }
    // Pictures are kept by key outside the world, so this one would outlive the test; setting null
    // removes it.
    SpriteShapes::SetPicture("icon_test", nullptr);
    EXPECT_EQ(SpriteShapes::FindPicture("icon_test"), nullptr);
}
