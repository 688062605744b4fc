// The result page of a won battle, played step by step once the victory title has gone.
#include "battle/ShowBattleResult.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "battle/MainBattleController.h"
#include "combat/state/MainBattleManager.h"
#include "core/state/GameMath.h"
#include "core/state/MainManager.h"
#include "core/tables/SpriteDictionary.h"
#include "engine/core/Log.h"
#include "engine/scene/FindComponent.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicTweens.h"
#include "engine/ui/UISystem.h"
#include "items/ItemCatalogue.h"

namespace {

// Where the portrait and the panel come to rest (local x, canvas units).
constexpr float kCharacterRestX = -470.0f;
constexpr float kResultRestX = 100.0f;
// The veil's blur: 25 steps of 0.02, one every 0.02 s.
constexpr int kBlurSteps = 25;
constexpr float kBlurStep = 0.02f;
// The gauge's hue: green (100 degrees of the colour circle) at no loss, red from a share of 0.7 on.
constexpr float kGaugeHueSlope = 1.4285715f;
// 100 / 360 of the colour circle; the slope above is 1 / 0.7, so the hue reaches 0 at a share of
// 0.7.
constexpr float kGaugeGreenHue = 0.2777778f;
// The first reward box's place in the page's units.
constexpr float kRewardFirstX = -2.1f;
constexpr float kRewardFirstY = -1.15f;
constexpr float kRewardZ = 10.0f;
// A box appears larger than its resting size and shrinks to the scale below while its half second
// runs.
constexpr float kRewardBoxStartScale = 1.2f;
constexpr float kRewardBoxScale = 0.9f;
constexpr float kRankScale = 0.85f;

// Fades what an object shows: its canvas group when it has one (a box with what lies on it), else
// its own picture or text.
engine::Tween FadeObject(engine::GameObject* object, float alpha, float duration) {
    // The group is held through a reference that both callbacks check, since it may be destroyed
    // while the fade still runs.
    if (auto* group = object ? object->GetComponent<engine::CanvasGroup>() : nullptr) {
        const engine::Ref<engine::CanvasGroup> ref(group);
        return engine::DOFade(
            engine::Ref<engine::Object>(group), [ref] { return ref ? ref->alpha : 0.0f; },
            [ref](const float& a) {
                if (engine::CanvasGroup* g = ref.Get()) g->alpha = a;
            },
            alpha, duration);
    }
    return engine::DOFade(object ? object->GetComponent<engine::Graphic>() : nullptr, alpha, duration);
}

engine::Tween FadeIn(engine::GameObject* object) {
    return FadeObject(object, 1.0f, 1.0f).SetEase(engine::Ease::OutQuint);
}

engine::GameObject* ObjectOf(engine::Text* text) { return text ? text->gameObject : nullptr; }

void Write(engine::Text* text, int number) {
    if (text) text->SetText(MainManager::NumberFormat(number));
}

// The icon of a reward's item: by its type in the item catalogue.
std::string RewardIcon(const std::string& key) {
    // With no catalogue, no entry for the key or no sprite dictionary, the path is built from the
    // key itself; only the missing entry is logged.
    const ItemCatalogue* catalogue = ItemCatalogue::Instance();
    const auto* item = catalogue && catalogue->allItem.count(key) ? &catalogue->allItem.at(key) : nullptr;
    SpriteDictionary* sprites = SpriteDictionary::Instance();
    if (!item) engine::Log::Warningf("물품 목록에 {} 이 없어 기본 그림을 보임", key);
    if (!item || !sprites) return "Sprite/itemIcon/" + key;
    return sprites->ItemIcon(item->itemType, key);
}

}  // namespace

void ShowBattleResult::Start() {
    // A controller already set is kept; the search by object name is only the fallback.
    if (!mainBattleController)
        mainBattleController =
            engine::Ref<MainBattleController>(engine::FindComponentAt<MainBattleController>("MainBattleScript"));
    // With no controller or battle state the page still plays, showing zeros for the numbers it
    // can't read.
    const MainBattleController* flow = mainBattleController.Get();
    const MainBattleManager* battle = MainBattleManager::Instance();
    totalPeople = flow ? flow->totalPeople : 0;
    totalMoney = flow ? flow->totalMoney : 0;
    dmgPeople = battle ? battle->damagedPeople : 0;
    dmgMoney = battle ? battle->damagedMoney : 0;
    Write(textTotalPeople.Get(), totalPeople);
    Write(textDmgPeople.Get(), dmgPeople);
    Write(textTotalMoney.Get(), totalMoney);
    Write(textDmgMoney.Get(), dmgMoney);
    if (engine::Text* rate = textDmgRate.Get()) rate->SetText(RateText(Ratio()));
    // Saved before the routine starts, because each veil step is a fraction of this value.
    veilAlpha = engine::UISystem::Get().blurColor.a;
    veilTaken = true;
    StartRoutine(ShowResultRoutine());
}

