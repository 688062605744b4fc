// A monkey player for the whole game: from a seed it starts a new game (the tutorial declined at the
// title) and, for a span of game time, taps anywhere on the screen and on the controls it shows, drags,
// and presses the game's keys, in the city and in the battles the city offers (a monkey long in the city
// leans to the battle button, the glowing roads and the pre-battle start). It keeps every scene it
// reached, every error line that followed one of its actions, and every screen it could not leave: a
// screen that stays the same while it presses back and taps each control it shows, in turn.
#pragma once

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <glm/glm.hpp>

#include "app/GameScenes.h"
#include "city/map/LocalMapLoader.h"
#include "city/map/RoadTileScript.h"
#include "core/shell/PopUpController.h"
#include "engine/automation/Harness.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UITap.h"
#include "support/BattleBot.h"
#include "support/BattleScreens.h"

struct MonkeyOptions {
    std::filesystem::path saveDir;
    uint64_t seed = 1;
    float gameSeconds = 60.0f;       // how long it plays, in game time
    float stuckAfterSeconds = 30.0f;  // a screen unchanged this long is tried for a way out
    int64_t clock = 1798966800;      // the fake clock's start (2027-01-04 09:00)
    std::function<void()> inCity;     // runs each time a start has reached the city (a test's own screens)
};

struct MonkeyReport {
    uint64_t seed = 0;
    std::map<std::string, int> scenes;  // every scene reached, with how often it was entered
    std::set<std::string> scenesLeft;   // the scenes it also left
    int taps = 0, controlTaps = 0, drags = 0, keys = 0, battles = 0, restarts = 0;
    double gameSeconds = 0.0;
    std::vector<std::string> errors;  // error lines, each with the action before it
    std::vector<std::string> stuck;   // screens with no way out

    bool Clean() const { return errors.empty() && stuck.empty(); }

    std::string Summary() const {
        std::string scenesText;
        for (const auto& [name, count] : scenes) scenesText += fmt::format(" {}x{}", name, count);
        std::string text = fmt::format(
            "seed {}: 게임 시간 {:.0f}초, 장면{}, 탭 {} (컨트롤 {}), 드래그 {}, 키 {}, 전투 {}, 재시작 {}, 문제 {}",
            seed, gameSeconds, scenesText, taps, controlTaps, drags, keys, battles, restarts,
            errors.size() + stuck.size());
        for (const std::string& e : errors) text += "\n  오류: " + e;
        for (const std::string& s : stuck) text += "\n  막힘: " + s;
        return text;
    }
};

class Monkey {
public:
    explicit Monkey(MonkeyOptions options) : options(std::move(options)), rng(this->options.seed) {
        report.seed = this->options.seed;
        listener = engine::Log::AddListener([this](engine::LogLevel level, std::string_view text) {
            if (level == engine::LogLevel::Error && errorLines.size() < 200) errorLines.emplace_back(text);
        });
    }
    ~Monkey() {
        engine::Log::RemoveListener(listener);
        bot.Release();  // the harness goes after the bot, whose keys live in its world
    }
    Monkey(const Monkey&) = delete;
    Monkey& operator=(const Monkey&) = delete;

    // Plays the whole span and returns what it saw.
    MonkeyReport Run() {
        if (!StartGame(true)) return report;
        while (Elapsed() < options.gameSeconds) {
            if (harness->world().QuitRequested()) {
                Restart("게임 종료");
                continue;
            }
            Act();
            NoteScreen();
            if (Elapsed() - screenSince > options.stuckAfterSeconds && !FindWayOut()) {
                report.stuck.push_back(stuckText);
                Restart("막힌 화면");
            }
            if (engine::Log::Lines().size() > 5000) engine::Log::Clear();  // a long run keeps no old lines
        }
        report.gameSeconds = Elapsed();
        return report;
    }

private:
    // --- Starting ---

