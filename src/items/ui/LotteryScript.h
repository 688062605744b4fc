// The scratch lottery card: a ticket taken, its prize drawn and granted at once, five lines of two
// prize pictures under a scratch cover, and the winning line scratched free with the pointer until
// the result picture and the next and close buttons show.
#pragma once

#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/tables/SerializableDictionary.h"
#include "engine/json/Json.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace engine {
class Camera;
class Image;
class Text;
}  // namespace engine
class LocalMapUIViewController;
class LotteryScript;

// The prize kinds of a ticket, with their weights in percent.
inline constexpr std::array<const char*, 6> kLotteryKinds{"cash", "mat", "crystal", "boxD", "boxC", "boxB"};
// Canvas units of one card unit: the scratch area and the pointer's card point are in card units.
inline constexpr float kLotteryCardUnit = 100.0f;
// The scratch area in card units (all bounds open).
inline constexpr float kScratchMinX = -0.9f, kScratchMaxX = 3.65f, kScratchMinY = -2.75f, kScratchMaxY = 3.3f;
// Hit points on the winning line, and how many uncovered ones reveal the result (more than five).
inline constexpr int kLotteryHitPoints = 8;
inline constexpr int kLotteryRevealHits = 6;
// The reach of one scratch mark, in card units: the hit points and cover cells it uncovers.
inline constexpr float kScratchMarkRadius = 0.3f;
// Log line of a prize key without a picture (the key follows).
inline constexpr const char* kLotteryKeyError = "복권 key 설정 에러! key : ";

// One hit point of the winning line: counts once when a scratch mark reaches it, then switches off.
class LotteryColliderScript : public engine::Component {
public:
    LotteryScript* lotteryScript = nullptr;  // the card
    glm::vec2 cardPoint{0.0f};               // where it sits, in card units (set when the line is chosen)

    // A scratch mark reached this hit point.
    void OnMarkEnter();
};

class LotteryScript : public engine::Component {
public:
    // The draw tables.
    std::array<std::string, 6> giveawayItemArr{"cash", "mat", "crystal", "boxD", "boxC", "boxB"};
    std::array<float, 6> itemTypeProb{50, 20, 10, 15, 4, 1};
    std::array<float, 5> itemCountMoneyProb{50, 30, 15, 4, 1};
    std::array<int, 5> cashArr{100, 500, 1000, 5000, 10000};
    std::array<int, 5> matArr{50, 100, 250, 500, 1000};
    std::array<int, 5> crystalArr{5, 10, 25, 50, 100};
    std::array<float, 3> itemCountBoxProb{80, 15, 5};
    std::array<int, 3> boxArr{1, 2, 3};

    float scratchThreshold = 0.015f;  // least pointer movement between frames that scratches (card units)
    float delay = 0.1f;               // least seconds pressed since the last mark before the next
    float pressTime = 0.0f;
    glm::vec3 previousPoint{0.0f};  // the pointer's card point in the previous frame

    std::string giveawayItem;
    int giveawayCount = 0;
    std::string giveawayKey;
    SpriteDic giveawaySpr;  // prize pictures by key; also the decoys of the other lines
    std::array<engine::Ref<engine::GameObject>, 5> giveawayArr;  // the lines; icons are children 0 and 1
    engine::Ref<engine::GameObject> colliderGroup;                // the hit points of the winning line
    std::vector<engine::Ref<LotteryColliderScript>> hitPoints;
    std::string maskObj;  // the template of one scratch mark
    engine::Ref<engine::GameObject> maskGroup;
    engine::Ref<engine::GameObject> scratchCover;  // the cover's cells, switched off where scratched
    int giveawayColliderCounter = 0;
    bool isShowResult = false;
    engine::Ref<engine::Image> resultSpr;
    engine::Ref<engine::Text> resultText;
    engine::Ref<engine::GameObject> btnNext, btnClose;
    int remainLottery = 0;  // tickets left in the stack after this card took its own
    bool tookTicket = false;
    bool granted = false;  // the prize is in the wallet or the bag
    int winningLine = -1;
    engine::Ref<engine::Camera> uiCamera;
    engine::Ref<LocalMapUIViewController> lmuivc;
    std::string probabilityTemplate;
    engine::Ref<engine::GameObject> oddsBox;  // the odds box while it is open
    engine::Ref<engine::GameObject> board;  // the drawing, in canvas units under the 0.01 card

    void Start() override;
    void Update() override;

    // The card's opening: the ticket, the draw, the grant and the pictures, in that order.
    void SetInit();
    // Takes one ticket from the first "lottery" record of the bag; remainLottery = tickets left.
    void UseLottery();
    // The first "lottery" record of the bag holding a ticket; a null node (not an object) without one.
    static engine::Json FindTicket();
    // Draws the kind, then the amount; sets giveawayKey and the result picture. False when the key
    // has no picture (logged): the card stops.
    bool SetGiveaway();
    void SetMoneyGiveaway();
    // Grants the prize and asks for the save that holds it with the ticket gone.
    void SetGiveawayAndLotteryUse();
    void SetIcon();

    void TouchBtnNewLottery();
    void TouchBtnCloseLottery();
    void ShowProbability();
    void ShowLotteryResult();
    // True inside the scratch area (card units, open bounds).
    static bool CheckLotteryIn(glm::vec2 point);
    // A screen pixel point in card units.
    glm::vec2 ScreenToCardPoint(glm::vec2 screen) const;
    // Lays a scratch mark at `point` (card units): the cover there goes and the hit points it reaches count.
    void Scratch(glm::vec2 point);
    // True when the piece of the cover over `cardPoint` has been scratched away.
    bool Uncovered(glm::vec2 cardPoint) const;

    // The kind a draw r (0.01 to 100) gives: the first kind with r > 100 - running sum of weights.
    static std::string KindForDraw(float r);
    // The tier a draw r (0 to 100) gives over `weights`: the first with r > 100 - running sum; r = 0
    // (or any draw no tier takes) the last tier.
    template <size_t N>
    static size_t TierForDraw(float r, const std::array<float, N>& weights) {
        float sum = 0.0f;
        for (size_t i = 0; i < N; ++i) {
            sum += weights[i];
            if (r > 100.0f - sum) return i;
        }
        return N - 1;
    }
    // The amount of a kind at a tier (gold, material, crystals or boxes); 0 for an unknown kind.
    int AmountFor(const std::string& kind, size_t tier) const;
    // The picture key of a kind and amount ("cash500", "boxD1").
    static std::string PrizeKey(const std::string& kind, int amount) { return kind + std::to_string(amount); }
    // The words under a prize picture ("500 골드", "특별 장비 상자 x3").
    static std::string PrizeCaption(const std::string& key);
    // Every prize key with its picture key ("Sprite/lottery/cash100").
    static SpriteDic PrizePictures();

    // Registers the card's template under the HUD's lotteryTemplate, the scratch mark's and the
    // prize pictures.
    static void Register(LocalMapUIViewController& hud);
    // The card's template: "Lottery" with the board, lines, cover, hit points and buttons.
    static engine::GameObject* Make(engine::GameObject* parent);

private:
    engine::Routine ShowLotteryResultRoutine();
    void SetLine(size_t line, const std::string& left, const std::string& right);
    bool stopped = false;  // the key had no picture: nothing happens on this card
};
