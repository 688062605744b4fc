// The JSON node the game reads and writes its save trees and templates through: a handle into a shared tree.
#include "engine/json/Json.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <system_error>
#include <unordered_map>

#include <fmt/format.h>
#include <simdjson.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

using Value = nlohmann::ordered_json;

// Deeper text is refused at parse time: the writer and deep copies recurse once per level.
constexpr size_t kMaxParseDepth = 512;
// Writing this far past the end of an array is taken for a bug rather than padded with nulls.
constexpr size_t kMaxArrayGap = 4096;

// Lets the const Raw() return a reference even for a path that leads nowhere. Every such caller
// shares this one value, so it must never be written through a cast.
const Value& SharedNull() {
    static const Value null;
    return null;
}

// Strips only these four ASCII characters. The result points into the caller's text and must not
// outlive it.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

// The whole trimmed text has to be the number: " +42 " gives 42, while "42px", "4.5" and a value
// beyond int64 give nullopt. from_chars takes no leading plus sign, so one is dropped first.
std::optional<int64_t> TextToInt(std::string_view s) {
    s = Trim(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    int64_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// Follows the same rules as TextToInt, but also takes fractions and exponents. from_chars reads
// "nan" and "inf" as well, so callers have to be ready for values that are not finite.
std::optional<double> TextToDouble(std::string_view s) {
    s = Trim(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    double v = 0.0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// Truncates toward zero like a plain cast, but saturates instead of overflowing (and NaN reads as 0).
int64_t DoubleToLong(double d) {
    // Has to come first: NaN fails both range checks below and would reach the cast, which is
    // undefined for it.
    if (std::isnan(d)) return 0;
    // The literal rounds up to 2^63 as a double, the first value too large for int64, hence >= and
    // not >.
    if (d >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
    if (d <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(d);
}

// A float is kept as the double of its shortest decimal text, so the file shows "0.1" and not
// "0.10000000149011612", while reading it back as a float gives exactly the float written.
double FloatToStored(float f) {
    if (!std::isfinite(f)) return static_cast<double>(f);
    char buffer[48];
    auto written = std::to_chars(buffer, buffer + sizeof(buffer), f);
    if (written.ec != std::errc()) return static_cast<double>(f);
    double d = 0.0;
    auto read = std::from_chars(buffer, written.ptr, d);
    // The decimal text is used only if it narrows back to the same float. 0.1f gives the text
    // "0.1", then the double 0.1, which narrows to 0.1f again; otherwise the plain widening, which
    // is exact, is kept.
    if (read.ec != std::errc() || static_cast<float>(d) != f) return static_cast<double>(f);
    return d;
}

// Folds only the ASCII letters, so the result does not depend on the locale.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] - 'A' + 'a') : a[i];
        char y = b[i] >= 'A' && b[i] <= 'Z' ? static_cast<char>(b[i] - 'A' + 'a') : b[i];
        if (x != y) return false;
    }
    return true;
}

// Nesting depth of the text's brackets outside strings, stopping once past the limit.
bool NestingWithinLimit(std::string_view text) {
    // Kinds of bracket are not matched against each other: "[}" comes back to depth 0. This only
    // bounds the depth, and malformed text is left for the parser to refuse.
    size_t depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Level 512 still passes; the 513th open bracket is refused.
            if (++depth > kMaxParseDepth) return false;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // The depth > 0 test above keeps a stray closing bracket from wrapping the unsigned
            // count.
            --depth;
        }
    }
    return true;
}

// Objects this large find a repeated key through a hash set rather than by looking at every key.
constexpr size_t kLinearKeySearch = 32;

// Our tree from simdjson's document, every container made at its final size so nothing is copied
// as it grows. The values come out as the nlohmann parser makes them: integers without a sign as
// unsigned, a repeated key keeps its first place and takes the last value. False for "-0.0" and
// the like, which simdjson cannot tell from "-0" (see MayHoldMinusZero): parse those with nlohmann.
bool FromDocument(simdjson::dom::element element, Value& out) {
    using simdjson::dom::element_type;
    switch (element.type()) {
        case element_type::OBJECT: {
            // value_unsafe skips the error check, which is fine here because the switch has
            // already settled the type. The other cases do the same.
            const simdjson::dom::object object = element.get_object().value_unsafe();
            out = Value::object();
            auto& members = *out.get_ptr<Value::object_t*>();
            members.reserve(object.size());
            // The keys are views into the parser's own memory, which stays valid for the whole
            // conversion because FastDocument is not called again during it.
            std::unordered_map<std::string_view, size_t> places;
            const bool hashed = object.size() > kLinearKeySearch;
            for (const simdjson::dom::key_value_pair member : object) {
                Value child;
                if (!FromDocument(member.value, child)) return false;
                // A place equal to members.size() means the key is new; both searches below lower
                // it only when they find the key.
                size_t place = members.size();
                if (hashed) {
                    auto [found, added] = places.emplace(member.key, members.size());
                    if (!added) place = found->second;
                } else {
                    for (size_t i = 0; i < members.size(); ++i)
                        if ((members.begin() + static_cast<std::ptrdiff_t>(i))->first == member.key) {
                            place = i;
                            break;
                        }
                }
                // For {"a":1,"b":2,"a":3} the third member finds place 0, so the result is a = 3
                // followed by b = 2.
                if (place < members.size())
                    (members.begin() + static_cast<std::ptrdiff_t>(place))->second = std::move(child);
                else members.emplace_back(std::string(member.key), std::move(child));
            }
            return true;
        }
        case element_type::ARRAY: {
            const simdjson::dom::array array = element.get_array().value_unsafe();
            out = Value::array();
            auto& items = *out.get_ptr<Value::array_t*>();
            items.reserve(array.size());
            for (const simdjson::dom::element item : array) {
                // The null added here is filled in place by the recursive call, so the child is
                // never moved into the array separately.
                items.emplace_back();
                // One refused value gives up the whole tree. `out` is then half filled, and
                // FastParse throws it away.
                if (!FromDocument(item, items.back())) return false;
            }
            return true;
        }
        case element_type::STRING: out = std::string(element.get_string().value_unsafe()); return true;
        case element_type::INT64: {
            const int64_t v = element.get_int64().value_unsafe();
            // 5 is stored as unsigned and -5 as signed, which keeps the node types the same
            // whichever parser read the text.
            if (v >= 0) out = static_cast<uint64_t>(v);
            else out = v;
            return true;
        }
        case element_type::UINT64: out = element.get_uint64().value_unsafe(); return true;
        case element_type::DOUBLE: {
            const double d = element.get_double().value_unsafe();
            // -0.0 compares equal to 0.0, so only the sign bit tells them apart.
            if (d == 0.0 && std::signbit(d)) return false;
            out = d;
            return true;
        }
        case element_type::BOOL: out = element.get_bool().value_unsafe(); return true;
        case element_type::NULL_VALUE: out = nullptr; return true;
    }
    return false;
}

// simdjson's document of `text` (valid until the next call on this thread), or null where it
// refuses the text.
const simdjson::dom::element* FastDocument(std::string_view text) {
    // One parser, buffer and document per thread: memory is reused between calls without locks,
    // but each call overwrites what the previous one returned.
    thread_local simdjson::dom::parser parser;
    thread_local simdjson::padded_string buffer;
    thread_local simdjson::dom::element document;
    // The buffer is replaced when it is too small, or when it is far larger than needed, so one
    // huge text does not hold its memory for good. For a text of 1000 bytes, a buffer of up to
    // 8096 bytes is kept.
    if (buffer.size() < text.size() || buffer.size() > 4 * text.size() + 4096)
        buffer = simdjson::padded_string(text.size());
    if (!text.empty()) std::memcpy(buffer.data(), text.data(), text.size());
    // The false tells simdjson not to make its own padded copy. That relies on padded_string
    // reserving the extra bytes the parser may read past the end of the text.
    if (parser.parse(buffer.data(), text.size(), false).get(document) != simdjson::SUCCESS) return nullptr;
    return &document;
}

// True when the text may hold the integer "-0", a signed zero to nlohmann and an unsigned one to
// simdjson (a "-0" not followed by more of a number; a string such as "-0 " counts too).
bool MayHoldMinusZero(std::string_view text) {
    for (size_t at = text.find("-0"); at != std::string_view::npos; at = text.find("-0", at + 2)) {
        // The end of the text counts as a space, so a bare "-0" is caught. "-0.5" and the "-01" in
        // a date are passed over; a false alarm such as "1e-0" only costs the slower parser.
        const char next = at + 2 < text.size() ? text[at + 2] : ' ';
        if (!(next >= '0' && next <= '9') && next != '.' && next != 'e' && next != 'E') return true;
    }
    return false;
}

// simdjson's reading of `text`, or nullopt where it refuses the text or reads it otherwise than
// nlohmann would (the caller then asks nlohmann, for its verdict and its error message).
std::optional<Value> FastParse(std::string_view text) {
    // Asked before parsing, because simdjson's result no longer shows that the zero had a sign.
    if (MayHoldMinusZero(text)) return std::nullopt;
    const simdjson::dom::element* document = FastDocument(text);
    if (!document) return std::nullopt;
    Value out;
    if (!FromDocument(*document, out)) return std::nullopt;
    return out;
}

// The compact text of nlohmann's writer (replacing invalid UTF-8, keeping non-ASCII as it is),
// written straight into `out`. Containers, integers and plain ASCII strings are written here;
// floats and strings that need escaping or hold other bytes go through nlohmann's writer, one
// value at a time, so every byte stays as it would write it.
void WriteCompact(const Value& value, std::string& out);

void WriteString(const std::string& text, std::string& out) {
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Nothing has been appended yet when such a byte turns up, so the whole string can be
        // handed to nlohmann's writer, quotes included.
        if (byte < 0x20 || byte >= 0x80 || c == '"' || c == '\\') {
            out += Value(text).dump(-1, ' ', false, Value::error_handler_t::replace);
            return;
        }
    }
    out += '"';
    out += text;
    out += '"';
}

template <typename Number>
void WriteInteger(Number n, std::string& out) {
    // The longest 64-bit integers take 20 characters, sign included, so to_chars cannot run out of
    // room and its error code is not looked at.
    char buffer[24];
    const auto written = std::to_chars(buffer, buffer + sizeof(buffer), n);
    out.append(buffer, written.ptr);
}

void WriteCompact(const Value& value, std::string& out) {
    switch (value.type()) {
        case Value::value_t::null: out += "null"; return;
        case Value::value_t::boolean: out += value.get<bool>() ? "true" : "false"; return;
        case Value::value_t::number_integer: WriteInteger(value.get<int64_t>(), out); return;
        case Value::value_t::number_unsigned: WriteInteger(value.get<uint64_t>(), out); return;
        case Value::value_t::string: WriteString(value.get_ref<const std::string&>(), out); return;
        case Value::value_t::object: {
            out += '{';
            bool first = true;
            for (auto it = value.begin(); it != value.end(); ++it) {
                if (!first) out += ',';
                first = false;
                // Keys can need escaping just as values do, so they take the same route.
                WriteString(it.key(), out);
                out += ':';
                WriteCompact(it.value(), out);
            }
            out += '}';
            return;
        }
        case Value::value_t::array: {
            out += '[';
            bool first = true;
            for (const Value& item : value) {
                if (!first) out += ',';
                first = false;
                WriteCompact(item, out);
            }
            out += ']';
            return;
        }
        // Floats end up here. nlohmann writes NaN and the infinities as null, so those do not come
        // back as numbers.
        default: out += value.dump(-1, ' ', false, Value::error_handler_t::replace); return;
    }
}

}  // namespace