    // A run of the game from the splash: a new player accepts the terms and says no to the tutorial; a
    // returning one taps the title. True once the city shows.
    bool StartGame(bool newPlayer) {
        engine::HarnessOptions h;
        h.saveDir = options.saveDir;
        h.clock = options.clock + static_cast<int64_t>(playedBefore + 1.0);
        h.seed = options.seed + static_cast<uint64_t>(report.restarts);
        harness = std::make_unique<engine::Harness>(h);
        startTime = engine::Time::unscaledTime;
        RegisterGameScenes();
        harness->world().LoadSceneNow(FirstSceneName());
        lastAction = "시작";
        const bool atTitle = harness->RunUntil([this] { return SceneName() == "Title"; }, 20.0f);
        if (atTitle) {
            harness->RunSeconds(0.5f);
            if (Shown("AcceptPolicy")) harness->Tap("AcceptPolicy");
            harness->RunSeconds(0.3f);
            harness->TapXY(800.0f, 650.0f);
            harness->RunSeconds(0.3f);
            // The tutorial question comes to a new player, and again to one whose random taps reset the
            // game on the settings page: no, to the city.
            if (PopUpController::Instance() && PopUpController::Instance()->Top()) harness->Tap("btnNo");
        }
        if (!harness->RunUntil([this] { return SceneName() == "LocalMap"; }, 30.0f)) {
            report.stuck.push_back(fmt::format("{}: 새 게임이 도시에 이르지 못했습니다 ({})",
                                               newPlayer ? "새 플레이어" : "재시작", SceneName()));
            report.gameSeconds = Elapsed();
            return false;
        }
        harness->RunSeconds(1.0f);
        if (options.inCity) options.inCity();
        TakeErrors();
        NoteScreen(true);
        return true;
    }

    // The game quit (by the player, or a stuck screen): started again over the same save.
    void Restart(const char* why) {
        playedBefore = Elapsed();
        bot.Release();
        harness.reset();
        ++report.restarts;
        lastAction = why;
        if (!StartGame(false)) options.gameSeconds = 0.0f;  // nothing more to play
    }

    // --- Playing ---

    void Act() {
        const std::string scene = SceneName();
        std::uniform_real_distribution<float> roll(0.0f, 1.0f);
        const float r = roll(rng);
        if (scene == "MainBattle") {
            if (r < 0.45f) return Fight(std::uniform_real_distribution<float>(1.0f, 4.0f)(rng));
            if (r < 0.65f) return PressKey(true);
            if (r < 0.85f) return TapControl();
            if (r < 0.95f) return TapAnywhere();
            return DragAnywhere();
        }
        if (scene == "LocalMap") {
            // The longer in the city, the more it heads for a battle.
            const float toBattle = std::min(0.5f, 0.1f + static_cast<float>(Elapsed() - sceneSince) / 300.0f);
            if (r < toBattle) return HeadForBattle();
            const float rest = (r - toBattle) / (1.0f - toBattle);
            if (rest < 0.45f) return TapControl();
            if (rest < 0.65f) return TapAnywhere();
            if (rest < 0.8f) return DragAnywhere();
            if (rest < 0.9f) return PressKey(false);
            return Wait();
        }
        if (r < 0.45f) return TapControl();
        if (r < 0.8f) return TapAnywhere();
        if (r < 0.9f) return PressKey(false);
        return Wait();
    }

    void TapAnywhere() {
        std::uniform_real_distribution<float> x(0.0f, static_cast<float>(engine::Screen::width));
        std::uniform_real_distribution<float> y(0.0f, static_cast<float>(engine::Screen::height));
        const glm::vec2 at{x(rng), y(rng)};
        Note(fmt::format("탭 ({:.0f}, {:.0f})", at.x, at.y));
        harness->TapXY(at.x, at.y);
        ++report.taps;
        Settle();
    }

    void TapControl() {
        const std::vector<Control> shown = ShownControls();
        if (shown.empty()) return TapAnywhere();
        const Control& c = shown[std::uniform_int_distribution<size_t>(0, shown.size() - 1)(rng)];
        TapAt(c);
        Settle();
    }

