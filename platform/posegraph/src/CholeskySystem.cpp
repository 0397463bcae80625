#include "CholeskySystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace isam {

namespace {

// A dense column that borrows its values.
cholmod_dense denseView(const double* values, size_t rows, size_t cols = 1)
{
    cholmod_dense d{};
    d.nrow = rows;
    d.ncol = cols;
    d.nzmax = rows * cols;
    d.d = rows;
    d.x = const_cast<double*>(values);
    d.z = nullptr;
    d.xtype = CHOLMOD_REAL;
    d.dtype = CHOLMOD_DOUBLE;
    return d;
}

// to[k] -= l · from[k] for k < count, two at a time: each entry by the same
// multiplication and subtraction as one at a time (no fused operations).
inline void subtractScaled(double* to, const double* from, double l, int count)
{
    typedef double Pair __attribute__((vector_size(16)));
    const Pair scale = {l, l};
    int k = 0;
    for (; k + 2 <= count; k += 2) {
        Pair a;
        Pair b;
        std::memcpy(&a, to + k, sizeof a);
        std::memcpy(&b, from + k, sizeof b);
        a -= scale * b;
        std::memcpy(to + k, &a, sizeof a);
    }
    if (k < count)
        to[k] -= l * from[k];
}

} // namespace

CholeskySystem::CholeskySystem()
{
    cholmod_start(&m_common);
    // Elimination order is ours (fill-reducing on blocks, free blocks last);
    // a simplicial LDLᵀ factor is what the update and row routines modify.
    m_common.nmethods = 1;
    m_common.method[0].ordering = CHOLMOD_NATURAL;
    m_common.postorder = 0;
    m_common.supernodal = CHOLMOD_SIMPLICIAL;
    m_common.final_ll = 0;
    m_common.print = 0;
    // A factor that runs out of room grows to twice its size, not by a fifth.
    m_common.grow0 = 2.0;
}

CholeskySystem::~CholeskySystem()
{
    release();
    cholmod_free(m_spareEntries, sizeof(int), m_spareRows, &m_common);
    cholmod_free(m_spareEntries, sizeof(double), m_spareValues, &m_common);
    cholmod_free_sparse(&m_update, &m_common);
    cholmod_finish(&m_common);
}

void CholeskySystem::release()
{
    // A numeric factor leaves its two large arrays for the next one (the
    // larger pair is kept when both are at hand).
    if (m_L && m_L->xtype == CHOLMOD_REAL && !m_L->is_super && m_L->i && m_L->x && !m_L->z) {
        if (m_L->nzmax > m_spareEntries) {
            cholmod_free(m_spareEntries, sizeof(int), m_spareRows, &m_common);
            cholmod_free(m_spareEntries, sizeof(double), m_spareValues, &m_common);
            m_spareRows = m_L->i;
            m_spareValues = m_L->x;
            m_spareEntries = m_L->nzmax;
            m_L->i = nullptr;
            m_L->x = nullptr;
            m_L->nzmax = 0;
        }
    }
    cholmod_free_sparse(&m_H, &m_common);
    cholmod_free_factor(&m_L, &m_common);
    cholmod_free_dense(&m_y, &m_common);
    cholmod_free_dense(&m_deltaB, &m_common);
    cholmod_free_dense(&m_solveX, &m_common);
    cholmod_free_dense(&m_solveY, &m_common);
    cholmod_free_dense(&m_solveE, &m_common);
    m_factored = false;
}

void BlockRows::assign(const std::vector<std::vector<int>>& rows)
{
    m_start.assign(1, 0);
    m_blocks.clear();
    for (const auto& row : rows) {
        m_blocks.insert(m_blocks.end(), row.begin(), row.end());
        m_start.push_back(static_cast<int>(m_blocks.size()));
    }
}

void BlockRows::assign(int count, std::vector<std::pair<int, int>>& pairs)
{
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    assignGrowing(m_start, static_cast<size_t>(count) + 1, 0);
    assignGrowing(m_blocks, pairs.size(), 0);
    size_t k = 0;
    for (int j = 0; j < count; ++j) {
        m_start[static_cast<size_t>(j)] = static_cast<int>(k);
        for (; k < pairs.size() && pairs[k].first == j; ++k)
            m_blocks[k] = pairs[k].second;
    }
    m_start[static_cast<size_t>(count)] = static_cast<int>(k);
    m_blocks.resize(k);
}

void CholeskySystem::setPattern(const std::vector<std::vector<int>>& blockRows, int capacity)
{
    m_blockRows.assign(blockRows);
    buildPattern(capacity);
}

void CholeskySystem::takePattern(BlockRows& blockRows, int capacity)
{
    m_blockRows.swap(blockRows);
    buildPattern(capacity);
}

