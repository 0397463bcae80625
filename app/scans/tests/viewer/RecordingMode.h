/*
 * Lets viewer tests check which hooks of a mode were called and in what order. The overrides do
 * nothing but add a line such as "EditMode.prepareForHide" to the journal.
 */
#pragma once

#include "scans/viewer/BaseMode.h"

#include <QGraphicsView>

#include <string>
#include <vector>

// A mode that writes every call the viewer makes on it into a journal shared
// by all modes of a test, as "<mode name>.<call>".
class RecordingMode : public Ui::BaseMode {
    Q_OBJECT
public:
    // The default cache mode differs from the CacheNone of DefaultMode. The journal is held by
    // reference and has to outlive the mode.
    RecordingMode(Ui::EMode mode, std::vector<std::string>& journal, int renderingMode = Ui::Software,
        int cacheMode = QGraphicsView::CacheBackground,
        int viewportUpdateMode = QGraphicsView::MinimalViewportUpdate)
        : BaseMode(mode, renderingMode, cacheMode, viewportUpdateMode, nullptr)
        , m_journal(journal)
    {
    }

    void prepareViewport() override { note("prepareViewport"); }
    void prepareForHide() override { note("prepareForHide"); }
    void prepareForShow() override { note("prepareForShow"); }
    // Notes the scene's size at the moment of the call, which shows whether the viewer set the
    // rectangle beforehand.
    void resetView() override { note("resetView " + rectText(sceneRect())); }

    void cancelClicked(bool notify) override
    {
        note(notify ? "cancelClicked(true)" : "cancelClicked(false)");
    }

private:
    static std::string rectText(const QRectF& r)
    {
        return std::to_string(int(r.width())) + "x" + std::to_string(int(r.height()));
    }
    void note(const std::string& call)
    {
        m_journal.push_back(Ui::modeName(mode()).toStdString() + "." + call);
    }

    std::vector<std::string>& m_journal;
};
