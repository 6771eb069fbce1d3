// The MS-NRBF reader and writer on their own: what the writer puts in a
// stream, the record forms .NET uses that our writer does not, and the
// reader's limits on hostile input.
#include <gtest/gtest.h>

#include <functional>

#include "game/core/nrbf/NrbfReader.h"
#include "game/core/nrbf/NrbfWriter.h"
#include "support/NrbfStream.h"

namespace {

using nrbf::NrbfReader;
using nrbf::Object;

using Stream = test::NrbfStream;

// Sharing is checked through object ids, not text: two values with the same ref point at one
// string record. The texts appear both as members and as array elements, so the writer has to keep
// one table for the whole record.
TEST(NrbfWriter, EqualStringsAreWrittenOnceAndReferenced) {
    nrbf::NrbfWriter w("Rec", "Lib");
    w.addString("a", std::string());
    w.addString("b", std::string("x"));
    w.addString("c", std::string());
    w.addStringArray("d", std::vector<std::string>{"", "x", "y"});
    w.addString("e", std::nullopt);
    const std::string bytes = w.finish();
    auto doc = NrbfReader::parse(bytes, nullptr);
    ASSERT_TRUE(doc);
    const Object* root = doc->root();
    // This must stop the test on failure, because the lines below index the values up to 4.
    ASSERT_EQ(root->values.size(), 5u);
    EXPECT_EQ(root->values[0].ref, root->values[2].ref);
    EXPECT_EQ(root->values[4].kind, nrbf::Value::Kind::Null);
    const Object* arr = doc->find(root->values[3].ref);
    ASSERT_TRUE(arr);
    // Element 0 is the text of members a and c and element 1 that of member b, so only "y" is new
    // to the array.
    EXPECT_EQ(arr->values[0].ref, root->values[0].ref);
    EXPECT_EQ(arr->values[1].ref, root->values[1].ref);
    int strings = 0;
    // The document also holds the root class and the array, so each object adds 1 only when its
    // kind is String.
    for (const auto& [id, o] : doc->objects) strings += o.kind == Object::Kind::String;
    EXPECT_EQ(strings, 3);  // "", "x", "y"
}

// The writer and the document keep their room from record to record;
// nothing of one record may leak into the next.
TEST(NrbfWriter, AWriterUsedAgainWritesEachRecordAsAFreshOneWould) {
    // Variant 1 has another class name and a fourth member, so going from it to variant 0 would
    // show a leftover name, member or string.
    auto write = [](nrbf::NrbfWriter& w, int variant) {
        w.reset(variant ? "Other" : "Rec", "Lib");
        w.addInt32("n", variant);
        w.addString("s", std::string(variant ? "shared" : "x"));
        // In variant 0 the text "shared" first appears here, while in variant 1 member s has
        // already written it. A string table kept across reset would make the array refer to an id
        // that the new stream never defines.
        w.addStringArray("a", std::vector<std::string>{"shared", variant ? "y" : "shared", ""});
        if (variant) w.addInt32Array("i", std::vector<int32_t>{1, 2, 3});
        std::string out;
        w.finish(out);
        return out;
    };
    // The two writers used once give the reference bytes. The third goes from variant 1 to 0 and
    // back to 1, so it both shrinks and grows between records.
    nrbf::NrbfWriter fresh0, fresh1, reused;
    const std::string first = write(fresh0, 0), second = write(fresh1, 1);
    EXPECT_EQ(write(reused, 1), second);
    EXPECT_EQ(write(reused, 0), first);
    EXPECT_EQ(write(reused, 1), second);

    nrbf::Document doc;
    std::string err;
    // The larger record is read first and the smaller one over it, so the fourth member "i" has to
    // vanish; member() answers -1 for a name the layout lacks.
    ASSERT_TRUE(NrbfReader::parseInto(second, doc, &err)) << err;
    ASSERT_TRUE(NrbfReader::parseInto(first, doc, &err)) << err;
    EXPECT_EQ(doc.root()->className(), "Rec");
    EXPECT_EQ(doc.root()->values.size(), 3u);
    EXPECT_EQ(doc.root()->member("i"), -1);
    const Object* arr = doc.find(doc.root()->values[2].ref);
    ASSERT_TRUE(arr);
    ASSERT_EQ(arr->values.size(), 3u);
    EXPECT_EQ(doc.find(arr->values[0].ref)->text, "shared");
    EXPECT_EQ(doc.find(arr->values[1].ref)->text, "shared");
    EXPECT_EQ(doc.find(doc.root()->values[1].ref)->text, "x");
    // Only the closing end record is cut off, so the reader has gone through the whole record
    // before it fails, with the document already filled.
    EXPECT_FALSE(NrbfReader::parseInto(std::string_view(first).substr(0, first.size() - 1), doc, &err));
    ASSERT_TRUE(NrbfReader::parseInto(second, doc, &err)) << err;
    // Index 3 is right because "i" is added after n, s and a.
    EXPECT_EQ(doc.root()->member("i"), 3) << "a failed read leaves nothing behind";
}

TEST(NrbfReader, ReadsNullRunsForwardReferencesAndNestedLibraries) {
    Stream s;
    s.header().library(2);
    // class Rec { string[] names; int n; } with types: StringArray, Primitive Int32
    s.u8(5).i32(1).str("Rec").i32(2).str("names").str("n").u8(6).u8(0).u8(8).i32(2);
    s.u8(9).i32(5);   // names -> object 5, defined later
    s.i32(77);        // n
    // The six elements are one string, a run of three nulls, one reference and a run of one null:
    // 1 + 3 + 1 + 1 = 6, so the array is full just as the end record comes.
    s.u8(17).i32(5).i32(6);          // string[6]
    s.u8(6).i32(6).str("first");
    // This null run holds its count in one byte; the one below, of type 14, uses four.
    s.u8(13).u8(3);                  // three nulls
    s.u8(9).i32(6);                  // "first" again
    s.u8(14).i32(1);                 // one more null
    s.u8(11);
    std::string err;
    auto doc = NrbfReader::parse(s.b, &err);
    ASSERT_TRUE(doc) << err;
    const Object* arr = doc->find(5);
    ASSERT_TRUE(arr);
    ASSERT_EQ(arr->values.size(), 6u);
    EXPECT_EQ(arr->values[0].ref, 6);
    // Elements 1 to 3 come from the first run and 5 from the second; 4 between them is the
    // repeated reference.
    for (int i : {1, 2, 3, 5}) EXPECT_EQ(arr->values[size_t(i)].kind, nrbf::Value::Kind::Null);
    EXPECT_EQ(arr->values[4].ref, 6);
    EXPECT_EQ(doc->root()->values[1].integer, 77);
}

// The reason is a fragment searched for in the error text, not the whole message. PrintTo makes
// the test output show the name instead of raw bytes.
struct Hostile {
    const char* name;
    std::string bytes;
    const char* reason;
    friend void PrintTo(const Hostile& c, std::ostream* os) { *os << c.name; }
};

// The prologue is well formed, so a refusal comes from what body adds. Library id 2 is the one the
// class cases name, and no end record is appended: a body that needs one writes it.
std::string hostile(const std::function<void(Stream&)>& body) {
    Stream s;
    s.header().library(2);
    body(s);
    return s.b;
}

class NrbfHostileTest : public ::testing::TestWithParam<Hostile> {};

TEST_P(NrbfHostileTest, IsRejectedWithAReason) {
    std::string err;
    EXPECT_FALSE(NrbfReader::parse(GetParam().bytes, &err));
    EXPECT_NE(err.find(GetParam().reason), std::string::npos) << err;
}

// HugeArray is refused for its length alone, 2147483647. ArrayLongerThanFile passes that check,
// but its 60000 four-byte integers need 240000 bytes and only one follows. NullRunOverrun puts 200
// nulls into two elements. NoHeader bypasses hostile(), which would supply the header.
INSTANTIATE_TEST_SUITE_P(
    Streams, NrbfHostileTest,
    ::testing::Values(
        Hostile{"NoHeader", "\x05garbage", "no stream header"},
        Hostile{"NoEnd", hostile([](Stream& s) { s.u8(6).i32(1).str("x"); }), "truncated"},
        Hostile{"HugeArray", hostile([](Stream& s) { s.u8(15).i32(1).i32(0x7fffffff).u8(8); }), "out of bounds"},
        Hostile{"ArrayLongerThanFile", hostile([](Stream& s) { s.u8(15).i32(1).i32(60000).u8(8).u8(11); }),
                "truncated"},
        Hostile{"NegativeMembers", hostile([](Stream& s) { s.u8(5).i32(1).str("C").i32(-1); }), "out of bounds"},
        Hostile{"DuplicateId", hostile([](Stream& s) { s.u8(6).i32(1).str("a").u8(6).i32(1).str("b").u8(11); }),
                "defined twice"},
        Hostile{"NullRunOverrun",
                hostile([](Stream& s) { s.u8(17).i32(1).i32(2).u8(13).u8(200).u8(11); }), "overruns"},
        Hostile{"UntypedClass", hostile([](Stream& s) { s.u8(3).i32(1).str("C").i32(0).i32(2).u8(11); }),
                "without member types"},
        Hostile{"RemotingCall", hostile([](Stream& s) { s.u8(21); }), "unknown record type"},
        Hostile{"UndeclaredLibrary", hostile([](Stream& s) { s.u8(5).i32(1).str("C").i32(0).i32(9).u8(11); }),
                "not declared"},
        Hostile{"MissingRoot", hostile([](Stream& s) { s.u8(6).i32(3).str("a").u8(11); }), "root object"},
        Hostile{"DeepNesting", hostile([](Stream& s) {
                    // Each class holds one Object member that is another such class.
                    for (int i = 0; i < 40; ++i) s.u8(5).i32(i + 1).str("C").i32(1).str("m").u8(2).i32(2);
                }), "nested too deeply"},
        Hostile{"NullRunsPastTheValueBudget", hostile([](Stream& s) {
                    // A few bytes per array of 65536 nulls: the whole stream may not hold more values than its budget.
                    for (int i = 0; i < 8; ++i) s.u8(16).i32(i + 1).i32(65536).u8(14).i32(65536);
                    // Eight arrays of 65536 claim 524288 values in 8 * 14 = 112 bytes, so the
                    // file's size cannot serve as the limit.
                    s.u8(11);
                }), "too many values"},
        Hostile{"ReusedLayoutsPastTheValueBudget", hostile([](Stream& s) {
                    // One class of 1000 members, then objects that reuse its layout, each a few bytes.
                    s.u8(5).i32(1).str("C").i32(1000);
                    for (int i = 0; i < 1000; ++i) s.str("member" + std::to_string(i));
                    // The order is fixed: all names, a type byte per member, a primitive type byte
                    // per member, the library id, then the values of this first object.
                    for (int i = 0; i < 1000; ++i) s.u8(0);
                    for (int i = 0; i < 1000; ++i) s.u8(1);
                    s.i32(2);
                    for (int i = 0; i < 1000; ++i) s.u8(1);
                    // With the first object this makes 301000 values. Ids start at 10 to stay
                    // clear of class id 1, which each record names as the source of its layout.
                    for (int o = 0; o < 300; ++o) {
                        s.u8(1).i32(o + 10).i32(1);
                        for (int i = 0; i < 1000; ++i) s.u8(0);
                    }
                    s.u8(11);
                }), "too many values"},
        Hostile{"LibraryChainPastTheRecordBudget", hostile([](Stream& s) {
                    // Repeating a library id is no error in itself, so the count is what gets
                    // refused. The limit lies above the 20000 libraries that
                    // AChainOfLibrariesCostsNoStack reads.
                    for (int i = 0; i < 140000; ++i) s.u8(12).i32(3).u8(0);
                    s.u8(6).i32(1).str("x").u8(11);
                }), "too many records"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NrbfReader, AChainOfLibrariesCostsNoStack) {
    // Far more than the nesting limit, as a damaged file might hold before its root.
    Stream s;
    s.header();
    for (int i = 0; i < 20000; ++i) s.library(2);
    // The root need not be a class: a plain string with the root's id will do.
    s.u8(6).i32(1).str("root").u8(11);
    std::string err;
    auto doc = NrbfReader::parse(s.b, &err);
    ASSERT_TRUE(doc) << err;
    EXPECT_EQ(doc->root()->text, "root");
}

TEST(NrbfReader, ObjectsOfOneLayoutShareItsNames) {
    Stream s;
    s.header().library(2);
    // Member b is of type 2, which has no extra type byte, so the single 8 belongs to a and the
    // library id follows directly.
    s.u8(5).i32(1).str("Rec").i32(2).str("a").str("b").u8(0).u8(2).u8(8).i32(2);
    // The root holds a = 1 and a reference to object 3, which only the next record defines.
    s.i32(1).u8(9).i32(3);
    s.u8(1).i32(3).i32(1).i32(2).u8(10);  // ClassWithId: same layout, a = 2, b = null
    s.u8(11);
    std::string err;
    auto doc = NrbfReader::parse(s.b, &err);
    ASSERT_TRUE(doc) << err;
    const Object* second = doc->find(3);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->className(), "Rec");
    EXPECT_EQ(second->layout, doc->root()->layout);
    EXPECT_EQ(second->values[0].integer, 2);
    EXPECT_EQ(second->member("b"), 1);
}

}  // namespace
