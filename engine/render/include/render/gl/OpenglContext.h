#pragma once

#include <memory>

namespace oal {

// The window-system state of one context; defined by the platform file.
struct Implementation;

// An OpenGL context of an engine component's own, for off-screen work on the
// component's thread. Components derive from it (it has no virtual
// operations). A shared context takes over the objects of a share context,
// captured from the thread that calls setShareContext(); create() may then
// run on any thread.
//
//     oal::OpenglContext context(false);
//     if (context.create()) { ...GL work...; context.destroy(); }
//
// Messages go to the engine log; nothing throws.
class OpenglContext {
public:
    explicit OpenglContext(bool shared);
    OpenglContext(const OpenglContext&) = delete;
    OpenglContext& operator=(const OpenglContext&) = delete;
    // Does not destroy the context: owners call destroy() first, on a thread
    // where it may be made current.
    ~OpenglContext();

    // Captures the calling thread's current context as the share context.
    void setShareContext();
    // Makes the context and makes it current on the calling thread; true at
    // once when already created.
    bool create();
    // Makes the context current on the calling thread.
    bool makeCurrent();
    // Destroys the context and forgets the share context.
    void destroy();

    bool isCreated() const { return m_created; }
    bool isShared() const { return m_shared; }

private:
    bool m_created = false;
    bool m_shared;
    std::shared_ptr<Implementation> m_implementation;
};

} // namespace oal
