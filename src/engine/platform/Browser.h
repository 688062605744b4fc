// Opening web pages by link name in the desktop browser, addresses from settings only.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Settings;

// A link is opened by name. Its address is the setting `links.<name>`, or for a link registered with
// RegisterLink a host setting plus a fixed path (`policyHost` + "/terms.html"). Only http(s) addresses without
// spaces or control characters are opened, by running `xdg-open` directly with the address as its one argument
// (never through a shell). Headless runs only log the address.
class Browser {
public:
    explicit Browser(const Settings& settings) : settings(settings) {}
    ~Browser();
    Browser(const Browser&) = delete;
    Browser& operator=(const Browser&) = delete;

    // Opens the named link; false (logged) when it has no valid address or the browser could not start.
    bool OpenLink(std::string_view name);
    // The address a link name resolves to, if any.
    std::optional<std::string> AddressFor(std::string_view name) const;
    static bool IsSafeAddress(std::string_view address);
    // Makes `name` the address of the setting `hostSetting` (trailing slashes dropped) followed by `path`;
    // registering a name again replaces its host and path. For every browser of the process.
    static void RegisterLink(std::string_view name, std::string_view hostSetting, std::string_view path);
    // Forgets every registered link.
    static void ClearLinks();

    void SetHeadless(bool headless) { this->headless = headless; }
    // The last address handed over (or logged, when headless).
    const std::string& LastOpened() const { return lastOpened; }
    // Tests only: the program run instead of xdg-open (set from code, never from settings).
    void SetProgramForTest(std::string program) { this->program = std::move(program); }

private:
    void ReapFinished();

    const Settings& settings;
    bool headless = true;
    std::string program = "xdg-open";
    std::string lastOpened;
    std::vector<int> children;  // started browsers not yet reaped
};

}  // namespace engine