    void DragAnywhere() {
        std::uniform_real_distribution<float> x(0.0f, static_cast<float>(engine::Screen::width));
        std::uniform_real_distribution<float> y(0.0f, static_cast<float>(engine::Screen::height));
        const glm::vec2 from{x(rng), y(rng)}, to{x(rng), y(rng)};
        Note(fmt::format("드래그 ({:.0f}, {:.0f}) -> ({:.0f}, {:.0f})", from.x, from.y, to.x, to.y));
        harness->Drag(from, to, std::uniform_real_distribution<float>(0.1f, 0.8f)(rng));
        ++report.drags;
        Settle();
    }

    // One of the game's keys: arrows are held a moment, the others pressed.
    void PressKey(bool inBattle) {
        static const char* const kKeys[] = {"left", "right", "up", "down", "a", "s", "d", "w", "space", "escape"};
        // Back leaves a page (or asks to quit in the city); out of battle it comes less often.
        const size_t count = inBattle ? std::size(kKeys) : std::size(kKeys) - 1;
        size_t pick = std::uniform_int_distribution<size_t>(0, count - 1)(rng);
        if (!inBattle && std::uniform_int_distribution<int>(0, 3)(rng) == 0) pick = std::size(kKeys) - 1;
        const std::string name = kKeys[pick];
        Note("키 " + name);
        ++report.keys;
        const std::optional<engine::Key> key = engine::KeyFromName(name);
        if (pick < 4 && key) {
            engine::Input::Get().InjectKey(*key, true);
            harness->RunFrames(std::uniform_int_distribution<int>(5, 60)(rng));
            engine::Input::Get().InjectKey(*key, false);
            harness->RunFrames(1);
        } else {
            harness->Press(name);
        }
        Settle();
    }

    void Wait() {
        Note("기다림");
        harness->RunSeconds(std::uniform_real_distribution<float>(0.5f, 3.0f)(rng));
        TakeErrors();
    }

    // The way a player takes to a battle: the pre-battle page's start, else a glowing road, else the
    // HUD's battle button.
    void HeadForBattle() {
        if (engine::GameObject* start = engine::World::Get().Find("UICanvas/missionBoxObj/TouchBtnBattleStart")) {
            if (std::optional<glm::vec2> at = engine::UITapPoint(start)) {
                TapAt({start->Path(), *at});
                return Settle();
            }
        }
        if (std::optional<glm::vec2> road = GlowingRoadOnScreen()) {
            Note(fmt::format("빛나는 길 ({:.0f}, {:.0f})", road->x, road->y));
            harness->TapXY(road->x, road->y);
            ++report.taps;
            return Settle();
        }
        if (engine::GameObject* button = engine::World::Get().Find("UICanvas/sideUI/TouchBtnBattleLocation")) {
            if (std::optional<glm::vec2> at = engine::UITapPoint(button)) {
                TapAt({button->Path(), *at});
                return Settle();
            }
        }
        TapControl();
    }

    // The battle bot plays for `seconds`.
    void Fight(float seconds) {
        Note(fmt::format("전투 봇 {:.1f}초", seconds));
        const int frames = static_cast<int>(seconds * 60.0f);
        for (int i = 0; i < frames && SceneName() == "MainBattle"; ++i) {
            bot.Step();
            harness->RunFrames(1);
        }
        bot.Release();
        harness->RunFrames(1);
        TakeErrors();
    }

    // A short wait after an action, so what it set off happens under its name.
    void Settle() {
        harness->RunFrames(std::uniform_int_distribution<int>(6, 40)(rng));
        TakeErrors();
    }

    // --- What the screen shows ---

    struct Control {
        std::string path;
        glm::vec2 at;
    };

    static std::string SceneName() { return engine::World::Get().ActiveSceneName(); }

