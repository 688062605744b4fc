// Closed tables from an operation's name to a member function, for calls by name.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// Operations of class T that data may call by name (animation events, script commands, Invoke).
// A name outside the table is not called; the caller logs the game's message.
template <typename T>
class MethodTable {
public:
    using Method = void (T::*)();
    MethodTable(std::initializer_list<std::pair<std::string_view, Method>> entries) {
        for (const auto& [name, method] : entries) table.emplace_back(std::string(name), method);
    }
    // Calls the named operation on `self`; false when the name is not in the table.
    bool Call(T* self, std::string_view name) const {
        for (const auto& [key, method] : table)
            if (key == name) {
                (self->*method)();
                return true;
            }
        return false;
    }
    bool Has(std::string_view name) const {
        for (const auto& entry : table)
            if (entry.first == name) return true;
        return false;
    }

private:
    std::vector<std::pair<std::string, Method>> table;
};

}  // namespace engine
