// The game's executable: parses the command line, picks the backends and runs the loop.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/GameScenes.h"
#include "core/shell/AppServices.h"
#include "core/shell/GameName.h"
#include "core/tables/DataCheck.h"
#include "engine/automation/AutomationScript.h"
#include "engine/automation/CommandLine.h"
#include "engine/automation/Harness.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/resource/Resources.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlDisplay.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/SdlOffscreen.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/time/FramePacer.h"

namespace {

// Returns 1 so a startup step can print its reason and leave main in one statement; 2 and 3 are
// kept for a failed script and a failed screenshot.
int Fail(const std::string& message) {
    std::fprintf(stderr, "mayorhero: %s\n", message.c_str());
    return 1;
}

int RunCheckData() {
    std::vector<std::string> problems;
    InstallGameDataChecks();
    bool ok = RunDataCheck(problems);
    for (const std::string& p : problems) std::fprintf(stderr, "%s\n", p.c_str());
    // Both signs count: a false result with an empty list fails, and so does a listed problem with
    // a true result.
    if (!ok || !problems.empty()) {
        std::fprintf(stderr, "데이터 검사 실패: 문제 %zu개\n", problems.size());
        return 1;
    }
    std::printf("데이터 검사 통과\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    std::optional<engine::CommandLine> options = engine::ParseCommandLine(args, &error);
    if (!options) return Fail(error);
    // Help is answered before the data folder is looked for, so it prints even where the game's
    // data is missing.
    if (options->help) {
        std::printf("%s", engine::CommandLineUsage());
        return 0;
    }

    const std::filesystem::path& dataDir = engine::Resources::DataDir();
    if (!std::filesystem::is_directory(dataDir / "dataCSV"))
        return Fail("데이터 폴더를 찾을 수 없습니다: " + dataDir.string() +
                    " (MAYORHERO_DATA_DIR로 지정할 수 있습니다)");
    // Comes before the save folder is made, so a data check creates no folder on disk.
    if (options->checkData) return RunCheckData();

    std::filesystem::path saveDir =
        options->saveDir.empty() ? engine::Paths::DefaultSaveDir() : std::filesystem::path(options->saveDir);
    // The error code keeps create_directories from throwing; it is not read, because the
    // is_directory test below decides, and that also accepts a folder that was there before.
    std::error_code ec;
    std::filesystem::create_directories(saveDir, ec);
    if (!std::filesystem::is_directory(saveDir)) return Fail("저장 폴더를 만들 수 없습니다: " + saveDir.string());

    std::optional<std::vector<engine::AutomationCommand>> script;
    if (!options->play.empty()) {
        std::error_code typeError;
        // A missing path gives false here without throwing and falls through to the read error
        // below; a folder gets its own message.
        if (std::filesystem::is_directory(options->play, typeError))
            return Fail("자동 실행 스크립트가 파일이 아니라 폴더입니다: " + options->play);
        std::optional<std::string> text = engine::ReadFileText(options->play);
        if (!text) return Fail("자동 실행 스크립트를 읽을 수 없습니다: " + options->play);
        // Parsed before the window exists, so a faulty script ends the run without a window
        // flashing up.
        script = engine::ParseAutomationScript(*text, &error);
        if (!script) return Fail(error);
    }

    const bool windowed = !options->headless;
    std::unique_ptr<engine::SdlWindowBackend> window;
    SDL_Window* sdlWindow = nullptr;
    if (windowed) {
        window = engine::SdlWindowBackend::Create(error, "", 1600, 720, kGameName);
        if (!window) return Fail(error);
        // Taken now because the backend is moved into the renderer further down, while the event
        // pump still needs the raw window.
        sdlWindow = window->Window();
        std::string driver;
        if (!engine::WindowIsOnADisplay(driver))
            return Fail("화면(디스플레이)을 찾을 수 없습니다. 창 없이 실행하려면 --headless를 쓰세요");
    }

    engine::HarnessOptions harnessOptions;
    harnessOptions.saveDir = saveDir;
    harnessOptions.clock = options->clock;
    if (options->seed) harnessOptions.seed = *options->seed;
    else harnessOptions.seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    engine::Harness harness(harnessOptions, windowed ? engine::SdlMixerAudioBackend::Create() : nullptr);
    engine::World& world = harness.world();
    engine::Platform::Get().SetHeadless(!windowed);
    if (windowed) world.GetSubsystem<engine::Renderer>()->SetBackend(std::move(window));
    if (!options->screenshot.empty() || script) engine::InstallOffscreenScreenshots();

    // The scenes are registered first because the load below asks for one by name.
    RegisterGameScenes();
    world.LoadSceneNow(FirstSceneName());

    int exitCode = 0;
    if (script) {
        // A failed script sets 2 and skips the loop, but the quit notice, the screenshot and the
        // flush still follow.
        if (!harness.RunScript(*script, &error)) {
            std::fprintf(stderr, "mayorhero: %s\n", error.c_str());
            exitCode = 2;
        }
    }
    if (exitCode == 0) {
        if (!windowed) {
            // A negative count means no limit in the window, but no frames at all without one,
            // since nobody could close it.
            if (options->frames >= 0) harness.RunFrames(options->frames);
        } else {
            using Clock = std::chrono::steady_clock;
            const auto seconds = [start = Clock::now()] {
                return std::chrono::duration<double>(Clock::now() - start).count();
            };
            // The display may not hold the loop to its refresh (no vertical sync, a software
            // renderer): the pacer sleeps what is left of each frame's share of a second.
            engine::FramePacer pacer;
            // Set right before the loop, so the time spent loading the scene does not land in the
            // first step.
            double last = seconds();
            int frames = 0;
            while (!world.QuitRequested() && (options->frames < 0 || frames < options->frames)) {
                engine::PumpSdlEvents(world, sdlWindow);
                // The step is the time since the previous step began, sleep included: readings of
                // 2.000 and 2.016 give 0.016 seconds.
                const double now = seconds();
                world.Step(static_cast<float>(now - last));
                last = now;
                ++frames;
                // The clock is read again so the pacer sees the time the step itself took.
                const double sleep = pacer.SleepAfterFrame(seconds(), engine::Screen::targetFrameRate);
                if (sleep > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(sleep));
            }
        }
    }
    world.NotifyQuit();
    if (!options->screenshot.empty() && !harness.Screenshot(options->screenshot, &error)) {
        std::fprintf(stderr, "mayorhero: %s\n", error.c_str());
        // The earlier failure wins: a script's 2 stays 2, and a clean run becomes 3.
        exitCode = exitCode ? exitCode : 3;
    }
    engine::Platform::Get().Flush();
    return exitCode;
}