    static bool Shown(const char* path) {
        engine::GameObject* object = engine::World::Get().Find(path);
        return object && engine::UITapPoint(object).has_value();
    }

    // The controls a player can press now: active, interactable, with a part on the screen.
    static std::vector<Control> ShownControls() {
        std::vector<Control> shown;
        for (engine::GameObject* root : engine::World::Get().Roots())
            for (engine::Selectable* control : root->GetComponentsInChildren<engine::Selectable>())
                if (control->IsInteractable())
                    if (std::optional<glm::vec2> at = engine::UITapPoint(control->gameObject)) {
                        if (at->x < 0.0f || at->y < 0.0f || at->x > static_cast<float>(engine::Screen::width) ||
                            at->y > static_cast<float>(engine::Screen::height))
                            continue;
                        shown.push_back({control->gameObject->Path(), *at});
                    }
        return shown;
    }

    // A road of the city glowing as a battle location where the camera shows it.
    static std::optional<glm::vec2> GlowingRoadOnScreen() {
        engine::Camera* camera = engine::Camera::main();
        if (!camera) return std::nullopt;
        for (const auto& [tile, part] : GlowingRoadTiles()) {
            if (!part->ActiveInHierarchy()) continue;
            const glm::vec3 p = camera->WorldToScreenPoint(part->transform.Position());
            if (p.z > 0.0f && p.x > 40.0f && p.y > 40.0f && p.x < static_cast<float>(engine::Screen::width) - 40.0f &&
                p.y < static_cast<float>(engine::Screen::height) - 40.0f)
                return glm::vec2(p.x, p.y);
        }
        return std::nullopt;
    }

    // Whether `path` is a popup's (or under one): popups are answered, not counted as the screen.
    static bool InPopup(const std::string& path) {
        const PopUpController* popups = PopUpController::Instance();
        if (!popups) return false;
        for (const PopUpController::Popup& popup : popups->OpenPopups())
            if (const engine::GameObject* canvas = popup.canvas.Get())
                if (path.rfind(canvas->Path(), 0) == 0) return true;
        return false;
    }

    // What the screen under the popups is: the scene and the controls it shows.
    static std::string ScreenSignature() {
        std::vector<std::string> paths;
        for (const Control& c : ShownControls())
            if (!InPopup(c.path)) paths.push_back(c.path);
        std::sort(paths.begin(), paths.end());
        std::string signature = SceneName();
        for (const std::string& p : paths) signature += "|" + p;
        return signature;
    }

    void NoteScreen(bool fresh = false) {
        const std::string scene = SceneName();
        if (fresh || scene != currentScene) {
            if (!currentScene.empty() && !fresh) report.scenesLeft.insert(currentScene);
            if (scene == "MainBattle") ++report.battles;
            ++report.scenes[scene];
            currentScene = scene;
            sceneSince = Elapsed();
        }
        const std::string signature = ScreenSignature();
        if (fresh || signature != screen) {
            screen = signature;
            screenSince = Elapsed();
        }
    }

    // --- Ways out ---

    static bool LooksLikeAWayOut(const std::string& path) {
        std::string name = path.substr(path.rfind('/') + 1);
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        for (const char* word : {"close", "back", "exit", "no", "ok", "cancel", "return", "skip", "quit"})
            if (name.find(word) != std::string::npos) return true;
        return false;
    }

    bool Changed(const std::string& before) const { return ScreenSignature() != before; }

    // Answers the open popups as a player who wants to get on: "yes" (or the only button), but "no"
    // to quitting the game.
    void AnswerPopups() {
        for (int i = 0; i < 5; ++i) {
            const PopUpController* popups = PopUpController::Instance();
            const PopUpController::Popup* top = popups ? popups->Top() : nullptr;
            engine::GameObject* canvas = top ? top->canvas.Get() : nullptr;
            if (!canvas) return;
            engine::GameObject* answer = nullptr;
            const bool quitQuestion = top->message == "게임을 종료하시겠습니까?";
            const std::vector<const char*> answers =
                quitQuestion ? std::vector<const char*>{"btnNo"} : std::vector<const char*>{"btnOK", "btnNo"};
            for (const char* name : answers)
                if (engine::GameObject* button = canvas->FindDescendant(name, false); button && !answer)
                    answer = button;
            const std::optional<glm::vec2> at = answer ? engine::UITapPoint(answer) : std::nullopt;
            if (!at) return;
            TapAt({answer->Path(), *at});
            harness->RunSeconds(0.5f);
            TakeErrors();
        }
    }

