#pragma once

#include "posegraph/Slam.h"

#include <string>
#include <vector>

namespace isam {

// A test double for code that drives an optimiser on a schedule: it records
// every call (with the properties in force at each update) and passes it on
// to the real optimiser, so estimates stay meaningful.
class RecordingSlam : public Slam {
public:
    struct UpdateCall {
        Properties properties;
        UpdateStats stats;
    };

    void setProperties(const Properties& properties) override;
    void addNode(Node* node) override;
    void addFactor(Factor* factor) override;
    void removeNode(Node* node) override;
    void removeFactor(Factor* factor) override;
    UpdateStats update() override;
    UpdateStats batchOptimization() override;
    bool save(const std::string& fileName) const override;
    std::vector<Eigen::Matrix3d> relativeCovariances(Node* a, const std::vector<Node*>& nodes) override;

    const std::vector<UpdateCall>& updates() const { return m_updates; }
    int batchCalls() const { return m_batchCalls; }
    int addedNodes() const { return m_addedNodes; }
    int addedFactors() const { return m_addedFactors; }
    int removedNodes() const { return m_removedNodes; }
    int removedFactors() const { return m_removedFactors; }
    int propertyChanges() const { return m_propertyChanges; }
    int covarianceCalls() const { return m_covarianceCalls; }
    const std::vector<std::string>& savedFiles() const { return m_saved; }
    void clearRecord();

private:
    std::vector<UpdateCall> m_updates;
    int m_batchCalls = 0;
    int m_addedNodes = 0;
    int m_addedFactors = 0;
    int m_removedNodes = 0;
    int m_removedFactors = 0;
    int m_propertyChanges = 0;
    int m_covarianceCalls = 0;
    mutable std::vector<std::string> m_saved;
};

} // namespace isam
