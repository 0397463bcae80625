/*
 * Counts nested session events in m_depth and runs the given actions just on the steps from 0 to 1
 * and from 1 to 0. A lock followed by a disconnect gives 1, then 2, with one deactivate; connect
 * and unlock lead back to 1, then 0, with one activate.
 */
#include "SessionActivation.h"

#include "ControllerLog.h"

#include "services/session/SessionEvents.h"

namespace shell {

SessionActivation::SessionActivation(Actions actions)
    : m_actions(std::move(actions))
{
}

// The counter changes before deactivateUser or activateUser is called, and both test the new
// value; swapping the two steps would run the actions at the wrong depth.
bool SessionActivation::handle(int type)
{
    traceEntering("virtual void ControlWindow::customEvent(QEvent *)");
    LOG4CPLUS_INFO(controllerLogger(), "ControlWindow::customEvent type = " << type);
    LOG4CPLUS_INFO(controllerLogger(), "m_userIsActive = " << m_depth);
    if (type == pb_utilities::SuspendEvent::eventType || type == pb_utilities::DisconnectEvent::eventType
        || type == pb_utilities::SessionLockEvent::eventType
        || type == pb_utilities::LogOffEvent::eventType) {
        LOG4CPLUS_INFO(controllerLogger(), "ControlWindow::customEvent deactivateUser");
        ++m_depth;
        deactivateUser();
        return true;
    }
    if (type == pb_utilities::ResumeEvent::eventType || type == pb_utilities::ConnectEvent::eventType
        || type == pb_utilities::SessionUnlockEvent::eventType
        || type == pb_utilities::LogOnEvent::eventType) {
        LOG4CPLUS_INFO(controllerLogger(), "ControlWindow::customEvent activateUser");
        // A resume or unlock with nothing to undo is still reported as handled, but the counter
        // stays at 0 and does not go negative.
        if (m_depth != 0) {
            --m_depth;
            activateUser();
        }
        return true;
    }
    if (type == pb_utilities::DisplayChangeEvent::eventType) {
        if (m_actions.displayChanged)
            m_actions.displayChanged();
        LOG4CPLUS_INFO(controllerLogger(), "Leaving virtual void ControlWindow::customEvent(QEvent *)().");
        return true;
    }
    return false;
}

void SessionActivation::deactivateUser()
{
    traceEntering("void ControlWindow::deactivateUser()");
    LOG4CPLUS_INFO(controllerLogger(), "deactivateUser m_userIsActive = " << m_depth);
    // Already counted: 1 is the first deactivation, anything higher a nested one.
    if (m_depth != 1)
        return;
    LOG4CPLUS_INFO(controllerLogger(), "deactivateUser 1");
    if (m_actions.deactivate)
        m_actions.deactivate();
    LOG4CPLUS_INFO(controllerLogger(), "Leaving void ControlWindow::deactivateUser()().");
}

void SessionActivation::activateUser()
{
    traceEntering("void ControlWindow::activateUser()");
    LOG4CPLUS_INFO(controllerLogger(), "activateUser m_userIsActive = " << m_depth);
    // Above 0 another deactivation is still open, so the reactivation waits.
    if (m_depth != 0)
        return;
    if (m_actions.activate)
        m_actions.activate();
    LOG4CPLUS_INFO(controllerLogger(), "Leaving void ControlWindow::activateUser()().");
}

} // namespace shell