void ShowBattleResult::OnDestroy() {
    // Without the flag, a page destroyed before its start would write the default 0 over a veil it
    // had never touched.
    if (veilTaken) engine::UISystem::Get().blurColor.a = veilAlpha;
}

// A NaN or infinite share counts as no loss, so the percentage, gauge and rank always work from a
// finite number.
float ShowBattleResult::Ratio() const {
    const MainBattleController* flow = mainBattleController.Get();
    const float ratio = flow ? flow->ratioResult : 0.0f;
    return std::isfinite(ratio) ? ratio : 0.0f;
}

// Scales the saved alpha, not the current one, so the steps don't compound. With a saved 0.8, step
// 25 gives 0.02 * 25 = 0.5 and an alpha of 0.4; the veil therefore settles at half its old
// strength.
void ShowBattleResult::SetVeil(float interpolation) { engine::UISystem::Get().blurColor.a = veilAlpha * interpolation; }

engine::Routine ShowBattleResult::ShowResultRoutine() {
    // The payment comes before the first wait, so it doesn't depend on the page playing to its
    // end, and before the reward list is read for the boxes.
    if (MainBattleController* flow = mainBattleController.Get()) flow->GetReward();
    else engine::Log::Error("결과 화면이 전투 흐름을 찾지 못해 보상을 줄 수 없음");
    const float ratio = Ratio();
    // Not awaited: the backdrop fades while the loop below raises the veil over about half a
    // second.
    FadeObject(blackObj.Get(), 0.5f, 1.0f);

    for (int step = 1; step <= kBlurSteps; ++step) {
        SetVeil(kBlurStep * static_cast<float>(step));
        co_await engine::Wait(kBlurStep);
    }
    co_await engine::Wait(1.0f);

    // Tweens run on their own once started; fade and slide overlap, and the one-second wait
    // matches their length.
    FadeIn(CharacterObj.Get());
    engine::DOLocalMoveX(CharacterObj.Get(), kCharacterRestX, 1.0f).SetEase(engine::Ease::OutQuint);
    co_await engine::Wait(1.0f);

    engine::DOLocalMoveX(resultObj.Get(), kResultRestX, 1.0f).SetEase(engine::Ease::OutQuint);
    FadeIn(boxBattleResult.Get());
    co_await engine::Wait(1.0f);

    FadeIn(boxDmg.Get());
    co_await engine::Wait(1.0f);

    for (engine::GameObject* object :
         {ObjectOf(textTotalPeople.Get()), ObjectOf(textDmgPeople.Get()), ObjectOf(textTotalMoney.Get()),
          ObjectOf(textDmgMoney.Get()), dmgRateSpr.Get(), dmgGaugeBack.Get()}) {
        // Each fade lasts a second but the next starts after half of one, so neighbours overlap.
        FadeIn(object);
        co_await engine::Wait(0.5f);
    }

    // The bar never runs out of its frame, even when more was lost than was at stake.
    if (engine::GameObject* gauge = dmgGauge.Get()) {
        engine::DOScaleX(gauge, std::clamp(ratio, 0.0f, 1.0f), 1.0f).SetEase(engine::Ease::OutQuint);
        if (auto* image = gauge->GetComponent<engine::Image>()) {
            const engine::Ref<engine::Image> ref(image);
            // The colour moves in step with the bar's width. It takes the unclamped share, which
            // GaugeColor limits itself.
            engine::DOColor(
                engine::Ref<engine::Object>(image), [ref] { return ref ? ref->color : engine::Color(0.0f); },
                [ref](const glm::vec4& c) {
                    if (engine::Image* i = ref.Get()) i->color = c;
                },
                GaugeColor(ratio), 1.0f)
                .SetEase(engine::Ease::OutQuint);
        }
    }
    co_await engine::Wait(1.0f);

    FadeIn(ObjectOf(textDmgRate.Get()));
    co_await engine::Wait(1.0f);

    if (engine::GameObject* rank = rankObj.Get()) {
        // Taken from the same copy of the share as the gauge, so letter and bar agree.
        const std::string letter = MainBattleController::RankOf(ratio);
        const auto picture =
            std::find_if(rankDic.begin(), rankDic.end(), [&](const auto& e) { return e.first == letter; });
        auto* image = rank->GetComponent<engine::Image>();
        // A missing picture is only logged; the rank still gets its letter and fades in.
        if (image && picture != rankDic.end()) image->SetSprite(picture->second);
        else engine::Log::Warningf("등급 {} 의 그림이 없음", letter);
        // The letter written on the picture.
        if (engine::GameObject* label = rank->Child(0))
            if (auto* text = label->GetComponent<engine::Text>()) {
                std::string upper = letter;
                // The lookup above needs the lower-case letter, so only this copy is raised. The
                // unsigned char keeps toupper's argument in its valid range.
                std::transform(upper.begin(), upper.end(), upper.begin(),
                               [](unsigned char c) { return std::toupper(c); });
                text->SetText(upper);
            }
        FadeObject(rank, 1.0f, 0.3f).SetEase(engine::Ease::InQuint);
        engine::DOScale(rank, kRankScale, 0.3f).SetEase(engine::Ease::InQuint);
    }
    co_await engine::Wait(1.0f);

    // Waits for the whole row-by-row build: five rewards hold the page here for about 2.5 s.
    co_await CreateItemBox();
    co_await engine::Wait(1.0f);

    if (engine::GameObject* ok = btnOK.Get()) {
        FadeObject(ok, 1.0f, 1.0f).SetEase(engine::Ease::OutQuint);
        // The button takes taps once it shows.
        if (auto* button = ok->GetComponent<engine::Button>()) button->interactable = true;
    }
    // Set even when the page has no OK button.
    finished = true;
}

