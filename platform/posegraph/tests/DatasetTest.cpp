// Batch solves of the public planar benchmarks from the odometry initial
// guess, against their known converged χ². Skipped where the datasets are
// not beside the repository.
#include "posegraph/G2o.h"
#include "posegraph/LoadedGraph.h"
#include "posegraph/Slam.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

std::string datasetPath(const std::string& name)
{
    return std::string(QP_POSEGRAPH_DATA_DIR) + "/" + name;
}

struct Reference {
    // The name is relative to the data directory, and its part before the first dot also becomes
    // the test's name suffix.
    const char* file;
    double chi2;
};

class Dataset : public ::testing::TestWithParam<Reference> { };

} // namespace

TEST_P(Dataset, BatchSolveReachesTheReferenceError)
{
    const std::string path = datasetPath(GetParam().file);
    // GTEST_SKIP returns from the test body, so the reader below never runs on a missing file.
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << path << " not found";
    isam::LoadedGraph graph(isam::readG2oFile(path));
    isam::Slam slam;
    isam::Properties p;
    p.quiet = true;
    slam.setProperties(p);
    graph.addTo(slam);
    const isam::UpdateStats stats = slam.update();
    EXPECT_TRUE(stats.batch);
    EXPECT_TRUE(stats.converged);
    // The tolerance is relative, one percent of the reference: 45.0 allows 0.45 either way, 3549.0
    // allows 35.49.
    EXPECT_NEAR(graph.chi2(), GetParam().chi2, 0.01 * GetParam().chi2);
}

INSTANTIATE_TEST_SUITE_P(Planar, Dataset,
    ::testing::Values(Reference{"intel.g2o", 45.0}, Reference{"CSAIL.g2o", 40.6},
        Reference{"manhattan.g2o", 3549.0}, Reference{"city10000.g2o", 512.0}),
    [](const ::testing::TestParamInfo<Reference>& info) {
        std::string name = info.param.file;
        // GoogleTest accepts only letters, digits and underscores in these names, so the extension
        // has to go: "intel.g2o" becomes "intel". Two files that differ only after the first dot
        // would collide.
        return name.substr(0, name.find('.'));
    });

TEST(DatasetMit, ConvergesFromItsPoorFirstGuess)
{
    const std::string path = datasetPath("MIT.g2o");
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << path << " not found";
    isam::LoadedGraph graph(isam::readG2oFile(path));
    isam::Slam slam;
    isam::Properties p;
    p.quiet = true;
    slam.setProperties(p);
    graph.addTo(slam);
    // Must be read before update(), which moves the estimates that graph.chi2() is evaluated at.
    const double initial = graph.chi2();
    const isam::UpdateStats stats = slam.update();
    EXPECT_TRUE(stats.converged);
    // The relative bound is the stricter of the two while the initial χ² is below 8e8, since 1e-6
    // times 8e8 is 800.
    EXPECT_LT(graph.chi2(), 1e-6 * initial);
    EXPECT_LT(graph.chi2(), 800.0);
}
