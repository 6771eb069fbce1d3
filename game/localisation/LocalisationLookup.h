#pragma once
// The text side of a localised label, apart from any label or scene: which
// table column a language code reads, a key as the table spells it, the text
// of a key, and the "%N%" placeholder filled with a value.
#include <string>
#include <string_view>

#include "game/config/LocalisationConfig.h"

class LocalisationLookup {
public:
    // The table column of a language code ("zh-CHT" -> "chinese"), "" when
    // the code has none.
    static std::string_view columnFor(const std::string& code);
    // Keys built by lower-casing names in a Turkish locale carry a dotless i.
    static std::string normalizedKey(const std::string& key);
    // The text of `key` in `column`, "" when the key or column is unknown.
    static std::string lookup(const LocalisationConfig* table, const std::string& key, std::string_view column);
    // Every "%N%" of `text` replaced by `value` (a value holding "%N%" is left as it is).
    static std::string withValue(const std::string& text, const std::string& value);
};
