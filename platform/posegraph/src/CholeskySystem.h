#pragma once

#include <Eigen/Core>

#include <cholmod.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace isam {

// v.assign(n, value), with room to grow: storage sized afresh at every
// reorder, a little larger each time, then reallocates only now and then.
template <typename T>
void assignGrowing(std::vector<T>& v, size_t n, const typename std::vector<T>::value_type& value)
{
    if (n > v.capacity())
        v.reserve(std::max(n, 2 * v.capacity()));
    v.assign(n, value);
}

// The rows of a symmetric block pattern in one array: row j lists, ascending,
// the blocks i < j coupled to block j. Rebuilding keeps the storage, so that
// a pose graph that is reordered again and again allocates nothing per node.
class BlockRows {
public:
    class Row {
    public:
        Row(const int* begin, const int* end)
            : m_begin(begin)
            , m_end(end)
        {
        }
        const int* begin() const { return m_begin; }
        const int* end() const { return m_end; }
        size_t size() const { return static_cast<size_t>(m_end - m_begin); }
        bool empty() const { return m_begin == m_end; }

    private:
        const int* m_begin;
        const int* m_end;
    };

    size_t size() const { return m_start.empty() ? 0 : m_start.size() - 1; }
    bool empty() const { return size() == 0; }
    // Entries of all rows.
    size_t entries() const { return m_blocks.size(); }
    Row operator[](size_t j) const
    {
        const int* blocks = m_blocks.data();
        return {blocks + m_start[j], blocks + m_start[j + 1]};
    }
    void clear()
    {
        m_start.clear();
        m_blocks.clear();
    }
    void swap(BlockRows& other) noexcept
    {
        m_start.swap(other.m_start);
        m_blocks.swap(other.m_blocks);
    }
    // The rows as they are listed (not checked).
    void assign(const std::vector<std::vector<int>>& rows);
    // `count` rows from (row, block) pairs, which this sorts; a pair listed
    // twice counts once.
    void assign(int count, std::vector<std::pair<int, int>>& pairs);

private:
    std::vector<int> m_start; // size() + 1 offsets into m_blocks
    std::vector<int> m_blocks;
};

// The information matrix H of the linearised pose graph and its sparse LDLᵀ
// factor, in elimination order: block j holds the three variables of one
// node, and free blocks at the end (uncoupled, a placeholder diagonal) wait
// for new nodes, so that they join the factor by a rank-k update instead of a
// new analysis.
//
// Besides the factor it keeps y = L⁻¹·b, b the right-hand side, so that an
// update of the factor also updates y along the changed paths only, and the
// back substitution δ = L⁻ᵀ·D⁻¹·y can stop where corrections fade away.
class CholeskySystem {
public:
    CholeskySystem();
    ~CholeskySystem();
    CholeskySystem(const CholeskySystem&) = delete;
    CholeskySystem& operator=(const CholeskySystem&) = delete;

    // Sets the block pattern: blockRows[j] lists, ascending, the blocks i < j
    // that block j is coupled to; capacity >= blockRows.size() blocks in all.
    // Runs the symbolic analysis; the values start at zero.
    void setPattern(const std::vector<std::vector<int>>& blockRows, int capacity);
    // The same, taking the rows over: `blockRows` is left with the previous
    // pattern's rows, whose storage a caller that rebuilds patterns reuses.
    void takePattern(BlockRows& blockRows, int capacity);
    int activeBlocks() const { return m_active; }
    int capacity() const { return m_capacity; }
    bool hasFactor() const { return m_factored; }

    // Assembly of H (active blocks only).
    void clearValues();
    // The placeholder diagonal of the free blocks, best of the order of the
    // active blocks' diagonal so that taking it out again loses no precision.
    void setFreeDiagonal(const Eigen::Vector3d& diagonal);
    // Sets it to the mean diagonal of the assembled active blocks.
    void matchFreeDiagonal();
    void addDiagonalBlock(int j, const Eigen::Matrix3d& block);
    void addOffDiagonalBlock(int i, int j, const Eigen::Matrix3d& block); // i < j: block (i, j)
    // Levenberg-Marquardt: H + lambda·diag(H) (from the undamped values).
    void setDamping(double lambda);