void CholeskySystem::buildPattern(int capacity)
{
    release();
    // The symbolic analysis walks the elimination tree from these rows, and
    // entries are looked up in them by bisection.
    for (size_t j = 0; j < m_blockRows.size(); ++j) {
        int previous = -1;
        for (int i : m_blockRows[j]) {
            if (i <= previous || static_cast<size_t>(i) >= j) {
                m_blockRows.clear();
                m_active = m_capacity = 0;
                throw std::invalid_argument("block pattern rows must ascend and lie above their block");
            }
            previous = i;
        }
    }
    m_active = static_cast<int>(m_blockRows.size());
    m_capacity = std::max(capacity, m_active);
    const size_t n = 3 * static_cast<size_t>(m_capacity);

    const size_t nnz
        = 3 * static_cast<size_t>(m_capacity - m_active) + 9 * m_blockRows.entries() + 6 * m_blockRows.size();
    m_H = cholmod_allocate_sparse(n, n, nnz, 1, 1, 1, CHOLMOD_REAL, &m_common);
    if (!m_H)
        throw std::bad_alloc();
    int* hp = static_cast<int*>(m_H->p);
    int* hi = static_cast<int*>(m_H->i);
    assignGrowing(m_diagonalIndex, n, 0);
    int pos = 0;
    for (int j = 0; j < m_capacity; ++j) {
        for (int c = 0; c < 3; ++c) {
            const int col = 3 * j + c;
            hp[col] = pos;
            if (j < m_active) {
                for (int i : m_blockRows[static_cast<size_t>(j)])
                    for (int r = 0; r < 3; ++r)
                        hi[pos++] = 3 * i + r;
                for (int r = 0; r < c; ++r)
                    hi[pos++] = 3 * j + r;
            }
            m_diagonalIndex[static_cast<size_t>(col)] = pos;
            hi[pos++] = col;
        }
    }
    hp[n] = pos;
    clearValues();

    m_L = symbolicFactor();
    m_y = cholmod_zeros(n, 1, CHOLMOD_REAL, &m_common);
    m_deltaB = cholmod_zeros(n, 1, CHOLMOD_REAL, &m_common);
    assignGrowing(m_delta, n, 0.0);
    assignGrowing(m_reference, n, 0.0);
    assignGrowing(m_parent, n, -1);
    assignGrowing(m_blockParent, static_cast<size_t>(m_capacity), -1);
    assignGrowing(m_columnEntries, n, 0);
    assignGrowing(m_pathCost, n, 0.0);
    assignGrowing(m_changed, n, 0);
    assignGrowing(m_significant, static_cast<size_t>(m_capacity), 0);
    assignGrowing(m_propagate, static_cast<size_t>(m_capacity), 0);
    assignGrowing(m_blockChanged, static_cast<size_t>(m_capacity), 0);
    m_stamp = 0;
    m_factorEntries = 0;
}

cholmod_factor* CholeskySystem::symbolicFactor()
{
    // The symbolic analysis on the blocks: every block of H is dense, so the
    // factor's pattern is that of the block factor with each block entry
    // spread over three rows. Nine times fewer entries than analysing the
    // scalar matrix, and the column counts come out the same, so the
    // factorisation that follows lays out and computes the same factor.
    // Block elimination tree and column counts, one row of the factor at a
    // time: row k reaches, from each block i < k it is coupled to, the
    // blocks on the tree path from i up to k.
    const size_t blocks = static_cast<size_t>(m_capacity);
    assignGrowing(m_symbolicParent, blocks, -1);
    assignGrowing(m_symbolicFlag, blocks, -1);
    assignGrowing(m_symbolicCount, blocks, 0);
    for (int k = 0; k < m_active; ++k) {
        m_symbolicFlag[static_cast<size_t>(k)] = k;
        for (int i : m_blockRows[static_cast<size_t>(k)])
            for (int t = i; m_symbolicFlag[static_cast<size_t>(t)] != k;
                 t = m_symbolicParent[static_cast<size_t>(t)]) {
                const size_t st = static_cast<size_t>(t);
                if (m_symbolicParent[st] < 0)
                    m_symbolicParent[st] = k;
                ++m_symbolicCount[st];
                m_symbolicFlag[st] = k;
            }
    }
    const size_t n = 3 * blocks;
    cholmod_factor* factor = cholmod_allocate_factor(n, &m_common);
    if (!factor)
        throw std::bad_alloc();
    // Natural order, symbolic, simplicial: what the analysis would hand over.
    int* count = static_cast<int*>(factor->ColCount);
    // A free block holds its placeholder diagonal alone.
    for (size_t b = 0; b < blocks; ++b)
        for (int c = 0; c < 3; ++c)
            count[3 * b + static_cast<size_t>(c)]
                = b < static_cast<size_t>(m_active) ? 3 - c + 3 * m_symbolicCount[b] : 1;
    return factor;
}

void CholeskySystem::clearValues()
{
    double* x = hx();
    std::fill(x, x + static_cast<int*>(m_H->p)[m_H->ncol], 0.0);
    m_diagonal.clear();
    setFreeDiagonal(m_freeDiagonal);
}

void CholeskySystem::setFreeDiagonal(const Eigen::Vector3d& diagonal)
{
    m_freeDiagonal = diagonal;
    double* x = hx();
    for (size_t s = 3 * static_cast<size_t>(m_active); s < m_diagonalIndex.size(); ++s)
        x[m_diagonalIndex[s]] = diagonal[static_cast<Eigen::Index>(s % 3)];
}

void CholeskySystem::matchFreeDiagonal()
{
    const double* x = hx();
    Eigen::Vector3d sum = Eigen::Vector3d::Zero();
    Eigen::Vector3d count = Eigen::Vector3d::Zero();
    for (size_t s = 0; s < 3 * static_cast<size_t>(m_active); ++s) {
        const double d = x[m_diagonalIndex[s]];
        if (d > 0.0 && std::isfinite(d)) {
            sum[static_cast<Eigen::Index>(s % 3)] += d;
            count[static_cast<Eigen::Index>(s % 3)] += 1.0;
        }
    }
    Eigen::Vector3d diagonal = Eigen::Vector3d::Ones();
    for (int c = 0; c < 3; ++c)
        if (count[c] > 0.0)
            diagonal[c] = sum[c] / count[c];
    setFreeDiagonal(diagonal);
}

