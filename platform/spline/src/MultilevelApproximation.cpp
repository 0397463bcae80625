/*
 * Fits a cubic B-spline surface to scattered samples by solving penalised least-squares equations
 * on successively finer grids. solve() picks the finest level small enough to factorise, then
 * refines its coefficients as the starting guess for each larger level, which is iterated. relax()
 * afterwards runs a set number of sweeps on the same equations, normally with a changed smoothing
 * weight. Both write to one shared coefficient grid that surface() hands out without copying, so
 * solve() has to come before the other two, and surfaces taken earlier show later changes.
 */
#include "spline/MultilevelApproximation.h"

#include "Basis.h"
#include "SampleDomain.h"

#include <Eigen/IterativeLinearSolvers>
#include <Eigen/SparseCholesky>
#include <Eigen/SparseCore>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace spline {

namespace {

using SparseMatrix = Eigen::SparseMatrix<double>;
using Triplet = Eigen::Triplet<double>;

// Levels whose lattice has at most this many coefficients are solved
// directly; above it, conjugate gradients refine the coarser solution.
constexpr std::size_t kDirectSolveLimit = 20000;
constexpr int kMaxConjugateGradientIterations = 400;

// Integrals over [0, n] (in knot units) of products of derivatives of one
// order of the n + 3 basis functions, by 4-point Gauss-Legendre quadrature,
// which is exact for these polynomials of degree six.
Eigen::MatrixXd gram(int intervals, int order)
{
    // The Gauss-Legendre nodes and weights for [-1, 1] are mapped to the unit cell: each node x
    // becomes 0.5 + 0.5 x, and the weights are halved so that they sum to 1.
    static const double nodes[4] = {0.5 - 0.5 * 0.8611363115940526, 0.5 - 0.5 * 0.3399810435848563,
        0.5 + 0.5 * 0.3399810435848563, 0.5 + 0.5 * 0.8611363115940526};
    static const double weights[4] = {0.5 * 0.3478548451374538, 0.5 * 0.6521451548625461,
        0.5 * 0.6521451548625461, 0.5 * 0.3478548451374538};
    Eigen::MatrixXd result = Eigen::MatrixXd::Zero(intervals + 3, intervals + 3);
    for (int q = 0; q < 4; ++q) {
        double b[4];
        detail::basisDerivative(order, nodes[q], b);
        // Uniform knots give each cell the same 4 x 4 block, shifted by one index per cell.
        // Entries more than 3 off the diagonal therefore stay zero, which assemble() relies on.
        for (int cell = 0; cell < intervals; ++cell)
            for (int a = 0; a < 4; ++a)
                for (int c = 0; c < 4; ++c)
                    result(cell + a, cell + c) += weights[q] * b[a] * b[c];
    }
    return result;
}

// Normal equations of one level: the samples' least-squares term plus the
// bending and stretching energies.
struct LevelSystem {
    // Holds both triangles of the symmetric matrix: relax() walks whole rows, and the conjugate
    // gradient solver is set up to use both halves.
    SparseMatrix matrix;
    Eigen::VectorXd rightHandSide;
};

// Builds (B'B + penalties) c = B'z, where a row of B holds one sample's 16 tensor-product weights.
// Samples alone can leave coefficients undetermined in empty cells; the penalties tie those to
// their neighbours. The energies are in knot units, so the same weight acts differently on grids
// of different fineness.
LevelSystem assemble(const ScatteredSamples& samples, const Domain& domain, int intervalsU, int intervalsV,
    double bendWeight, double stretchWeight)
{
    const int columns = intervalsU + 3;
    const int rows = intervalsV + 3;
    const Eigen::Index unknowns = Eigen::Index(columns) * rows;
    // Within a row i runs fastest. With 2 intervals along u there are 5 columns, so (1, 2) is
    // unknown 11. Solutions are copied straight into the grid's values, so this order has to match
    // the grid's.
    auto index = [columns](int i, int j) { return Eigen::Index(j) * columns + i; };

    std::vector<Triplet> triplets;
    const std::vector<double>& xs = *samples.x;
    const std::vector<double>& ys = *samples.y;
    const std::vector<double>& zs = *samples.z;
    // Each sample adds 16 x 16 entries, and each unknown couples to at most 7 x 7 neighbours
    // through the penalties.
    triplets.reserve(xs.size() * 256 + std::size_t(unknowns) * 49);
    Eigen::VectorXd rhs = Eigen::VectorXd::Zero(unknowns);

    for (std::size_t k = 0; k < xs.size(); ++k) {
        int ci = 0;
        int cj = 0;
        double s = 0.0;
        double t = 0.0;
        detail::locate(xs[k], domain.umin, domain.width(), intervalsU, ci, s);
        detail::locate(ys[k], domain.vmin, domain.height(), intervalsV, cj, t);
        double wu[4];
        double wv[4];
        cubicBasis(s, wu);
        cubicBasis(t, wv);
        Eigen::Index indices[16];
        double w[16];
        for (int b = 0; b < 4; ++b)
            for (int a = 0; a < 4; ++a) {
                indices[b * 4 + a] = index(ci + a, cj + b);
                w[b * 4 + a] = wu[a] * wv[b];
            }
        for (int p = 0; p < 16; ++p) {
            rhs[indices[p]] += w[p] * zs[k];
            for (int q = 0; q < 16; ++q)
                triplets.emplace_back(indices[p], indices[q], w[p] * w[q]);
        }
    }

    const Eigen::MatrixXd u0 = gram(intervalsU, 0), u1 = gram(intervalsU, 1), u2 = gram(intervalsU, 2);
    const Eigen::MatrixXd v0 = gram(intervalsV, 0), v1 = gram(intervalsV, 1), v2 = gram(intervalsV, 2);
    // Basis functions more than 3 apart share no interval, so the loops visit just the band where
    // the Gram matrices can be nonzero.
    for (int j = 0; j < rows; ++j)
        for (int jj = std::max(0, j - 3); jj <= std::min(rows - 1, j + 3); ++jj)
            for (int i = 0; i < columns; ++i)
                for (int ii = std::max(0, i - 3); ii <= std::min(columns - 1, i + 3); ++ii) {
                    // The bending energy is the integral of zuu² + 2 zuv² + zvv², and the
                    // stretching energy that of zu² + zv². Over a rectangle each splits into
                    // products of one-dimensional integrals. Bending leaves any plane unpenalised;
                    // stretching favours a constant.
                    const double bend
                        = u2(i, ii) * v0(j, jj) + 2.0 * u1(i, ii) * v1(j, jj) + u0(i, ii) * v2(j, jj);
                    const double stretch = u1(i, ii) * v0(j, jj) + u0(i, ii) * v1(j, jj);
                    triplets.emplace_back(
                        index(i, j), index(ii, jj), bendWeight * bend + stretchWeight * stretch);
                }

    LevelSystem system;
    system.matrix.resize(unknowns, unknowns);
    // Entries for the same row and column are summed here, which is what adds up the samples and
    // the penalties.
    system.matrix.setFromTriplets(triplets.begin(), triplets.end());
    system.rightHandSide = std::move(rhs);
    return system;
}

// Factorises the matrix exactly, with no starting guess. A failed factorisation throws, and
// solve() lets that reach its caller.
Eigen::VectorXd solveDirect(const LevelSystem& system)
{
    Eigen::SimplicialLDLT<SparseMatrix> solver(system.matrix);
    if (solver.info() != Eigen::Success)
        throw std::runtime_error("B-spline least-squares system could not be factorised");
    return solver.solve(system.rightHandSide);
}

// Conjugate gradients from the given guess, with an incomplete Cholesky preconditioner. If the
// preconditioner cannot be built or the iteration breaks down numerically, the system is
// factorised after all, at a higher cost in memory and time.
Eigen::VectorXd solveFrom(const LevelSystem& system, const Eigen::VectorXd& guess)
{
    Eigen::ConjugateGradient<SparseMatrix, Eigen::Lower | Eigen::Upper, Eigen::IncompleteCholesky<double>>
        solver;
    solver.setMaxIterations(kMaxConjugateGradientIterations);
    solver.setTolerance(1e-12);
    solver.compute(system.matrix);
    if (solver.info() != Eigen::Success)
        return solveDirect(system);
    Eigen::VectorXd solution = solver.solveWithGuess(system.rightHandSide, guess);
    // Running out of iterations still leaves a better surface than the guess.
    if (solver.info() != Eigen::Success && solver.info() != Eigen::NoConvergence)
        return solveDirect(system);
    return solution;
}

// Whether the sample positions span the plane rather than a point or a line:
// the smaller principal variance of the positions is not negligible next to
// the larger one.
bool spansPlane(const ScatteredSamples& samples)
{
    // The lists are read unchecked and have to be validated beforehand.
    const std::vector<double>& xs = *samples.x;
    const std::vector<double>& ys = *samples.y;
    const double n = double(xs.size());
    double mx = 0.0, my = 0.0;
    for (std::size_t k = 0; k < xs.size(); ++k) {
        mx += xs[k] / n;
        my += ys[k] / n;
    }
    double sxx = 0.0, sxy = 0.0, syy = 0.0;
    for (std::size_t k = 0; k < xs.size(); ++k) {
        const double dx = xs[k] - mx;
        const double dy = ys[k] - my;
        sxx += dx * dx;
        sxy += dx * dy;
        syy += dy * dy;
    }
    // Trace and determinant are the sum and product of the two principal variances, so the test
    // compares their ratio with about 1e-12 whatever the scale. Positions (0, 0) and (10, 10) give
    // sxx = sxy = syy = 50 and determinant 0, hence false; a single position has trace 0 and is
    // false too.
    const double trace = sxx + syy;
    const double determinant = sxx * syy - sxy * sxy;
    return trace > 0.0 && determinant > 1e-12 * trace * trace;
}

// A view, not a copy: assigning to it writes the grid's coefficients, and it is valid only while
// the grid's storage stays in place.
Eigen::Map<Eigen::VectorXd> asVector(CoefficientGrid& grid)
{
    return Eigen::Map<Eigen::VectorXd>(grid.values.data(), Eigen::Index(grid.values.size()));
}

} // namespace

