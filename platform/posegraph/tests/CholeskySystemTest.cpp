#include "CholeskySystem.h"

#include <Eigen/Dense>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using isam::BlockRows;
using isam::CholeskySystem;

namespace {

// A 3 x 3 block of entries uniform in [-1, 1).
Eigen::Matrix3d randomBlock(std::mt19937& rng)
{
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    Eigen::Matrix3d m;
    for (int k = 0; k < 9; ++k)
        m(k / 3, k % 3) = uniform(rng);
    return m;
}

// A CholeskySystem beside the dense matrix it should hold.
class CholeskySystemTest : public ::testing::Test {
protected:
    static constexpr int active = 6;
    static constexpr int capacity = 9;
    static constexpr int n = 3 * capacity;

    void SetUp() override
    {
        // A chain of blocks with two longer couplings.
        std::vector<std::vector<int>> rows(active);
        for (int j = 1; j < active; ++j)
            rows[static_cast<size_t>(j)].push_back(j - 1);
        rows[4].insert(rows[4].begin(), 1);
        rows[5].insert(rows[5].begin(), 0);
        system.setPattern(rows, capacity);
        dense = Eigen::MatrixXd::Identity(n, n);
        dense.topLeftCorner(3 * active, 3 * active).setZero();
        for (int j = 0; j < active; ++j) {
            addBlock(j, j, randomSpd());
            for (int i : rows[static_cast<size_t>(j)])
                addBlock(i, j, randomBlock(rng));
        }
        b = Eigen::VectorXd::Zero(n);
        b.head(3 * active).setRandom();
    }

    Eigen::Matrix3d randomSpd()
    {
        const Eigen::Matrix3d m = randomBlock(rng);
        return m * m.transpose() + 8.0 * Eigen::Matrix3d::Identity();
    }
    void addBlock(int i, int j, const Eigen::Matrix3d& block)
    {
        if (i == j) {
            system.addDiagonalBlock(j, block);
            dense.block<3, 3>(3 * i, 3 * j) += block;
        } else {
            system.addOffDiagonalBlock(i, j, block);
            dense.block<3, 3>(3 * i, 3 * j) += block;
            dense.block<3, 3>(3 * j, 3 * i) += block.transpose();
        }
    }
    Eigen::VectorXd delta() const { return Eigen::Map<const Eigen::VectorXd>(system.delta().data(), n); }
    Eigen::VectorXd expected() const { return dense.ldlt().solve(b); }

    std::mt19937 rng{5};
    std::uniform_real_distribution<double> uniform{-1.0, 1.0};
    CholeskySystem system;
    Eigen::MatrixXd dense;
    Eigen::VectorXd b;
};

// The block rows of a chain of `active` nodes with up to `loops` random
// links back to earlier nodes, each row ascending and without repeats.
std::vector<std::vector<int>> randomLoopPattern(int active, int loops, std::mt19937& rng)
{
    std::vector<std::vector<int>> rows(static_cast<size_t>(active));
    for (int j = 1; j < active; ++j)
        rows[static_cast<size_t>(j)].push_back(j - 1);
    for (int l = 0; l < loops && active > 2; ++l) {
        const int j = 2 + static_cast<int>(rng() % static_cast<unsigned>(active - 2));
        rows[static_cast<size_t>(j)].push_back(static_cast<int>(rng() % static_cast<unsigned>(j - 1)));
    }
    for (auto& r : rows) {
        std::sort(r.begin(), r.end());
        r.erase(std::unique(r.begin(), r.end()), r.end());
    }
    return rows;
}

} // namespace

TEST_F(CholeskySystemTest, SolvesAndInvertsLikeDenseAlgebra)
{
    ASSERT_TRUE(system.factorize());
    Eigen::VectorXd x(n);
    system.solve(b.data(), x.data());
    EXPECT_LT((x - expected()).cwiseAbs().maxCoeff(), 1e-12);

    const std::vector<int> columns{2, 9, 10, 17};
    const Eigen::MatrixXd inverse = dense.inverse();
    const Eigen::MatrixXd part = system.inverseEntries(columns);
    for (size_t r = 0; r < columns.size(); ++r)
        for (size_t c = 0; c < columns.size(); ++c)
            EXPECT_NEAR(part(static_cast<Eigen::Index>(r), static_cast<Eigen::Index>(c)),
                inverse(columns[r], columns[c]), 1e-12);

    system.startIncremental(b.data());
    EXPECT_LT((delta() - expected()).cwiseAbs().maxCoeff(), 1e-12);
}

