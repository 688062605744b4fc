// The airship over the city: it drifts and turns, lights its lamp at night, and when tapped offers a
// lottery ticket for watching a rewarded video (five within a day).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/MethodTable.h"
#include "engine/scene/Component.h"

namespace engine {
class Rigidbody;
class Collider;
class Visual;
}  // namespace engine

// Adverts allowed within one window, and the window's length in seconds.
inline constexpr int kAirshipAdsPerWindow = 5;
inline constexpr int64_t kAirshipAdsWindowSeconds = 86400;

class AirshipScript : public engine::Component {
public:
    static constexpr const char* kAdQuestion = "광고를 보고 {0}을 획득하시겠습니까?";
    static constexpr const char* kAdReward = "도시 복권 1장";

    engine::Ref<engine::GameObject> airshipObj;  // the model the turns rotate
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<engine::Visual> airshipMat;  // the lamp, whose emission is its light
    engine::Ref<engine::Collider> airshipCollider;
    float speed = 0.6f;
    bool nowOutMap = false;         // outside the pan area
    bool nowCorrectMoving = false;  // turning back toward the city

    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    bool CallMethod(std::string_view name) override;

    // The lamp follows the clock's lamp time, again every 25 s.
    void SetLight();
    // The yes/no question of the advert.
    void CheckShowAD();
    void ShowAD();
    // The advert's end: a ticket and one advert fewer when completed.
    void CompleteMethod(bool completed, const std::string& advertiser);
    // One turn of the routine: random within 90 degrees either way, or 180 back when outside.
    void Turn();

    // Makes the airship object with its model (hull, fins, gondola and lamp, small enough that the
    // city stays readable under it), body and collider; the start places it over the city.
    static AirshipScript* Create(engine::GameObject* parent = nullptr);

private:
    static const engine::MethodTable<AirshipScript>& Methods();
    engine::Routine TurnRoutine();
};