    // The screen unchanged a long while: back, then each control shown (the ways out first), each
    // followed by answering the popups, then a tap in the middle, then a long wait. True as soon as
    // one of them changes the screen under the popups (or the game quits).
    bool FindWayOut() {
        const std::string before = ScreenSignature();
        const double since = screenSince;
        const auto moved = [&] { return harness->world().QuitRequested() || Changed(before); };
        Note("뒤로 (출구 찾기)");
        harness->Press("escape");
        ++report.keys;
        harness->RunSeconds(1.0f);
        TakeErrors();
        AnswerPopups();
        if (moved()) return Moved();
        std::vector<Control> shown = ShownControls();
        std::erase_if(shown, [](const Control& c) { return InPopup(c.path); });
        std::stable_partition(shown.begin(), shown.end(), [](const Control& c) { return LooksLikeAWayOut(c.path); });
        if (shown.size() > 40) shown.resize(40);
        for (const Control& c : shown) {
            AnswerPopups();
            TapAt(c);
            harness->RunSeconds(1.0f);
            TakeErrors();
            if (moved()) return Moved();
        }
        AnswerPopups();
        Note("화면 가운데 탭 (출구 찾기)");
        harness->TapXY(static_cast<float>(engine::Screen::width) * 0.5f, static_cast<float>(engine::Screen::height) * 0.5f);
        ++report.taps;
        harness->RunSeconds(10.0f);
        TakeErrors();
        if (moved()) return Moved();
        if (SceneName() == "MainBattle") {  // a battle is left by fighting it out
            Fight(60.0f);
            AnswerPopups();
            if (moved()) return Moved();
        }
        std::string controls;
        for (const Control& c : ShownControls()) controls += " " + c.path;
        stuckText = fmt::format("{:.0f}초부터 {:.0f}초까지 같은 화면: {}, 팝업 '{}', 컨트롤:{}", since, Elapsed(),
                                SceneName(),
                                PopUpController::Instance() && PopUpController::Instance()->Top()
                                    ? PopUpController::Instance()->Top()->message
                                    : "",
                                controls.empty() ? " 없음" : controls);
        return false;
    }

    bool Moved() {
        NoteScreen();
        screenSince = Elapsed();
        return true;
    }

    // --- Bookkeeping ---

    void TapAt(const Control& c) {
        Note("컨트롤 " + c.path);
        harness->TapXY(c.at.x, c.at.y);
        ++report.taps;
        ++report.controlTaps;
    }

    void Note(std::string action) {
        lastAction = fmt::format("{:.1f}초 {}: {}", Elapsed(), SceneName(), action);
    }

    void TakeErrors() {
        for (const std::string& line : errorLines)
            if (report.errors.size() < 50) report.errors.push_back(line + " (직전 동작: " + lastAction + ")");
        errorLines.clear();
    }

    // Game seconds played, over every start.
    double Elapsed() const {
        if (!harness) return playedBefore;
        return playedBefore + engine::Time::unscaledTime - startTime;
    }

    MonkeyOptions options;
    std::mt19937_64 rng;
    std::unique_ptr<engine::Harness> harness;
    MonkeyReport report;
    BattleBot bot;
    int listener = 0;
    std::vector<std::string> errorLines;
    std::string lastAction;
    std::string currentScene, screen, stuckText;
    double sceneSince = 0.0, screenSince = 0.0, playedBefore = 0.0;
    double startTime = 0.0;
};