TEST_F(CholeskySystemTest, UpdatesDowndatesAndNewRowsMatchAFreshSolve)
{
    ASSERT_TRUE(system.factorize());
    system.startIncremental(b.data());

    // A rank-2 update coupling blocks 0 and 5 (a loop closure), with its change of b.
    system.beginStep();
    Eigen::VectorXd c1 = Eigen::VectorXd::Zero(n);
    Eigen::VectorXd c2 = Eigen::VectorXd::Zero(n);
    for (int k : {0, 1, 2, 15, 16, 17}) {
        c1[k] = uniform(rng);
        c2[k] = uniform(rng);
    }
    for (const Eigen::VectorXd* c : {&c1, &c2}) {
        std::vector<int> rows;
        std::vector<double> values;
        for (int k = 0; k < n; ++k)
            if ((*c)[k] != 0.0) {
                rows.push_back(k);
                values.push_back((*c)[k]);
            }
        system.addUpdateColumn(rows.data(), values.data(), static_cast<int>(rows.size()));
        dense += *c * c->transpose();
    }
    for (int k : {1, 16}) {
        system.addRightHandSide(k, 0.5);
        b[k] += 0.5;
    }
    ASSERT_TRUE(system.applyUpdate());

    // Block 6 joins through the next update: a factor coupling it to blocks
    // 2 and 5, then the downdate that takes its placeholder out.
    system.beginStep();
    Eigen::MatrixXd a = Eigen::MatrixXd::Zero(3, n);
    for (int r = 0; r < 3; ++r)
        for (int k : {6, 7, 8, 15, 16, 17, 18, 19, 20})
            a(r, k) = uniform(rng) + (k - 18 == r ? 3.0 : 0.0);
    for (int r = 0; r < 3; ++r) {
        std::vector<int> rows;
        std::vector<double> values;
        for (int k = 0; k < n; ++k)
            if (a(r, k) != 0.0) {
                rows.push_back(k);
                values.push_back(a(r, k));
            }
        system.addUpdateColumn(rows.data(), values.data(), static_cast<int>(rows.size()));
    }
    for (int k : {7, 18, 20}) {
        system.addRightHandSide(k, 0.25);
        b[k] += 0.25;
    }
    ASSERT_TRUE(system.applyUpdate());
    system.join(6);
    ASSERT_TRUE(system.applyUpdate(true));
    // The placeholder was the identity: the new block's rows are exactly AᵀA.
    dense.block<3, 3>(18, 18).setZero();
    dense += a.transpose() * a;
    EXPECT_EQ(system.activeBlocks(), 7);

    std::vector<int> changed;
    ASSERT_TRUE(system.backSubstitute(0.0, changed));
    EXPECT_LT((delta() - expected()).cwiseAbs().maxCoeff(), 1e-10);
    EXPECT_FALSE(changed.empty());

    // Taking the second column out again.
    system.beginStep();
    std::vector<int> rows{0, 1, 2, 15, 16, 17};
    std::vector<double> values;
    for (int k : rows)
        values.push_back(c2[k]);
    system.addUpdateColumn(rows.data(), values.data(), 6);
    ASSERT_TRUE(system.applyUpdate(true));
    dense -= c2 * c2.transpose();
    changed.clear();
    ASSERT_TRUE(system.backSubstitute(0.0, changed));
    EXPECT_LT((delta() - expected()).cwiseAbs().maxCoeff(), 1e-10);
}