int CholeskySystem::entryIndex(int i, int j) const
{
    // Index of entry (3i, 3j + 0) for i < j; rows of one block are consecutive.
    const BlockRows::Row rows = m_blockRows[static_cast<size_t>(j)];
    const auto it = std::lower_bound(rows.begin(), rows.end(), i);
    if (it == rows.end() || *it != i)
        throw std::logic_error("block outside the information matrix pattern");
    return static_cast<int>(3 * (it - rows.begin()));
}

void CholeskySystem::addDiagonalBlock(int j, const Eigen::Matrix3d& block)
{
    const int* hp = static_cast<int*>(m_H->p);
    double* x = hx();
    const int offDiagonal = static_cast<int>(3 * m_blockRows[static_cast<size_t>(j)].size());
    for (int c = 0; c < 3; ++c) {
        double* column = x + hp[3 * j + c] + offDiagonal;
        for (int r = 0; r <= c; ++r)
            column[r] += block(r, c);
    }
}

void CholeskySystem::addOffDiagonalBlock(int i, int j, const Eigen::Matrix3d& block)
{
    const int* hp = static_cast<int*>(m_H->p);
    double* x = hx();
    const int offset = entryIndex(i, j);
    for (int c = 0; c < 3; ++c) {
        double* column = x + hp[3 * j + c] + offset;
        for (int r = 0; r < 3; ++r)
            column[r] += block(r, c);
    }
}

void CholeskySystem::setDamping(double lambda)
{
    double* x = hx();
    const size_t active = 3 * static_cast<size_t>(m_active);
    if (m_diagonal.empty()) {
        m_diagonal.resize(active);
        for (size_t s = 0; s < active; ++s)
            m_diagonal[s] = x[m_diagonalIndex[s]];
    }
    double largest = 0.0;
    for (double d : m_diagonal)
        largest = std::max(largest, d);
    // A floor keeps variables that no factor constrains from staying singular.
    const double floor = 1e-12 * std::max(largest, 1.0);
    for (size_t s = 0; s < active; ++s)
        x[m_diagonalIndex[s]] = m_diagonal[s] + lambda * std::max(m_diagonal[s], floor);
}

bool CholeskySystem::checkPivots(int first, int last) const
{
    const int* p = lp();
    const double* x = lx();
    for (int j = first; j < last; ++j) {
        const double d = x[p[j]];
        if (!(d > 0.0) || !std::isfinite(d))
            return false;
    }
    return true;
}

bool CholeskySystem::factorize()
{
    bool fallback = false;
    m_factored = factorBlocks(fallback);
    if (fallback)
        return factorizeByRows();
    return m_factored;
}

bool CholeskySystem::factorizeByRows()
{
    m_factored = cholmod_factorize(m_H, m_L, &m_common) && m_common.status == CHOLMOD_OK
        && m_L->minor == m_L->n && !m_L->is_super && !m_L->is_ll && checkPivots(0, 3 * m_active);
    return m_factored;
}

bool CholeskySystem::makeNumeric()
{
    // The layout the library gives an unpacked simplicial factor: each
    // column its count times grow1 plus grow2 (at most to the last row),
    // all of it times grow0, columns in natural order.
    cholmod_factor* L = m_L;
    if (L->p || L->nz || L->next || L->prev || L->i || L->x)
        return false;
    const int n = static_cast<int>(L->n);
    int* p = static_cast<int*>(cholmod_malloc(L->n + 1, sizeof(int), &m_common));
    int* nz = static_cast<int*>(cholmod_malloc(L->n, sizeof(int), &m_common));
    int* prev = static_cast<int*>(cholmod_malloc(L->n + 2, sizeof(int), &m_common));
    int* next = static_cast<int*>(cholmod_malloc(L->n + 2, sizeof(int), &m_common));
    if (!p || !nz || !prev || !next) {
        cholmod_free(L->n + 1, sizeof(int), p, &m_common);
        cholmod_free(L->n, sizeof(int), nz, &m_common);
        cholmod_free(L->n + 2, sizeof(int), prev, &m_common);
        cholmod_free(L->n + 2, sizeof(int), next, &m_common);
        return false;
    }
    const int* count = static_cast<const int*>(L->ColCount);
    const bool grow = m_common.grow0 >= 1.0 && m_common.grow1 >= 1.0 && m_common.grow2 > 0;
    double entries = 0.0;
    for (int j = 0; j < n; ++j) {
        p[j] = static_cast<int>(entries);
        nz[j] = 1;
        int len = std::min(std::max(1, count[j]), n - j);
        if (grow)
            len = static_cast<int>(std::min(
                m_common.grow1 * len + static_cast<double>(m_common.grow2), static_cast<double>(n - j)));
        entries += len;
    }
    if (entries > static_cast<double>(std::numeric_limits<int>::max()) / 4) {
        cholmod_free(L->n + 1, sizeof(int), p, &m_common);
        cholmod_free(L->n, sizeof(int), nz, &m_common);
        cholmod_free(L->n + 2, sizeof(int), prev, &m_common);
        cholmod_free(L->n + 2, sizeof(int), next, &m_common);
        return false;
    }
    p[n] = static_cast<int>(entries);
    if (grow)
        entries = std::min(entries * m_common.grow0, (static_cast<double>(n) * n + n) / 2.0);
    const size_t room = std::max<size_t>(1, static_cast<size_t>(entries));
    // The kept arrays, or new ones where they are too small: with room for
    // the growth of the next reorders, so that they too find them large enough.
    if (m_spareEntries < room) {
        cholmod_free(m_spareEntries, sizeof(int), m_spareRows, &m_common);
        cholmod_free(m_spareEntries, sizeof(double), m_spareValues, &m_common);
        m_spareEntries = 0;
        const size_t allocated = room + room / 2;
        m_spareRows = cholmod_malloc(allocated, sizeof(int), &m_common);
        m_spareValues = cholmod_malloc(allocated, sizeof(double), &m_common);
        if (!m_spareRows || !m_spareValues) {
            cholmod_free(allocated, sizeof(int), m_spareRows, &m_common);
            cholmod_free(allocated, sizeof(double), m_spareValues, &m_common);
            m_spareRows = m_spareValues = nullptr;
            cholmod_free(L->n + 1, sizeof(int), p, &m_common);
            cholmod_free(L->n, sizeof(int), nz, &m_common);
            cholmod_free(L->n + 2, sizeof(int), prev, &m_common);
            cholmod_free(L->n + 2, sizeof(int), next, &m_common);
            return false;
        }
        m_spareEntries = allocated;
    }
    const int head = n + 1, tail = n;
    next[head] = 0;
    prev[head] = -1;
    next[tail] = -1;
    prev[tail] = n - 1;
    for (int j = 0; j < n; ++j) {
        next[j] = j + 1;
        prev[j] = j - 1;
    }
    prev[0] = head;
    L->p = p;
    L->nz = nz;
    L->prev = prev;
    L->next = next;
    L->i = m_spareRows;
    L->x = m_spareValues;
    L->z = nullptr;
    L->nzmax = m_spareEntries;
    m_spareRows = m_spareValues = nullptr;
    m_spareEntries = 0;
    L->is_monotonic = 1;
    L->is_ll = 0;
    L->xtype = CHOLMOD_REAL;
    L->dtype = CHOLMOD_DOUBLE;
    L->minor = L->n;
    return true;
}

