#pragma once

#include <boost/statechart/event.hpp>

// The events of the device-connection machine. The first seven come from the
// Bluetooth presence monitor's observations, the last four from the engine's
// core-state changes, which the controller posts on the GUI thread.
namespace pb_statemachine {

struct EvNetworkTurnedOn : boost::statechart::event<EvNetworkTurnedOn> { };
struct EvNetworkTurnedOff : boost::statechart::event<EvNetworkTurnedOff> { };
struct EvPairingDone : boost::statechart::event<EvPairingDone> { };
struct EvPairingLost : boost::statechart::event<EvPairingLost> { };
struct EvDeviceFound : boost::statechart::event<EvDeviceFound> { };
struct EvDeviceLost : boost::statechart::event<EvDeviceLost> { };
struct EvConnectAttempt : boost::statechart::event<EvConnectAttempt> { };

struct EvConnectSucess : boost::statechart::event<EvConnectSucess> { };
struct EvConnectLost : boost::statechart::event<EvConnectLost> { };
struct EvScanningStarted : boost::statechart::event<EvScanningStarted> { };
struct EvScanningStopped : boost::statechart::event<EvScanningStopped> { };

} // namespace pb_statemachine