TEST_F(CholeskySystemTest, BackSubstitutionStopsWhereCorrectionsFade)
{
    ASSERT_TRUE(system.factorize());
    system.startIncremental(b.data());
    const Eigen::VectorXd before = delta();
    // A tiny change of b at the top block: with a large tolerance only the
    // changed path is solved again, with none every block is exact.
    system.beginStep();
    const int rows[3] = {15, 16, 17};
    const double values[3] = {1e-3, 0.0, 0.0};
    system.addUpdateColumn(rows, values, 3);
    system.addRightHandSide(15, 1e-6);
    b[15] += 1e-6;
    dense(15, 15) += 1e-6;
    ASSERT_TRUE(system.applyUpdate());
    std::vector<int> changed;
    ASSERT_TRUE(system.backSubstitute(1.0, changed));
    EXPECT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed.front(), 5);
    EXPECT_LT((delta() - before).head(15).cwiseAbs().maxCoeff(), 1e-300);
    EXPECT_LT((delta() - expected()).cwiseAbs().maxCoeff(), 1e-6);
}

TEST_F(CholeskySystemTest, InverseEntriesMatchTheDenseInverseAfterAnUpdate)
{
    ASSERT_TRUE(system.factorize());
    system.startIncremental(b.data());
    // A loop closure between blocks 0 and 5 fills the columns on its path,
    // so that the columns read below have grown in place.
    system.beginStep();
    for (int r = 0; r < 3; ++r) {
        const int rows[6] = {0, 1, 2, 15, 16, 17};
        double values[6];
        Eigen::VectorXd c = Eigen::VectorXd::Zero(n);
        for (int k = 0; k < 6; ++k) {
            values[k] = uniform(rng);
            c[rows[k]] = values[k];
        }
        system.addUpdateColumn(rows, values, 6);
        dense += c * c.transpose();
    }
    ASSERT_TRUE(system.applyUpdate());
    const Eigen::MatrixXd inverse = dense.inverse();

    // Lists as callers make them: one block, unsorted, paths that merge
    // late or not at all, a variable listed twice, a free block.
    const std::vector<std::vector<int>> lists{
        {15, 16, 17},
        {9, 10, 11, 0, 1, 2},
        {17, 3, 12, 4, 8},
        {6, 6, 13},
        {2, 24, 16},
        {15, 16, 17, 0, 1, 2, 9, 10, 11},
    };
    // Kept from list to list, as a caller that asks again and again keeps
    // it: what a larger list left there must not show in a smaller one's.
    std::vector<double> kept;
    for (const std::vector<int>& variables : lists) {
        const Eigen::MatrixXd part = system.inverseEntries(variables);
        ASSERT_EQ(part.rows(), static_cast<Eigen::Index>(variables.size()));
        ASSERT_EQ(part.cols(), static_cast<Eigen::Index>(variables.size()));
        for (size_t r = 0; r < variables.size(); ++r)
            for (size_t c = 0; c < variables.size(); ++c)
                EXPECT_NEAR(part(static_cast<Eigen::Index>(r), static_cast<Eigen::Index>(c)),
                    inverse(variables[r], variables[c]), 1e-12)
                    << "entry (" << variables[r] << ", " << variables[c] << ")";
        // The same entries, to the bit, whatever order the variables come in.
        const std::vector<int> reversed(variables.rbegin(), variables.rend());
        const Eigen::MatrixXd back = system.inverseEntries(reversed);
        const Eigen::Index last = part.rows() - 1;
        for (Eigen::Index r = 0; r <= last; ++r)
            for (Eigen::Index c = 0; c <= last; ++c)
                EXPECT_EQ(back(last - r, last - c), part(r, c));
        // In groups of three: the entries within a group and with the first
        // group to the bit, the others zero; into the kept storage the same.
        if (variables.size() % 3 != 0)
            continue;
        const Eigen::MatrixXd grouped = system.inverseEntries(variables, 3);
        ASSERT_EQ(grouped.rows(), part.rows());
        system.inverseEntries(variables, 3, kept);
        ASSERT_EQ(kept.size(), variables.size() * variables.size());
        for (Eigen::Index r = 0; r <= last; ++r)
            for (Eigen::Index c = 0; c <= last; ++c) {
                const bool wanted = r / 3 == c / 3 || r < 3 || c < 3;
                EXPECT_EQ(grouped(r, c), wanted ? part(r, c) : 0.0) << "entry " << r << ", " << c;
                EXPECT_EQ(kept[static_cast<size_t>(c * (last + 1) + r)], grouped(r, c))
                    << "kept entry " << r << ", " << c;
            }
    }
}

