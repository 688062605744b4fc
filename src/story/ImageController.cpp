// The command set of the scenario scripts, called by name from the reader's lines: each command's
// arguments are checked against its table row, and its timing holds or releases the reader.
#include "story/ImageController.h"

#include <charconv>

#include <fmt/format.h>

#include "core/services/SoundController.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicTweens.h"
#include "engine/ui/RectTransform.h"
#include "story/GeneralDialogueReader.h"
#include "story/StoryPictures.h"

namespace {

constexpr glm::vec2 kLeftPlace{-4.8f, -1.0f};
constexpr glm::vec2 kCenterPlace{0.0f, -1.0f};
constexpr glm::vec2 kRightPlace{4.8f, -1.0f};
constexpr float kFadeSeconds = 1.0f;        // the screen fades and the dialogue box
constexpr float kWhiteFlashSeconds = 0.3f;  // WhiteFadeEffect
constexpr float kChangeBgHalf = 0.5f;       // ChangeBg: black in, picture, black out
constexpr float kImageHalf = 1.0f;          // Image: out, picture, in
constexpr float kOpeningBlackSeconds = 2.0f;
constexpr float kEndingFadeSeconds = 3.0f;
constexpr float kEndingTextHold = 6.0f;
const glm::vec3 kShakeStrength{0.1f, 0.5f, 0.0f};
constexpr int kShakeVibrato = 20;
constexpr float kShakeRandomness = 10.0f;

engine::Tween Fade(engine::Graphic* graphic, float alpha, float seconds) {
    return engine::DOFade(graphic, alpha, seconds);
}

// The tween writes all four channels, so the colour's alpha is applied as well as its tint. The
// Ref is tested in both callbacks because the graphic may be destroyed while the tween runs.
engine::Tween TintTo(engine::Graphic* graphic, engine::Color color, float seconds) {
    engine::Ref<engine::Graphic> ref(graphic);
    return engine::DOColor(
        engine::Ref<engine::Object>(graphic), [ref] { return ref ? ref->color : engine::Colors::white; },
        [ref](const glm::vec4& c) {
            if (ref) ref->color = c;
        },
        color, seconds);
}

// A whole number of seconds as the scripts write it; anything else logs and counts as 0.
int WholeSeconds(const std::string& text, const char* command) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be digits: "2" gives 2, while "1.5" stops at the point, and "", " 2" and
    // "-1" fail too. A number too large for int sets the error code and is refused in the same
    // way.
    if (error != std::errc() || end != text.data() + text.size() || value < 0) {
        engine::Log::Error(fmt::format("{} 의 시간이 정수가 아님: \"{}\"", command, text));
        return 0;
    }
    return value;
}

// False also when characters are left over: "4.8x" stores 4.8 in value yet returns false, so
// callers must test the result before using it.
bool Decimal(const std::string& text, float& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

engine::Image* SceneImage() {
    for (engine::GameObject* root : engine::World::Get().Roots())
        if (engine::GameObject* found = root->name == "sceneImage" ? root : root->FindDescendant("sceneImage"))
            if (auto* image = found->GetComponent<engine::Image>()) return image;
    return nullptr;
}

}  // namespace

