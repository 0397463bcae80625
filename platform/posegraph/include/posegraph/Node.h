#pragma once

#include <string>

namespace isam {

// A variable of the optimisation. The owner creates and deletes nodes; an
// optimiser only refers to them between addNode and removeNode.
class Node {
public:
    Node(std::string name, int dim);
    virtual ~Node() = default;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // Unique within the process, increasing in creation order.
    int id() const { return m_id; }
    const std::string& name() const { return m_name; }
    int dim() const { return m_dim; }
    // False until the node gets an estimate, from its owner or placed by the
    // optimiser from the factors that reach it.
    bool initialized() const { return m_initialized; }

protected:
    bool m_initialized = false;

private:
    int m_id;
    std::string m_name;
    int m_dim;
};

// A node whose value is of type T (T provides dim and name()).
template <class T> class NodeT : public Node {
public:
    NodeT()
        : Node(T::name(), T::dim)
    {
    }
    explicit NodeT(const std::string& name)
        : Node(name, T::dim)
    {
    }

    // The current estimate; meaningful once initialized().
    const T& value() const { return m_value; }
    // Sets the estimate: an initial guess from the owner, or the optimiser's result.
    void init(const T& value)
    {
        m_value = value;
        m_initialized = true;
    }

private:
    T m_value{};
};

} // namespace isam