    // Numeric factorisation of the assembled H; false when H is not positive
    // definite. Works on the node blocks, three rows of the factor at a time,
    // with each value computed by the same operations in the same order as
    // the library's row-by-row factorisation (factorizeByRows), so the factor
    // comes out bit for bit the same.
    bool factorize();
    // The library's scalar factorisation: the reference, and the fallback
    // when the factor's columns lack the room of the block pattern.
    bool factorizeByRows();
    // x = H⁻¹·b with the current factor (vectors of capacity·3).
    void solve(const double* b, double* x);
    // The entries of H⁻¹ at the listed variables (rows and columns), from the
    // factor's columns on the paths from those variables to the top only:
    // never the whole inverse, nor a full solve per variable. With group > 0
    // the variables come in groups of that many (a node's), and only the
    // entries within a group and those with the first group are computed;
    // the others are left zero.
    Eigen::MatrixXd inverseEntries(const std::vector<int>& variables, int group = 0);
    // The same into `out` (column-major, as many rows as variables), whose
    // storage a caller that asks again and again keeps.
    void inverseEntries(const std::vector<int>& variables, int group, std::vector<double>& out);

    // Incremental state: y = L⁻¹·b for the right-hand side b, δ = H⁻¹·b.
    void startIncremental(const double* b);
    const std::vector<double>& delta() const { return m_delta; }

    // One incremental step: a rank-k update (new factors, also on free blocks
    // that join), a downdate (old shares of relinearised factors, and the
    // placeholders of the joining blocks), then a partial back substitution.
    void beginStep();
    // A column of the rank-k update (scalar rows ascending, values).
    void addUpdateColumn(const int* rows, const double* values, int count);
    // Change of b at an old variable (must lie in the update's pattern).
    void addRightHandSide(int row, double value);
    // Applies the columns gathered so far as an update (H += C·Cᵀ) or a
    // downdate (H -= C·Cᵀ), with the gathered change of b, and starts over.
    bool applyUpdate(bool downdate = false);
    // The current correction of a variable, for relinearisation.
    void setDelta(int row, double value) { m_delta[static_cast<size_t>(row)] = value; }
    // Adds the downdate columns that take the placeholder out of free block
    // `block`, which becomes active (blocks join in ascending order).
    void join(int block);
    // Recomputes δ where y or L changed and wherever a correction larger than
    // `tolerance` reaches; appends the blocks whose δ changed. False when a
    // changed pivot is no longer positive (the factor must be rebuilt).
    bool backSubstitute(double tolerance, std::vector<int>& changedBlocks);

    // A fill-reducing order of a symmetric block pattern (neighbours[j]: the
    // blocks i < j coupled to block j); blocks marked in `last` come last.
    std::vector<int> fillReducingOrder(
        const std::vector<std::vector<int>>& neighbours, const std::vector<int>& last);
    // The same into `order`, with the workspace of this system.
    void fillReducingOrder(
        const BlockRows& neighbours, const std::vector<int>& last, std::vector<int>& order);

