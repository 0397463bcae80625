/*
 * Gives each solver built on this base its own FullPoseSolver to work with.
 */
#include "tracking/match/CovPoseSolverAbstract.h"

namespace Core::Registration::Matching::FeatureBased::PoseSolver {

CovPoseSolverAbstract::CovPoseSolverAbstract()
    : m_solver(std::make_shared<FullPoseSolver>())
{
}

} // namespace Core::Registration::Matching::FeatureBased::PoseSolver