// Each default handle owns a tree of its own holding a single null, which the first write turns
// into whatever container its path needs.
Json::Json() : root(std::make_shared<Value>()) {}

// The path is stored unchecked; it is resolved from the root at each read or write.
Json::Json(std::shared_ptr<Value> root, std::vector<Step> path) : root(std::move(root)), path(std::move(path)) {}

Json Json::Object() { return FromRaw(Value::object()); }
Json Json::Array() { return FromRaw(Value::array()); }
Json Json::Null() { return Json(); }
// The new root has exactly one owner, which is what lets the move assignment take a temporary's
// tree instead of copying it.
Json Json::FromRaw(Value value) { return Json(std::make_shared<Value>(std::move(value)), {}); }

std::optional<Json> Json::Parse(std::string_view text, std::string* error) {
    // Checked on the raw text, before either parser builds anything.
    if (!NestingWithinLimit(text)) {
        if (error) *error = fmt::format("중첩이 너무 깊습니다 (최대 {}단계)", kMaxParseDepth);
        return std::nullopt;
    }
    // A refusal by the fast path is not yet an error: the text is parsed again by nlohmann, which
    // either accepts it or supplies the message. `error` is written only when nullopt is returned.
    if (std::optional<Value> fast = FastParse(text)) return FromRaw(std::move(*fast));
    try {
        return FromRaw(Value::parse(text.begin(), text.end(), nullptr, true, false));
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

// Builds no tree and counts no brackets, so text nested deeper than kMaxParseDepth can pass here
// and still be refused by Parse.
bool Json::Accepts(std::string_view text) {
    return FastDocument(text) != nullptr || Value::accept(text.begin(), text.end());
}

// A path that leads nowhere is written as null, since the const Raw() stands in the shared null.
std::string Json::Dump() const {
    std::string text;
    WriteCompact(Raw(), text);
    return text;
}

std::string Json::Dump(int indent) const {
    // nlohmann takes a negative indent as a request for compact text. Here it becomes 0, which
    // still puts each member on its own line.
    return Raw().dump(indent < 0 ? 0 : indent, ' ', false, Value::error_handler_t::replace);
}

// Copies the value under this path into a new root, so later writes to either tree do not show in
// the other.
Json Json::Clone() const { return FromRaw(Raw()); }

// Only extends the path: nothing is looked up or created, so a child of a missing node is a valid
// handle. The reserve makes room for the extra step, so copying the path and adding to it takes
// one allocation.
Json Json::Child(Step step) const {
    std::vector<Step> childPath;
    childPath.reserve(path.size() + 1);
    childPath = path;
    childPath.push_back(std::move(step));
    return Json(root, std::move(childPath));
}

Json Json::operator[](std::string_view key) const { return Child(Step{std::string(key), 0, false}); }
Json Json::operator[](size_t index) const { return Child(Step{{}, index, true}); }
Json Json::operator[](int index) const {
    // A negative index never resolves and is refused on write (it is past any sane end).
    return Child(Step{{}, index < 0 ? std::numeric_limits<size_t>::max() : static_cast<size_t>(index), true});
}

// Walks from the root on every call. Handles keep no node pointers, so they survive changes made
// through other handles, but the pointer returned here lasts only until the tree next changes. A
// missing key, an index past the end or a node of the wrong kind gives null.
const Value* Json::Find() const {
    const Value* node = root.get();
    for (const Step& step : path) {
        if (step.isIndex) {
            if (!node->is_array() || step.index >= node->size()) return nullptr;
            node = &(*node)[step.index];
        } else {
            if (!node->is_object()) return nullptr;
            auto it = node->find(step.key);
            if (it == node->end()) return nullptr;
            node = &*it;
        }
    }
    return node;
}

// The cast is legal because the trees are created as non-const values. Unlike Ensure, this never
// creates anything.
Value* Json::FindMutable() const { return const_cast<Value*>(Find()); }

// Returns the node at the path, creating missing containers on the way, or null after logging a
// warning. The first walk only looks, the second one builds.
Value* Json::Ensure() const {
    // Check first, so a refused write leaves no half-made path behind.
    const Value* probe = root.get();
    for (const Step& step : path) {
        if (step.isIndex) {
            if (probe && !probe->is_null() && !probe->is_array()) {
                Log::Warningf("JSON 값을 쓸 수 없습니다: {}에서 배열이 아닌 값을 만났습니다", PathText());
                return nullptr;
            }
            // A missing or null node counts as an empty array, because the second walk will turn
            // it into one.
            size_t size = probe && probe->is_array() ? probe->size() : 0;
            // With 10 elements, index 4106 is the last one accepted. The huge index that stands
            // for a negative one always fails here.
            if (step.index > size + kMaxArrayGap) {
                Log::Warningf("JSON 값을 쓸 수 없습니다: {}의 위치가 배열 끝에서 너무 멉니다", PathText());
                return nullptr;
            }
            // A null probe means the rest of the path does not exist yet, so later steps can fail
            // only on the array gap.
            probe = probe && step.index < size ? &(*probe)[step.index] : nullptr;
        } else {
            if (probe && !probe->is_null() && !probe->is_object()) {
                Log::Warningf("JSON 값을 쓸 수 없습니다: {}에서 객체가 아닌 값을 만났습니다", PathText());
                return nullptr;
            }
            if (probe && probe->is_object()) {
                auto it = probe->find(step.key);
                probe = it == probe->end() ? nullptr : &*it;
            } else {
                probe = nullptr;
            }
        }
    }
    // After the check, each node met here is either null or already the right kind of container.
    Value* node = root.get();
    for (const Step& step : path) {
        if (step.isIndex) {
            if (node->is_null()) *node = Value::array();
            while (node->size() <= step.index) node->push_back(nullptr);
            // Taken after the padding, because push_back may move the elements. Writing [3] into
            // an array of one adds nulls at 1, 2 and 3, and the last of them is the node written.
            node = &(*node)[step.index];
        } else {
            if (node->is_null()) *node = Value::object();
            // On a non-const object, operator[] adds a missing key with a null value.
            node = &(*node)[step.key];
        }
    }
    return node;
}

// Gives a path for the log such as ["party"][2].
std::string Json::PathText() const {
    if (path.empty()) return "(루트)";
    std::string text;
    for (const Step& step : path) {
        if (step.isIndex) text += fmt::format("[{}]", step.index);
        else text += fmt::format("[\"{}\"]", step.key);
    }
    return text;
}

// When Ensure refuses, the value is dropped and the tree stays as it was; the warning has already
// been logged.
void Json::Assign(Value value) {
    if (Value* node = Ensure()) *node = std::move(value);
}

void Json::Append(Value value) {
    Value* node = Ensure();
    if (!node) return;
    // A missing or null place becomes an array on its first append. Any other kind of value is
    // left untouched and only logged.
    if (node->is_null()) *node = Value::array();
    if (!node->is_array()) {
        Log::Warningf("JSON 배열이 아닌 값에 추가할 수 없습니다: {}", PathText());
        return;
    }
    node->push_back(std::move(value));
}

// ---- reading ----

int64_t Json::AsLong() const {
    const Value* v = Find();
    if (!v) return 0;
    switch (v->type()) {
        case Value::value_t::number_integer: return v->get<int64_t>();
        case Value::value_t::number_unsigned: {
            uint64_t u = v->get<uint64_t>();
            // Unsigned values beyond int64 are clamped to its maximum instead of turning negative.
            return u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) ? std::numeric_limits<int64_t>::max()
                                                                                  : static_cast<int64_t>(u);
        }
        case Value::value_t::number_float: return DoubleToLong(v->get<double>());
        case Value::value_t::boolean: return v->get<bool>() ? 1 : 0;
        case Value::value_t::string: {
            const auto& s = v->get_ref<const std::string&>();
            // Integer text is tried first because a double would lose digits: "9007199254740993"
            // stays exact. "12.7" then reads as 12, and a whole number too long for int64 goes
            // through the double and saturates.
            if (auto i = TextToInt(s)) return *i;
            if (auto d = TextToDouble(s)) return DoubleToLong(*d);
            return 0;
        }
        default: return 0;
    }
}

int Json::AsInt() const {
    // Takes all conversions from AsLong and then clamps, so 3000000000 reads as 2147483647 where
    // int has 32 bits.
    int64_t v = AsLong();
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// Integers beyond 2^53 may be rounded. Null, containers, missing paths and text that is not a
// number all read as 0.
double Json::AsDouble() const {
    const Value* v = Find();
    if (!v) return 0.0;
    switch (v->type()) {
        case Value::value_t::number_integer:
        case Value::value_t::number_unsigned:
        case Value::value_t::number_float: return v->get<double>();
        case Value::value_t::boolean: return v->get<bool>() ? 1.0 : 0.0;
        case Value::value_t::string: return TextToDouble(v->get_ref<const std::string&>()).value_or(0.0);
        default: return 0.0;
    }
}

// Narrowing gives back the exact float that FloatToStored widened: the stored double 0.1 becomes
// 0.1f.
float Json::AsFloat() const { return static_cast<float>(AsDouble()); }

bool Json::AsBool() const {
    const Value* v = Find();
    if (!v) return false;
    switch (v->type()) {
        case Value::value_t::boolean: return v->get<bool>();
        case Value::value_t::number_integer:
        case Value::value_t::number_unsigned:
        case Value::value_t::number_float: {
            double d = v->get<double>();
            return d != 0.0 && !std::isnan(d);
        }
        case Value::value_t::string: {
            // The words are tried before numbers, in any letter case. "2" is true, while "0.0",
            // "nan", "yes" and empty text are false.
            std::string_view s = Trim(v->get_ref<const std::string&>());
            if (EqualsIgnoreCase(s, "true")) return true;
            if (EqualsIgnoreCase(s, "false")) return false;
            auto d = TextToDouble(s);
            return d && *d != 0.0 && !std::isnan(*d);
        }
        default: return false;
    }
}

// Converts scalars only: null, objects and arrays give empty text, not their JSON, for which Dump
// is the call.
std::string Json::AsString() const {
    const Value* v = Find();
    if (!v) return {};
    switch (v->type()) {
        case Value::value_t::string: return v->get<std::string>();
        case Value::value_t::number_integer: return std::to_string(v->get<int64_t>());
        case Value::value_t::number_unsigned: return std::to_string(v->get<uint64_t>());
        case Value::value_t::number_float: return fmt::format("{}", v->get<double>());
        case Value::value_t::boolean: return v->get<bool>() ? "true" : "false";
        default: return {};
    }
}

// ---- writing ----

Json& Json::operator=(int value) {
    // Assigning to a handle writes into the tree at its path, creating the path if needed; it does
    // not change where the handle points.
    Assign(Value(static_cast<int64_t>(value)));
    return *this;
}
Json& Json::operator=(long value) {
    Assign(Value(static_cast<int64_t>(value)));
    return *this;
}
Json& Json::operator=(long long value) {
    Assign(Value(static_cast<int64_t>(value)));
    return *this;
}
Json& Json::operator=(unsigned value) {
    Assign(Value(static_cast<int64_t>(value)));
    return *this;
}
Json& Json::operator=(unsigned long value) {
    // Stored as unsigned, because unsigned long has 64 bits on some platforms and its upper half
    // would not fit in int64.
    Assign(Value(static_cast<uint64_t>(value)));
    return *this;
}
Json& Json::operator=(unsigned long long value) {
    Assign(Value(static_cast<uint64_t>(value)));
    return *this;
}
Json& Json::operator=(float value) {
    // Goes through FloatToStored so that the written text stays short; a plain widening would show
    // the float's rounding.
    Assign(Value(FloatToStored(value)));
    return *this;
}
Json& Json::operator=(double value) {
    Assign(Value(value));
    return *this;
}
Json& Json::operator=(bool value) {
    Assign(Value(value));
    return *this;
}
Json& Json::operator=(const char* value) {
    // A null pointer is stored as empty text, not as JSON null. Without this overload a string
    // literal would convert to bool and be stored as true.
    Assign(Value(value ? std::string(value) : std::string()));
    return *this;
}
Json& Json::operator=(const std::string& value) {
    Assign(Value(value));
    return *this;
}
Json& Json::operator=(std::string_view value) {
    Assign(Value(std::string(value)));
    return *this;
}

Json& Json::operator=(const Json& other) {
    // Assigning a place to itself does nothing, so it does not create a missing path either.
    if (SamePlace(other)) return *this;
    Value copy = other.Raw();  // copied first: the other node may live inside this place
    Assign(std::move(copy));
    return *this;
}

Json& Json::operator=(Json&& other) {
    // Like the copy assignment, this writes through the handle into the tree and does not rebind
    // it.
    if (SamePlace(other)) return *this;
    // A temporary tree nobody else holds is taken over instead of copied.
    if (other.path.empty() && other.root && other.root.use_count() == 1) {
        // With an empty path and a single owner, no other handle can see the tree being emptied,
        // and this handle cannot belong to it.
        Value taken = std::move(*other.root);
        *other.root = Value();
        Assign(std::move(taken));
        return *this;
    }
    // A handle to part of a tree, or to a tree held elsewhere too, is copied, because moving out
    // of it would empty a node others can still read.
    Value copy = other.Raw();
    Assign(std::move(copy));
    return *this;
}

// Points this handle at another place without writing to either tree, which the assignments cannot
// do. The old tree is freed if this was its last handle.
void Json::Rebind(const Json& other) {
    root = other.root;
    path = other.path;
}

// ---- structure ----

bool Json::Has(std::string_view key) const {
    // A key that is present with a null value counts as present here, though IsNull on that child
    // is also true.
    const Value* v = Find();
    return v && v->is_object() && v->find(std::string(key)) != v->end();
}

void Json::Remove(std::string_view key) {
    // Uses FindMutable rather than Ensure, so removing from a missing path creates nothing.
    Value* v = FindMutable();
    if (v && v->is_object()) v->erase(std::string(key));
}

// Later elements move down by one, while handles keep their index: after RemoveAt(1), a handle to
// [2] reads what used to be [3]. An index past the end is ignored.
void Json::RemoveAt(size_t index) {
    Value* v = FindMutable();
    if (v && v->is_array() && index < v->size()) v->erase(index);
}

size_t Json::Count() const {
    const Value* v = Find();
    // The kind is checked because nlohmann's size() gives 1 for a plain value such as a string,
    // which counts as 0 here.
    return v && (v->is_object() || v->is_array()) ? v->size() : 0;
}

void Json::Add(const Json& value) {
    // Copied before the append, since the value may lie in the very array that is about to grow,
    // or contain it.
    Value copy = value.Raw();
    Append(std::move(copy));
}
// These overloads store each type just as the matching assignment does, including short floats and
// empty text for a null pointer.
void Json::Add(int value) { Append(Value(static_cast<int64_t>(value))); }
void Json::Add(long value) { Append(Value(static_cast<int64_t>(value))); }
void Json::Add(long long value) { Append(Value(static_cast<int64_t>(value))); }
void Json::Add(unsigned value) { Append(Value(static_cast<int64_t>(value))); }
void Json::Add(unsigned long value) { Append(Value(static_cast<uint64_t>(value))); }
void Json::Add(unsigned long long value) { Append(Value(static_cast<uint64_t>(value))); }
void Json::Add(float value) { Append(Value(FloatToStored(value))); }
void Json::Add(double value) { Append(Value(value)); }
void Json::Add(bool value) { Append(Value(value)); }
void Json::Add(const char* value) { Append(Value(value ? std::string(value) : std::string())); }
void Json::Add(const std::string& value) { Append(Value(value)); }
void Json::Add(std::string_view value) { Append(Value(std::string(value))); }

// True for a missing path as well as for a stored null; Exists tells the two apart.
bool Json::IsNull() const {
    const Value* v = Find();
    return !v || v->is_null();
}
bool Json::IsObject() const {
    const Value* v = Find();
    return v && v->is_object();
}
bool Json::IsArray() const {
    const Value* v = Find();
    return v && v->is_array();
}
// Looks at the stored type only: the text "5" is not a number here, although AsInt reads it as 5.
bool Json::IsNumber() const {
    const Value* v = Find();
    return v && v->is_number();
}
bool Json::IsString() const {
    const Value* v = Find();
    return v && v->is_string();
}
bool Json::IsBool() const {
    const Value* v = Find();
    return v && v->is_boolean();
}
bool Json::Exists() const { return Find() != nullptr; }

// Copies the names in the order the object holds them, so the caller may add or remove keys while
// going through the list.
std::vector<std::string> Json::Keys() const {
    std::vector<std::string> keys;
    const Value* v = Find();
    if (!v || !v->is_object()) return keys;
    keys.reserve(v->size());
    for (auto it = v->begin(); it != v->end(); ++it) keys.push_back(it.key());
    return keys;
}

// The names are copied, but the handles lead into the shared tree: writing to one changes this
// object, and reading one gives the value at that later moment.
std::vector<std::pair<std::string, Json>> Json::Items() const {
    std::vector<std::pair<std::string, Json>> items;
    const Value* v = Find();
    if (!v || !v->is_object()) return items;
    items.reserve(v->size());
    for (auto it = v->begin(); it != v->end(); ++it) items.emplace_back(it.key(), Child(Step{it.key(), 0, false}));
    return items;
}

// Each handle is bound to its index, not to its element, so removing elements while going through
// the list shifts what the later handles read.
std::vector<Json> Json::Elements() const {
    std::vector<Json> elements;
    const Value* v = Find();
    if (!v || !v->is_array()) return elements;
    elements.reserve(v->size());
    for (size_t i = 0; i < v->size(); ++i) elements.push_back(Child(Step{{}, i, true}));
    return elements;
}

// Creates the path as a write does, so calling this on a non-const handle just to look can add
// nulls to the tree. The const overload adds nothing.
Value& Json::Raw() {
    if (Value* v = Ensure()) return *v;
    // The write was refused (already logged): hand out a scratch value so the caller's work goes nowhere.
    static thread_local Value scratch;
    // Emptied on each refusal so nothing from an earlier one shows through. References handed out
    // before on this thread refer to the same value.
    scratch = Value();
    return scratch;
}

const Value& Json::Raw() const {
    const Value* v = Find();
    return v ? *v : SharedNull();
}

// Compares contents, not places: handles into different trees can be equal, and a missing path
// equals a stored null. Both sides use the const Raw(), so comparing creates nothing.
bool Json::operator==(const Json& other) const { return Raw() == other.Raw(); }

// Compares the tree's identity and the path, without looking at any value, so it also works for
// places that do not exist yet.
bool Json::SamePlace(const Json& other) const { return root == other.root && path == other.path; }

}  // namespace engine
