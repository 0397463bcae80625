#pragma once

#include "device/scanner/ScannerTypes.h"

#include <cstddef>
#include <cstdint>
#include <functional>

namespace velmor {

// The scanner API's interface. Every operation returns 0 for success and 1
// for failure, refusal or an operation the device does not support;
// out-parameters are written as each operation says, also on failure.
class MosaixAPI_1_0 {
public:
    virtual ~MosaixAPI_1_0() = default;

    virtual int getVersion(int& major, int& minor, int& patch) = 0;
    virtual int getDeviceCount(int& count) = 0;
    virtual int init() = 0;
    virtual int exit() = 0;
    virtual int connect(const char* hardwareId) = 0;
    virtual int disconnect() = 0;
    virtual int startVideo() = 0;
    virtual int stopVideo() = 0;
    virtual int getState(int& state) = 0;
    // A new array (release with delete[]).
    virtual int getHardwareId(char*& hardwareId) = 0;
    // A new array of new texts (release each and the array with delete[]).
    virtual int getDeviceNames(char**& names, int& count) = 0;
    virtual int getLevel(int& level) = 0;
    virtual int getDeviceInfo(int& info) = 0;
    virtual int getFirmwareVersion(int& version) = 0;
    virtual int getTypeCode(int& code) = 0;
    virtual int writeRegister(int device, int reg, int value) = 0;
    virtual int readRegister(int device, int reg, int& value) = 0;
    virtual int writeToMemory(std::uint32_t offset, const void* data, std::uint32_t length) = 0;
    virtual int readFromMemory(std::uint32_t offset, void* buffer, std::uint32_t length) = 0;
    virtual int upgradeFirmware(
        const std::uint8_t* image, std::size_t size, const std::function<void(unsigned char)>& progress)
        = 0;
    virtual int setFrameCallback(FrameCallback callback) = 0;
    virtual int setConnectionEventCallback(ConnectionEventCallback callback) = 0;
    virtual int setButtonCallback(ButtonCallback callback) = 0;
    virtual int setWheelCallback(WheelCallback callback) = 0;
    virtual int setStateCallback(StateCallback callback) = 0;
    virtual int reservedA() = 0;
    virtual int reservedB() = 0;
    virtual int reservedC() = 0;
    virtual int setAuxiliaryMode(int value) = 0;
    virtual int getAuxiliaryMode(int& value) = 0;
    virtual int setImageGain(int gain) = 0;
    virtual int getImageGain(int& gain) = 0;
    virtual int setFrameRate(int rate) = 0;
    virtual int getFrameRate(int& rate) = 0;
    virtual int setBitRate(int rate) = 0;
    virtual int getBitRate(int& rate) = 0;
    virtual int getFrameSize(int& width, int& height) = 0;
    virtual int setColorGains(std::uint8_t a, std::uint8_t b, std::uint8_t c) = 0;
    virtual int getColorGains(std::uint8_t& a, std::uint8_t& b, std::uint8_t& c) = 0;
    virtual int setRegion(int x, int y, int width, int height) = 0;
    virtual int getRegion(int& x, int& y, int& width, int& height) = 0;
    virtual int setExposure(int a, int b) = 0;
    virtual int getExposure(int& a, int& b) = 0;
};

// The wireless scanner's API as the HAL uses it; tests of the HAL give it a
// fake of their own.
class MosaixVantorAPI : public MosaixAPI_1_0 {
public:
    // Stores a non-zero bit rate (sent at the next connect with the other
    // video parameters, not now), then init(). 0 whatever init gives.
    virtual int initWithBitRate(int rate) = 0;
};

} // namespace velmor
