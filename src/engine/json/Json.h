// The JSON node the game reads and writes its save trees and templates through: a handle into a shared tree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// A handle to one place in a shared JSON tree, with reference semantics like a scripting language's
// JSON object: `Json rec = doc["ID"]; rec["CASH"] = 5;` changes `doc`.
//
// - Reading through a missing member or index gives 0 / 0.0 / false / "" and inserts nothing.
// - Assigning through it creates the member and every missing object (or array slot) on the way.
// - Copying a handle (construction) shares the place; ASSIGNING to a handle writes the other node's
//   value into this place (`doc["a"] = doc["b"]` copies b into a). Use `Rebind` to move a handle.
// - Handles hold the path from the root (keys and indices), so they stay valid when siblings are added;
//   a handle whose place was removed reads as missing until something is assigned through it again.
class Json {
public:
    // A null node in a new tree of its own.
    Json();
    Json(const Json& other) = default;
    Json(Json&& other) noexcept = default;
    ~Json() = default;

    static Json Object();
    static Json Array();
    static Json Null();
    // Wraps a copy of a raw value as the root of a new tree.
    static Json FromRaw(nlohmann::ordered_json value);

    // Parses JSON text; nullopt (and a reason in `error`) for malformed or too deeply nested text. Never throws.
    static std::optional<Json> Parse(std::string_view text, std::string* error = nullptr);
    // True when `text` is one well-formed JSON value, however deeply nested (nothing is built).
    static bool Accepts(std::string_view text);

    // Compact text: insertion order kept, null members kept. Invalid UTF-8 in strings is replaced, never thrown.
    std::string Dump() const;
    // Indented text (indent spaces per level).
    std::string Dump(int indent) const;

    // Deep copy of this node's value into a new tree.
    Json Clone() const;

    // Member and element access; lazy (see the class comment). An index past the end of an array reads as missing.
    Json operator[](std::string_view key) const;
    Json operator[](const char* key) const { return (*this)[std::string_view(key)]; }
    Json operator[](const std::string& key) const { return (*this)[std::string_view(key)]; }
    Json operator[](size_t index) const;
    Json operator[](int index) const;
    // The other integer kinds, so `doc[i]` compiles whatever the type of i (negative reads as missing).
    Json operator[](unsigned index) const { return (*this)[static_cast<size_t>(index)]; }
    Json operator[](long index) const { return index < 0 ? (*this)[-1] : (*this)[static_cast<size_t>(index)]; }
    Json operator[](long long index) const { return index < 0 ? (*this)[-1] : (*this)[static_cast<size_t>(index)]; }
    Json operator[](unsigned long long index) const { return (*this)[static_cast<size_t>(index)]; }

    // Lenient reading: a string "12" reads as 12 and 12.5f, a number reads as its text, bools from
    // true/false/"true"/"false"/non-zero; missing, null and containers read as 0 / false / "".
    int AsInt() const;
    int64_t AsLong() const;
    float AsFloat() const;
    double AsDouble() const;
    bool AsBool() const;
    std::string AsString() const;

    operator int() const { return AsInt(); }
    operator long long() const { return AsLong(); }
    operator float() const { return AsFloat(); }
    operator double() const { return AsDouble(); }
    operator bool() const { return AsBool(); }
    operator std::string() const { return AsString(); }

    // Writing: replaces the value at this place, creating the path to it.
    Json& operator=(int value);
    Json& operator=(long value);
    Json& operator=(long long value);
    Json& operator=(unsigned value);
    Json& operator=(unsigned long value);
    Json& operator=(unsigned long long value);
    Json& operator=(float value);  // stored so that AsFloat() returns exactly this float
    Json& operator=(double value);
    Json& operator=(bool value);
    Json& operator=(const char* value);
    Json& operator=(const std::string& value);
    Json& operator=(std::string_view value);
    Json& operator=(const Json& other);  // copies the value of `other` into this place
    Json& operator=(Json&& other);       // same as the copy (never rebinds)

    // Makes this handle refer to the same place as `other` (the only way to move a handle).
    void Rebind(const Json& other);

    bool Has(std::string_view key) const;
    void Remove(std::string_view key);
    void RemoveAt(size_t index);
    // Members of an object or elements of an array; 0 otherwise.
    size_t Count() const;

    // Appends to an array; a null or missing node becomes an array first. Other kinds are left alone (logged).
    void Add(const Json& value);
    void Add(int value);
    void Add(long value);
    void Add(long long value);
    void Add(unsigned value);
    void Add(unsigned long value);
    void Add(unsigned long long value);
    void Add(float value);
    void Add(double value);
    void Add(bool value);
    void Add(const char* value);
    void Add(const std::string& value);
    void Add(std::string_view value);

    // True for null and for a missing place.
    bool IsNull() const;
    bool IsObject() const;
    bool IsArray() const;
    bool IsNumber() const;
    bool IsString() const;
    bool IsBool() const;
    // True when the place exists in the tree (a stored null exists).
    bool Exists() const;

    // Member names in insertion order (empty unless an object).
    std::vector<std::string> Keys() const;
    // Members as (name, handle) in insertion order (empty unless an object).
    std::vector<std::pair<std::string, Json>> Items() const;
    // Elements as handles in order (empty unless an array).
    std::vector<Json> Elements() const;

    // The raw value for bulk work. Non-const access creates the path like an assignment would (also through
    // a temporary such as `doc["x"].Raw()`); const access returns a shared null for a missing place.
    nlohmann::ordered_json& Raw();
    const nlohmann::ordered_json& Raw() const;

    // Compares values (a missing place equals null).
    bool operator==(const Json& other) const;
    bool operator!=(const Json& other) const { return !(*this == other); }

    // True when both handles refer to the same place of the same tree.
    bool SamePlace(const Json& other) const;

private:
    struct Step {
        std::string key;
        size_t index = 0;
        bool isIndex = false;
        bool operator==(const Step&) const = default;
    };

    Json(std::shared_ptr<nlohmann::ordered_json> root, std::vector<Step> path);
    Json Child(Step step) const;

    // The value at this place, or nullptr when the path does not resolve.
    const nlohmann::ordered_json* Find() const;
    nlohmann::ordered_json* FindMutable() const;
    // The value at this place, creating the path; nullptr (logged) when a non-container is in the way.
    nlohmann::ordered_json* Ensure() const;
    void Assign(nlohmann::ordered_json value);
    void Append(nlohmann::ordered_json value);
    std::string PathText() const;

    std::shared_ptr<nlohmann::ordered_json> root;
    std::vector<Step> path;
};

}  // namespace engine