// Each row gives a command's script name, its exact argument count, its method and two flags: the
// first is true for commands that leave the scene, the second for those after which EndAction
// releases the reader. The static table is built at the first call and not changed, so pointers to
// its rows stay valid.
const std::vector<ImageController::CommandEntry>& ImageController::Commands() {
    using C = ImageController;
    static const std::vector<CommandEntry> table{
        {"Show", 0, &C::Show, false, true},
        {"Hide", 0, &C::Hide, false, true},
        {"SetBlack", 0, &C::SetBlack, false, true},
        {"SetNormal", 0, &C::SetNormal, false, true},
        {"SetLeft", 0, &C::SetLeft, false, false},
        {"SetCenter", 0, &C::SetCenter, false, false},
        {"SetRight", 0, &C::SetRight, false, false},
        {"Left", 0, &C::Left, false, true},
        {"Center", 0, &C::Center, false, true},
        {"Right", 0, &C::Right, false, true},
        {"SetSCG", 1, &C::SetSCG, false, false},
        {"SetSCGBlack", 0, &C::SetSCGBlack, false, false},
        {"SetSCGColor", 0, &C::SetSCGColor, false, false},
        {"Position", 2, &C::Position, false, false},
        {"FadeIn", 1, &C::FadeIn, false, true},
        {"FadeOut", 1, &C::FadeOut, false, true},
        {"FadeInOut", 1, &C::FadeInOut, false, true},
        {"FadeInWhite", 1, &C::FadeInWhite, false, true},
        {"FadeOutWhite", 1, &C::FadeOutWhite, false, true},
        {"WhiteFadeEffect", 1, &C::WhiteFadeEffect, false, true},
        {"ChangeBg", 1, &C::ChangeBg, false, true},
        {"SetBg", 1, &C::SetBg, false, false},
        {"Image", 1, &C::Image, false, true},
        {"ShowPopImage", 1, &C::ShowPopImage, false, true},
        {"HidePopImage", 1, &C::HidePopImage, false, true},
        {"ShowDialogueBox", 1, &C::ShowDialogueBox, false, true},
        {"HideDialogueBox", 1, &C::HideDialogueBox, false, true},
        {"HideDialog", 1, &C::HideDialog, false, false},
        {"SetNameBlank", 1, &C::SetNameBlank, false, false},
        {"StartDialogue", 1, &C::StartDialogue, false, true},
        {"Delay", 1, &C::Delay, false, true},
        {"Restart", 1, &C::Restart, false, false},  // clears nowAction only: the reader pauses after it
        {"PlayBGM", 1, &C::PlayBGM, false, true},
        {"StopBGM", 1, &C::StopBGM, false, true},
        {"PlaySFX", 1, &C::PlaySFX, false, true},
        {"Shake", 1, &C::Shake, false, true},
        {"Load", 1, &C::Load, true, false},
        {"EndDialogue", 1, &C::EndDialogue, true, false},
        {"ShowEndingTitle", 1, &C::ShowEndingTitle, true, false},
        {"DebugSetting", 0, &C::DebugSetting, false, false},
        {"LoadSCGImages", 0, &C::LoadSCGImages, false, false},
    };
    return table;
}

const ImageController::CommandEntry* ImageController::FindCommand(std::string_view name) {
    for (const CommandEntry& entry : Commands())
        if (entry.name == name) return &entry;
    return nullptr;
}

// Returns true once the command has been called, not when its effect is over; false means that no
// command ran. The count check lets the methods read arguments[0] without testing the size, so a
// direct call, such as Load's EndDialogue({""}), must pass the full count itself.
bool ImageController::Call(const std::string& command, const Arguments& arguments) {
    const CommandEntry* entry = FindCommand(command);
    if (!entry) {
        engine::Log::Error(fmt::format("{0}에 해당하는 Method가 없음.", command));
        return false;
    }
    if (static_cast<int>(arguments.size()) != entry->arity) {
        engine::Log::Error(fmt::format("{0}의 인자 수가 맞지 않음: {1}개 (필요 {2}개)", command, arguments.size(),
                                       entry->arity));
        return false;
    }
    (this->*entry->command)(arguments);
    return true;
}

// Aims at child 0 of targetParent for "user" and child 1 for "enemy"; another name keeps the child
// chosen before. No arguments are passed, so only commands with a count of 0 can run: Show works,
// SetSCG is refused by Call.
bool ImageController::Action(const std::string& command, const std::string& target) {
    engine::Log::Info("액션");
    if (target == "user") targetChildNum = 0;
    else if (target == "enemy") targetChildNum = 1;
    engine::GameObject* child = targetParent ? targetParent->Child(static_cast<size_t>(targetChildNum)) : nullptr;
    targetObjet = child ? child->GetComponent<engine::Image>() : nullptr;
    return Call(command, {});
}

bool ImageController::Run(const std::string& command, const Arguments& arguments) { return Call(command, arguments); }

// Only "hero" and "left" mean the user-side portrait; any other target name means the enemy-side
// one. The choice stays in targetObjet, so a later command without a target acts on the same
// portrait.
bool ImageController::Run(const std::string& target, const std::string& command, const Arguments& arguments) {
    if (generalDialogueReader)
        targetObjet = target == "hero" || target == "left" ? generalDialogueReader->userScg.Get()
                                                           : generalDialogueReader->enemyScg.Get();
    return Call(command, arguments);
}

