// Cost of a frame of the city with a lottery card open while the finger rubs its scratch area: the
// card's pointer step, its marks and the cover cells they take away.
#include <benchmark/benchmark.h>

#include "BenchGameWorld.h"
#include "city/ui/LocalMapUIViewController.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "items/Inventory.h"
#include "items/ui/LotteryScript.h"

namespace {

void BM_LotteryScratchFrame(benchmark::State& state) {
    BenchGameWorld game("mayorhero-lottery-bench");
    game.world->LoadSceneNow("LocalMap");
    game.world->RunSeconds(0.5f);
    LocalMapUIViewController* hud = LocalMapUIViewController::Instance();
    Inventory::AddInventoryItem("lottery", 1, std::nullopt, true);
    hud->ShowLottery();
    game.world->RunFrames(2);
    LotteryScript* card = hud->lotteryObj ? hud->lotteryObj->GetComponent<LotteryScript>() : nullptr;
    if (!card) {
        state.SkipWithError("복권 카드가 열리지 않았습니다");
        return;
    }
    // Rubs the line just above the winning one back and forth, so the result is never revealed.
    engine::GameObject* origin = card->board->FindChild("cardOrigin");
    const engine::UIFrame frame = engine::RectTransform::Of(origin)->Frame();
    const float y = card->hitPoints.front()->cardPoint.y + (card->winningLine == 0 ? -1.21f : 1.21f);
    engine::Input& input = engine::Input::Get();
    const glm::vec2 start = frame.LocalToScreen(glm::vec2(kScratchMinX + 0.1f, y) * kLotteryCardUnit);
    input.InjectPointerDown(start.x, start.y);
    float x = kScratchMinX + 0.1f, step = 0.05f;
    for (auto _ : state) {
        x += step;
        if (x > kScratchMaxX - 0.1f || x < kScratchMinX + 0.1f) step = -step;
        const glm::vec2 at = frame.LocalToScreen(glm::vec2(x, y) * kLotteryCardUnit);
        input.InjectPointerMove(at.x, at.y);
        game.world->Step(1.0f / 60.0f);
    }
    input.InjectPointerUp();
}
BENCHMARK(BM_LotteryScratchFrame)->Unit(benchmark::kMillisecond);

}  // namespace
