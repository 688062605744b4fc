// Game-service sign-in and the network check, both answered from the settings on this platform.
#include "engine/platform/GameService.h"

#include "engine/core/Log.h"
#include "engine/platform/Settings.h"

namespace engine {

void GameService::SignIn(std::function<void(bool ok)> done) {
    if (settings.GetBool("signInFail", false)) {
        signedIn = false;
        userName.clear();
        Log::Warning("게임 서비스에 로그인하지 못했습니다");
    } else {
        signedIn = true;
        userName = settings.Get("userName", "player");
        if (userName.empty()) userName = "player";
        Log::Infof("게임 서비스 로그인: {}", userName);
    }
    if (done) done(signedIn);
}

void GameService::SignOut() {
    signedIn = false;
    userName.clear();
}

bool Network::IsReachable() const { return forced ? *forced : settings.GetBool("online", true); }

}  // namespace engine