glm::vec2 ImageController::WorldPosition(const engine::GameObject* object) {
    if (!object) return glm::vec2(0.0f);
    const auto* rect = object->GetComponent<engine::RectTransform>();
    return rect ? rect->anchoredPosition / kPixelsPerUnit : glm::vec2(0.0f);
}

void ImageController::SetWorldPosition(engine::GameObject* object, glm::vec2 world) {
    if (engine::RectTransform* rect = object ? engine::RectTransform::Of(object) : nullptr)
        rect->anchoredPosition = world * kPixelsPerUnit;
}

// --- holding and releasing the reader ---

void ImageController::SetNowAction() {
    // nowAction stops the reading of further lines and blocks taps; readPause stops the typewriter
    // and taps but lets lines be read. A command that must finish before the next line therefore
    // needs nowAction, set before its effect starts.
    if (generalDialogueReader) generalDialogueReader->nowAction = true;
}

void ImageController::SetReadPause() {
    if (generalDialogueReader) generalDialogueReader->readPause = true;
}

// Both holds are plain flags, not counts, so one release opens the reader however many commands
// set them. A command that sets nowAction must reach this call or leave the scene, or the script
// stands still.
void ImageController::EndAction() {
    if (!generalDialogueReader) return;
    generalDialogueReader->nowAction = false;
    generalDialogueReader->readPause = false;
}

void ImageController::EndActionDelay(float seconds) { StartRoutine(ReleaseAfter(seconds)); }

engine::Routine ImageController::ReleaseAfter(float seconds) {
    co_await engine::Wait(seconds);
    EndAction();
}

// --- portraits ---

void ImageController::Show(const Arguments&) {
    // actionTime serves action lines, where ReadLine waits for it; command lines are held by
    // nowAction alone. Show gives both the same 0.25 seconds, so it takes as long either way.
    actionTime = 0.25f;
    SetNowAction();
    EndActionDelay(Fade(targetObjet.Get(), 1.0f, 0.25f).Duration());
}

void ImageController::Hide(const Arguments&) {
    actionTime = 0.5f;
    SetNowAction();
    EndActionDelay(Fade(targetObjet.Get(), 0.0f, 0.5f).Duration());
}

void ImageController::SetBlack(const Arguments&) {
    actionTime = 0.0f;
    SetNowAction();
    TintTo(targetObjet.Get(), engine::Colors::black, 0.0f);
    EndActionDelay(0.0f);
}

void ImageController::SetNormal(const Arguments&) {
    actionTime = 1.0f;
    SetNowAction();
    TintTo(targetObjet.Get(), engine::Colors::white, 1.0f);
    EndActionDelay(1.0f);
}

void ImageController::SetLeft(const Arguments&) {
    if (targetObjet) SetWorldPosition(targetObjet->gameObject, kLeftPlace);
}
void ImageController::SetCenter(const Arguments&) {
    if (targetObjet) SetWorldPosition(targetObjet->gameObject, kCenterPlace);
}
void ImageController::SetRight(const Arguments&) {
    if (targetObjet) SetWorldPosition(targetObjet->gameObject, kRightPlace);
}

// Fades out, moves while invisible and fades in, so the jump is not seen; the whole takes twice
// moveEffectTime. The local Ref keeps both halves on one portrait even if targetObjet changes. The
// last fade goes to alpha 1, so a portrait hidden before ends up shown.
engine::Routine ImageController::MoveTarget(glm::vec2 world) {
    engine::Ref<engine::Image> target = targetObjet;
    const float half = moveEffectTime;
    Fade(target.Get(), 0.0f, half);
    co_await engine::Wait(half);
    if (target) SetWorldPosition(target->gameObject, world);
    Fade(target.Get(), 1.0f, half);
    co_await engine::Wait(half);
    EndAction();
}

void ImageController::Left(const Arguments&) {
    SetNowAction();
    StartRoutine(MoveTarget(kLeftPlace));
}
void ImageController::Center(const Arguments&) {
    SetNowAction();
    StartRoutine(MoveTarget(kCenterPlace));
}
void ImageController::Right(const Arguments&) {
    SetNowAction();
    StartRoutine(MoveTarget(kRightPlace));
}

void ImageController::SetSCG(const Arguments& arguments) {
    StoryPictures::Show(targetObjet.Get(), StoryPictures::kCharacterFolder, arguments[0]);
}

