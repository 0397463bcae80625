/*
 * Builds skins for the skin tests, as folders or as zipped packages. writeSkinFolder() writes the
 * description and runs the resource compiler on a small style sheet; writeSkinPackage() has it
 * fill a work folder, then zips the two resulting files. Failures to write or compile are thrown,
 * so a test does not go on with half a skin.
 */
#include "SkinFolder.h"

#include "ZipFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <stdexcept>

namespace skintest {

std::string skinDescription(const std::string& elements)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<skin>" + elements + "</skin>\n";
}

namespace {

void writeText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

void writeSkinFolder(const QString& folder, const char* elements, const QString& styleSheet)
{
    if (!QDir().mkpath(folder))
        throw std::runtime_error("cannot make " + folder.toStdString());
    if (elements != nullptr)
        writeText(folder + QStringLiteral("/description.xml"),
            QByteArray::fromStdString(skinDescription(elements)));
    // The compiler's input lies in a folder of its own, so that it can be removed in one step and
    // just the finished pack stays in the skin.
    const QString sources = folder + QStringLiteral("/.pack-sources");
    QDir().mkpath(sources);
    writeText(sources + QStringLiteral("/macStyle.css"), styleSheet.toUtf8());
    writeText(sources + QStringLiteral("/skin.qrc"),
        "<RCC><qresource prefix=\"/\"><file>macStyle.css</file></qresource></RCC>\n");
    // Blocks until the compiler has ended. A program that cannot be started or that crashes gives
    // a negative status, so the test for non-zero covers these too. The sources are removed before
    // that test and do not stay behind after a failure.
    const int status = QProcess::execute(QStringLiteral(QP_RCC),
        {QStringLiteral("-binary"), sources + QStringLiteral("/skin.qrc"), QStringLiteral("-o"),
            folder + QStringLiteral("/skin.pack")});
    QDir(sources).removeRecursively();
    if (status != 0)
        throw std::runtime_error("rcc failed");
}

void writeSkinPackage(const QString& path, const std::string& top, const std::string& elements,
    const QString& styleSheet, const QString& workFolder)
{
    const QString folder = workFolder + QStringLiteral("/skin-build");
    // Leftovers of an earlier build must not get into this package.
    QDir(folder).removeRecursively();
    writeSkinFolder(folder, elements.c_str(), styleSheet);
    // With "Ocean" the entries are Ocean/, Ocean/description.xml and Ocean/skin.pack; with an
    // empty name the two files lie at the archive's root.
    const std::string prefix = top.empty() ? std::string() : top + "/";
    std::vector<ZipFixtureEntry> entries;
    if (!top.empty())
        entries.push_back({prefix, ""});
    entries.push_back(
        {prefix + "description.xml", readAll(folder + QStringLiteral("/description.xml")).toStdString()});
    entries.push_back({prefix + "skin.pack", readAll(folder + QStringLiteral("/skin.pack")).toStdString()});
    QFile::remove(path);
    writeZipFixture(path.toStdString(), entries);
    QDir(folder).removeRecursively();
}

} // namespace skintest
