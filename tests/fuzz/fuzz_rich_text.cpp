// Rich text from any bytes: runs whose text is the input's, in linear time.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/ui/RichText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t chars = 0;
    for (const eng::TextRun& run : eng::RichText::parse(text)) {
        if (run.text.empty()) __builtin_trap();
        chars += run.text.size();
    }
    if (chars > eng::RichText::decodeUtf8(text).size()) __builtin_trap();  // tags only ever take text away
    eng::RichText::strip(text);
    auto plain = eng::RichText::parse(text, false);
    if (!text.empty() && plain.size() != 1) __builtin_trap();
    return 0;
}
