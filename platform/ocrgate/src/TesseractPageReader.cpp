#include "TesseractPageReader.h"

#include "HocrPage.h"
#include "OfficeConverter.h"
#include "RecognisedPage.h"

#include <tesseract/baseapi.h>
#include <tesseract/renderer.h>

#include <leptonica/allheaders.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include <dlfcn.h>

#include <algorithm>
#include <utility>

namespace ocrgate {

namespace {

// Tesseract's recogniser asks OpenMP for a team of several threads per line,
// whose members spin while they wait. Beside other busy threads (a scan, a
// second recogniser, a build) the teams take turns with the spinners, and a
// page that reads in half a second took minutes. With dynamic teams the
// runtime gives a region only the processors the load average leaves free.
// The setting is the calling thread's; it is looked up at run time, since a
// Tesseract built without OpenMP has no such runtime.
void useDynamicOpenMpTeams()
{
    using SetDynamic = void (*)(int);
    static const auto setDynamic = reinterpret_cast<SetDynamic>(::dlsym(RTLD_DEFAULT, "omp_set_dynamic"));
    if (setDynamic)
        setDynamic(1);
}

// Tesseract reads badly below this; pages without a sound figure are taken
// as 300 dpi.
constexpr int kMinimumDotsPerMeter = 2756; // 70 dpi
constexpr int kFallbackDotsPerMeter = 11811; // 300 dpi

struct PixDeleter {
    void operator()(Pix* pix) const { pixDestroy(&pix); }
};

QString writeAtomically(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return QStringLiteral("Cannot write \"%1\": %2").arg(path, file.errorString());
    return QString();
}

QString workExtension(Ocr::EFormat format)
{
    switch (format) {
    case Ocr::Format_Text:
        return QStringLiteral("txt");
    case Ocr::Format_Html:
        return QStringLiteral("hocr");
    case Ocr::Format_Pdf:
        return QStringLiteral("pdf");
    default:
        return QString();
    }
}

tesseract::TessResultRenderer* makeRenderer(
    Ocr::EFormat format, const QByteArray& base, const char* dataFolder)
{
    switch (format) {
    case Ocr::Format_Text:
        return new tesseract::TessTextRenderer(base.constData());
    case Ocr::Format_Html:
        return new tesseract::TessHOcrRenderer(base.constData());
    case Ocr::Format_Pdf:
        return new tesseract::TessPDFRenderer(base.constData(), dataFolder, false);
    default:
        return nullptr;
    }
}

} // namespace

TesseractPageReader::TesseractPageReader(QString dataFolder, QString officeProgram)
    : m_dataFolder(std::move(dataFolder))
    , m_office(std::make_unique<OfficeConverter>(std::move(officeProgram)))
{
}

TesseractPageReader::~TesseractPageReader()
{
    if (m_api)
        m_api->End();
}

bool TesseractPageReader::load(const QString& codes)
{
    if (m_api && codes == m_codes)
        return true;
    auto api = std::make_unique<tesseract::TessBaseAPI>();
    if (codes.isEmpty()
        || api->Init(QFile::encodeName(m_dataFolder).constData(), codes.toUtf8().constData(),
               tesseract::OEM_DEFAULT)
            != 0) {
        if (m_api)
            m_api->End();
        m_api.reset();
        m_codes.clear();
        return false;
    }
    if (m_api)
        m_api->End();
    m_api = std::move(api);
    m_codes = codes;
    return true;
}

TesseractPageReader::Outcome TesseractPageReader::read(const OcrTask& task)
{
    useDynamicOpenMpTeams();
    Outcome outcome;
    if (!m_api) {
        outcome.error = QStringLiteral("No OCR language is loaded.");
        return outcome;
    }
    if (task.getImage().isNull()) {
        outcome.error = QStringLiteral("The page image is empty.");
        return outcome;
    }
    QTemporaryDir work;
    if (!work.isValid()) {
        outcome.error = QStringLiteral("Cannot make a working folder: %1").arg(work.errorString());
        return outcome;
    }

    // Tesseract takes the page from a file, which the PDF renderer also embeds.
    QImage page = task.getImage();
    if (page.dotsPerMeterX() < kMinimumDotsPerMeter || page.dotsPerMeterY() < kMinimumDotsPerMeter) {
        page.setDotsPerMeterX(kFallbackDotsPerMeter);
        page.setDotsPerMeterY(kFallbackDotsPerMeter);
    }
    const QString pagePath = work.filePath(QStringLiteral("page.png"));
    std::unique_ptr<Pix, PixDeleter> pix;
    if (page.save(pagePath, "PNG"))
        pix.reset(pixRead(QFile::encodeName(pagePath).constData()));
    if (!pix) {
        outcome.error = QStringLiteral("Cannot prepare the page image for recognition.");
        return outcome;
    }

    const QMap<Ocr::EFormat, QString> paths = task.getFormatPathMap();
    const QByteArray base = QFile::encodeName(work.filePath(QStringLiteral("out")));
    std::unique_ptr<tesseract::TessResultRenderer> renderers;
    for (auto it = paths.cbegin(); it != paths.cend(); ++it) {
        tesseract::TessResultRenderer* renderer = makeRenderer(it.key(), base, m_api->GetDatapath());
        if (renderer == nullptr)
            continue;
        if (renderers)
            renderers->insert(renderer);
        else
            renderers.reset(renderer);
    }

    bool recognised = false;
    if (renderers) {
        recognised = renderers->BeginDocument("Scan")
            && m_api->ProcessPage(
                pix.get(), 0, QFile::encodeName(pagePath).constData(), nullptr, 0, renderers.get())
            && renderers->EndDocument();
    } else {
        m_api->SetImage(pix.get());
        recognised = m_api->Recognize(nullptr) == 0;
    }
    if (!recognised) {
        m_api->Clear();
        outcome.error = QStringLiteral("Text recognition failed.");
        return outcome;
    }
    const std::unique_ptr<char[]> utf8(m_api->GetUTF8Text());
    const QStringList texts{utf8 ? QString::fromUtf8(utf8.get()) : QString()};
    const bool office = std::any_of(paths.keyBegin(), paths.keyEnd(),
        [](Ocr::EFormat format) { return (format & OfficeConverter::kFormats) != 0; });
    const RecognisedPage layout = office ? recognisedPage(*m_api) : RecognisedPage();
    m_api->Clear();
    renderers.reset(); // closes the renderers' files
    // The converters take the page as a document and as a table, made
    // once for all the office formats asked for.
    const QString documentSource = work.filePath(QStringLiteral("page.html"));
    const QString tableSource = work.filePath(QStringLiteral("page.csv"));
    QMap<Ocr::EFormat, QString> officeErrors;
    if (office) {
        writeAtomically(documentSource, pageAsHtml(layout));
        writeAtomically(tableSource, pageAsCsv(layout));
        QList<OfficeConverter::Job> jobs;
        for (auto it = paths.cbegin(); it != paths.cend(); ++it)
            if ((it.key() & OfficeConverter::kFormats) != 0)
                jobs.append(
                    {it.key() == Ocr::Format_Doc ? documentSource : tableSource, it.key(), it.value()});
        const QStringList converted = m_office->convert(jobs);
        for (int i = 0; i < jobs.size(); ++i)
            officeErrors.insert(jobs[i].format, converted.value(i));
    }

    QStringList errors;
    for (auto it = paths.cbegin(); it != paths.cend(); ++it) {
        const Ocr::EFormat format = it.key();
        const QString& target = it.value();
        if ((format & OfficeConverter::kFormats) != 0) {
            const QString error = officeErrors.value(format);
            if (error.isEmpty())
                outcome.results.insert(format, OcrResult(format, target, texts));
            else
                errors << error;
            continue;
        }
        QFile produced(QString::fromLocal8Bit(base) + QLatin1Char('.') + workExtension(format));
        if (!produced.open(QIODevice::ReadOnly)) {
            errors << QStringLiteral("No %1 output was produced.").arg(Ocr::formatSuffix(format));
            continue;
        }
        QByteArray bytes = produced.readAll();
        QString error;
        if (format == Ocr::Format_Html) {
            const QString imageName = pageImageName(target);
            bytes = hocrToHtml(bytes, pagePath, imageName);
            error = writeAtomically(QFileInfo(target).absoluteDir().filePath(imageName), [&] {
                QFile image(pagePath);
                return image.open(QIODevice::ReadOnly) ? image.readAll() : QByteArray();
            }());
        }
        if (error.isEmpty())
            error = writeAtomically(target, bytes);
        if (!error.isEmpty()) {
            errors << error;
            continue;
        }
        outcome.results.insert(format, OcrResult(format, target, texts));
    }
    // Formats asked for without a path give their text alone.
    // Only known formats' bits become an EFormat: any other value is outside
    // the enumeration's range.
    for (int shift = 0; shift < 31; ++shift) {
        const int bit = 1 << shift;
        if ((task.getFormats() & Ocr::kAllFormats & bit) == 0)
            continue;
        const auto format = static_cast<Ocr::EFormat>(bit);
        if (!paths.contains(format))
            outcome.results.insert(format, OcrResult(format, QString(), texts));
    }
    outcome.error = errors.join(QLatin1Char(' '));
    return outcome;
}

} // namespace ocrgate