bool CholeskySystem::factorBlocks(bool& fallback)
{
    // Up-looking LDLᵀ as the library computes it, one block row k (scalar
    // rows 3k..3k+2) at a time. Scalar row r's pattern is the row subtree of
    // the block elimination tree, visited in the library's stack order and
    // expanded to each block's three columns, then the block's own columns
    // before r. Every accumulator (right-hand side entry, pivot) receives
    // the same products in the same order as in the scalar routine; the
    // three columns of a block share their rows below the block, so one
    // pass over those rows serves the block's nine products. Rounding and
    // so every value of the factor stay those of the library (no fused
    // multiply-add: see the build file).
    if (m_L->is_super || m_L->is_ll || (m_L->xtype != CHOLMOD_PATTERN && m_L->xtype != CHOLMOD_REAL)) {
        fallback = true;
        return false;
    }
    if (m_L->xtype == CHOLMOD_PATTERN && !makeNumeric()) {
        fallback = true;
        return false;
    }
    const int blocks = m_capacity;
    int* p = lp();
    int* nz = lnz();
    const int* next = static_cast<int*>(m_L->next);
    // Each column must hold the block pattern's entries where it stands.
    for (int b = 0; b < blocks; ++b)
        for (int c = 0; c < 3; ++c) {
            const int j = 3 * b + c;
            const int need = b < m_active ? 3 - c + 3 * m_symbolicCount[static_cast<size_t>(b)] : 1;
            if (p[next[j]] - p[j] < need) {
                fallback = true;
                return false;
            }
        }
    int* li = this->li();
    double* lx = this->lx();
    const int* hp = static_cast<int*>(m_H->p);
    const int* hi = static_cast<int*>(m_H->i);
    const double* hx = this->hx();
    const size_t n = 3 * static_cast<size_t>(blocks);
    // Zero between rows and between calls: every scattered entry lies on
    // the row's pattern and is cleared when it is read, and a pivot is
    // checked (the call may end) only once its row is through.
    if (m_rowWork.size() < 3 * n)
        m_rowWork.assign(3 * n, 0.0);
    m_rowStack.resize(static_cast<size_t>(blocks));
    m_rowOrder.resize(static_cast<size_t>(blocks));
    m_symbolicFlag.assign(static_cast<size_t>(blocks), -1);
    double* w = m_rowWork.data();
    int* flag = m_symbolicFlag.data();
    const int* parent = m_symbolicParent.data();
    int* stack = m_rowStack.data();
    int* order = m_rowOrder.data();
    m_L->minor = n;
    // The library's workspace, as its factorisation would leave it, and
    // wide enough for the updates of eight columns at once, so that the
    // incremental steps after this do not allocate it; room for twice the
    // variables, so that the next reorders (a few blocks more each) keep it.
    if (m_common.nrow < n) {
        if (!cholmod_allocate_work(2 * n, 4 * n, 16 * n, &m_common)) {
            fallback = true;
            return false;
        }
    }

    for (int k = 0; k < blocks; ++k) {
        const int j0 = 3 * k;
        if (k >= m_active) {
            // A free block: its placeholder diagonal alone.
            for (int c = 0; c < 3; ++c) {
                const int j = j0 + c;
                // As the library: only a zero pivot stops it (free blocks
                // are not among the checked pivots).
                const double d = hx[hp[j + 1] - 1];
                if (d == 0.0)
                    return false;
                li[p[j]] = j;
                lx[p[j]] = d;
                nz[j] = 1;
            }
            continue;
        }
        // The row subtree, each path from a coupled block up to k placed
        // before the paths found earlier.
        const BlockRows::Row rows = m_blockRows[static_cast<size_t>(k)];
        int top = blocks;
        flag[k] = k;
        for (int a : rows) {
            int len = 0;
            for (int t = a; t >= 0 && flag[t] != k; t = parent[t]) {
                stack[len++] = t;
                flag[t] = k;
            }
            while (len > 0)
                order[--top] = stack[--len];
        }
        // Scatter the block's three columns of H: the coupled blocks, then
        // the rows of the block itself above the diagonal.
        const size_t coupled = 3 * rows.size();
        for (int c = 0; c < 3; ++c) {
            const int col = j0 + c;
            const int start = hp[col];
            for (size_t q = 0; q < coupled; ++q)
                w[3 * static_cast<size_t>(hi[start + static_cast<int>(q)]) + static_cast<size_t>(c)]
                    = hx[start + static_cast<int>(q)];
        }
        double d0 = hx[hp[j0 + 1] - 1];
        double d1 = hx[hp[j0 + 2] - 1];
        double d2 = hx[hp[j0 + 3] - 1];
        // Right-hand sides at the block's own rows: u10 = row 3k of column
        // 3k+1, u20 and u21 = rows 3k, 3k+1 of column 3k+2.
        double u10 = hx[hp[j0 + 1] + static_cast<int>(coupled)];
        double u20 = hx[hp[j0 + 2] + static_cast<int>(coupled)];
        double u21 = hx[hp[j0 + 2] + static_cast<int>(coupled) + 1];

        for (int s = top; s < blocks; ++s) {
            const int b = order[s];
            const int i0 = 3 * b;
            const int q0 = p[i0], q1 = p[i0 + 1], q2 = p[i0 + 2];
            // Rows below the block, the same in its three columns so far.
            const int m = nz[i0 + 2] - 1;
            double* wb = w + 3 * static_cast<size_t>(i0);
            // Column i0, its rows i0+1 and i0+2 first; then column i0+1's row
            // i0+2: that completes the block's three right-hand sides.
            double y0[3], y1[3], y2[3];
            const double l10 = lx[q0 + 1], l20 = lx[q0 + 2], l21 = lx[q1 + 1];
            for (int c = 0; c < 3; ++c) {
                y0[c] = wb[c];
                wb[c] = 0.0;
                wb[3 + c] -= l10 * y0[c];
                wb[6 + c] -= l20 * y0[c];
                y1[c] = wb[3 + c];
                wb[3 + c] = 0.0;
                wb[6 + c] -= l21 * y1[c];
                y2[c] = wb[6 + c];
                wb[6 + c] = 0.0;
            }
            const int* rowsBelow = li + q2 + 1;
            const double* v0 = lx + q0 + 3;
            const double* v1 = lx + q1 + 2;
            const double* v2 = lx + q2 + 1;
            for (int t = 0; t < m; ++t) {
                double* wr = w + 3 * static_cast<size_t>(rowsBelow[t]);
                const double a0 = v0[t], a1 = v1[t], a2 = v2[t];
                for (int c = 0; c < 3; ++c) {
                    double v = wr[c];
                    v -= a0 * y0[c];
                    v -= a1 * y1[c];
                    v -= a2 * y2[c];
                    wr[c] = v;
                }
            }
            // The new entries L(3k + c, i) = y / D(i), the pivots' shares,
            // and the block's own rows; column by column, as the routine does.
            const double* ys[3] = {y0, y1, y2};
            const int qs[3] = {q0, q1, q2};
            for (int e = 0; e < 3; ++e) {
                const int i = i0 + e;
                const double di = lx[qs[e]];
                const double* y = ys[e];
                const double l0 = y[0] / di;
                const double l1 = y[1] / di;
                const double l2 = y[2] / di;
                u10 -= l0 * y[1];
                u20 -= l0 * y[2];
                u21 -= l1 * y[2];
                d0 -= l0 * y[0];
                d1 -= l1 * y[1];
                d2 -= l2 * y[2];
                const int at = qs[e] + nz[i];
                li[at] = j0;
                li[at + 1] = j0 + 1;
                li[at + 2] = j0 + 2;
                lx[at] = l0;
                lx[at + 1] = l1;
                lx[at + 2] = l2;
                nz[i] += 3;
            }
        }
        // The block itself: row 3k, then 3k+1 (after column 3k), then 3k+2.
        const int p0 = p[j0], p1 = p[j0 + 1], p2 = p[j0 + 2];
        if (!(d0 > 0.0) || !std::isfinite(d0))
            return false;
        li[p0] = j0;
        lx[p0] = d0;
        const double l10 = u10 / d0;
        d1 -= l10 * u10;
        if (!(d1 > 0.0) || !std::isfinite(d1))
            return false;
        li[p0 + 1] = j0 + 1;
        lx[p0 + 1] = l10;
        li[p1] = j0 + 1;
        lx[p1] = d1;
        u21 -= l10 * u20;
        const double l20 = u20 / d0;
        d2 -= l20 * u20;
        const double l21 = u21 / d1;
        d2 -= l21 * u21;
        if (!(d2 > 0.0) || !std::isfinite(d2))
            return false;
        li[p0 + 2] = j0 + 2;
        lx[p0 + 2] = l20;
        li[p1 + 1] = j0 + 2;
        lx[p1 + 1] = l21;
        li[p2] = j0 + 2;
        lx[p2] = d2;
        nz[j0] = 3;
        nz[j0 + 1] = 2;
        nz[j0 + 2] = 1;
    }
    return true;
}

