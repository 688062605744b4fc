// The story scenes built by code. The dialogue scene, from the back: the background, the scene
// picture over the portraits and the text box (shown when a dialogue starts), the pop picture, the fades,
// the ending title, the black cover and the skip button.
#include "story/DialogueScene.h"

#include "core/shell/AppServices.h"
#include "core/shell/Widgets.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "story/CinematicCameraMover.h"
#include "story/DialogueController.h"
#include "story/EndingScript.h"
#include "story/GeneralDialogueReader.h"
#include "story/ImageController.h"
#include "story/StoryPictures.h"

namespace {

// Builds the dialogue and ending scenes in code and registers both builders under their scene
// names. Objects under a canvas are created from back to front, so the order of creation decides
// what covers what. In the dialogue scene the reader and the command component are added early,
// but their references are filled in only after every part exists. The DialogueController comes
// last and, once running, hands the chosen script to that reader.
constexpr glm::vec2 kPortraitSize{300.0f, 420.0f};
constexpr glm::vec2 kTextBoxSize{1200.0f, 210.0f};
constexpr glm::vec2 kPopImageSize{300.0f, 300.0f};
constexpr engine::Color kTextBoxColor{0.06f, 0.07f, 0.12f, 0.88f};
constexpr engine::Color kNameBoxColor{0.85f, 0.35f, 0.55f, 1.0f};

// The name box shows only while it holds a name (narration empties it).
class NameTag : public engine::Component {
public:
    // Checked every frame after the ordinary updates, so a name set during a frame shows its box
    // in that same frame. The label must be the first child. Only the image is switched, not the
    // object, which also carries this component.
    void LateUpdate() override {
        auto* box = gameObject->GetComponent<engine::Image>();
        auto* label = gameObject->ChildCount() ? gameObject->Child(0)->GetComponent<engine::Text>() : nullptr;
        if (box && label) box->SetEnabled(!label->GetText().empty());
    }
};

void MakeCameras() {
    engine::GameObject* cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject->tag = "MainCamera";
    cameraObject->transform.localPosition = {0.0f, 0.0f, -10.0f};
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->backgroundColor = engine::Colors::black;
    // The camera of the letterbox canvas: it draws no world of its own.
    auto* uiCamera = engine::GameObject::Create("UICamera")->AddComponent<engine::Camera>();
    uiCamera->cullingMask = 0;
    // Clearing nothing keeps this camera from wiping what has already been drawn.
    uiCamera->clearFlags = engine::CameraClear::Nothing;
    uiCamera->depth = 10.0f;
}

engine::Image* FullScreen(engine::GameObject* parent, const char* name, engine::Color color) {
    engine::Image* image = shellui::StretchPanel(parent, name, color);
    // These panels cover the whole screen, so as touch targets they would catch touches meant for
    // what lies under them.
    image->raycastTarget = false;
    return image;
}

engine::Image* Portrait(engine::GameObject* parent, const char* name, glm::vec2 world) {
    engine::Image* portrait = shellui::Panel(parent, name, engine::Colors::white, {0.5f, 0.5f}, kPortraitSize);
    // The pivot is moved to the middle of the bottom edge, so the position given next is that of
    // the feet and not of the centre.
    engine::RectTransform::Of(portrait->gameObject)->pivot = {0.5f, 0.0f};  // its place is where it stands
    ImageController::SetWorldPosition(portrait->gameObject, world);
    portrait->raycastTarget = false;
    // Starts transparent, so an active portrait is still not seen until its alpha is raised.
    portrait->SetAlpha(0.0f);
    return portrait;
}

}  // namespace

