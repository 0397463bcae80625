# Every outside library the project uses, found once, as imported targets.
# Debian 12 packages; scripts/install-deps installs them.
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)

find_package(Qt5 5.15 REQUIRED COMPONENTS Core Gui Widgets Network Xml PrintSupport OpenGL DBus Test)
# The share windows' login browser (5.212, versioned apart from Qt).
find_package(Qt5WebKitWidgets REQUIRED)
find_package(Boost 1.74 REQUIRED COMPONENTS serialization filesystem system thread program_options date_time)
find_package(OpenCV 4.6 REQUIRED COMPONENTS core imgproc imgcodecs video calib3d features2d)
find_package(Eigen3 3.4 REQUIRED NO_MODULE)
find_package(ZLIB REQUIRED)
find_package(OpenSSL 3 REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)

pkg_check_modules(QP_FFMPEG REQUIRED IMPORTED_TARGET libavcodec libavutil libswscale)
pkg_check_modules(QP_LOG4CPLUS REQUIRED IMPORTED_TARGET log4cplus)
pkg_check_modules(QP_MINIZIP REQUIRED IMPORTED_TARGET minizip)
pkg_check_modules(QP_BLUEZ REQUIRED IMPORTED_TARGET bluez)
pkg_check_modules(QP_TESSERACT REQUIRED IMPORTED_TARGET tesseract lept)
pkg_check_modules(QP_ZSTD REQUIRED IMPORTED_TARGET libzstd)

add_library(qp::ffmpeg ALIAS PkgConfig::QP_FFMPEG)
add_library(qp::log4cplus ALIAS PkgConfig::QP_LOG4CPLUS)
add_library(qp::minizip ALIAS PkgConfig::QP_MINIZIP)
add_library(qp::bluez ALIAS PkgConfig::QP_BLUEZ)
add_library(qp::tesseract ALIAS PkgConfig::QP_TESSERACT)
add_library(qp::zstd ALIAS PkgConfig::QP_ZSTD)

# Header-only libraries.
find_path(QP_RAPIDJSON_INCLUDE rapidjson/document.h REQUIRED)
add_library(qp_rapidjson INTERFACE)
target_include_directories(qp_rapidjson SYSTEM INTERFACE ${QP_RAPIDJSON_INCLUDE})
add_library(qp::rapidjson ALIAS qp_rapidjson)

find_path(QP_SPARSEHASH_INCLUDE sparsehash/dense_hash_map REQUIRED)
add_library(qp_sparsehash INTERFACE)
target_include_directories(qp_sparsehash SYSTEM INTERFACE ${QP_SPARSEHASH_INCLUDE})
add_library(qp::sparsehash ALIAS qp_sparsehash)

# CHOLMOD ships no CMake configuration.
find_path(QP_CHOLMOD_INCLUDE cholmod.h PATH_SUFFIXES suitesparse REQUIRED)
find_library(QP_CHOLMOD_LIB cholmod REQUIRED)
find_library(QP_SUITESPARSECONFIG_LIB suitesparseconfig REQUIRED)
add_library(qp_cholmod INTERFACE)
target_include_directories(qp_cholmod SYSTEM INTERFACE ${QP_CHOLMOD_INCLUDE})
target_link_libraries(qp_cholmod INTERFACE ${QP_CHOLMOD_LIB} ${QP_SUITESPARSECONFIG_LIB})
add_library(qp::cholmod ALIAS qp_cholmod)

# qtkeychain for Qt 5.
find_package(Qt5Keychain QUIET)
if(NOT Qt5Keychain_FOUND)
  find_path(QP_QTKEYCHAIN_INCLUDE qt5keychain/keychain.h REQUIRED)
  find_library(QP_QTKEYCHAIN_LIB qt5keychain REQUIRED)
  add_library(qt5keychain INTERFACE)
  target_include_directories(qt5keychain SYSTEM INTERFACE ${QP_QTKEYCHAIN_INCLUDE})
  target_link_libraries(qt5keychain INTERFACE ${QP_QTKEYCHAIN_LIB} Qt5::Core)
endif()
add_library(qp::qtkeychain ALIAS qt5keychain)

# OpenCV's include directories are system headers for us.
add_library(qp_opencv INTERFACE)
target_include_directories(qp_opencv SYSTEM INTERFACE ${OpenCV_INCLUDE_DIRS})
target_link_libraries(qp_opencv INTERFACE ${OpenCV_LIBS})
add_library(qp::opencv ALIAS qp_opencv)