CoefficientGrid refine(const CoefficientGrid& coarse)
{
    // A cubic B-spline is the sum of five half-width B-splines with weights
    // (1, 4, 6, 4, 1) / 8, centred on its knot and the two knots either side.
    // Coarse coefficient i (centred on knot i - 1) therefore feeds fine
    // coefficients 2i - 3 .. 2i + 1.
    static const double r[5] = {1.0 / 8.0, 4.0 / 8.0, 6.0 / 8.0, 4.0 / 8.0, 1.0 / 8.0};
    const int nu = coarse.intervalsU();
    const int nv = coarse.intervalsV();

    // The two directions are refined one after the other, since the basis is a product. Both
    // targets are accumulated into, so they have to start at zero.
    CoefficientGrid alongU(2 * nu, nv);
    for (int j = 0; j < coarse.rows; ++j)
        for (int i = 0; i < coarse.columns; ++i)
            for (int k = -2; k <= 2; ++k) {
                // Indices outside the grid belong to fine splines that do not reach the domain, so
                // dropping them leaves the surface unchanged. Fine coefficient 0 receives 4/8 of
                // coarse 0 and 4/8 of coarse 1; fine 1 receives 1/8, 6/8 and 1/8 of coarse 0, 1
                // and 2.
                const int fine = 2 * i - 1 + k;
                if (fine >= 0 && fine < alongU.columns)
                    alongU.at(fine, j) += r[k + 2] * coarse.at(i, j);
            }

    CoefficientGrid result(2 * nu, 2 * nv);
    for (int j = 0; j < alongU.rows; ++j)
        for (int k = -2; k <= 2; ++k) {
            const int fine = 2 * j - 1 + k;
            if (fine < 0 || fine >= result.rows)
                continue;
            for (int i = 0; i < alongU.columns; ++i)
                result.at(i, fine) += r[k + 2] * alongU.at(i, j);
        }
    return result;
}

