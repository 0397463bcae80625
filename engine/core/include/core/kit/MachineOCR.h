#pragma once

#include "core/kit/Events.h"
#include "core/kit/OcrMachineAccess.h"
#include "core/kit/Quillpad.h"

#include "core/ocr/EngineNode.h"
#include "core/ocr/OcrEngineFactory.h"

#include <boost/mpl/list.hpp>
#include <boost/signals2/connection.hpp>
#include <boost/signals2/signal.hpp>
#include <boost/statechart/custom_reaction.hpp>
#include <boost/statechart/simple_state.hpp>
#include <boost/statechart/state.hpp>
#include <boost/statechart/state_machine.hpp>
#include <boost/statechart/transition.hpp>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// Text recognition of finished scans: startOcr applies the language and hands
// the scan to the OCR engine node; the node's text goes to the listener's
// ocrTextReady and ends the run.
namespace velmor {

namespace sc = boost::statechart;
namespace mpl = boost::mpl;

inline constexpr const char* kMachineOcrLogTag = "./quillpad_kit/machine_ocr_private";

struct OcrIdle;
struct OcrRunning;

class StateMachineOCR : public sc::state_machine<StateMachineOCR, OcrIdle> {
public:
    // Enters OcrIdle, initialises the engine and feeds taskSignal into the
    // node's quality-task input.
    StateMachineOCR(Quillpad::Data* data, ocr::EngineNode& engine);
    ~StateMachineOCR() override;

    Quillpad::Data& data() const { return *m_data; }
    ocr::EngineNode& engine() const { return m_engine; }

    // Logs the event and the innermost state as errors; changes nothing.
    void unconsumed_event(const sc::event_base& event);

    // Every task emitted is pushed into the node's input; a task still waiting
    // there is replaced.
    boost::signals2::signal<void(ocr::OcrQualityTaskPtr)> taskSignal;

private:
    Quillpad::Data* m_data;
    ocr::EngineNode& m_engine;
};

struct OcrIdle : sc::simple_state<OcrIdle, StateMachineOCR> {
    using reactions = sc::transition<EvStartOcr, OcrRunning>;
};

struct OcrRunning : sc::state<OcrRunning, StateMachineOCR> {
    using reactions = mpl::list<sc::custom_reaction<EvOcrOnImage>, sc::custom_reaction<EvAbortOcr>,
        sc::transition<EvStopOcr, OcrIdle>>;

    // Keeps the request and applies its language; a language the engine
    // refuses is logged and the run goes on.
    explicit OcrRunning(my_context ctx);

    // Hands a deep copy of the image to the node; the caller's image is free
    // once this returns.
    sc::result react(const EvOcrOnImage& event);
    // Asks the engine to end early and reports the abort; the run ends when
    // the node's next text arrives.
    sc::result react(const EvAbortOcr& event);

private:
    std::vector<std::int32_t> m_firstList;
    std::int32_t m_language = 0;
    std::vector<std::int32_t> m_secondList;
};

// The OCR mutex, the machine it guards and the engine node it drives. The
// node's thread runs from construction to destruction.
class MachineOCR : public OcrMachineAccess {
public:
    // Over an engine of its own, unstarted; the machine starts it.
    MachineOCR(Quillpad::Data* data, std::unique_ptr<ocr::EngineNode> engine);
    ~MachineOCR() override;
    MachineOCR(const MachineOCR&) = delete;
    MachineOCR& operator=(const MachineOCR&) = delete;

    void processEvent(const sc::event_base& event) override;
    std::vector<std::int32_t> supportedLanguages() const override;

    std::string activeStateName();
    ocr::EngineNode& engine() { return *m_engine; }

private:
    void onTextReady(std::string text);

    std::mutex m_mutex;
    const std::unique_ptr<ocr::EngineNode> m_engine;
    std::unique_ptr<StateMachineOCR> m_stateMachine;
    Quillpad::Data* m_data;
    boost::signals2::connection m_textConnection;
};

// The node's task for a finished scan: a deep copy of its 4-byte pixels
// (rows = height, columns = width) at its resolution, without binarisation.
// An image without pixels gives an empty picture, which the node answers with
// an empty text.
ocr::OcrQualityTaskPtr qualityTaskFor(const Image& image);

// How the facade's recognition machines are made.
struct MachineOcrOptions {
    std::int32_t engineKind = ocr::EOcrEngineKind_Faked;
    // Where the node writes its prepared pictures; none when empty.
    std::string debugFolder;
};

Quillpad::OcrMachineFactory machineOcrFactory(MachineOcrOptions options = MachineOcrOptions());

// Makes the facade build a MachineOCR in every initialize; call before its first use.
void registerMachineOCR(MachineOcrOptions options = MachineOcrOptions());

} // namespace velmor