namespace {
std::vector<std::vector<int>> lists(const BlockRows& rows)
{
    std::vector<std::vector<int>> out;
    for (size_t j = 0; j < rows.size(); ++j)
        out.emplace_back(rows[j].begin(), rows[j].end());
    return out;
}
} // namespace

TEST(CholeskySystemPattern, RowsFromPairsAscendWithoutRepeatsAndKeepTheirStorage)
{
    // Unordered, repeated couplings and rows without any; a second build
    // with fewer pairs reuses the first one's arrays.
    std::vector<std::pair<int, int>> pairs{{3, 2}, {1, 0}, {3, 0}, {3, 2}, {5, 1}, {3, 1}, {1, 0}};
    BlockRows rows;
    rows.assign(6, pairs);
    const std::vector<std::vector<int>> expected{{}, {0}, {}, {0, 1, 2}, {}, {1}};
    EXPECT_EQ(lists(rows), expected);
    EXPECT_EQ(rows.entries(), 5U);
    const int* storage = rows[0].begin();
    pairs = {{2, 1}};
    rows.assign(3, pairs);
    EXPECT_EQ(lists(rows), (std::vector<std::vector<int>>{{}, {}, {1}}));
    EXPECT_EQ(rows[0].begin(), storage);
    pairs.clear();
    rows.assign(0, pairs);
    EXPECT_TRUE(rows.empty());
}

TEST(CholeskySystemPattern, TakingAPatternLeavesThePreviousRowsAndSolvesLikeACopy)
{
    // Two systems on one chain pattern, one copied and one taken over; the
    // second then takes a pattern with a long coupling, and hands back the chain.
    const std::vector<std::vector<int>> chain{{}, {0}, {1}, {2}};
    BlockRows rows;
    rows.assign(chain);
    CholeskySystem copied;
    CholeskySystem taken;
    copied.setPattern(chain, 5);
    taken.takePattern(rows, 5);
    BlockRows loop;
    loop.assign(std::vector<std::vector<int>>{{}, {0}, {1}, {0, 2}});
    taken.takePattern(loop, 5);
    EXPECT_EQ(lists(loop), chain);

    Eigen::MatrixXd dense = Eigen::MatrixXd::Identity(15, 15);
    dense.topLeftCorner(12, 12).setZero();
    const Eigen::Matrix3d coupling = 0.5 * Eigen::Matrix3d::Ones();
    for (int j = 0; j < 4; ++j) {
        const Eigen::Matrix3d diagonal = (6.0 + j) * Eigen::Matrix3d::Identity();
        taken.addDiagonalBlock(j, diagonal);
        dense.block<3, 3>(3 * j, 3 * j) += diagonal;
    }
    for (const auto& [i, j] : {std::pair{0, 1}, {1, 2}, {2, 3}, {0, 3}}) {
        taken.addOffDiagonalBlock(i, j, coupling);
        dense.block<3, 3>(3 * i, 3 * j) += coupling;
        dense.block<3, 3>(3 * j, 3 * i) += coupling.transpose();
    }
    ASSERT_TRUE(taken.factorize());
    Eigen::VectorXd b = Eigen::VectorXd::LinSpaced(15, 1.0, 2.0);
    b.tail(3).setZero();
    Eigen::VectorXd x(15);
    taken.solve(b.data(), x.data());
    EXPECT_LT((x - dense.ldlt().solve(b)).cwiseAbs().maxCoeff(), 1e-12);
    EXPECT_EQ(copied.activeBlocks(), taken.activeBlocks());
}

TEST(CholeskySystemPattern, RefusesRowsThatDoNotAscendAboveTheirBlock)
{
    const std::vector<std::vector<std::vector<int>>> bad{
        {{}, {1}}, // a block coupled to itself
        {{}, {}, {3}}, // to a later block
        {{}, {}, {1, 0}}, // rows out of order
        {{}, {}, {0, 0}}, // a row twice
        {{}, {-1}}, // before the first block
    };
    for (const auto& rows : bad) {
        CholeskySystem system;
        EXPECT_THROW(system.setPattern(rows, 6), std::invalid_argument);
        EXPECT_FALSE(system.hasFactor());
    }
}