engine::Routine ShowBattleResult::CreateItemBox() {
    const MainBattleController* flow = mainBattleController.Get();
    if (!flow) co_return;
    // A copy, because the routine sleeps between boxes and the controller or its list may change
    // meanwhile.
    const std::vector<std::pair<std::string, int>> rewards = flow->rewardDic;
    for (size_t i = 0; i < rewards.size(); ++i) {
        // Looked up again for each box, since the group may have gone during the last wait; the
        // build then stops.
        engine::GameObject* group = rewardGroup.Get();
        if (!group) co_return;
        engine::GameObject* box = engine::Prefabs::Instantiate(rewardBoxTemplate, group);
        if (!box) co_return;
        box->transform.localPosition = RewardBoxPosition(static_cast<int>(i));
        box->transform.localScale = glm::vec3(kRewardBoxStartScale);
        engine::DOScale(box, kRewardBoxScale, 0.5f);
        const auto& [key, count] = rewards[i];
        if (engine::GameObject* icon = box->Child(0))
            if (auto* image = icon->GetComponent<engine::Image>()) image->SetSprite(RewardIcon(key));
        if (engine::GameObject* label = box->Child(1)) Write(label->GetComponent<engine::Text>(), count);
        co_await engine::Wait(0.5f);
    }
}

// Index 5 is column 1, row 1: x = (-2.1 + 1.4) * 100 = -70 and y = (-1.15 - 1.4) * 100 = -255. The
// depth is not multiplied by the unit.
glm::vec3 ShowBattleResult::RewardBoxPosition(int index) {
    const float column = static_cast<float>(index % kRewardBoxesPerRow);
    const float row = static_cast<float>(index / kRewardBoxesPerRow);
    return {(kRewardFirstX + kRewardBoxStep * column) * kRewardUnit,
            (kRewardFirstY - kRewardBoxStep * row) * kRewardUnit, kRewardZ};
}

// Not clamped, unlike the bar: 1.2 reads "120%". A half goes to the even neighbour, so 0.375 gives
// 37.5 and reads "38%".
std::string ShowBattleResult::RateText(float ratio) { return std::to_string(RoundHalfEven(ratio * 100.0f)) + "%"; }

engine::Color ShowBattleResult::GaugeColor(float ratio) {
    // A share of 0.35 leaves 0.5 of the green hue, about 50 degrees, a yellow. Above 0.7 the
    // difference turns negative, and the clamp holds it at red instead of letting the hue wrap.
    const float hue = std::clamp(1.0f - ratio * kGaugeHueSlope, 0.0f, 1.0f) * kGaugeGreenHue;
    return engine::ColorFromHSV(hue, 1.0f, 1.0f);
}
