#include "core/kit/MachineOCR.h"

#include "core/kit/CallbackListenerQuillpad.h"
#include "core/kit/QuillpadData.h"
#include "core/kit/StateMachine.h"

#include "core/ocr/LanguageTable.h"

#include "foundation/logging/BaseLogger.h"

#include <opencv2/core/mat.hpp>

#include <exception>

namespace velmor {

namespace {

BaseLogger& logger()
{
    return LoggerSingleton::instance();
}

// Binarisation stays off for scans: the node's smoothing is enough for the engine.
constexpr std::int32_t kNoThreshold = -1;

} // namespace

ocr::OcrQualityTaskPtr qualityTaskFor(const Image& image)
{
    cv::Mat copy;
    if (image.getData() != nullptr && image.getWidth() > 0 && image.getHeight() > 0) {
        const cv::Mat pixels(image.getHeight(), image.getWidth(), CV_8UC4,
            const_cast<std::uint8_t*>(image.getData()), static_cast<std::size_t>(image.getWidth()) * 4);
        copy = pixels.clone();
    }
    ocr::OcrQualityTaskPtr task(new ocr::OcrQualityTask());
    task->image = ocr::ImagePtr(new ocr::ImageClone(std::move(copy)));
    task->resolution = image.getDpi();
    task->thresholdBlockSize = kNoThreshold;
    task->thresholdOffset = kNoThreshold;
    return task;
}

StateMachineOCR::StateMachineOCR(Quillpad::Data* data, ocr::EngineNode& engine)
    : m_data(data)
    , m_engine(engine)
{
    initiate();
    if (!m_engine.initialize(m_data->fileIO))
        logger().logError(kMachineOcrLogTag, "Error: Could not initialize the OCR engine !");
    auto& input = m_engine.input1();
    taskSignal.connect([&input](const ocr::OcrQualityTaskPtr& task) { input(task); });
}

StateMachineOCR::~StateMachineOCR()
{
    terminate();
}

void StateMachineOCR::unconsumed_event(const sc::event_base& event)
{
    logger().logError(kMachineOcrLogTag, "Unconsumed event found: %s", typeNameOf(typeid(event)).c_str());
    const std::string state
        = state_begin() != state_end() ? typeNameOf(typeid(*state_begin())) : std::string();
    logger().logError(kMachineOcrLogTag, "In state: %s", state.c_str());
}

OcrRunning::OcrRunning(my_context ctx)
    : my_base(ctx)
{
    if (const auto* start = dynamic_cast<const EvStartOcr*>(triggering_event())) {
        m_firstList = start->settings.firstList;
        m_language = start->settings.language;
        m_secondList = start->settings.secondList;
    }
    if (!outermost_context().engine().setLanguage(ocr::LanguageTable::lookupEngineLanguage(m_language)))
        logger().logWarning(kMachineOcrLogTag, "Could not set language");
}

sc::result OcrRunning::react(const EvOcrOnImage& event)
{
    if (event.image != nullptr)
        outermost_context().taskSignal(qualityTaskFor(*event.image));
    return discard_event();
}

sc::result OcrRunning::react(const EvAbortOcr&)
{
    outermost_context().engine().abort();
    if (CallbackListenerQuillpad* listener = outermost_context().data().listener())
        listener->eventNotification(ENotif_OcrAborted);
    return discard_event();
}

MachineOCR::MachineOCR(Quillpad::Data* data, std::unique_ptr<ocr::EngineNode> engine)
    : m_engine(std::move(engine))
    , m_stateMachine(std::make_unique<StateMachineOCR>(data, *m_engine))
    , m_data(data)
{
    m_textConnection
        = m_engine->textReady.connect([this](std::string text) { onTextReady(std::move(text)); });
    m_engine->start();
}

MachineOCR::~MachineOCR()
{
    m_textConnection.disconnect();
    // A text handler already running finishes before the machine goes.
    m_engine->stop();
    m_stateMachine.reset();
}

void MachineOCR::processEvent(const sc::event_base& event)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stateMachine->process_event(event);
}

std::vector<std::int32_t> MachineOCR::supportedLanguages() const
{
    std::vector<std::int32_t> languages;
    for (const std::int32_t language : m_engine->getSupportedLanguages())
        languages.push_back(ocr::LanguageTable::lookupPublicLanguage(language));
    return languages;
}

std::string MachineOCR::activeStateName()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_stateMachine->state_begin() != m_stateMachine->state_end()
        ? typeNameOf(typeid(*m_stateMachine->state_begin()))
        : std::string();
}

void MachineOCR::onTextReady(std::string text)
{
    // The listener hears the text without any engine lock held.
    if (CallbackListenerQuillpad* listener = m_data->listener())
        listener->ocrTextReady(std::move(text));
    processEvent(EvStopOcr());
}

Quillpad::OcrMachineFactory machineOcrFactory(MachineOcrOptions options)
{
    return [options = std::move(options)](Quillpad::Data& data) -> std::shared_ptr<OcrMachineAccess> {
        std::unique_ptr<ocr::EngineNode> engine = ocr::createOcrEngine(options.engineKind);
        if (!options.debugFolder.empty()) {
            try {
                engine->setDebugParent(options.debugFolder);
            } catch (const std::exception& e) {
                logger().logWarning(kMachineOcrLogTag, "No OCR debug images: %s", e.what());
            }
        }
        return std::make_shared<MachineOCR>(&data, std::move(engine));
    };
}

void registerMachineOCR(MachineOcrOptions options)
{
    registerOcrMachineFactory(machineOcrFactory(std::move(options)));
}

} // namespace velmor
