#pragma once

// The one list of the system's error codes: name, value and meaning.
// The value divided by 1000 names the area in which the error arises:
// 0 success, 1 operating system, 2 driver, 3 device layer, 4 engine core,
// 5 visualisation, 6 configuration, 7 user, 8 user interface, 9 unclassified.
// 2001 is intentionally unused. Append new codes inside their area; never
// renumber one, stored logs and peers compare the numbers.
#define QP_ERROR_CODE_TABLE(X)                                                                               \
    X(LIFE_IS_PEACHY, 0, "success, no error")                                                                \
    X(OS_GENERIC_ERROR, 1000, "operating-system error")                                                      \
    X(OS_DIVIDE_BY_ZERO_ERROR, 1001, "division by zero")                                                     \
    X(OS_FILE_NOT_FOUND_ERROR, 1002, "file not found")                                                       \
    X(OS_SYNCHRONIZATION_ERROR, 1003, "synchronisation error")                                               \
    X(OS_SIGNAL_ERROR, 1004, "signal")                                                                       \
    X(DRIVER_GENERIC_ERROR, 2000, "driver error")                                                            \
    X(DRIVER_HARDWARE_ERROR, 2002, "hardware error")                                                         \
    X(DRIVER_START_ERROR, 2003, "driver start failed")                                                       \
    X(DRIVER_INVALID_DEVICE_ERROR, 2004, "invalid device")                                                   \
    X(DRIVER_OVT_ERROR, 2005, "OVT error")                                                                   \
    X(DRIVER_DATA_LENGTH_ERROR, 2006, "wrong data length")                                                   \
    X(DRIVER_USB_CONFLICT, 2007, "USB conflict")                                                             \
    X(DRIVER_DATA_READ_ERROR, 2008, "data read error")                                                       \
    X(DRIVER_DATA_WRITE_ERROR, 2009, "data write error")                                                     \
    X(DRIVER_STATE_UNAVAILABLE_ERROR, 2010, "driver state could not be read")                                \
    X(HAL_GENERIC_ERROR, 3000, "device-layer error")                                                         \
    X(HAL_CORRUPTED_DATA_ERROR, 3001, "corrupted data")                                                      \
    X(HAL_LIFT_OFF_AT_START_ERROR, 3002, "lift-off at the start")                                            \
    X(HAL_LIFT_OFF_ERROR, 3003, "lift-off")                                                                  \
    X(HAL_NO_HARDWARE_DATA_ERROR, 3004, "no hardware data")                                                  \
    X(HAL_NO_HARDWARE_FOUND_ERROR, 3005, "no hardware found")                                                \
    X(HAL_NO_MORE_IMAGES_ERROR, 3006, "no more images")                                                      \
    X(HAL_NO_RECORDER_AVAILABLE_ERROR, 3007, "no recorder available")                                        \
    X(HAL_WRONG_ARCHIVE_VERSION_ERROR, 3008, "wrong archive version")                                        \
    X(HAL_INVALID_SIGNATURE_ERROR, 3009, "invalid signature")                                                \
    X(HAL_SECURITY_CHECK_FAILED, 3010, "security check failed")                                              \
    X(HAL_NO_IMAGE_READY, 3011, "no image ready")                                                            \
    X(HAL_BUFFER_THREAD_ERROR, 3012, "buffer thread error")                                                  \
    X(HAL_FIRST_IMAGE_DELIVERED, 3013, "first image of a run delivered")                                     \
    X(HAL_STOP_REQUESTED, 3014, "stop requested while an image was awaited")                                 \
    X(CORE_GENERIC_ERROR, 4000, "engine-core error")                                                         \
    X(CORE_COLOR_BALANCER_ERROR, 4001, "colour balancer error")                                              \
    X(CORE_INCONSISTENT_LASERS_ERROR, 4002, "inconsistent laser data")                                       \
    X(CORE_INITIALIZATION_ERROR, 4003, "initialisation error")                                               \
    X(CORE_INPUT_ARGUMENT_ERROR, 4004, "bad input argument")                                                 \
    X(CORE_WRONG_MODE_ERROR, 4005, "wrong mode")                                                             \
    X(CORE_WRONG_STATE_ERROR, 4006, "wrong state")                                                           \
    X(CORE_UNSUPPORTED_DEVICE, 4007, "unsupported device")                                                   \
    X(CORE_IMAGE_TIMEOUT, 4008, "image timeout")                                                             \
    X(CORE_BUFFER_FULL, 4009, "buffer full")                                                                 \
    X(VIS_GENERIC_ERROR, 5000, "visualisation error")                                                        \
    X(VIS_BLENDING_ERROR, 5001, "blending error")                                                            \
    X(VIS_EMPTY_SCAN_ERROR, 5002, "empty scan")                                                              \
    X(VIS_OPENGL_ERROR, 5003, "OpenGL error")                                                                \
    X(VIS_OPENGL_EXTENSION_ERROR, 5004, "missing OpenGL extension")                                          \
    X(VIS_RENDER_TARGET_ERROR, 5005, "render-target error")                                                  \
    X(VIS_UNKNOWN_OPENGL_ERROR, 5006, "other OpenGL error")                                                  \
    X(CONFIG_GENERIC_ERROR, 6000, "configuration error")                                                     \
    X(CONFIG_ATTRIBUTE_ERROR, 6001, "attribute error")                                                       \
    X(CONFIG_INVALID_SETTING_ERROR, 6002, "invalid setting")                                                 \
    X(CONFIG_WRONG_SYNTAX_ERROR, 6003, "wrong syntax")                                                       \
    X(CONFIG_PROFILE_NOT_FOUND, 6004, "configuration profile not found")                                     \
    X(USER_GENERIC_ERROR, 7000, "user error")                                                                \
    X(UI_GENERIC_ERROR, 8000, "user-interface error")                                                        \
    X(UI_MEMORY_ERROR, 8001, "memory error in the user interface")                                           \
    X(UI_PAINTER_ERROR, 8002, "painting error")                                                              \
    X(UNCLASSIFIED_GENERIC_ERROR, 9000, "unclassified error")                                                \
    X(UNCLASSIFIED_STD_ERROR, 9001, "standard-library exception")                                            \
    X(UNCLASSIFIED_BAD_ALLOC_ERROR, 9002, "allocation failure")                                              \
    X(UNCLASSIFIED_LOGIC_ERROR, 9003, "logic error")                                                         \
    X(UNCLASSIFIED_RUNTIME_ERROR, 9004, "run-time error")                                                    \
    X(UNCLASSIFIED_BOOST_ERROR, 9005, "Boost exception")                                                     \
    X(UNCLASSIFIED_OPENCV_ERROR, 9006, "OpenCV exception")
