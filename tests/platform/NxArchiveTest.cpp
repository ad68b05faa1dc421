/*
 * Checks the stored byte format of NxArchive, both by comparing written buffers with literal bytes
 * and by reading literal bytes back. Round trips write into an archive built without arguments,
 * take its bytes with GetBuffer and build a second, reading archive from them. TestNode carries a
 * number and a pointer, so object graphs, class records and schema numbers go through its one
 * Serialize. The other tests feed damaged bytes or simulated file faults and compare the cause
 * carried by NxArchiveException.
 */
#include "platform/archive/NxArchive.h"
#include "platform/archive/NxArchiveStringExtent.h"
#include "platform/system/NxFaultSim.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace {

// A small serializable class for archive tests: one int and a child object.
class TestNode : public NxObject {
    NX_DECLARE_SERIAL(TestNode)
public:
    int32_t value = 0;
    // Not owned: the node never frees it, so nodes may point at each other in a cycle and a test
    // that loads them deletes each one itself.
    NxObject* child = nullptr;
    // Set only while loading; it stays 0 on a node built by hand.
    uint32_t loadedSchema = 0;
    void Serialize(NxArchive& ar) override {
        // Both branches take value before child. That order is the stored layout, and the literal
        // bytes in the tests depend on it.
        if (ar.IsStoring()) {
            ar << value;
            ar.WriteObject(child);
        } else {
            // Fetched first, before ReadObject can enter Serialize again for a nested node.
            loadedSchema = ar.GetObjectSchema();
            ar >> value;
            child = ar.ReadObject();
        }
    }
};
// The stored record holds the plain schema 2, without the versionable flag. The flag lets a record
// with another number load, which leaves the handling of old layouts to Serialize.
NX_IMPLEMENT_SERIAL(TestNode, NxObject, 2 | NxVersionableSchema)

class TestFixedSchema : public NxObject {
    NX_DECLARE_SERIAL(TestFixedSchema)
};
// Without the versionable flag the schema has to match: a record that says 2 raises badSchema.
NX_IMPLEMENT_SERIAL(TestFixedSchema, NxObject, 1)

std::vector<uint8_t> bytes(std::initializer_list<int> list) {
    // Each int is cut to its low byte, so character literals and hex values mix in one list. A
    // value above 0xFF would lose its upper bits silently.
    std::vector<uint8_t> v;
    for (int b : list)
        v.push_back(static_cast<uint8_t>(b));
    return v;
}

} // namespace

// The lengths sit at the edges where the prefix changes form. 254 still fits one byte, while 255
// needs the mark 0xFF and a 16-bit length. 0xFFFD is the last 16-bit length, because 0xFFFE after
// 0xFF marks a wide string; a text of 0xFFFE characters therefore goes out as 0xFF, 0xFFFF and a
// 32-bit length.
TEST(NxArchive, StringLengthPrefixes) {
    struct Case {
        size_t length;
        std::vector<uint8_t> prefix;
    } cases[] = {
        {0, bytes({0x00})},
        {254, bytes({0xFE})},
        {255, bytes({0xFF, 0xFF, 0x00})},
        {0xFFFD, bytes({0xFF, 0xFD, 0xFF})},
        {0xFFFE, bytes({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00})},
    };
    for (const Case& c : cases) {
        NxArchive out;
        out.WriteString(std::string(c.length, 'x'));
        const auto& buf = out.GetBuffer();
        // Has to stop the test on a mismatch, since std::equal below would run past the end of a
        // buffer shorter than the prefix.
        ASSERT_EQ(buf.size(), c.prefix.size() + c.length) << c.length;
        EXPECT_TRUE(std::equal(c.prefix.begin(), c.prefix.end(), buf.begin())) << c.length;
        NxArchive in(buf);
        EXPECT_EQ(in.ReadString().size(), c.length);
        // Shows that the reader used up the prefix and the text exactly, with no byte left over.
        EXPECT_TRUE(in.AtEnd());
    }
}

TEST(NxArchive, ReadsWideStringsIntoTheCodePage) {
    // 0xFF 0xFFFE marks UTF-16; the euro sign becomes byte 0x80.
    NxArchive in(bytes({0xFF, 0xFE, 0xFF, 0x02, 0x41, 0x00, 0xAC, 0x20}));
    // The length 0x02 counts UTF-16 units, not bytes; the units 0x0041 and 0x20AC are stored low
    // byte first.
    EXPECT_EQ(in.ReadString(), std::string("A\x80"));
}

