#pragma once

#include <QUuid>

#include <cstdint>

namespace boost::serialization {
class access;
}

namespace Utilities {

// Information about the calibration itself.
class InfoParams {
public:
    // The archive version a new record carries.
    static constexpr int kArchiveVersion = 16;

    // A new random fingerprint, stamped with the current time.
    InfoParams();

    const QUuid& fingerprint() const { return m_fingerprint; }
    // Sets the calibration time to now (UTC seconds since 1970).
    void stampCalibrationTime();
    std::uint32_t calibrationTime() const { return m_calibrationTime; }
    float avgReprojErrorIntrinsic() const { return m_avgReprojErrorIntrinsic; }
    float avgReprojErrorHomography() const { return m_avgReprojErrorHomography; }
    void setAvgReprojErrors(float intrinsic, float homography);
    // An EProduct value.
    int product() const { return m_product; }
    void setProduct(int product) { m_product = product; }
    // Changes only by construction and by loading.
    int archiveVersion() const { return m_archiveVersion; }

    template <class Archive> void serialize(Archive& ar, unsigned int version);

private:
    friend class boost::serialization::access;

    QUuid m_fingerprint;
    std::uint32_t m_calibrationTime = 0;
    float m_avgReprojErrorIntrinsic = -1.0f;
    float m_avgReprojErrorHomography = -1.0f;
    int m_product = 0;
    int m_archiveVersion = kArchiveVersion;
};

} // namespace Utilities