void ImageController::SetSCGBlack(const Arguments&) { TintTo(targetObjet.Get(), engine::Colors::black, 0.0f); }
void ImageController::SetSCGColor(const Arguments&) { TintTo(targetObjet.Get(), engine::Colors::white, 0.0f); }

void ImageController::Position(const Arguments& arguments) {
    float x = 0.0f;
    float y = 0.0f;
    // Both numbers are read before the move, so a bad y leaves x unchanged too. Call still returns
    // true, and the reader does not log the line as skipped.
    if (!Decimal(arguments[0], x) || !Decimal(arguments[1], y)) {
        engine::Log::Error(fmt::format("Position 의 좌표가 숫자가 아님: \"{}\", \"{}\"", arguments[0], arguments[1]));
        return;
    }
    if (targetObjet) SetWorldPosition(targetObjet->gameObject, {x, y});
}

// --- the screen ---

void ImageController::FadeIn(const Arguments&) {
    SetNowAction();
    Fade(fadeBlack.Get(), 0.0f, kFadeSeconds);
    EndActionDelay(kFadeSeconds);
}
void ImageController::FadeOut(const Arguments&) {
    SetNowAction();
    Fade(fadeBlack.Get(), 1.0f, kFadeSeconds);
    EndActionDelay(kFadeSeconds);
}
void ImageController::FadeInOut(const Arguments& arguments) { FadeOut(arguments); }
void ImageController::FadeInWhite(const Arguments&) {
    SetNowAction();
    Fade(fadeWhite.Get(), 0.0f, kFadeSeconds);
    EndActionDelay(kFadeSeconds);
}
void ImageController::FadeOutWhite(const Arguments&) {
    SetNowAction();
    Fade(fadeWhite.Get(), 1.0f, kFadeSeconds);
    EndActionDelay(kFadeSeconds);
}

void ImageController::WhiteFadeEffect(const Arguments&) {
    SetNowAction();
    // Jumps to full white and then fades for 0.3 seconds. It uses white, not fadeWhite, so a cover
    // left by FadeOutWhite stays as it was.
    if (white) white->SetAlpha(1.0f);
    Fade(white.Get(), 0.0f, kWhiteFlashSeconds);
    EndActionDelay(kWhiteFlashSeconds);
}

// The picture is swapped at 0.5 seconds, when the black is opaque, so the change is not seen. The
// second half takes the black to 0, so ChangeBg after a FadeOut also uncovers the screen. The name
// is a copy because the routine outlives the command call.
engine::Routine ImageController::ChangeBgRoutine(std::string name) {
    Fade(fadeBlack.Get(), 1.0f, kChangeBgHalf);
    co_await engine::Wait(kChangeBgHalf);
    StoryPictures::Show(bgNow.Get(), StoryPictures::kBackgroundFolder, name);
    Fade(fadeBlack.Get(), 0.0f, kChangeBgHalf);
    co_await engine::Wait(kChangeBgHalf);
    EndAction();
}

void ImageController::ChangeBg(const Arguments& arguments) {
    SetReadPause();
    SetNowAction();
    StartRoutine(ChangeBgRoutine(arguments[0]));
}

void ImageController::SetBg(const Arguments& arguments) {
    StoryPictures::Show(bgNow.Get(), StoryPictures::kBackgroundFolder, arguments[0]);
}

// Unlike ChangeBg it fades the picture itself, 1 second out and 1 second in, with the swap at
// alpha 0.
engine::Routine ImageController::ImageRoutine(engine::Ref<engine::Image> sceneImage, std::string name) {
    Fade(sceneImage.Get(), 0.0f, kImageHalf);
    co_await engine::Wait(kImageHalf);
    StoryPictures::Show(sceneImage.Get(), StoryPictures::kBackgroundFolder, name);
    Fade(sceneImage.Get(), 1.0f, kImageHalf);
    co_await engine::Wait(kImageHalf);
    EndAction();
}

void ImageController::Image(const Arguments& arguments) {
    SetReadPause();
    SetNowAction();
    engine::Image* sceneImage = SceneImage();
    if (!sceneImage) {
        // Without the picture's object the script goes on rather than wait for ever.
        engine::Log::Error("sceneImage 오브젝트가 없어 그림을 보여주지 못함: " + arguments[0]);
        EndActionDelay(0.0f);
        return;
    }
    StartRoutine(ImageRoutine(sceneImage, arguments[0]));
}

