/*
 * Numbers nodes from one atomic counter, so ids stay distinct when several threads construct
 * nodes.
 */
#include "posegraph/Node.h"

#include <atomic>
#include <utility>

namespace isam {

namespace {
std::atomic<int> g_nextNodeId{0};
}

Node::Node(std::string name, int dim)
    : m_id(g_nextNodeId.fetch_add(1, std::memory_order_relaxed))
    , m_name(std::move(name))
    , m_dim(dim)
{
}

} // namespace isam
