// The executable's command-line options.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct CommandLine {
    bool headless = false;
    int frames = -1;               // -1: run until quit
    std::string screenshot;        // PNG of the last frame, rendered off-screen
    std::string saveDir;           // empty: the default save directory
    std::optional<int64_t> clock;  // epoch seconds the game's clock starts at
    std::optional<uint64_t> seed;
    std::string play;  // automation script
    bool checkData = false;
    bool help = false;
};

// Parses argv; on a bad option returns nullopt with a one-line message in `error`.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string* error);

// The usage text printed by --help.
const char* CommandLineUsage();

}  // namespace engine