void BuildDialogueScene() {
    EnsureAppServices(false);
    // The pictures are registered before StoryPictures::Show puts up the first background below.
    StoryPictures::Register();
    MakeCameras();

    engine::GameObject* canvas = shellui::MakeCanvas("DialogueCanvas", 0);
    engine::Image* bgNow = FullScreen(canvas, "bgNow", engine::Colors::white);
    StoryPictures::Show(bgNow, StoryPictures::kBackgroundFolder, "cityNight");

    engine::GameObject* system = engine::GameObject::Create("DialogueSystem", canvas);
    engine::RectTransform::Of(system)->SetStretch();
    auto* reader = system->AddComponent<GeneralDialogueReader>();
    auto* commands = system->AddComponent<ImageController>();

    // The portraits and the text box, shown when a dialogue starts; the first two children are the
    // portraits that "user" and "enemy" action lines reach.
    engine::GameObject* dialogueSet = engine::GameObject::Create("dialogueSet", system);
    engine::RectTransform::Of(dialogueSet)->SetStretch();
    // The two portraits stand at mirrored places, 4.8 units left and right of the centre. They
    // have to be created before anything else in dialogueSet to be its first two children.
    engine::Image* userScg = Portrait(dialogueSet, "userScg", {-4.8f, -1.0f});
    engine::Image* enemyScg = Portrait(dialogueSet, "enemyScg", {4.8f, -1.0f});
    // The scene picture covers the portraits while it shows; the text box stays over it.
    engine::Image* sceneImage = FullScreen(dialogueSet, "sceneImage", engine::Colors::white);
    sceneImage->SetAlpha(0.0f);
    // The vertical offset is 20 + 210 / 2 = 125, so a box placed by its centre keeps a gap of 20
    // under it. A change of kTextBoxSize keeps that gap.
    engine::Image* textBox = shellui::Panel(dialogueSet, "textBoxObj", kTextBoxColor, {0.5f, 0.0f}, kTextBoxSize,
                                            {0.0f, 20.0f + kTextBoxSize.y * 0.5f});
    textBox->SetAlpha(0.0f);
    textBox->raycastTarget = false;
    engine::GameObject* textArea = engine::GameObject::Create("TextArea", textBox->gameObject);
    engine::RectTransform::Of(textArea)->SetStretch(48.0f, 24.0f, 48.0f, 56.0f);
    engine::GameObject* textObject = engine::GameObject::Create("textBoxText", textArea);
    engine::RectTransform::Of(textObject)->SetStretch();
    engine::Text* text = shellui::AddLabel(textObject, "", 32.0f, engine::Colors::white);
    text->alignment = engine::Text::Anchor::UpperLeft;
    text->lineSpacing = 1.2f;
    // Anchored to the top left corner of the text box: 40 + 130 = 170 puts the left edge 40 in
    // from the side for a width of 260, and the box sits astride the top edge.
    engine::Image* nameBox = shellui::Panel(textBox->gameObject, "NameBox", kNameBoxColor, {0.0f, 1.0f},
                                            {260.0f, 56.0f}, {40.0f + 130.0f, 0.0f});
    nameBox->raycastTarget = false;
    nameBox->gameObject->AddComponent<NameTag>();
    // Has to stay the first child of the name box, as NameTag reads its text from Child(0).
    engine::Text* name = shellui::Label(nameBox->gameObject, "nameBoxText", "", 30.0f, engine::Colors::white,
                                        {0.5f, 0.5f}, {240.0f, 50.0f});
    name->bold = true;
    // Switched off once it is filled, so the portraits and the text box stay hidden until a
    // dialogue starts.
    dialogueSet->SetActive(false);

    // A sibling of dialogueSet and created after it, so it is drawn over the text box and does not
    // vanish when the set is switched off.
    engine::Image* popImage = shellui::Panel(system, "popImage", engine::Colors::white, {0.5f, 0.5f}, kPopImageSize,
                                             {0.0f, 120.0f});
    popImage->raycastTarget = false;
    popImage->SetAlpha(0.0f);
    // The fades start with alpha 0 and lie over the dialogue and the pop picture, so raising the
    // alpha covers both.
    engine::Image* fadeWhite = FullScreen(system, "fadeWhite", {1.0f, 1.0f, 1.0f, 0.0f});
    engine::Image* fadeBlack = FullScreen(system, "fadeBlack", {0.0f, 0.0f, 0.0f, 0.0f});
    engine::Image* white = FullScreen(system, "white", {1.0f, 1.0f, 1.0f, 0.0f});

    // The ending title: the game's name, then the thanks under it.
    engine::GameObject* ending = engine::GameObject::Create("endingObj", system);
    engine::RectTransform::Of(ending)->SetStretch();
    // Both ending texts start at alpha 0 inside an object that is switched off: to be seen, the
    // object must be activated and the alphas raised.
    engine::Text* endingTitle = shellui::Label(ending, "endingTitleSpr", "시장과 영웅", 96.0f,
                                               {1.0f, 0.86f, 0.4f, 0.0f}, {0.5f, 0.5f}, {1100.0f, 140.0f}, {0.0f, 70.0f});
    endingTitle->bold = true;
    endingTitle->SetOutline({0.0f, 0.0f, 0.0f, 1.0f});
    engine::Text* endingText = shellui::Label(ending, "endingTextSpr", "도시는 다시 평화를 찾았습니다.\n플레이해 주셔서 감사합니다.",
                                              36.0f, {1.0f, 1.0f, 1.0f, 0.0f}, {0.5f, 0.5f}, {1100.0f, 140.0f},
                                              {0.0f, -80.0f});
    endingText->SetOutline({0.0f, 0.0f, 0.0f, 1.0f});
    ending->SetActive(false);

    // Opaque from the start and created after the other pictures, so the scene opens black. Only
    // the skip button, made later, lies over it.
    engine::Image* bgBlack = FullScreen(system, "bgBlackObj", engine::Colors::black);

    engine::GameObject* readerRef = system;
    // Anchored to the top right corner: half the size is 85 by 30, so the offset of -105 and -50
    // leaves a margin of 20 on both sides.
    engine::Button* skip = shellui::MakeButton(system, "btnSkip", "SKIP ▶", {0.2f, 0.22f, 0.3f, 0.85f}, {1.0f, 1.0f},
                                               {170.0f, 60.0f}, {-105.0f, -50.0f}, [readerRef] {
                                                   // The reader is looked up at each press, and a press
                                                   // does nothing if it is not there.
                                                   if (auto* r = readerRef->GetComponent<GeneralDialogueReader>())
                                                       r->TouchSkipBtn();
                                               });

    // The wiring waits until here because the parts are made in drawing order, and the reader and
    // the command component also point at each other.
    reader->dialogueSet = dialogueSet;
    reader->btnSkip = skip;
    reader->bgBlackObj = bgBlack;
    reader->textBoxObj = textBox;
    reader->nameBoxText = name;
    reader->textBoxText = text;
    reader->userScg = userScg;
    reader->enemyScg = enemyScg;
    reader->imageController = commands;

    commands->generalDialogueReader = reader;
    commands->targetParent = dialogueSet;
    commands->userObject = userScg;
    commands->enemyObject = enemyScg;
    commands->textBox = textBox;
    commands->textBoxLabel = text;
    commands->nameText = name;
    // Commands start out aimed at the player's side portrait until another target is set.
    commands->targetObjet = userScg;
    commands->bgNow = bgNow;
    commands->fadeBlack = fadeBlack;
    commands->fadeWhite = fadeWhite;
    commands->white = white;
    commands->popImage = popImage;
    commands->endingObj = ending;
    commands->endingTitleSpr = endingTitle;
    commands->endingTextSpr = endingText;
    commands->btnSkipObj = skip->gameObject;

    // Created after the wiring, as its routine ends by calling StartDialogue on the reader.
    engine::GameObject::Create("DialogueController")->AddComponent<DialogueController>();
}