// The extent of a string is what ReadString takes from the same bytes, and 0 where it fails:
// every prefix form, wide strings, and strings damaged or cut off at each of their bytes.
TEST(NxArchive, StringExtentIsWhatReadStringTakes) {
    const struct {
        const char* name;
        std::vector<uint8_t> data;
    } cases[] = {
        {"empty", bytes({0x00})},
        {"short", bytes({0x03, 'a', 'b', 'c', 'x'})},
        {"16-bit length", bytes({0xFF, 0x02, 0x00, 'a', 'b'})},
        {"32-bit length", bytes({0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 'a'})},
        {"wide", bytes({0xFF, 0xFE, 0xFF, 0x02, 0x41, 0x00, 0xAC, 0x20, 0x00})},
        {"wide with a 16-bit length", bytes({0xFF, 0xFE, 0xFF, 0xFF, 0x01, 0x00, 0x41, 0x00})},
        {"repeated wide marker", bytes({0xFF, 0xFE, 0xFF, 0xFF, 0xFE, 0xFF, 0x00})},
        {"64-bit length", bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00})},
        {"longer than the rest", bytes({0x05, 'a', 'b'})},
        {"wide longer than the rest", bytes({0xFF, 0xFE, 0xFF, 0x02, 0x41, 0x00, 0xAC})},
    };
    for (const auto& c : cases) {
        // Runs up to and including the full size, so each case is also checked whole, and cut 0
        // covers empty input.
        for (size_t cut = 0; cut <= c.data.size(); ++cut) {
            // A copy of exactly cut bytes, so the bytes cut off are not there to be read by
            // accident.
            const std::vector<uint8_t> data(c.data.begin(),
                                            c.data.begin() + static_cast<std::ptrdiff_t>(cut));
            NxArchive in(data);
            // Stays 0 when ReadString throws, which is also what the extent gives for a string
            // that fails. For "short", cuts 0 to 3 give 0, while cuts 4 and 5 both give 4 because
            // the trailing x is not part of the string.
            size_t taken = 0;
            try {
                in.ReadString();
                taken = in.GetPosition();
            } catch (const NxArchiveException&) {
            }
            EXPECT_EQ(NxArchiveStringExtent(data.data(), data.size()), taken)
                << c.name << ", cut at " << cut;
        }
    }
}

TEST(NxArchive, Counts) {
    NxArchive out;
    out.WriteCount(3);
    // 0xFFFF is the mark for a 32-bit count, so this value cannot use the short form itself: it
    // takes six bytes, the mark and then 0x0000FFFF.
    out.WriteCount(0xFFFF);
    EXPECT_EQ(out.GetBuffer(), bytes({0x03, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}));
}

// Classes and objects draw on one running index: the class gets 1, then a, b and c get 2, 3 and 4.
// Bit 0x8000 tells a class reference from an object reference, so 0x8001 is class 1 and 0x0002 is
// a. Null is stored as 0.
TEST(NxArchive, ObjectsClassesAndBackReferences) {
    TestNode a, b, c;
    a.value = 1;
    b.value = 2;
    c.value = 3;
    a.child = &b;  // new object of a class already written: class back-reference
    b.child = &a;  // object written before: object back-reference
    NxArchive out;
    out.WriteObject(&a);
    out.WriteObject(&c);
    // clang-format off
    const auto expected = bytes({
        0xFF, 0xFF, 0x02, 0x00, 0x08, 0x00, 'T', 'e', 's', 't', 'N', 'o', 'd', 'e', // class 1
        0x01, 0x00, 0x00, 0x00,                                                     // a (object 2)
        0x01, 0x80,                                                                 // class 1 again
        0x02, 0x00, 0x00, 0x00,                                                     // b (object 3)
        0x02, 0x00,                                                                 // b.child = object 2
        0x01, 0x80, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00,                             // c (object 4), null child
    });
    // clang-format on
    EXPECT_EQ(out.GetBuffer(), expected);

    NxArchive in(out.GetBuffer());
    auto* ra = in.ReadObjectAs<TestNode>();
    auto* rc = in.ReadObjectAs<TestNode>();
    ASSERT_NE(ra, nullptr);
    auto* rb = static_cast<TestNode*>(ra->child);
    EXPECT_EQ(ra->value, 1);
    EXPECT_EQ(rb->value, 2);
    // Holds only if the reader registers a before it runs the Serialize of a, since b refers back
    // to index 2 while a is still being read.
    EXPECT_EQ(rb->child, ra);
    EXPECT_EQ(rc->value, 3);
    EXPECT_EQ(rc->child, nullptr);
    EXPECT_EQ(rb->loadedSchema, 2u) << "a class back-reference reuses the schema of its first record";
    // ra and rb point at each other and neither frees its child, so each loaded node is deleted
    // exactly once here.
    delete ra;
    delete rb;
    delete rc;
}

