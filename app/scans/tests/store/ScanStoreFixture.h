/*
 * Prepares the surroundings in which the scan store tests run and supplies their test data.
 * SetUp() switches the swap files on, so a test that needs another setting changes it before it
 * creates its scans. The image helpers work as a pair: one fills images with telling bytes, the
 * other compares such bytes raw.
 */
#pragma once

#include "logbook/PathsPool.h"
#include "settings/TemporarySettingsFolders.h"
#include "testsupport/Application.h"
#include "testsupport/TempDir.h"
#include "veneer/ConfigUi.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QString>

#include <cstring>

// Settings, home and temporary folder of the test's own, so swap files of
// parallel test processes never meet.
class ScanStoreFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Static, so one home serves the whole test process, while m_settings is new for each
        // test.
        static testsupport::TempHome home;
        testsupport::coreApplication();
        ASSERT_TRUE(m_settings.isValid());
        setFileFormat(1);
    }

    static void setFileFormat(int value)
    {
        pb_utilities::ConfigUi().set(configUi::scanManagerFileFormat, value);
    }
    static void setMemoryMapping(bool on) { pb_utilities::ConfigUi().set(configUi::enableMemoryMapping, on); }

    static QString tempDir()
    {
        return pb_utilities::GenericLazySingleton<pb_utilities::PathsPool>::instance()->tempDir();
    }

    // Every byte depends on its place and the seed, so swapped lines,
    // channels or images show.
    static QImage patterned(
        int width, int height, QImage::Format format = QImage::Format_ARGB32, int seed = 0)
    {
        QImage image(width, height, format);
        // Byte 2 of row 1 with seed 1, for example, is 14 + 13 + 31 = 58. The two resolutions
        // below differ too, so swapped axes show.
        for (int y = 0; y < height; ++y) {
            uchar* line = image.scanLine(y);
            for (int i = 0; i < image.bytesPerLine(); ++i)
                line[i] = static_cast<uchar>(i * 7 + y * 13 + seed * 31);
        }
        image.setDotsPerMeterX(3780 + seed);
        image.setDotsPerMeterY(2835 + seed);
        return image;
    }

    static bool samePixels(const QImage& a, const QImage& b)
    {
        // The byte counts are compared first, so memcmp() stays inside both buffers. Resolution is
        // not compared.
        return a.size() == b.size() && a.format() == b.format() && a.sizeInBytes() == b.sizeInBytes()
            && std::memcmp(a.constBits(), b.constBits(), static_cast<size_t>(a.sizeInBytes())) == 0;
    }

    static QByteArray readAll(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static void writeAll(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        // A failing ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    platform::settings::TemporarySettingsFolders m_settings;
};
