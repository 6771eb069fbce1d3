// The fast content reader against nlohmann's parser on any text: where the
// fast reader takes a text, nlohmann must take it too and give the same
// document down to each number's kind and bits; where nlohmann refuses a
// text, the fast reader must refuse it as well.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "engine/core/JsonReader.h"

namespace {

bool same(const eng::Json& a, const eng::Json& b) {
    if (a.type() != b.type()) return false;
    switch (a.type()) {
        case eng::Json::value_t::object: {
            if (a.size() != b.size()) return false;
            for (auto it = a.begin(); it != a.end(); ++it) {
                auto other = b.find(it.key());
                if (other == b.end() || !same(*it, *other)) return false;
            }
            return true;
        }
        case eng::Json::value_t::array:
            if (a.size() != b.size()) return false;
            for (size_t i = 0; i < a.size(); ++i)
                if (!same(a[i], b[i])) return false;
            return true;
        case eng::Json::value_t::number_float: {
            const double x = a.get<double>(), y = b.get<double>();
            return std::memcmp(&x, &y, sizeof x) == 0;
        }
        default: return a == b;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    eng::Json fast;
    const bool taken = eng::JsonReader::parseFast(text, fast);
    const eng::Json reference = eng::Json::parse(text.begin(), text.end(), nullptr, false);
    if (taken && (reference.is_discarded() || !same(fast, reference))) __builtin_trap();
    if (!taken && !fast.is_null()) __builtin_trap();
    // What the reader hands on answers as nlohmann does.
    const eng::Json answer = eng::JsonReader::parse(text);
    if (reference.is_discarded() ? !answer.is_discarded() : !same(answer, reference)) __builtin_trap();
    return 0;
}