void CholeskySystem::solve(const double* b, double* x)
{
    const size_t n = m_L->n;
    cholmod_dense rhs = denseView(b, n);
    if (!cholmod_solve2(CHOLMOD_A, m_L, &rhs, nullptr, &m_solveX, nullptr, &m_solveY, &m_solveE, &m_common))
        throw std::runtime_error("sparse solve failed");
    std::memcpy(x, m_solveX->x, n * sizeof(double));
}

Eigen::MatrixXd CholeskySystem::inverseEntries(const std::vector<int>& variables, int group)
{
    const auto m = static_cast<Eigen::Index>(variables.size());
    Eigen::MatrixXd result = Eigen::MatrixXd::Zero(m, m);
    addInverseEntries(variables, group, result.data());
    return result;
}

void CholeskySystem::inverseEntries(const std::vector<int>& variables, int group, std::vector<double>& out)
{
    out.assign(variables.size() * variables.size(), 0.0);
    addInverseEntries(variables, group, out.data());
}

void CholeskySystem::addInverseEntries(const std::vector<int>& variables, int group, double* out)
{
    // With H = L·D·Lᵀ, H⁻¹ = L⁻ᵀ·D⁻¹·L⁻¹, so entry (a, b) of H⁻¹ is
    // y_aᵀ·D⁻¹·y_b with y_t = L⁻¹·e_t: the forward pass alone, no back
    // substitution. y_t lives on the path from t to the top, so only the
    // union of the listed variables' paths is visited, each column of L once
    // for all listed variables together.
    const int* p = lp();
    const int* i = li();
    const int* nz = lnz();
    const double* x = lx();
    const size_t n = m_L->n;
    // Slot + 1 of a variable on the paths, 0 off them.
    m_pathMark.resize(n, 0);
    std::vector<int>& path = m_path;
    path.clear();
    for (int t : variables)
        for (int j = t; j >= 0 && !m_pathMark[static_cast<size_t>(j)]; j = nz[j] > 1 ? i[p[j] + 1] : -1) {
            m_pathMark[static_cast<size_t>(j)] = 1;
            path.push_back(j);
        }
    std::sort(path.begin(), path.end());
    for (size_t s = 0; s < path.size(); ++s)
        m_pathMark[static_cast<size_t>(path[s])] = static_cast<int>(s) + 1;

    // Row s of the work holds the m right-hand sides at path slot s. A slot
    // passes on only the right-hand sides that reach it (the listed
    // variables below it on its path); the others are zero there, and
    // skipping them changes no value.
    const size_t m = variables.size();
    m_work.assign(path.size() * m, 0.0);
    double* w = m_work.data();
    for (size_t k = 0; k < m; ++k)
        w[(static_cast<size_t>(m_pathMark[static_cast<size_t>(variables[k])]) - 1) * m + k] = 1.0;
    std::vector<int>& reaching = m_reaching;
    reaching.resize(m);
    // The same right-hand sides as runs of consecutive ones (a node's three
    // variables mostly reach a slot together): begin and end of each run.
    std::vector<int>& runs = m_runs;
    runs.resize(2 * m);
    // End (exclusive) of the entries that right-hand side k pairs with.
    const size_t firstGroup = group > 0 ? static_cast<size_t>(group) : m;
    auto pairedUpTo = [&](size_t k) {
        return k < firstGroup || group <= 0 ? m : std::min(m, (k / firstGroup + 1) * firstGroup);
    };
    for (size_t s = 0; s < path.size(); ++s) {
        const int j = path[s];
        const double* ws = w + s * m;
        size_t count = 0;
        size_t runEnds = 0;
        for (size_t k = 0; k < m; ++k)
            if (ws[k] != 0.0) {
                if (count == 0 || static_cast<size_t>(reaching[count - 1]) != k - 1) {
                    runs[runEnds] = static_cast<int>(k);
                    runEnds += 2;
                }
                runs[runEnds - 1] = static_cast<int>(k) + 1;
                reaching[count++] = static_cast<int>(k);
            }
        for (int q = p[j] + 1; q < p[j] + nz[j]; ++q) {
            double* wr = w + (static_cast<size_t>(m_pathMark[static_cast<size_t>(i[q])]) - 1) * m;
            const double l = x[q];
            for (size_t r = 0; r < runEnds; r += 2)
                subtractScaled(wr + runs[r], ws + runs[r], l, runs[r + 1] - runs[r]);
        }
        // This slot's share of yᵀ·D⁻¹·y, upper triangle (column-major,
        // entry (ka, kb) at kb·m + ka); the product of the two entries
        // first, so that an entry does not depend on which of its variables
        // was listed first.
        const double inverseD = 1.0 / x[p[j]];
        for (size_t a = 0; a < count; ++a) {
            const size_t ka = static_cast<size_t>(reaching[a]);
            const size_t end = pairedUpTo(ka);
            const double wa = ws[ka];
            for (size_t b = a; b < count; ++b) {
                const size_t kb = static_cast<size_t>(reaching[b]);
                if (kb >= end)
                    break;
                out[kb * m + ka] += wa * ws[kb] * inverseD;
            }
        }
    }
    for (size_t r = 0; r < m; ++r)
        for (size_t c = 0; c < r; ++c)
            out[c * m + r] = out[r * m + c];
    for (int j : path)
        m_pathMark[static_cast<size_t>(j)] = 0;
}

