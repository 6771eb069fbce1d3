#pragma once
// MS-NRBF streams built by hand, byte by byte, for the reader's hostile cases.
#include <cstdint>
#include <cstring>
#include <string>

namespace test {

struct NrbfStream {
    std::string b;
    NrbfStream& u8(int v) {
        b += char(uint8_t(v));
        return *this;
    }
    NrbfStream& i32(int32_t v) {
        char c[4];
        std::memcpy(c, &v, 4);
        b.append(c, 4);
        return *this;
    }
    // A length-prefixed string: 7-bit length groups, then the bytes.
    NrbfStream& str(const std::string& s) {
        for (uint32_t n = uint32_t(s.size());; n >>= 7) {
            if (n < 0x80) {
                u8(int(n));
                break;
            }
            u8(int((n & 0x7F) | 0x80));
        }
        b += s;
        return *this;
    }
    NrbfStream& header(int32_t root = 1) { return u8(0).i32(root).i32(-1).i32(1).i32(0); }
    NrbfStream& library(int32_t id) { return u8(12).i32(id).str("Lib"); }
};

}  // namespace test