TEST(CholeskySystemPattern, FactorOfRandomLoopPatternsHasTheFillOfEliminationAndSolvesLikeDenseAlgebra)
{
    // Chains with random long couplings (loop closures), of several sizes
    // and numbers of free blocks: the factor holds exactly the entries that
    // eliminating the blocks in order creates, and solves like dense algebra.
    struct Case {
        int active;
        int free;
        int loops;
    };
    const Case cases[] = {{1, 0, 0}, {2, 3, 0}, {5, 0, 3}, {12, 4, 6}, {30, 30, 20}, {60, 8, 60}};
    std::mt19937 rng(11);
    for (const Case& c : cases) {
        const std::vector<std::vector<int>> rows = randomLoopPattern(c.active, c.loops, rng);
        // The block pattern of the factor, by eliminating the blocks in order.
        std::vector<std::vector<bool>> filled(
            static_cast<size_t>(c.active), std::vector<bool>(static_cast<size_t>(c.active)));
        for (int j = 0; j < c.active; ++j)
            for (int i : rows[static_cast<size_t>(j)])
                filled[static_cast<size_t>(j)][static_cast<size_t>(i)] = true;
        for (int k = 0; k < c.active; ++k)
            for (int a = k + 1; a < c.active; ++a)
                for (int b2 = a + 1; b2 < c.active; ++b2)
                    if (filled[static_cast<size_t>(a)][static_cast<size_t>(k)]
                        && filled[static_cast<size_t>(b2)][static_cast<size_t>(k)])
                        filled[static_cast<size_t>(b2)][static_cast<size_t>(a)] = true;
        long expectedEntries = 3L * c.free;
        for (int j = 0; j < c.active; ++j)
            for (int i = 0; i < j; ++i)
                expectedEntries += filled[static_cast<size_t>(j)][static_cast<size_t>(i)] ? 9 : 0;
        expectedEntries += 6L * c.active;

        CholeskySystem system;
        const int capacity = c.active + c.free;
        const int n = 3 * capacity;
        system.setPattern(rows, capacity);
        Eigen::MatrixXd dense = Eigen::MatrixXd::Identity(n, n);
        dense.topLeftCorner(3 * c.active, 3 * c.active).setZero();
        for (int j = 0; j < c.active; ++j) {
            const Eigen::Matrix3d m = randomBlock(rng);
            const Eigen::Matrix3d diagonal = m * m.transpose()
                + (8.0 + 2.0 * static_cast<double>(rows[static_cast<size_t>(j)].size()))
                    * Eigen::Matrix3d::Identity();
            system.addDiagonalBlock(j, diagonal);
            dense.block<3, 3>(3 * j, 3 * j) += diagonal;
            for (int i : rows[static_cast<size_t>(j)]) {
                const Eigen::Matrix3d coupling = randomBlock(rng);
                system.addOffDiagonalBlock(i, j, coupling);
                dense.block<3, 3>(3 * i, 3 * j) += coupling;
                dense.block<3, 3>(3 * j, 3 * i) += coupling.transpose();
            }
        }
        ASSERT_TRUE(system.factorize()) << c.active << " blocks";
        Eigen::VectorXd b = Eigen::VectorXd::Zero(n);
        b.head(3 * c.active).setRandom();
        system.startIncremental(b.data());
        EXPECT_EQ(system.factorEntries(), expectedEntries) << c.active << " blocks";
        const Eigen::VectorXd delta = Eigen::Map<const Eigen::VectorXd>(system.delta().data(), n);
        EXPECT_LT((delta - dense.ldlt().solve(b)).cwiseAbs().maxCoeff(), 1e-10) << c.active << " blocks";
    }
}