void CholeskySystem::startIncremental(const double* b)
{
    const size_t n = m_L->n;
    cholmod_dense rhs = denseView(b, n);
    if (!cholmod_solve2(CHOLMOD_L, m_L, &rhs, nullptr, &m_solveX, nullptr, &m_solveY, &m_solveE, &m_common))
        throw std::runtime_error("sparse solve failed");
    std::memcpy(m_y->x, m_solveX->x, n * sizeof(double));
    std::fill(static_cast<double*>(m_deltaB->x), static_cast<double*>(m_deltaB->x) + n, 0.0);
    refreshParents();
    // Room for the fill of the incremental steps up to the next reorder (and
    // for the gaps that moving grown columns leaves), so that updates do not
    // reallocate the factor.
    const size_t room = 2 * static_cast<size_t>(m_factorEntries) + 4096;
    if (m_L->nzmax < room && !cholmod_reallocate_factor(room, m_L, &m_common))
        throw std::bad_alloc();

    // Full back substitution: δ = L⁻ᵀ·D⁻¹·y.
    const int* p = lp();
    const int* i = li();
    const int* nz = lnz();
    const double* x = lx();
    const double* y = static_cast<const double*>(m_y->x);
    std::fill(m_delta.begin(), m_delta.end(), 0.0);
    for (int j = 3 * m_active - 1; j >= 0; --j) {
        double s = y[j] / x[p[j]];
        for (int q = p[j] + 1; q < p[j] + nz[j]; ++q)
            s -= x[q] * m_delta[static_cast<size_t>(i[q])];
        m_delta[static_cast<size_t>(j)] = s;
    }
    m_reference = m_delta;
}