void ImageController::ShowPopImage(const Arguments& arguments) {
    if (popImage) {
        StoryPictures::Show(popImage.Get(), StoryPictures::kPopImageFolder, arguments[0]);
        popImage->SetAlpha(1.0f);
    }
    EndActionDelay(0.0f);
}

void ImageController::HidePopImage(const Arguments&) {
    if (popImage) popImage->SetAlpha(0.0f);
    EndActionDelay(0.0f);
}

// --- the dialogue box ---

void ImageController::ShowDialogueBox(const Arguments&) {
    SetNowAction();
    Fade(textBox.Get(), 1.0f, kFadeSeconds);
    EndActionDelay(kFadeSeconds);
}

void ImageController::HideDialogueBox(const Arguments&) {
    SetNowAction();
    if (nameText) nameText->SetText("");
    Fade(textBox.Get(), 0.0f, kFadeSeconds);
    EndActionDelay(kFadeSeconds);
}

// Switches the box's object off, where HideDialogueBox only fades it. ShowDialogueBox raises the
// alpha and does not switch the object on again.
void ImageController::HideDialog(const Arguments&) {
    actionTime = 0.5f;
    if (textBoxLabel) textBoxLabel->SetText("");
    if (textBox) textBox->gameObject->SetActive(false);
}

void ImageController::SetNameBlank(const Arguments&) {
    if (nameText) nameText->SetText("");
}

// The black clears in 2 seconds, then the box appears in 1, so the release comes after 3. The
// reader is fetched again after the first wait because it may have been destroyed in between.
engine::Routine ImageController::StartDialogueRoutine() {
    GeneralDialogueReader* reader = generalDialogueReader.Get();
    Fade(reader ? reader->bgBlackObj.Get() : nullptr, 0.0f, kOpeningBlackSeconds);
    co_await engine::Wait(kOpeningBlackSeconds);
    reader = generalDialogueReader.Get();
    Fade(reader ? reader->textBoxObj.Get() : nullptr, 1.0f, kFadeSeconds);
    co_await engine::Wait(kFadeSeconds);
    EndAction();
}

// Sets no nowAction: the reader goes on to the next line during the opening, but the readPause set
// by RunCommandLine keeps its text from being typed until EndAction.
void ImageController::StartDialogue(const Arguments&) {
    if (userObject) SetWorldPosition(userObject->gameObject, kLeftPlace);
    if (enemyObject) SetWorldPosition(enemyObject->gameObject, kRightPlace);
    StartRoutine(StartDialogueRoutine());
}

// --- waits, music and sound, shaking ---

void ImageController::Delay(const Arguments& arguments) {
    SetReadPause();
    SetNowAction();
    // A time that is not a whole number counts as 0, so Delay("1.5") logs an error and asks for
    // the release with no wait.
    EndActionDelay(static_cast<float>(WholeSeconds(arguments[0], "Delay")));
}

void ImageController::Restart(const Arguments&) { EndAction(); }

void ImageController::PlayBGM(const Arguments& arguments) {
    if (SoundController* sound = SoundController::Instance()) sound->PlayBGM(arguments[0], true);
    EndActionDelay(0.0f);
}

void ImageController::StopBGM(const Arguments&) {
    if (SoundController* sound = SoundController::Instance()) sound->StopBGM();
    EndActionDelay(0.0f);
}

void ImageController::PlaySFX(const Arguments& arguments) {
    // A missing effect has no length: the reader is released at once.
    const float length = SoundController::Instance() ? SoundController::Instance()->PlaySFX(arguments[0]) : 0.0f;
    // nowAction is not set here, so following lines are read during the sound, but readPause keeps
    // a spoken line from being typed until the sound's length has passed.
    EndActionDelay(length);
}

void ImageController::Shake(const Arguments& arguments) {
    SetNowAction();
    const float seconds = static_cast<float>(WholeSeconds(arguments[0], "Shake"));
    // Zero seconds, from a written 0 or a bad argument, skips the shake, but the release below
    // still runs.
    if (bgNow && seconds > 0.0f)
        engine::DOShakePosition(bgNow->gameObject, seconds, kShakeStrength * kPixelsPerUnit, kShakeVibrato,
                                kShakeRandomness, true);
    EndActionDelay(seconds);
}

