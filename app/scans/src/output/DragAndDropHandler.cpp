/*
 * Prepares a private copy of a produced file in a "DragOut" folder below the temporary directory,
 * and starts native drags. The copy is made in a fixed order: check the source, secure the folder,
 * clear an earlier copy, copy, then set the mode. A failing step ends the work with a logged
 * reason and a null string. Starting a drag makes no copy; it passes on the paths it is given.
 */
#include "scans/output/DragAndDropHandler.h"

#include "store/ScanLog.h"

#include "logbook/GenericLazySingleton.h"
#include "logbook/PathsPool.h"
#include "logbook/PrivateFolder.h"
#include "services/text/FileNames.h"
#include "veneer/QLogger.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Filer {

namespace {

// Returns the null string that makeDragCopy hands out as its failure value, so each failing step
// can end in a single return.
QString fail(QString* error, const QString& text)
{
    QLOG_WARN(scans_detail::fileTransferLogger()) << text;
    if (error != nullptr)
        *error = text;
    return QString();
}

} // namespace

DragAndDropHandler::DragAndDropHandler(QWidget* parent)
    : m_drag(std::make_unique<NativeDragQt>(parent))
{
    qDebug() << "DragAndDropHandler";
}

DragAndDropHandler::~DragAndDropHandler() = default;

void DragAndDropHandler::startDrag(const QString& filePath, const QString& sourceFilePath)
{
    m_drag->drag(filePath, sourceFilePath);
}

QString DragAndDropHandler::dragFolder()
{
    const QString& temp = pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance()->tempDir();
    return QDir(temp).absoluteFilePath(QStringLiteral("DragOut"));
}

QString DragAndDropHandler::makeDragCopy(const QString& producedFile, QString* error)
{
    const QFileInfo produced(producedFile);
    if (!produced.isFile())
        return fail(error, QStringLiteral("No file to drag at \"%1\"").arg(producedFile));
    const QString folder = dragFolder();
    if (!pb_utilities::ensurePrivateFolder(folder))
        return fail(error, QStringLiteral("Cannot make the private drag folder \"%1\"").arg(folder));
    QString copy = folder + QLatin1Char('/') + Utilities::safeFileName(produced.fileName());
    // exists() follows links and is false for a dangling one, so links are tested for separately.
    // The old entry has to go because QFile::copy refuses to overwrite.
    if (QFileInfo(copy).exists() || QFileInfo(copy).isSymLink()) {
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        if (!QFile::remove(copy))
            return fail(error, QStringLiteral("Cannot replace the earlier drag copy \"%1\"").arg(copy));
    }
    // The folder is the user's alone, so the copy is never readable by others
    // before its mode is set.
    if (!QFile::copy(producedFile, copy))
        return fail(error, QStringLiteral("Cannot copy \"%1\" to \"%2\"").arg(producedFile, copy));
    if (!QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner)) {
        // A copy that could not be given its private mode is not left behind.
        QFile::remove(copy);
        return fail(error, QStringLiteral("Cannot make the drag copy \"%1\" private").arg(copy));
    }
    return copy;
}

} // namespace Filer
