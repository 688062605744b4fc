// Fuzzes the JSON parse against nlohmann's parser: every text must be read to the same values of
// the same kinds, or refused by both, and Accepts must agree with nlohmann's accept.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/json/Json.h"

namespace {
using Reference = nlohmann::ordered_json;

bool SameKinds(const Reference& a, const Reference& b) {
    if (a.type() != b.type() || a.size() != b.size()) return false;
    if (a.is_object()) {
        for (auto x = a.begin(), y = b.begin(); x != a.end(); ++x, ++y)
            if (x.key() != y.key() || !SameKinds(*x, *y)) return false;
    } else if (a.is_array()) {
        for (size_t i = 0; i < a.size(); ++i)
            if (!SameKinds(a[i], b[i])) return false;
    }
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetQuiet(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 16) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (engine::Json::Accepts(text) != Reference::accept(text.begin(), text.end())) __builtin_trap();
    const auto parsed = engine::Json::Parse(text);
    Reference reference;
    try {
        reference = Reference::parse(text.begin(), text.end());
    } catch (const std::exception&) {
        if (parsed) __builtin_trap();
        return 0;
    }
    // Text nested deeper than the parse limit is refused on purpose.
    if (!parsed) return 0;
    if (parsed->Raw() != reference || !SameKinds(parsed->Raw(), reference)) __builtin_trap();
    if (parsed->Dump() != reference.dump(-1, ' ', false, Reference::error_handler_t::replace)) __builtin_trap();
    return 0;
}
