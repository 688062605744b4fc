// The executable's command-line options.
#include "engine/automation/CommandLine.h"

#include <cerrno>
#include <cstdlib>

#include <fmt/format.h>

namespace engine {
namespace {
// Reads the arguments from left to right into a CommandLine and stops at the first bad one with a
// message. An option that needs a value pulls it through the `value` lambda, which moves the
// loop's own index forward, so the value is not then read as an option. ParseInt64 accepts a
// number only if it fits and nothing trails it; each option then applies its own range. A repeated
// option overwrites the earlier value.
bool ParseInt64(const std::string& text, int64_t& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}
}  // namespace

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string* error) {
    CommandLine c;
    auto fail = [error](std::string message) -> std::optional<CommandLine> {
        if (error) *error = std::move(message);
        return std::nullopt;
    };
    // Starts at index 0, so `args` must not include the program name; it would be refused as an
    // unknown option.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) -> bool {
            // In `--frames --headless` the value counts as missing. A single dash passes, so `-5`
            // gets through here and is refused by the range check.
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            c.headless = true;
        } else if (a == "--check-data") {
            c.checkData = true;
        } else if (a == "--help" || a == "-h") {
            c.help = true;
        } else if (a == "--frames") {
            int64_t n;
            // The upper bound keeps the count within an int, and the short-circuit order means `n`
            // is read only after ParseInt64 has set it.
            if (!value(v) || !ParseInt64(v, n) || n < 0 || n > 100000000)
                return fail("--frames 뒤에는 0 이상의 프레임 수가 와야 합니다");
            c.frames = static_cast<int>(n);
        } else if (a == "--screenshot") {
            if (!value(c.screenshot) || c.screenshot.empty())
                return fail("--screenshot 뒤에는 PNG 파일 경로가 와야 합니다");
        } else if (a == "--save-dir") {
            // An empty folder is refused rather than read as the default one.
            if (!value(c.saveDir) || c.saveDir.empty()) return fail("--save-dir 뒤에는 비어 있지 않은 폴더 경로가 와야 합니다");
        } else if (a == "--clock") {
            int64_t n;
            if (!value(v) || !ParseInt64(v, n) || n < 0) return fail("--clock 뒤에는 0 이상의 epoch 초가 와야 합니다");
            c.clock = n;
        } else if (a == "--seed") {
            int64_t n;
            if (!value(v) || !ParseInt64(v, n) || n < 0) return fail("--seed 뒤에는 0 이상의 정수가 와야 합니다");
            // Negative values are already refused, so the cast keeps the number unchanged.
            c.seed = static_cast<uint64_t>(n);
        } else if (a == "--play") {
            if (!value(c.play) || c.play.empty()) return fail("--play 뒤에는 스크립트 파일 경로가 와야 합니다");
        } else {
            return fail(fmt::format("알 수 없는 옵션입니다: {} (--help 참고)", a));
        }
    }
    return c;
}

const char* CommandLineUsage() {
    return "사용법: mayorhero [옵션]\n"
           "  --headless          창 없이 실행 (null 백엔드)\n"
           "  --frames N          1/60초 프레임 N개를 실행하고 종료\n"
           "  --screenshot FILE   마지막 프레임을 PNG로 저장\n"
           "  --save-dir DIR      플레이어 데이터를 DIR에 보관\n"
           "  --clock EPOCH       게임 시계를 EPOCH 초에서 시작\n"
           "  --seed N            난수 생성기 시드\n"
           "  --play FILE         자동 실행 스크립트\n"
           "  --check-data        배포 데이터 검사 후 종료\n";
}

}  // namespace engine
