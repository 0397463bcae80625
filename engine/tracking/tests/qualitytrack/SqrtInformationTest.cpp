#include "tracking/qualitytrack/SqrtInformation.h"

#include <Eigen/LU>
#include <gtest/gtest.h>

using Core::Registration::QualityTrack::GraphOptimization::packCovariance;
using Core::Registration::QualityTrack::GraphOptimization::sqrtInformation;
using Utilities::Types::Basic::CovMatrix3;

namespace {
CovMatrix3 packed(std::initializer_list<double> values)
{
    CovMatrix3 c;
    std::size_t k = 0;
    for (double v : values)
        c.element(k++) = v;
    return c;
}

Eigen::Matrix3d dense(const CovMatrix3& c)
{
    Eigen::Matrix3d m;
    m << c.element(0), c.element(1), c.element(3), c.element(1), c.element(2), c.element(4), c.element(3),
        c.element(4), c.element(5);
    return m;
}
} // namespace

TEST(SqrtInformationTest, WeightsTheInverseCovariance)
{
    struct Case {
        const char* name;
        CovMatrix3 covariance;
        bool diagonal;
    };
    const Case cases[] = {
        {"diagonal", packed({1e-6, 0.0, 1e-6, 0.0, 0.0, 0.001}), true},
        {"tiny couplings count as none", packed({2e-4, 1e-11, 3e-4, -1e-11, 1e-11, 1e-5}), true},
        {"small couplings are kept", packed({2e-4, 1e-9, 3e-4, -1e-9, 1e-9, 1e-5}), false},
        {"correlated", packed({4e-4, 1e-4, 3e-4, 2e-5, -1e-5, 5e-5}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Eigen::Matrix3d r = sqrtInformation(c.covariance);
        EXPECT_TRUE(r.isUpperTriangular(0.0));
        EXPECT_EQ(r.isDiagonal(0.0), c.diagonal);
        const Eigen::Matrix3d information = dense(c.covariance).inverse();
        EXPECT_TRUE((r.transpose() * r).isApprox(information, c.diagonal ? 1e-4 : 1e-9));
    }
    const Eigen::Matrix3d weak = sqrtInformation(packed({1e-6, 0.0, 1e-6, 0.0, 0.0, 0.001}));
    EXPECT_NEAR(weak(0, 0), 1000.0, 1e-9);
    EXPECT_NEAR(weak(2, 2), 31.6227766, 1e-6);
}

TEST(SqrtInformationTest, PacksTheLowerTriangle)
{
    Eigen::Matrix3d m;
    m << 1, 2, 4, 2, 3, 5, 4, 5, 6;
    const CovMatrix3 c = packCovariance(m);
    for (std::size_t k = 0; k < 6; ++k)
        EXPECT_EQ(c.element(k), static_cast<double>(k + 1));
}
