/*
 * Checks, through a fake viewer that logs its calls, how the host swaps viewers and what it does
 * with none. The host gets a factory, a callback told of each new viewer and the reports to pass
 * on. In the first test the viewer and the test share one call log, so its order shows the old
 * viewer losing its reports before the new one gets them.
 */
#include "controller/ViewerHost.h"
#include "controller/FakeViewer.h"

#include <gtest/gtest.h>

namespace {

using controllertest::Calls;
using controllertest::FakeViewer;

// A viewer that notes where it is told to report.
class ReportingViewer : public FakeViewer {
public:
    explicit ReportingViewer(Calls& calls)
        : FakeViewer(calls)
        , m_calls(calls)
    {
    }
    void setReports(shell::ViewerReports given) override
    {
        // Which entry is logged hangs on stopRequested being set; it is read before given is moved
        // on to the base class.
        m_calls.push_back(given.stopRequested ? "viewer.reports" : "viewer.noReports");
        FakeViewer::setReports(std::move(given));
    }

private:
    Calls& m_calls;
};

TEST(ViewerHostTest, ARebuiltViewerReportsAndTheOldOneNoLonger)
{
    Calls calls;
    std::vector<shell::Viewer*> made;
    std::vector<shell::Viewer*> told;
    int stops = 0;
    shell::ViewerHost host({[&] {
                                auto viewer = std::make_unique<ReportingViewer>(calls);
                                made.push_back(viewer.get());
                                return viewer;
                            },
        [&](shell::Viewer& viewer) { told.push_back(&viewer); }, {[&] { ++stops; }, {}, {}, {}}});
    EXPECT_EQ(host.viewer(), nullptr);

    host.rebuild();
    ASSERT_EQ(made.size(), 1U);
    EXPECT_EQ(host.viewer().get(), made[0]);
    static_cast<ReportingViewer*>(made[0])->reports.stopRequested();
    EXPECT_EQ(stops, 1);
    host.rebuild();
    ASSERT_EQ(made.size(), 2U);
    EXPECT_EQ(host.viewer().get(), made[1]);
    // Both lists hold addresses in order of creation, so equality means one notice for each viewer
    // made.
    EXPECT_EQ(told, made);
    EXPECT_EQ(calls, (Calls{"viewer.reports", "viewer.noReports", "viewer.reports"}));

    calls.clear();
    host.retranslate();
    host.reInitUi();
    host.close();
    EXPECT_EQ(calls,
        (Calls{"edit.retranslateUi", "scan.retranslateUi", "scan.initUi", "edit.refreshView",
            "viewer.noReports"}));
    EXPECT_EQ(host.viewer(), nullptr);
}

TEST(ViewerHostTest, WithoutAViewerEveryRequestIsSafe)
{
    int made = 0;
    // A missing viewer has two causes here: there is no factory, or the factory returns null.
    for (const bool factory : {false, true}) {
        shell::ViewerHost host({factory ? std::function<std::unique_ptr<shell::Viewer>()>([&] {
                                    ++made;
                                    return std::unique_ptr<shell::Viewer>();
                                })
                                        : nullptr,
            {}, {}});
        host.rebuild();
        host.retranslate();
        host.reInitUi();
        host.close();
        EXPECT_EQ(host.viewer(), nullptr);
    }
    // The first pass has no factory; in the second, rebuild() calls it once and the three later
    // requests do not try again.
    EXPECT_EQ(made, 1);
}

} // namespace