// The class takes index 1 and nodes[i] takes i + 2, so nodes[0x7FFE] has 0x8000 and last has
// 0x8001. These collide with the class bit of the 16-bit form, so a reference to them is the mark
// 0x7FFF followed by a 32-bit index.
TEST(NxArchive, BigIndexForms) {
    NxArchive out;
    std::vector<std::unique_ptr<TestNode>> nodes;
    for (int i = 0; i < 0x7FFF; ++i) {
        nodes.push_back(std::make_unique<TestNode>());
        out.WriteObject(nodes.back().get());
    }
    // Index 0x8000 for the next object; then it and the class written as references.
    auto last = std::make_unique<TestNode>();
    // Marks where the tail begins, so that only the last three records are compared.
    const size_t before = out.GetBuffer().size();
    out.WriteObject(last.get());
    out.WriteObject(last.get());
    out.WriteObject(nodes[0x7FFE].get());
    std::vector<uint8_t> tail(out.GetBuffer().begin() + before, out.GetBuffer().end());
    EXPECT_EQ(tail, bytes({0x01, 0x80, 0, 0, 0, 0, 0, 0,       // class ref, value 0, null child
                           0xFF, 0x7F, 0x01, 0x80, 0x00, 0x00,  // big object reference 0x8001
                           0xFF, 0x7F, 0x00, 0x80, 0x00, 0x00})); // 0x8000
    NxArchive in(out.GetBuffer());
    std::vector<std::unique_ptr<NxObject>> loaded;
    for (int i = 0; i < 0x8000; ++i)
        loaded.emplace_back(in.ReadObject());
    // The loop has read the 0x7FFF nodes and last. The two records left are references, so these
    // calls return pointers that loaded already owns, and nothing new has to be freed.
    EXPECT_EQ(in.ReadObject(), loaded.back().get());
    EXPECT_EQ(in.ReadObject(), loaded[0x7FFE].get());
}

TEST(NxArchive, SchemaChecks) {
    // A versionable class hands any stored schema to Serialize.
    NxArchive versioned(bytes({0xFF, 0xFF, 0x07, 0x00, 0x08, 0x00, 'T', 'e', 's', 't', 'N', 'o', 'd', 'e',
                               0x05, 0x00, 0x00, 0x00, 0x00, 0x00}));
    std::unique_ptr<TestNode> node(versioned.ReadObjectAs<TestNode>());
    EXPECT_EQ(node->loadedSchema, 7u);
    EXPECT_EQ(node->value, 5);
    // A fixed class refuses another schema.
    NxArchive fixed(bytes({0xFF, 0xFF, 0x02, 0x00, 0x0F, 0x00, 'T', 'e', 's', 't', 'F', 'i', 'x', 'e', 'd', 'S', 'c',
                           'h', 'e', 'm', 'a'}));
    try {
        fixed.ReadObject();
        FAIL();
    } catch (const NxArchiveException& e) {
        // The bytes stop after the class name, so the cause is what tells a refused schema from
        // data that merely ran out.
        EXPECT_EQ(e.GetCause(), NxArchiveException::badSchema);
    }
}

