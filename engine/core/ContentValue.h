#pragma once
// A read-only look at one value of a content file (a field, an array element,
// a key's value). Field readers see content through it, so the headers that
// declare readers stay free of the JSON parser; only ContentValue.cpp and the
// files that parse or write documents include <nlohmann/json.hpp>.
//
//   if (!v.isArray() || v.size() != 3) ctx.fail("expected an array of 3 numbers");
//   float x = float(v.at(0).asDouble());
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace eng {

using Json = nlohmann::json;

class ContentValue {
public:
    // A view of a value that outlives it; a Json converts where a view is asked for.
    ContentValue(const Json& value) : value_(&value) {}  // NOLINT(google-explicit-constructor)

    bool isNull() const;
    bool isBool() const;
    bool isNumber() const;
    // A whole number as written (no decimal point), signed or not.
    bool isInteger() const;
    // A whole number written without a sign.
    bool isUnsigned() const;
    // A number written with a decimal point or exponent.
    bool isFloat() const;
    bool isString() const;
    bool isArray() const;
    bool isObject() const;

    // Each accessor expects the kind its test above names.
    bool asBool() const;
    int64_t asInt64() const;
    uint64_t asUint64() const;
    double asDouble() const;
    const std::string& asString() const;

    // Elements of an array, entries of an object.
    size_t size() const;
    ContentValue at(size_t index) const;
    bool contains(std::string_view key) const;
    // The value under the key of an object; the key must be there.
    ContentValue at(std::string_view key) const;

    // The document itself, for readers that walk objects key by key.
    const Json& json() const { return *value_; }

private:
    const Json* value_;
};

}  // namespace eng
