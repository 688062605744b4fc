// Game-service sign-in and the network check, both answered from the settings on this platform.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace engine {

class Settings;

// Sign-in to the platform's game service: a local user named by the setting `userName` (default "player");
// the setting `signInFail` makes every sign-in fail.
class GameService {
public:
    explicit GameService(const Settings& settings) : settings(settings) {}
    // Signs in and calls `done` with the outcome, synchronously.
    void SignIn(std::function<void(bool ok)> done = {});
    void SignOut();
    bool IsSignedIn() const { return signedIn; }
    // The signed-in user's name; empty while not signed in.
    const std::string& UserName() const { return userName; }

private:
    const Settings& settings;
    bool signedIn = false;
    std::string userName;
};

// Internet reachability: the setting `online` (default true), or what a test set.
class Network {
public:
    explicit Network(const Settings& settings) : settings(settings) {}
    bool IsReachable() const;
    void SetReachable(bool reachable) { forced = reachable; }

private:
    const Settings& settings;
    std::optional<bool> forced;
};

}  // namespace engine