// --- leaving the scene ---

void ImageController::Load(const Arguments& arguments) {
    // Loads the scene directly, without the fades of EndDialogue. The scene name is checked before
    // the reader's flags are touched, so nothing has to be undone when the fallback is taken.
    GeneralDialogueReader* reader = generalDialogueReader.Get();
    if (!engine::SceneRegistry::Find(arguments[0])) {
        // An unknown scene would leave the player in a dialogue that no longer reads: leave by the
        // story's own way instead.
        engine::Log::Error("Load 할 씬이 없음: " + arguments[0]);
        EndDialogue({""});
        return;
    }
    if (reader) {
        reader->readPause = true;
        reader->lineNum = 0;
        reader->endRead = true;  // nothing more is read while the scene changes
    }
    engine::World::Get().LoadScene(arguments[0]);
}

// The portraits fade for 1 second, then the box for 1, then CallScene adds its 3 second black, so
// the next scene is asked for after about 5 seconds.
engine::Routine ImageController::EndDialogueRoutine(std::string nextSceneKey) {
    Fade(userObject.Get(), 0.0f, kFadeSeconds);
    Fade(enemyObject.Get(), 0.0f, kFadeSeconds);
    co_await engine::Wait(kFadeSeconds);
    GeneralDialogueReader* reader = generalDialogueReader.Get();
    Fade(reader ? reader->textBoxObj.Get() : nullptr, 0.0f, kFadeSeconds);
    co_await engine::Wait(kFadeSeconds);
    if (GeneralDialogueReader* last = generalDialogueReader.Get()) last->CallScene(nextSceneKey);
}

// Takes the reader out of play: nowAction is set and not released here, so the ReadLine that
// RunCommandLine starts afterwards keeps waiting and taps do nothing. m_Builder is cleared with
// the labels because Update writes what it holds into the text box. Without a reader no scene
// change follows the fades.
void ImageController::EndDialogue(const Arguments& arguments) {
    if (GeneralDialogueReader* reader = generalDialogueReader.Get()) {
        reader->lineNum = 0;
        reader->readPause = true;
        reader->nowAction = true;
        reader->m_Builder.clear();
        if (reader->textBoxText) reader->textBoxText->SetText("");
        if (reader->nameBoxText) reader->nameBoxText->SetText("");
    }
    StartRoutine(EndDialogueRoutine(arguments[0]));
}

engine::Routine ImageController::EndingRoutine() {
    if (endingObj) endingObj->SetActive(true);
    Fade(endingTitleSpr.Get(), 1.0f, kEndingFadeSeconds);
    co_await engine::Wait(kEndingFadeSeconds);
    Fade(endingTextSpr.Get(), 1.0f, kEndingFadeSeconds);
    // The hold counts from the start of the text's own 3 second fade, so the text stands fully
    // visible for the other 3 seconds.
    co_await engine::Wait(kEndingTextHold);
    Fade(endingTitleSpr.Get(), 0.0f, kEndingFadeSeconds);
    Fade(endingTextSpr.Get(), 0.0f, kEndingFadeSeconds);
    co_await engine::Wait(kEndingFadeSeconds);
    // Reached after 3 + 6 + 3 = 12 seconds. NextSceneFor has no case for "ending", so the game's
    // state picks the scene.
    EndDialogue({"ending"});
}

void ImageController::ShowEndingTitle(const Arguments&) {
    // Only the object is hidden; the interactable flag of btnSkip is left alone, and CallScene
    // needs that flag true when the ending is over to change the scene.
    if (btnSkipObj) btnSkipObj->SetActive(false);
    SetNowAction();
    StartRoutine(EndingRoutine());
}

// Run by StartDialogueText on a debug start, before a line is read. Such a start may begin past
// the script's StartDialogue line, which would otherwise fade the black away, so the black is
// cleared here at once.
void ImageController::DebugSetting(const Arguments&) {
    if (GeneralDialogueReader* reader = generalDialogueReader.Get()) {
        if (reader->bgBlackObj) reader->bgBlackObj->SetAlpha(0.0f);
    }
    if (textBox) textBox->SetAlpha(0.0f);
}

void ImageController::LoadSCGImages(const Arguments&) {}