// Validates everything but solves nothing. Members initialise in declaration order, and
// spansPlane() reads the lists unchecked, so m_domain, whose initialiser validates them, has to be
// declared before m_stretchWeight. The stretching term is added only for positions on a point or
// line, where bending alone would leave the tilt across them open.
MultilevelApproximation::MultilevelApproximation(
    const ScatteredSamples& samples, int initialIntervalsU, int initialIntervalsV, int levels)
    : m_samples(samples)
    , m_domain(detail::sampleDomain(samples))
    , m_initialIntervalsU(initialIntervalsU)
    , m_initialIntervalsV(initialIntervalsV)
    , m_levels(levels)
    , m_stretchWeight(spansPlane(samples) ? 0.0 : kDegenerateStretchWeight)
{
    if (levels < 1)
        throw std::invalid_argument("B-spline approximation needs at least one level");
    if (initialIntervalsU < 1 || initialIntervalsV < 1)
        throw std::invalid_argument("B-spline approximation needs an initial grid of at least 1 x 1");
    // The shift is capped at 31 so that a huge level count cannot overflow; 2^31 is already far
    // over the limit. From one interval, 10 levels end at 512 and are accepted, while 11 would
    // need 1024.
    const long long scale = levels - 1 < 31 ? (1LL << (levels - 1)) : (1LL << 31);
    if (initialIntervalsU * scale > kMaxIntervals || initialIntervalsV * scale > kMaxIntervals)
        throw std::invalid_argument("B-spline approximation grid would exceed 512 intervals per side");
}

