#pragma once

#include <string>

namespace core {

// A named processing stage of the engine. The name appears in every message
// about the node and names its thread.
class Node {
public:
    virtual bool start() = 0;
    virtual bool stop() = 0;
    // The work of one step; a node without work does nothing.
    virtual void process() { }
    virtual const std::string& name() const { return m_name; }
    virtual void setName(const std::string& name) { m_name = name; }

protected:
    Node() = default;
    // Nodes are owned and destroyed through their concrete type.
    ~Node() = default;

private:
    std::string m_name = "unnamed";
};

} // namespace core
