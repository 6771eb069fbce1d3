#pragma once
// The small markup texts use: <b>...</b>, <color=#RRGGBB[AA]> or a colour
// name ...</color>, <size=N>...</size>, <link="id">...</link> (a clickable
// span). Anything else, and tags that do not close properly, stay in the
// text as written.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

struct TextRun {
    std::u32string text;
    bool bold = false;
    bool hasColor = false;
    Color color{1, 1, 1, 1};
    int size = 0;  // 0: the text's own size
    std::string link;  // the id of the link the run is in, "" for none
    bool operator==(const TextRun&) const = default;
};

class RichText {
public:
    static std::vector<TextRun> parse(const std::string& utf8, bool richText = true);
    // The text with recognised tags removed, as UTF-8.
    static std::string strip(const std::string& utf8);
    static std::u32string decodeUtf8(const std::string& utf8);
    static std::string encodeUtf8(const std::u32string& text);
    // "red", "white", ... the names texts may use.
    static bool colorByName(const std::string& name, Color& out);
};

}  // namespace eng