// Takes effect at the next solve() or relax(); the current coefficients stay as they are. The
// negated comparison also refuses NaN.
void MultilevelApproximation::setSmoothingWeight(double weight)
{
    if (!(weight >= 0.0) || !std::isfinite(weight))
        throw std::invalid_argument("B-spline smoothing weight must be a finite number >= 0");
    m_smoothingWeight = weight;
}

void MultilevelApproximation::solve()
{
    auto unknowns = [this](int level) {
        return std::size_t(m_initialIntervalsU * (1 << level) + 3)
            * std::size_t(m_initialIntervalsV * (1 << level) + 3);
    };
    // Below the direct-solve limit a coarser level would only be a starting
    // point nobody needs, so solving starts at the finest level within it.
    int first = 0;
    // From a 1 x 1 grid, level 7 has 131 x 131 = 17161 unknowns and level 8 has 259 x 259 = 67081.
    // Nine levels therefore start at level 7, while five go straight to level 4 with a single
    // solve.
    while (first + 1 < m_levels && unknowns(first + 1) <= kDirectSolveLimit)
        ++first;

    // Kept local until every level has succeeded, so an exception leaves the published grid as it
    // was.
    CoefficientGrid grid(m_initialIntervalsU << first, m_initialIntervalsV << first);
    for (int level = first; level < m_levels; ++level) {
        // Refinement keeps the surface and doubles the intervals, so the coarser solution becomes
        // a guess of the right size.
        if (level > first)
            grid = refine(grid);
        const LevelSystem system = assemble(
            m_samples, m_domain, grid.intervalsU(), grid.intervalsV(), m_smoothingWeight, m_stretchWeight);
        const Eigen::VectorXd solution
            = unknowns(level) <= kDirectSolveLimit ? solveDirect(system) : solveFrom(system, asVector(grid));
        asVector(grid) = solution;
    }

    // Surfaces handed out earlier keep seeing this approximation's grid.
    if (m_grid)
        *m_grid = std::move(grid);
    else
        m_grid = std::make_shared<CoefficientGrid>(std::move(grid));
}

// Gauss-Seidel sweeps towards the solution for the current weight. The result depends on the
// number of sweeps as well as the weight, since nothing tests for convergence. An unsolved
// approximation is refused even for 0 iterations.
void MultilevelApproximation::relax(unsigned iterations)
{
    if (!m_grid)
        throw std::logic_error("B-spline approximation must be solved before it is relaxed");
    if (iterations == 0)
        return;
    const LevelSystem system = assemble(
        m_samples, m_domain, m_grid->intervalsU(), m_grid->intervalsV(), m_smoothingWeight, m_stretchWeight);
    // Copied to row-major order because Eigen's default stores columns, and the sweep needs the
    // entries of one row at a time.
    const Eigen::SparseMatrix<double, Eigen::RowMajor> matrix = system.matrix;
    // Coefficients change in place, so surfaces already handed out change during the sweeps.
    Eigen::Map<Eigen::VectorXd> x = asVector(*m_grid);
    for (unsigned sweep = 0; sweep < iterations; ++sweep) {
        for (Eigen::Index row = 0; row < matrix.outerSize(); ++row) {
            double diagonal = 0.0;
            // Later rows use values updated earlier in the same sweep. For 2x + y = 3 and x + 2y =
            // 3 from zero, the first sweep gives x = 1.5, y = 0.75 and the second 1.125, 0.9375,
            // closing in on 1, 1.
            double sum = system.rightHandSide[row];
            for (Eigen::SparseMatrix<double, Eigen::RowMajor>::InnerIterator it(matrix, row); it; ++it) {
                if (it.col() == row)
                    diagonal = it.value();
                else
                    sum -= it.value() * x[it.col()];
            }
            // A coefficient without a positive diagonal has nothing to determine it and keeps its
            // value.
            if (diagonal > 0.0)
                x[row] = sum / diagonal;
        }
    }
}

// The surface shares ownership of the grid, so it outlives this object yet follows any later
// solve() or relax().
std::shared_ptr<CubicSurface> MultilevelApproximation::surface() const
{
    if (!m_grid)
        throw std::logic_error("B-spline approximation must be solved before its surface is taken");
    return std::make_shared<CubicSurface>(m_grid, m_domain);
}

} // namespace spline
