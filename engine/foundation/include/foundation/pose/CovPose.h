#pragma once

#include "foundation/pose/Pose.h"

#include <boost/numeric/ublas/storage.hpp>
#include <boost/numeric/ublas/symmetric.hpp>

#include <iosfwd>

class QTextStream;

namespace Utilities::Types::Basic {

using CovMatrix3Base = boost::numeric::ublas::symmetric_matrix<double, boost::numeric::ublas::lower,
    boost::numeric::ublas::row_major, boost::numeric::ublas::bounded_array<double, 6>>;

// Symmetric 3x3 covariance of (x, y, phi), packed as its lower triangle row
// by row: e0 = (0,0), e1 = (1,0), e2 = (1,1), e3 = (2,0), e4 = (2,1), e5 = (2,2).
// A zero matrix after construction.
class CovMatrix3 : public CovMatrix3Base {
public:
    static constexpr std::size_t kStorageSize = 6;

    CovMatrix3()
        : CovMatrix3Base(3)
    {
        clear();
    }
    CovMatrix3(const CovMatrix3Base& other)
        : CovMatrix3Base(other)
    {
    }
    using CovMatrix3Base::operator=;

    // Stored element k of the packed lower triangle.
    double element(std::size_t k) const { return data()[k]; }
    double& element(std::size_t k) { return data()[k]; }

    // A diagonal covariance with the given variances.
    static CovMatrix3 diagonal(double varianceX, double varianceY, double variancePhi);
};

// Compares the six stored elements; sizes are not compared.
bool operator==(const CovMatrix3& a, const CovMatrix3& b);
bool operator!=(const CovMatrix3& a, const CovMatrix3& b);

// A pose with its covariance.
struct CovPose {
    pose2 pose;
    CovMatrix3 covariance;

    CovPose() = default;
    CovPose(const pose2& p, const CovMatrix3& c)
        : pose(p)
        , covariance(c)
    {
    }
};

// Poses component-wise, covariances element-wise.
CovPose operator+(const CovPose& a, const CovPose& b);
CovPose& operator+=(CovPose& a, const CovPose& b);
bool operator==(const CovPose& a, const CovPose& b);
bool operator!=(const CovPose& a, const CovPose& b);

// One text line of nine numbers, "x y phi e0 e1 e2 e3 e4 e5", with the
// stream's number settings and no line end. Reading leaves a failed stream
// status for the caller to check.
QTextStream& operator<<(QTextStream& stream, const CovPose& p);
QTextStream& operator>>(QTextStream& stream, CovPose& p);
// The same nine numbers on a standard stream (diagnostic prints).
std::ostream& operator<<(std::ostream& stream, const CovPose& p);

} // namespace Utilities::Types::Basic