void BuildEndingScene() {
    EnsureAppServices(false);
    MakeCameras();
    engine::GameObject* canvas = shellui::MakeCanvas("EndingCanvas", 0);
    // The dark backdrop goes in first and the transparent white fade last, so the fade can cover
    // the texts as well.
    FullScreen(canvas, "demoSpr", {0.05f, 0.04f, 0.1f, 1.0f});
    engine::Text* title = shellui::Label(canvas, "demoClear", "시장과 영웅", 96.0f, {1.0f, 0.86f, 0.4f, 1.0f},
                                         {0.5f, 0.5f}, {1100.0f, 140.0f}, {0.0f, 40.0f});
    title->bold = true;
    shellui::Label(canvas, "thanks", "플레이해 주셔서 감사합니다.", 36.0f, engine::Colors::white, {0.5f, 0.5f},
                   {1100.0f, 60.0f}, {0.0f, -70.0f});
    FullScreen(canvas, "fadeWhite", {1.0f, 1.0f, 1.0f, 0.0f});
    engine::GameObject::Create("EndingScript")->AddComponent<EndingScript>();
    // The mover keeps its defaults here, speed 0 and move false, so it stands still until both are
    // set.
    engine::GameObject::Create("CinematicCamera")->AddComponent<CinematicCameraMover>();
}

void RegisterStoryScenes() {
    // Scenes are loaded by these exact names; the end of the first boss tutorial asks for
    // "DialogueScene", so a rename has to reach such callers too.
    engine::SceneRegistry::Register("DialogueScene", BuildDialogueScene);
    engine::SceneRegistry::Register("Ending", BuildEndingScene);
}
