#include "HwdataTestSupport.h"

#include "hwdata/UserDataArchive.h"

#include "device/hwdata/HardwareDataSerializer.h"
#include "foundation/exceptions/EngineExceptions.h"
#include "testsupport/RecordingLog.h"
#include "testsupport/TempDir.h"

#include <QFile>

#include <boost/archive/binary_oarchive.hpp>
#include <boost/property_tree/ptree.hpp>

#include <gtest/gtest.h>

#include <fstream>

using namespace hwdatatest;
using Utilities::HardwareDataSerializer;
using Utilities::UserData;
namespace Exceptions = Utilities::Exceptions;

namespace {

int fromBytes(UserData& data, const Bytes& bytes)
{
    return HardwareDataSerializer::fromString(
        data, reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
}

QString qPath(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

void writeFile(const std::filesystem::path& path, const QByteArray& contents)
{
    std::ofstream out(path, std::ios::binary);
    out.write(contents.constData(), contents.size());
}

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

TEST(HwdataSerializer, TrailingBytesAreNotPartOfTheArchive)
{
    const QByteArray form = HardwareDataSerializer::toString(fixedRecord());
    const QByteArray signedForm = form + QByteArray(256, '\x5A');
    UserData data = fixedRecord();
    EXPECT_EQ(
        HardwareDataSerializer::fromString(data, signedForm.constData(), signedForm.size()), form.size());
}

TEST(HwdataSerializer, NativeBinaryArchivesAreReadThroughTheFallback)
{
    UserData original = fixedRecord();
    original.roiParams().setRoi(3, 4, 643, 324);
    std::stringbuf buffer;
    {
        boost::archive::binary_oarchive archive(buffer);
        Utilities::UserDataArchive::save(archive, original);
    }
    const std::string native = buffer.str() + "tail";
    UserData data = fixedRecord();
    EXPECT_EQ(HardwareDataSerializer::fromString(data, native.data(), static_cast<int>(native.size())),
        static_cast<int>(native.size()) - 4);
    EXPECT_EQ(HardwareDataSerializer::toString(data), HardwareDataSerializer::toString(original));
}

TEST(HwdataSerializer, BytesOfNeitherKindGiveMinusOneAndLeaveTheRecord)
{
    const UserData before = fixedRecord();
    UserData data = before;
    for (const Bytes& bytes : {Bytes{0x16, 0x01, 0x0A, 0x00}, Bytes{0x16}, Bytes(40, 0x16)}) {
        EXPECT_EQ(fromBytes(data, bytes), -1);
        EXPECT_TRUE(data == before);
    }
    // A native signature claiming an absurd length is no native archive
    // either, and costs no allocation.
    Bytes hugeLength{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
    hugeLength.resize(64, 's');
    EXPECT_EQ(fromBytes(data, hugeLength), -1);
}

TEST(HwdataSerializer, NewerLibraryVersionIsAVersionError)
{
    Bytes newer = goldenArchive();
    newer[2] = 0x0B;
    UserData data = fixedRecord();
    try {
        fromBytes(data, newer);
        FAIL();
    } catch (const Exceptions::WrongArchiveVersionException& e) {
        EXPECT_EQ(e.errorCode(), 3008);
        EXPECT_EQ(e.message(),
            "Unknown archive version detected (unsupported version). Please update your scan "
            "software.");
    }
}

TEST(HwdataSerializer, EveryTruncationIsCorruptedData)
{
    const Bytes golden = goldenArchive();
    for (std::size_t length = 0; length < golden.size(); ++length) {
        UserData data = fixedRecord();
        try {
            HardwareDataSerializer::fromString(
                data, reinterpret_cast<const char*>(golden.data()), static_cast<int>(length));
            ADD_FAILURE() << "read " << length << " bytes";
        } catch (const Exceptions::BadUserDataException& e) {
            EXPECT_EQ(e.errorCode(), 3001) << length;
            EXPECT_NE(e.message().find("Error converting the string to user data: "), std::string::npos);
        }
    }
}

TEST(HwdataSerializer, ACorruptCountIsRefusedWithoutAllocatingForIt)
{
    Bytes archive = goldenArchive();
    // The list-of-lists count (01 02 after its preamble): claim 2^56 lists.
    const Bytes listCount{0x00, 0x00, 0x01, 0x02, 0x00, 0x00, 0x00};
    auto at = std::search(archive.begin(), archive.end(), listCount.begin(), listCount.end());
    ASSERT_NE(at, archive.end());
    const std::size_t countAt = static_cast<std::size_t>(at - archive.begin()) + 2;
    archive.erase(archive.begin() + countAt, archive.begin() + countAt + 2);
    const Bytes huge{0x08, 0, 0, 0, 0, 0, 0, 0, 0x01};
    archive.insert(archive.begin() + countAt, huge.begin(), huge.end());
    UserData data = fixedRecord();
    EXPECT_THROW(fromBytes(data, archive), Exceptions::BadUserDataException);
}

TEST(HwdataSerializer, AnArchiveBeyondTheStringCapacityCannotBeWritten)
{
    UserData data = fixedRecord();
    Utilities::SamplingPoint point;
    point.x = 1000;
    point.y = -1000;
    point.values = {{200, 201, 202}};
    data.colorParams().setSamplingPoints({Utilities::SamplingPointList(4000, point), {}});
    try {
        HardwareDataSerializer::toString(data);
        FAIL();
    } catch (const Exceptions::BadUserDataException& e) {
        EXPECT_EQ(e.errorCode(), 3001);
    }
}

class HwdataSerializerConfig : public ConfigHome { };

TEST_F(HwdataSerializerConfig, FileFormRoundTripsAndKeepsLibraryVersion10)
{
    testsupport::TempDir dir;
    UserData original = fixedRecord();
    original.infoParams().setProduct(7);
    const auto path = dir / "0001abcd.bin";
    HardwareDataSerializer::saveToFile(original, qPath(path));
    EXPECT_EQ(readFile(path).rfind("22 serialization::archive 10 ", 0), 0u);

    UserData loaded;
    HardwareDataSerializer::loadFromFile(loaded, qPath(path));
    EXPECT_EQ(HardwareDataSerializer::toString(loaded), HardwareDataSerializer::toString(original));

    // Overwriting truncates.
    UserData other = fixedRecord();
    HardwareDataSerializer::saveToFile(other, qPath(path));
    HardwareDataSerializer::loadFromFile(loaded, qPath(path));
    EXPECT_TRUE(loaded == other);

    // The record's own file constructors.
    EXPECT_TRUE(UserData(qPath(path), false) == other);
    const auto bytePath = dir / "record.bytes";
    writeFile(bytePath, HardwareDataSerializer::toString(original));
    EXPECT_TRUE(UserData(qPath(bytePath), true) == original);
}

TEST(HwdataSerializer, FileErrorsHaveTheirCodes)
{
    testsupport::TempDir dir;
    const UserData data = fixedRecord();
    UserData target = fixedRecord();
    struct Case {
        const char* what;
        std::function<void()> call;
        int code;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"load a missing path",
            [&] { HardwareDataSerializer::loadFromFile(target, qPath(dir / "missing.bin")); }, 1002,
            "Cannot load hardware userData from file: file not found."},
        {"save to a directory", [&] { HardwareDataSerializer::saveToFile(data, qPath(dir.path())); }, 1002,
            "Error writing user data to file: the path points to a directory."},
        {"save into a missing folder",
            [&] { HardwareDataSerializer::saveToFile(data, qPath(dir / "no-such-folder" / "x.bin")); }, 3001,
            "Error converting the string to user data: "},
        {"load a directory", [&] { HardwareDataSerializer::loadFromFile(target, qPath(dir.path())); }, 3001,
            "Error converting the string to user data: "},
    };
    for (const Case& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.what;
        } catch (const Exceptions::BaseException& e) {
            EXPECT_EQ(e.errorCode(), c.code) << c.what;
            EXPECT_EQ(e.message().rfind(c.message, 0), 0u) << c.what << ": " << e.message();
        }
    }
    EXPECT_THROW(HardwareDataSerializer::loadFromFile(target, qPath(dir / "missing.bin")),
        Exceptions::FileNotFoundException);
}

TEST(HwdataSerializer, FilesThatAreNoTextArchiveOrEndEarlyAreCorrupted)
{
    testsupport::TempDir dir;
    const auto stringForm = dir / "string.bin";
    writeFile(stringForm, HardwareDataSerializer::toString(fixedRecord()));
    const auto cut = dir / "cut.bin";
    HardwareDataSerializer::saveToFile(fixedRecord(), qPath(cut));
    const std::string text = readFile(cut);
    writeFile(cut, QByteArray::fromStdString(text.substr(0, text.size() / 2)));
    const auto newer = dir / "newer.bin";
    writeFile(newer, QByteArray::fromStdString("22 serialization::archive 99 " + text.substr(29)));

    UserData target = fixedRecord();
    EXPECT_THROW(
        HardwareDataSerializer::loadFromFile(target, qPath(stringForm)), Exceptions::BadUserDataException);
    EXPECT_THROW(HardwareDataSerializer::loadFromFile(target, qPath(cut)), Exceptions::BadUserDataException);
    EXPECT_THROW(
        HardwareDataSerializer::loadFromFile(target, qPath(newer)), Exceptions::WrongArchiveVersionException);
}

TEST(HwdataSerializer, OldFileVersionIsLoggedAndPassedOn)
{
    testsupport::TempDir dir;
    const auto path = dir / "old.bin";
    HardwareDataSerializer::saveToFile(fixedRecord(), qPath(path));
    std::string text = readFile(path);
    // The roi section's class version follows the header and its tracking flag.
    const std::string roiPreamble = "22 serialization::archive 10 0 16 ";
    ASSERT_EQ(text.rfind(roiPreamble, 0), 0u);
    text.replace(0, roiPreamble.size(), "22 serialization::archive 10 0 6 ");
    writeFile(path, QByteArray::fromStdString(text));

    testsupport::RecordingLog log;
    UserData target = fixedRecord();
    EXPECT_THROW(
        HardwareDataSerializer::loadFromFile(target, qPath(path)), Exceptions::WrongArchiveVersionException);
    EXPECT_TRUE(log.contains("The selected file contains an old version of UserData."));
}

TEST_F(HwdataSerializerConfig, AByteFileThatDoesNotOpenLeavesTheDefaults)
{
    testsupport::TempDir dir;
    const UserData data(qPath(dir / "missing.bytes"), true);
    EXPECT_EQ(data.colorParams().exposureTimeUs(), 270);
    EXPECT_EQ(data.infoParams().archiveVersion(), 16);
}

TEST(HwdataSerializer, PropertyTreeOfTheDefaults)
{
    const UserData data = fixedRecord();
    const boost::property_tree::ptree tree = HardwareDataSerializer::toPropertyTree(data);
    EXPECT_EQ(tree.get<std::string>("color.nurbsModelSize"), "5");
    EXPECT_EQ(
        tree.get<std::string>("color.lambda"), "[-1.0000000000e+00, -1.0000000000e+00, -1.0000000000e+00]");
    EXPECT_EQ(tree.get<std::string>("color.clipOffset"), "[91, 92, 93, 94]");
    EXPECT_EQ(tree.get<std::string>("undistortion.focalLength"), "1.0700000000e+03");
    EXPECT_EQ(tree.get<std::string>("undistortion.distModel"), "Pellomar (Ostrid)");
    EXPECT_EQ(tree.get<std::string>("roi.roiX0"), "-2");
    EXPECT_EQ(tree.get<std::string>("info.archiveVersion"), "16");
    const std::string fingerprint = tree.get<std::string>("info.fingerprint");
    EXPECT_EQ(fingerprint.size(), 38u);
    EXPECT_EQ(fingerprint.front(), '{');

    std::vector<std::string> sections;
    for (const auto& child : tree)
        sections.push_back(child.first);
    EXPECT_EQ(sections, (std::vector<std::string>{"color", "undistortion", "sensor", "roi", "info"}));
    EXPECT_EQ(tree.get_child("sensor").size(), 9u);
    EXPECT_EQ(tree.get_child("info").size(), 5u);
}

TEST(HwdataSerializer, FuzzCorpusInputsAreReadOrRefusedCleanly)
{
    const std::filesystem::path corpus = std::filesystem::path(QP_TEST_DATA_DIR) / "hwdata" / "corpus";
    int read = 0, files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        const std::string bytes = readFile(entry.path());
        ++files;
        UserData data = fixedRecord();
        try {
            const int consumed
                = HardwareDataSerializer::fromString(data, bytes.data(), static_cast<int>(bytes.size()));
            ASSERT_LE(consumed, static_cast<int>(bytes.size())) << entry.path();
            if (consumed <= 0)
                continue;
            ++read;
            const QByteArray written = HardwareDataSerializer::toString(data);
            UserData again = fixedRecord();
            EXPECT_EQ(HardwareDataSerializer::fromString(again, written.constData(), written.size()),
                written.size());
            EXPECT_EQ(HardwareDataSerializer::toString(again), written) << entry.path();
        } catch (const Exceptions::BaseException&) {
        }
    }
    EXPECT_GT(files, 10);
    EXPECT_GT(read, 5);
}
