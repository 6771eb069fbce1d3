/*
 * Forwards each question about a content value to the JSON value behind the view, which is pointed
 * to and not copied. Callers test the kind first, then read: a getter on the wrong kind, such as
 * asString() on a number, throws a nlohmann type_error.
 */
#include "engine/core/ContentValue.h"

#include <nlohmann/json.hpp>

namespace eng {

bool ContentValue::isNull() const { return value_->is_null(); }
bool ContentValue::isBool() const { return value_->is_boolean(); }
bool ContentValue::isNumber() const { return value_->is_number(); }
// Also true for unsigned values, so 5 passes both this and isUnsigned(), while -5 passes only
// this.
bool ContentValue::isInteger() const { return value_->is_number_integer(); }
bool ContentValue::isUnsigned() const { return value_->is_number_unsigned(); }
bool ContentValue::isFloat() const { return value_->is_number_float(); }
bool ContentValue::isString() const { return value_->is_string(); }
bool ContentValue::isArray() const { return value_->is_array(); }
bool ContentValue::isObject() const { return value_->is_object(); }

bool ContentValue::asBool() const { return value_->get<bool>(); }
int64_t ContentValue::asInt64() const { return value_->get<int64_t>(); }
uint64_t ContentValue::asUint64() const { return value_->get<uint64_t>(); }
double ContentValue::asDouble() const { return value_->get<double>(); }
const std::string& ContentValue::asString() const { return value_->get_ref<const std::string&>(); }

size_t ContentValue::size() const { return value_->size(); }
// The index must be below size(): this operator[] checks no range, whereas at(key) throws when the
// key is missing.
ContentValue ContentValue::at(size_t index) const { return (*value_)[index]; }
bool ContentValue::contains(std::string_view key) const { return value_->contains(key); }
ContentValue ContentValue::at(std::string_view key) const { return value_->at(key); }

}  // namespace eng