TEST(NxArchive, BadDataRaisesArchiveErrors) {
    TestNode a;
    a.value = 42;
    NxArchive out;
    out.WriteObject(&a);
    out.WriteString("hello");
    out.WriteCount(2);
    const auto golden = out.GetBuffer();
    // Cut at every byte: each prefix fails cleanly.
    for (size_t cut = 0; cut < golden.size(); ++cut) {
        NxArchive in(std::vector<uint8_t>(golden.begin(), golden.begin() + cut));
        // The object goes into a unique_ptr because with later cuts it is already loaded when
        // ReadString or ReadCount throws.
        EXPECT_THROW(
            {
                std::unique_ptr<NxObject> obj(in.ReadObject());
                in.ReadString();
                in.ReadCount();
            },
            NxArchiveException)
            << "cut at " << cut;
    }
    // The first two rows open a class record with 0xFFFF, schema 1 and a name length, which is 3
    // for Foo and 0x7FFF with no name behind it. The reference rows use indexes that nothing has
    // been read for. The string row claims a length of 0x7FFFFFFE with no text.
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
        NxArchiveException::Cause cause;
    } cases[] = {
        {"unknown class", bytes({0xFF, 0xFF, 0x01, 0x00, 0x03, 0x00, 'F', 'o', 'o'}), NxArchiveException::badClass},
        {"class name too long", bytes({0xFF, 0xFF, 0x01, 0x00, 0xFF, 0x7F}), NxArchiveException::badClass},
        {"class reference not read", bytes({0x05, 0x80}), NxArchiveException::badIndex},
        {"object reference not read", bytes({0x05, 0x00}), NxArchiveException::badIndex},
        {"big reference not read", bytes({0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF}), NxArchiveException::badIndex},
        {"absurd string length", bytes({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0x7F}), NxArchiveException::badCount},
    };
    for (const Case& c : cases) {
        NxArchive in(c.data);
        try {
            // The string row is picked by its name, so renaming it only in the table would send
            // its bytes to ReadObject.
            if (std::string(c.what) == "absurd string length")
                in.ReadString();
            else
                delete in.ReadObject();
            ADD_FAILURE() << c.what;
        } catch (const NxArchiveException& e) {
            EXPECT_EQ(e.GetCause(), c.cause) << c.what;
        }
    }
    // The mark 0xFFFF and then the count 0x10000000, with one byte left after it. The count itself
    // is complete, and ReadCount still has to throw.
    NxArchive counts(bytes({0xFF, 0xFF, 0x00, 0x00, 0x00, 0x10, 0x00}));
    EXPECT_THROW(counts.ReadCount(), NxArchiveException);
}

TEST(NxArchive, ExpectedClassIsChecked) {
    TestNode a;
    NxArchive out;
    out.WriteObject(&a);
    NxArchive in(out.GetBuffer());
    // The record names TestNode, which does not derive from the class asked for.
    EXPECT_THROW(in.ReadObject(NX_RUNTIME_CLASS(TestFixedSchema)), NxArchiveException);
}

TEST(NxArchive, SavesToAFileAndLoadsItBack) {
    QTemporaryDir dir;
    const QString path = dir.filePath("chart.zct");
    NxArchive out;
    // Four different bytes, so a lost or moved byte changes the value.
    out << int32_t(0x01020304);
    out.SaveToFile(path);
    NxArchive in = NxArchive::FromFile(path);
    int32_t value = 0;
    in >> value;
    EXPECT_EQ(value, 0x01020304);
}

// A save that fails at any step raises a file error and leaves the file it would have replaced
// as it was, with no temporary beside it; a load that cannot read raises a file error.
TEST(NxArchive, FailedFileStepsRaiseFileErrorsAndKeepTheOldFile) {
    const struct {
        const char* what;
        NxFault fault;
    } rows[] = {
        {"create", NxFault::fileCreate},
        {"write", NxFault::fileWrite},
        {"commit", NxFault::fileCommit},
    };
    for (const auto& row : rows) {
        QTemporaryDir dir;
        const QString path = dir.filePath("chart.zct");
        NxArchive old;
        old << int32_t(1);
        old.SaveToFile(path);
        NxArchive replacement;
        replacement << int32_t(2);
        // Set up after the old file is saved, so the fault strikes only the replacement. The hook
        // is asked at each simulated step, and returning true makes that step fail.
        NxFaultScope fault([&row](NxFault step, const QString&) { return step == row.fault; });
        try {
            replacement.SaveToFile(path);
            ADD_FAILURE() << row.what << ": no exception";
        } catch (const NxArchiveException& e) {
            EXPECT_EQ(e.GetCause(), NxArchiveException::badFile) << row.what;
        }
        // The scope object lives until the end of the loop body, so the hook is cleared by hand
        // before the old file is read back.
        NxSetFaultHook(nullptr);
        int32_t value = 0;
        NxArchive::FromFile(path) >> value;
        EXPECT_EQ(value, 1) << row.what;
        // Hidden files are listed as well, so a leftover temporary with a dot name would show.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"chart.zct"})
            << row.what;
    }

    QTemporaryDir dir;
    const QString path = dir.filePath("chart.zct");
    // Makes a real file first, so the error below comes from the failed read and not from a
    // missing path.
    NxArchive().SaveToFile(path);
    NxFaultScope unreadable([](NxFault step, const QString&) { return step == NxFault::fileRead; });
    try {
        NxArchive::FromFile(path);
        ADD_FAILURE() << "read: no exception";
    } catch (const NxArchiveException& e) {
        EXPECT_EQ(e.GetCause(), NxArchiveException::badFile);
    }
}
