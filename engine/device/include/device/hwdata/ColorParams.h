#pragma once

#include "device/hwdata/SamplingPoint.h"
#include "device/hwdata/UserDataDefaults.h"

#include <QList>

namespace boost::serialization {
class access;
}

namespace Utilities {

// Colour calibration: the calibration's colour samples (list 0 black, list 1
// white), camera exposure and gains, and the colour balancer's model.
class ColorParams {
public:
    ColorParams();
    explicit ColorParams(const UserDataDefaults& defaults);

    SamplingPointLists samplingPoints() const { return m_samplingPoints; }
    void setSamplingPoints(const SamplingPointLists& lists);
    // std::out_of_range when that list does not exist.
    SamplingPointList& firstSamplingPoints() { return m_samplingPoints.at(0); }
    const SamplingPointList& firstSamplingPoints() const { return m_samplingPoints.at(0); }
    SamplingPointList& secondSamplingPoints() { return m_samplingPoints.at(1); }
    const SamplingPointList& secondSamplingPoints() const { return m_samplingPoints.at(1); }

    int exposureTimeUs() const { return m_exposureTimeUs; }
    void setExposureTimeUs(int value) { m_exposureTimeUs = value; }
    double imagerGain() const { return m_imagerGain; }
    void setImagerGain(double value) { m_imagerGain = value; }
    int gainR() const { return m_gainR; }
    int gainG() const { return m_gainG; }
    int gainB() const { return m_gainB; }
    void setGains(int red, int green, int blue);

    const double* lambda() const { return m_lambda; }
    void setLambda(const double (&lambda)[3]);
    double lambdaNormFactor() const { return m_lambdaNormFactor; }
    void setLambdaNormFactor(double value) { m_lambdaNormFactor = value; }
    // lambda[0] / lambdaNormFactor, unguarded: a zero factor gives inf or NaN.
    double normalizedLambda() const { return m_lambda[0] / m_lambdaNormFactor; }

    int nurbsModelSize() const { return m_nurbsModelSize; }
    void setNurbsModelSize(int value) { m_nurbsModelSize = value; }
    const float* nurbsSmoothingFactors() const { return m_nurbsSmoothingFactors; }
    void setNurbsSmoothingFactors(const float (&factors)[3]);
    int nurbsNSmoothingIterations() const { return m_nurbsNSmoothingIterations; }
    void setNurbsNSmoothingIterations(int value) { m_nurbsNSmoothingIterations = value; }

    QList<int> clipOffsetList() const;
    // Takes the first four values; missing ones are left as they are.
    void setClipOffset(const QList<int>& offsets);

    template <class Archive> void serialize(Archive& ar, unsigned int version);

private:
    friend class boost::serialization::access;

    SamplingPointLists m_samplingPoints;
    int m_exposureTimeUs = 0;
    double m_imagerGain = 0.0;
    int m_gainR = 0;
    int m_gainG = 0;
    int m_gainB = 0;
    double m_lambda[3] = {-1.0, -1.0, -1.0};
    double m_lambdaNormFactor = -1.0;
    int m_nurbsModelSize = 5;
    float m_nurbsSmoothingFactors[3] = {};
    int m_nurbsNSmoothingIterations = 100;
    int m_clipOffset[4] = {};
};

} // namespace Utilities