    // Entries of the factor's active columns (a measure of fill).
    long factorEntries() const { return m_factorEntries; }
    // Rough operation counts, from the factor as it stood at startIncremental:
    // a refactorisation, and a rank-1 update entering at variable j.
    double refactorCost() const { return m_refactorCost; }
    double updateCost(int j) const { return m_pathCost[static_cast<size_t>(j)]; }

private:
    int* lp() const { return static_cast<int*>(m_L->p); }
    int* li() const { return static_cast<int*>(m_L->i); }
    int* lnz() const { return static_cast<int*>(m_L->nz); }
    double* lx() const { return static_cast<double*>(m_L->x); }
    double* hx() const { return static_cast<double*>(m_H->x); }
    int entryIndex(int i, int j) const;
    bool checkPivots(int first, int last) const;
    void refreshParents();
    void markPath(int j);
    // δ of block b from its column of L; false when the block's three columns
    // do not share one pattern (then solveColumns does it column by column).
    bool solveBlock(int b, double* out, bool& reached) const;
    void solveColumns(int b, double* out, bool& reached) const;
    void release();
    // Adds the entries of inverseEntries to `out`, zero on entry.
    void addInverseEntries(const std::vector<int>& variables, int group, double* out);
    // setPattern once m_blockRows holds the pattern.
    void buildPattern(int capacity);
    // The symbolic factor of the pattern in m_blockRows, in the given order.
    cholmod_factor* symbolicFactor();
    // factorize's block rows; false when a pivot is not positive, or the
    // factor cannot take the block pattern (then `fallback` is set).
    bool factorBlocks(bool& fallback);
    // Turns the symbolic factor numeric with the library's column layout,
    // on the value and row arrays of the previous factor where they were
    // kept: a reorder then writes into memory already in use, not into
    // fresh pages that the system must first clear.
    bool makeNumeric();

    cholmod_common m_common;
    cholmod_sparse* m_H = nullptr;
    cholmod_factor* m_L = nullptr;
    // Row and value arrays of the last numeric factor, for the next (see makeNumeric).
    void* m_spareRows = nullptr;
    void* m_spareValues = nullptr;
    size_t m_spareEntries = 0;
    cholmod_dense* m_y = nullptr;
    cholmod_dense* m_deltaB = nullptr;
    cholmod_sparse* m_update = nullptr;
    size_t m_updateColumns = 0; // columns m_update has room for
    // Workspace of cholmod_solve2.
    cholmod_dense* m_solveX = nullptr;
    cholmod_dense* m_solveY = nullptr;
    cholmod_dense* m_solveE = nullptr;

    int m_active = 0;
    int m_capacity = 0;
    bool m_factored = false;
    BlockRows m_blockRows;
    std::vector<int> m_orderLast; // fillReducingOrder's marks of the blocks that come last
    std::vector<double> m_diagonal; // undamped diagonal of H, for damping
    std::vector<int> m_diagonalIndex;
    Eigen::Vector3d m_freeDiagonal = Eigen::Vector3d::Ones();

    // Rank-k modification being built.
    std::vector<int> m_updateP, m_updateI;
    std::vector<double> m_updateX;
    std::vector<int> m_seeds;
    std::vector<int> m_pathMark;
    std::vector<int> m_path;
    std::vector<int> m_reaching; // right-hand sides nonzero at a slot (inverseEntries)
    std::vector<int> m_runs; // the same as runs of consecutive ones
    std::vector<double> m_work;
    // Block elimination tree, row marks and off-diagonal block counts of
    // the symbolic analysis.
    std::vector<int> m_symbolicParent, m_symbolicFlag, m_symbolicCount;
    // Workspace of factorBlocks: the three right-hand sides of a block row,
    // interleaved by variable (zero between rows), and the row's blocks.
    std::vector<double> m_rowWork;
    std::vector<int> m_rowStack, m_rowOrder;

    // Back substitution state, per scalar variable.
    std::vector<double> m_delta;
    std::vector<double> m_reference; // value last propagated to the descendants
    std::vector<int> m_blockParent; // elimination tree of the blocks, -1 at a root
    std::vector<int> m_columnEntries; // entries per column of L when last seen
    std::vector<double> m_pathCost; // entries of L on the path from j to its root
    std::vector<int> m_parent; // elimination tree of the variables, for the path costs
    double m_refactorCost = 0.0;
    std::vector<unsigned> m_changed; // per variable: on a modified path (step stamp)
    std::vector<unsigned> m_significant, m_propagate; // per block (step stamps)
    std::vector<unsigned> m_blockChanged; // per block: a column on a modified path (step stamp)
    unsigned m_stamp = 0;
    long m_factorEntries = 0;
};

} // namespace isam
