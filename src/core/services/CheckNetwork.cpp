// The network reachability check, with its notice when the device is offline.
#include "core/services/CheckNetwork.h"

#include "core/state/MainManager.h"
#include "core/shell/PopUpController.h"
#include "engine/platform/Platform.h"

CheckNetwork* CheckNetwork::instance = nullptr;

void CheckNetwork::Awake() { engine::KeepFirstInstance(instance, this); }

void CheckNetwork::OnDestroy() {
    if (instance == this) instance = nullptr;
}

bool CheckNetwork::CheckNetworkConnection() {
    if (MainManager::instance && MainManager::instance->isTutorial) return true;
    if (engine::Platform::Get().network.IsReachable()) return true;
    if (PopUpController::instance)
        PopUpController::instance->ShowSinglePop(
            "네트워크에 연결되어 있지 않습니다.\n네트워크 연결 상태를 확인해주세요.");
    return false;
}