void CholeskySystem::refreshParents()
{
    const int* p = lp();
    const int* i = li();
    const int* nz = lnz();
    m_factorEntries = 0;
    m_refactorCost = 0.0;
    for (int j = 0; j < 3 * m_capacity; ++j) {
        m_parent[static_cast<size_t>(j)] = nz[j] > 1 ? i[p[j] + 1] : -1;
        m_columnEntries[static_cast<size_t>(j)] = nz[j];
        m_factorEntries += nz[j];
        m_refactorCost += static_cast<double>(nz[j]) * nz[j];
    }
    for (int j = 3 * m_capacity - 1; j >= 0; --j) {
        const int parent = m_parent[static_cast<size_t>(j)];
        m_pathCost[static_cast<size_t>(j)]
            = nz[j] + (parent >= 0 ? m_pathCost[static_cast<size_t>(parent)] : 0.0);
        if (j % 3 == 2)
            m_blockParent[static_cast<size_t>(j / 3)] = parent >= 0 ? parent / 3 : -1;
    }
}

void CholeskySystem::beginStep()
{
    m_updateP.assign(1, 0);
    m_updateI.clear();
    m_updateX.clear();
}

void CholeskySystem::addUpdateColumn(const int* rows, const double* values, int count)
{
    if (count == 0)
        return;
    m_updateI.insert(m_updateI.end(), rows, rows + count);
    m_updateX.insert(m_updateX.end(), values, values + count);
    m_updateP.push_back(static_cast<int>(m_updateI.size()));
    m_seeds.insert(m_seeds.end(), rows, rows + count);
}

void CholeskySystem::addRightHandSide(int row, double value)
{
    static_cast<double*>(m_deltaB->x)[row] += value;
}

bool CholeskySystem::applyUpdate(bool downdate)
{
    const size_t columns = m_updateP.size() - 1;
    if (columns == 0)
        return true;
    const size_t n = m_L->n;
    if (!m_update || m_updateColumns < columns || m_update->nzmax < m_updateI.size()) {
        cholmod_free_sparse(&m_update, &m_common);
        m_updateColumns = std::max<size_t>(2 * columns, 64);
        m_update = cholmod_allocate_sparse(n, m_updateColumns,
            std::max<size_t>(2 * m_updateI.size(), 6 * m_updateColumns), 1, 1, 0, CHOLMOD_REAL, &m_common);
        if (!m_update)
            return false;
    }
    // The update's buffer outlives reorders; only its row count follows.
    m_update->nrow = n;
    m_update->ncol = columns;
    std::memcpy(m_update->p, m_updateP.data(), m_updateP.size() * sizeof(int));
    std::memcpy(m_update->i, m_updateI.data(), m_updateI.size() * sizeof(int));
    std::memcpy(m_update->x, m_updateX.data(), m_updateX.size() * sizeof(double));
    const bool ok = cholmod_updown_solve(downdate ? 0 : 1, m_update, m_L, m_y, m_deltaB, &m_common)
        && m_common.status == CHOLMOD_OK;
    beginStep();
    return ok;
}

void CholeskySystem::join(int block)
{
    for (int c = 0; c < 3; ++c) {
        const int row = 3 * block + c;
        const double value = std::sqrt(m_freeDiagonal[c]);
        addUpdateColumn(&row, &value, 1);
    }
    m_active = std::max(m_active, block + 1);
}

void CholeskySystem::markPath(int j)
{
    const int* p = lp();
    const int* i = li();
    const int* nz = lnz();
    while (j >= 0 && m_changed[static_cast<size_t>(j)] != m_stamp) {
        const size_t sj = static_cast<size_t>(j);
        m_changed[sj] = m_stamp;
        m_blockChanged[sj / 3] = m_stamp;
        m_factorEntries += nz[j] - m_columnEntries[sj];
        m_columnEntries[sj] = nz[j];
        const int parent = nz[j] > 1 ? i[p[j] + 1] : -1;
        if (j % 3 == 2)
            m_blockParent[sj / 3] = parent >= 0 ? parent / 3 : -1;
        j = parent;
    }
}

