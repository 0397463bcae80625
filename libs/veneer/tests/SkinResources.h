#pragma once

#include "testsupport/TempDir.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QResource>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <stdexcept>

// A skin pack made for one test: small placeholder images under the given
// resource paths, compiled with the resource compiler and registered at the
// resource root until the fixture ends.
class SkinResources {
public:
    // Paths relative to the resource root, for example "images/a_1.png".
    explicit SkinResources(const QStringList& images)
    {
        const QString root = QString::fromStdString(m_dir.path().string());
        QFile qrc(root + QStringLiteral("/skin.qrc"));
        if (!qrc.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write the resource list");
        QTextStream list(&qrc);
        list << "<RCC><qresource prefix=\"/\">\n";
        for (const QString& image : images) {
            const QString file = root + QLatin1Char('/') + image;
            QImage placeholder(8, 8, QImage::Format_RGB32);
            placeholder.fill(QColor(Qt::darkCyan));
            QDir().mkpath(QFileInfo(file).path());
            if (!placeholder.save(file, "PNG"))
                throw std::runtime_error("cannot write a placeholder image");
            list << "<file>" << image << "</file>\n";
        }
        list << "</qresource></RCC>\n";
        list.flush();
        qrc.close();

        m_pack = root + QStringLiteral("/skin.rcc");
        const int status = QProcess::execute(QStringLiteral(QP_RCC),
            {QStringLiteral("-binary"), qrc.fileName(), QStringLiteral("-o"), m_pack});
        if (status != 0 || !QResource::registerResource(m_pack))
            throw std::runtime_error("cannot build or register the skin resources");
    }
    ~SkinResources() { QResource::unregisterResource(m_pack); }
    SkinResources(const SkinResources&) = delete;
    SkinResources& operator=(const SkinResources&) = delete;

private:
    testsupport::TempDir m_dir;
    QString m_pack;
};
