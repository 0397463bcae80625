/*
 * Counts and logs calls to a Slam while passing them on unchanged. Counters go up before the base
 * call, so calls that throw are counted too; update() is logged only once it has returned.
 */
#include "posegraph/RecordingSlam.h"

namespace isam {

void RecordingSlam::setProperties(const Properties& properties)
{
    ++m_propertyChanges;
    Slam::setProperties(properties);
}

void RecordingSlam::addNode(Node* node)
{
    ++m_addedNodes;
    Slam::addNode(node);
}

void RecordingSlam::addFactor(Factor* factor)
{
    ++m_addedFactors;
    Slam::addFactor(factor);
}

void RecordingSlam::removeNode(Node* node)
{
    ++m_removedNodes;
    Slam::removeNode(node);
}

void RecordingSlam::removeFactor(Factor* factor)
{
    ++m_removedFactors;
    Slam::removeFactor(factor);
}

UpdateStats RecordingSlam::update()
{
    // The properties are taken before the update runs, so the entry shows the settings it started
    // with.
    UpdateCall call{properties(), {}};
    call.stats = Slam::update();
    m_updates.push_back(call);
    return call.stats;
}

UpdateStats RecordingSlam::batchOptimization()
{
    ++m_batchCalls;
    return Slam::batchOptimization();
}

bool RecordingSlam::save(const std::string& fileName) const
{
    // Logged before saving, so a name whose save fails is listed as well.
    m_saved.push_back(fileName);
    return Slam::save(fileName);
}

std::vector<Eigen::Matrix3d> RecordingSlam::relativeCovariances(Node* a, const std::vector<Node*>& nodes)
{
    ++m_covarianceCalls;
    return Slam::relativeCovariances(a, nodes);
}

void RecordingSlam::clearRecord()
{
    // Clears only the record; the graph and its estimates stay.
    m_updates.clear();
    m_batchCalls = m_addedNodes = m_addedFactors = m_removedNodes = m_removedFactors = 0;
    m_propertyChanges = m_covarianceCalls = 0;
    m_saved.clear();
}

} // namespace isam
