// The network reachability check, with its notice when the device is offline.
#include "core/services/CheckNetwork.h"

#include "core/shell/PopUpController.h"
#include "core/state/MainManager.h"
#include "engine/platform/Platform.h"

// Decides whether an online step may go ahead, and raises a popup when the platform reports no
// network.
void CheckNetwork::Awake() { ClaimInstance(this); }

void CheckNetwork::OnDestroy() { ReleaseInstance(this); }

bool CheckNetwork::CheckNetworkConnection() {
    // Tested before reachability, so a tutorial player without a network gets true and no notice;
    // true therefore does not prove a connection.
    if (MainManager::Instance() && MainManager::Instance()->isTutorial) return true;
    if (engine::Platform::Get().network.IsReachable()) return true;
    // The notice is optional: without a popup controller the result is still false.
    if (PopUpController::Instance())
        PopUpController::Instance()->ShowSinglePop(
            "네트워크에 연결되어 있지 않습니다.\n네트워크 연결 상태를 확인해주세요.");
    return false;
}