bool CholeskySystem::solveBlock(int b, double* out, bool& reached) const
{
    const int* p = lp();
    const int* i = li();
    const int* nz = lnz();
    const double* x = lx();
    const int j0 = 3 * b;
    const int j1 = j0 + 1;
    const int j2 = j0 + 2;
    // The three columns of a node block: j0 holds rows j1, j2 and then the
    // rows of j2, j1 holds j2 and then the same rows; below the block the rows
    // come in whole blocks.
    const int m = nz[j2] - 1;
    if (nz[j0] != m + 3 || nz[j1] != m + 2 || m % 3 != 0 || i[p[j0] + 1] != j1 || i[p[j0] + 2] != j2
        || i[p[j1] + 1] != j2)
        return false;
    const int* rows = i + p[j2] + 1;
    if (m > 0 && (i[p[j0] + 3] != rows[0] || i[p[j1] + 2 + m - 1] != rows[m - 1]))
        return false;
    const double* v0 = x + p[j0] + 3;
    const double* v1 = x + p[j1] + 2;
    const double* v2 = x + p[j2] + 1;
    const double* delta = m_delta.data();
    const unsigned stamp = m_stamp;
    double s0 = 0.0, s1 = 0.0, s2 = 0.0;
    bool aligned = true;
    bool hit = false;
    for (int t = 0; t < m; t += 3) {
        const int r = rows[t];
        const double* d = delta + r;
        s0 += v0[t] * d[0] + v0[t + 1] * d[1] + v0[t + 2] * d[2];
        s1 += v1[t] * d[0] + v1[t + 1] * d[1] + v1[t + 2] * d[2];
        s2 += v2[t] * d[0] + v2[t + 1] * d[1] + v2[t + 2] * d[2];
        aligned &= r % 3 == 0 && rows[t + 2] == r + 2;
        hit |= m_significant[static_cast<size_t>(r / 3)] == stamp;
    }
    if (!aligned)
        return false;
    const double* y = static_cast<const double*>(m_y->x);
    out[2] = y[j2] / x[p[j2]] - s2;
    out[1] = y[j1] / x[p[j1]] - s1 - x[p[j1] + 1] * out[2];
    out[0] = y[j0] / x[p[j0]] - s0 - x[p[j0] + 1] * out[1] - x[p[j0] + 2] * out[2];
    reached = hit;
    return true;
}

void CholeskySystem::solveColumns(int b, double* out, bool& reached) const
{
    const int* p = lp();
    const int* i = li();
    const int* nz = lnz();
    const double* x = lx();
    const double* y = static_cast<const double*>(m_y->x);
    reached = false;
    for (int c = 2; c >= 0; --c) {
        const int j = 3 * b + c;
        double s = y[j] / x[p[j]];
        for (int q = p[j] + 1; q < p[j] + nz[j]; ++q) {
            const int row = i[q];
            // Rows inside the block read the values just computed.
            s -= x[q] * (row < 3 * b + 3 ? out[row - 3 * b] : m_delta[static_cast<size_t>(row)]);
            if (row >= 3 * b + 3)
                reached |= m_significant[static_cast<size_t>(row / 3)] == m_stamp;
        }
        out[c] = s;
    }
}

bool CholeskySystem::backSubstitute(double tolerance, std::vector<int>& changedBlocks)
{
    // Seeds gather over steps that did not solve, so one stamp covers them all.
    ++m_stamp;
    for (int seed : m_seeds)
        markPath(seed);
    m_seeds.clear();
    const int* p = lp();
    const double* x = lx();
    const unsigned stamp = m_stamp;
    // Top down: a block is solved again when its column changed, or when its
    // parent passed on a correction larger than the tolerance (its own, or
    // one reaching it through its column).
    for (int b = m_active - 1; b >= 0; --b) {
        const size_t sb = static_cast<size_t>(b);
        const int j0 = 3 * b;
        const bool changed = m_blockChanged[sb] == stamp;
        const int parent = m_blockParent[sb];
        if (!changed && (parent < 0 || m_propagate[static_cast<size_t>(parent)] != stamp))
            continue;
        if (changed)
            for (int c = 0; c < 3; ++c) {
                const double pivot = x[p[j0 + c]];
                if (!(pivot > 0.0 && std::isfinite(pivot)))
                    return false;
            }
        double value[3];
        bool reached = false;
        if (!solveBlock(b, value, reached))
            solveColumns(b, value, reached);
        double* delta = m_delta.data() + j0;
        double* reference = m_reference.data() + j0;
        if (value[0] != delta[0] || value[1] != delta[1] || value[2] != delta[2])
            changedBlocks.push_back(b);
        bool significant = false;
        for (int c = 0; c < 3; ++c) {
            delta[c] = value[c];
            significant |= std::abs(value[c] - reference[c]) > tolerance;
        }
        if (significant) {
            m_significant[sb] = stamp;
            std::copy(value, value + 3, reference);
        }
        if (significant || reached)
            m_propagate[sb] = stamp;
    }
    return true;
}

std::vector<int> CholeskySystem::fillReducingOrder(
    const std::vector<std::vector<int>>& neighbours, const std::vector<int>& last)
{
    BlockRows rows;
    rows.assign(neighbours);
    std::vector<int> order;
    fillReducingOrder(rows, last, order);
    return order;
}

void CholeskySystem::fillReducingOrder(
    const BlockRows& neighbours, const std::vector<int>& last, std::vector<int>& order)
{
    const size_t n = neighbours.size();
    order.resize(n);
    if (n < 3) {
        for (size_t j = 0; j < n; ++j)
            order[j] = static_cast<int>(j);
        return;
    }
    const size_t nnz = neighbours.entries();
    cholmod_sparse* a
        = cholmod_allocate_sparse(n, n, std::max<size_t>(nnz, 1), 1, 1, 1, CHOLMOD_PATTERN, &m_common);
    if (!a)
        throw std::bad_alloc();
    int* ap = static_cast<int*>(a->p);
    int* ai = static_cast<int*>(a->i);
    int pos = 0;
    for (size_t j = 0; j < n; ++j) {
        ap[j] = pos;
        for (int i : neighbours[j])
            ai[pos++] = i;
    }
    ap[n] = pos;
    m_orderLast.assign(n, 0);
    for (int j : last)
        m_orderLast[static_cast<size_t>(j)] = 1;
    const bool ok = cholmod_camd(a, nullptr, 0, m_orderLast.data(), order.data(), &m_common);
    cholmod_free_sparse(&a, &m_common);
    if (!ok)
        throw std::runtime_error("fill-reducing ordering failed");
}

} // namespace isam
