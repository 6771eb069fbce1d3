// The MS-NRBF reader on any bytes: a document or a reason, never a crash, and
// a document whose references all point somewhere or nowhere.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/core/nrbf/NrbfReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string why;
    auto doc = nrbf::NrbfReader::parse(std::string_view(reinterpret_cast<const char*>(data), size), &why);
    if (!doc) {
        if (why.empty()) __builtin_trap();  // a rejection always says why
        return 0;
    }
    if (!doc->root()) __builtin_trap();
    for (const auto& [id, o] : doc->objects) {
        if (o.kind == nrbf::Object::Kind::Class && (!o.layout || o.layout->memberNames.size() != o.values.size()))
            __builtin_trap();
        for (const auto& v : o.values) (void)doc->find(v.ref);
    }
    return 0;
}
