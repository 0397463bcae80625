#pragma once

#include <functional>

// The user's session as the controller follows it: suspend, disconnect,
// lock and log-off each deactivate once more, resume, connect, unlock and
// log-on each undo one of those. The scanner and the engine go with the
// first deactivation and come back with the last reactivation only, so an
// unmatched or nested event changes nothing. Main thread only.
namespace shell {

class SessionActivation {
public:
    struct Actions {
        std::function<void()> deactivate;
        std::function<void()> activate;
        std::function<void()> displayChanged;
    };

    explicit SessionActivation(Actions actions);

    // Handles a session or display event (its QEvent type); false for any
    // other type, which is not the session's.
    bool handle(int eventType);
    // How many deactivations are not yet undone.
    int depth() const { return m_depth; }

private:
    void deactivateUser();
    void activateUser();

    Actions m_actions;
    int m_depth = 0;
};

} // namespace shell
