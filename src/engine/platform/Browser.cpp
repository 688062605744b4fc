// Opening web pages by link name in the desktop browser, addresses from settings only.
#include "engine/platform/Browser.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <spawn.h>
#include <sys/wait.h>

#include "engine/core/Log.h"
#include "engine/platform/Settings.h"

extern char** environ;

namespace engine {
namespace {

struct HostLink {
    std::string name;
    std::string hostSetting;
    std::string path;
};

// Links registered as a host setting and a path, in the order they were registered.
std::vector<HostLink>& HostLinks() {
    static std::vector<HostLink> links;
    return links;
}

constexpr size_t kMaxAddressLength = 2048;

}  // namespace

Browser::~Browser() { ReapFinished(); }

bool Browser::IsSafeAddress(std::string_view address) {
    if (address.size() > kMaxAddressLength) return false;
    const bool https = address.starts_with("https://");
    const bool http = address.starts_with("http://");
    if (!https && !http) return false;
    if (address.size() <= (https ? 8u : 7u)) return false;  // a scheme and no host
    return std::none_of(address.begin(), address.end(), [](char c) {
        unsigned char u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

std::optional<std::string> Browser::AddressFor(std::string_view name) const {
    if (name.empty()) return std::nullopt;
    std::string direct = settings.Get("links." + std::string(name));
    if (!direct.empty()) return direct;
    for (const HostLink& link : HostLinks()) {
        if (link.name != name) continue;
        std::string host = settings.Get(link.hostSetting);
        if (host.empty()) return std::nullopt;
        while (!host.empty() && host.back() == '/') host.pop_back();
        return host + link.path;
    }
    return std::nullopt;
}

void Browser::RegisterLink(std::string_view name, std::string_view hostSetting, std::string_view path) {
    if (name.empty()) return;
    for (HostLink& link : HostLinks())
        if (link.name == name) {
            link.hostSetting = std::string(hostSetting);
            link.path = std::string(path);
            return;
        }
    HostLinks().push_back({std::string(name), std::string(hostSetting), std::string(path)});
}

void Browser::ClearLinks() { HostLinks().clear(); }

bool Browser::OpenLink(std::string_view name) {
    ReapFinished();
    auto address = AddressFor(name);
    if (!address) {
        // An installation without the address (a build with no web pages to show): the tap does
        // nothing, and that is no fault of the player's.
        Log::Warningf("링크 {}의 주소가 설정에 없어 열지 않습니다", name);
        return false;
    }
    if (!IsSafeAddress(*address)) {
        Log::Errorf("링크 {}의 주소가 올바른 http(s) 주소가 아니어서 열지 않습니다", name);
        return false;
    }
    lastOpened = *address;
    if (headless) {
        Log::Infof("브라우저 열기(화면 없음, 실행하지 않음): {}", *address);
        return true;
    }
    // The address is one argument of a fixed program: nothing here passes through a shell.
    std::string programCopy = program;
    std::string addressCopy = *address;
    char* argv[] = {programCopy.data(), addressCopy.data(), nullptr};
    pid_t pid = 0;
    int error = ::posix_spawnp(&pid, programCopy.c_str(), nullptr, nullptr, argv, environ);
    if (error != 0) {
        Log::Errorf("브라우저를 열 수 없습니다 ({}): {}", program, std::strerror(error));
        return false;
    }
    children.push_back(static_cast<int>(pid));
    Log::Infof("브라우저 열기: {}", *address);
    return true;
}

void Browser::ReapFinished() {
    std::erase_if(children, [](int pid) {
        int status = 0;
        pid_t r = ::waitpid(static_cast<pid_t>(pid), &status, WNOHANG);
        return r != 0;  // finished, or not ours any more
    });
}

}  // namespace engine