TEST(CholeskySystemPattern, BlockFactorisationIsBitForBitTheLibrarysRowByRowOne)
{
    // Random loop patterns, with and without free blocks, with diagonals
    // from barely to well conditioned (rounding that any change of the
    // order of operations would show): two systems with the same values,
    // one factorised by blocks and one by the library's scalar rows, must
    // solve and invert to the same bits, also after an incremental step;
    // an indefinite matrix fails in both. The block side is one system
    // throughout, so that later patterns reuse the arrays of earlier
    // factors (larger, smaller, after a failure).
    struct Case {
        int active;
        int free;
        int loops;
        double conditioning; // added to the diagonal
        bool definite;
    };
    const Case cases[] = {{1, 0, 0, 4.0, true}, {2, 2, 0, 1e-3, true}, {7, 0, 4, 1e-6, true},
        {40, 9, 25, 0.5, true}, {120, 64, 90, 1e-4, true}, {25, 5, 12, 0.1, false}, {10, 3, 5, 0.2, true}};
    std::mt19937 rng(23);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    CholeskySystem blocks;
    for (const Case& c : cases) {
        const std::vector<std::vector<int>> rows = randomLoopPattern(c.active, c.loops, rng);
        const int capacity = c.active + c.free;
        const int n = 3 * capacity;
        CholeskySystem scalar;
        blocks.setPattern(rows, capacity);
        scalar.setPattern(rows, capacity);
        // H = AᵀA of random factors (positive semidefinite, with zeros
        // exactly where the pattern has them) plus the conditioning.
        for (int j = 0; j < c.active; ++j) {
            const Eigen::Matrix3d m = randomBlock(rng);
            Eigen::Matrix3d diagonal = m * m.transpose() + c.conditioning * Eigen::Matrix3d::Identity();
            for (int i : rows[static_cast<size_t>(j)]) {
                const Eigen::Matrix3d a = randomBlock(rng), b = randomBlock(rng);
                const Eigen::Matrix3d coupling = a.transpose() * b;
                diagonal += b.transpose() * b;
                blocks.addDiagonalBlock(i, a.transpose() * a);
                scalar.addDiagonalBlock(i, a.transpose() * a);
                blocks.addOffDiagonalBlock(i, j, coupling);
                scalar.addOffDiagonalBlock(i, j, coupling);
            }
            blocks.addDiagonalBlock(j, diagonal);
            scalar.addDiagonalBlock(j, diagonal);
        }
        if (!c.definite) {
            blocks.addDiagonalBlock(c.active / 2, -1e3 * Eigen::Matrix3d::Identity());
            scalar.addDiagonalBlock(c.active / 2, -1e3 * Eigen::Matrix3d::Identity());
        }
        blocks.matchFreeDiagonal();
        scalar.matchFreeDiagonal();
        const bool byBlocks = blocks.factorize();
        ASSERT_EQ(byBlocks, scalar.factorizeByRows()) << c.active << " blocks";
        ASSERT_EQ(byBlocks, c.definite) << c.active << " blocks";
        if (!c.definite)
            continue;

        std::vector<double> b(static_cast<size_t>(n), 0.0);
        for (int s = 0; s < 3 * c.active; ++s)
            b[static_cast<size_t>(s)] = uniform(rng);
        std::vector<double> xBlocks(b.size()), xScalar(b.size());
        blocks.solve(b.data(), xBlocks.data());
        scalar.solve(b.data(), xScalar.data());
        EXPECT_EQ(xBlocks, xScalar) << c.active << " blocks";
        std::vector<int> variables;
        for (int s = 0; s < 3 * c.active; s += 1 + static_cast<int>(rng() % 7))
            variables.push_back(s);
        EXPECT_EQ(blocks.inverseEntries(variables), scalar.inverseEntries(variables))
            << c.active << " blocks";

        // An update on an old block and one that joins: the factors must
        // still agree entry for entry.
        blocks.startIncremental(b.data());
        scalar.startIncremental(b.data());
        EXPECT_EQ(blocks.delta(), scalar.delta()) << c.active << " blocks";
        for (CholeskySystem* system : {&blocks, &scalar}) {
            system->beginStep();
            const int rows3[3] = {0, 1, 2};
            const double values[3] = {0.3, -0.2, 0.7};
            system->addUpdateColumn(rows3, values, 3);
            system->addRightHandSide(1, 0.25);
            ASSERT_TRUE(system->applyUpdate());
            std::vector<int> changed;
            ASSERT_TRUE(system->backSubstitute(0.0, changed));
        }
        EXPECT_EQ(blocks.delta(), scalar.delta()) << c.active << " blocks";
        EXPECT_EQ(blocks.factorEntries(), scalar.factorEntries()) << c.active << " blocks";
    }
}
