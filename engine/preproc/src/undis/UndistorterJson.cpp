// The property tree's JSON reader still declares Boost's old global placeholders.
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#include "preproc/undis/UndistorterJson.h"

#include "foundation/exceptions/EngineExceptions.h"
#include "foundation/logging/BaseLogger.h"

#include "foundation/io/RegularFile.h"
#include <QFile>
#include <QTextStream>

#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include <opencv2/core.hpp>

#include <cmath>
#include <sstream>
#include <string>

namespace imgproc {

namespace {

constexpr const char* kTag = "./imgp/undis/Core.Preprocessor";

// The dots separate nesting levels: each key names a field inside a top-level object of the JSON
// file.
constexpr const char* kWidthKey = "CameraCalibration.calibImageWidth";
constexpr const char* kHeightKey = "CameraCalibration.calibImageHeight";
constexpr const char* kHalWidthKey = "MosaixConfiguration.halImageWidth";

// The property tree's own messages name neither the file nor, for a value
// that is no integer, the key; these do, and keep the exception types.
int readInteger(const boost::property_tree::ptree& tree, const char* key, const std::string& path)
{
    namespace pt = boost::property_tree;
    const pt::ptree::path_type keyPath(key, '.');
    const boost::optional<const pt::ptree&> node = tree.get_child_optional(keyPath);
    if (!node)
        throw pt::ptree_bad_path("Calibration file '" + path + "' has no key", keyPath);
    // The tree keeps values as text, and the conversion succeeds only if the whole text is an
    // integer. "1280" passes, while "12.5" leaves the optional empty.
    const boost::optional<int> value = node->get_value_optional<int>();
    if (!value)
        throw pt::ptree_bad_data(
            "Calibration file '" + path + "': " + key + " is not an integer", node->data());
    return *value;
}

} // namespace

// The valid rectangle is stored after a quarter turn: old y becomes x, and height minus old x
// becomes y. With height 1000, the corners (100, 200) and (300, 600) become (200, 700) and (600,
// 900), so an area 200 wide and 400 high ends up 400 wide and 200 high. Subtracting swaps the
// order of the two x values, hence x1 in the second place and x0 in the last.
UndistorterJson::UndistorterJson(int width, int height, const ImageRegion& validRect, const Homography& tiltH,
    const DistortionCoefficients& distCoefficients, double focalLength, double principalPointX,
    double principalPointY)
    : m_width(width)
    , m_height(height)
    , m_validRect{validRect.y0, height - validRect.x1, validRect.y1, height - validRect.x0}
{
    generateMapFromParams(tiltH, distCoefficients, focalLength, principalPointX, principalPointY);
}

// The size stays at -1 until the calibration file supplies it. If the file cannot be opened the
// matrices are still computed, since they do not depend on the size, and checkCalibration refuses
// the object because of its size.
UndistorterJson::UndistorterJson(const ImageRegion& validRect, const Homography& tiltH,
    const DistortionCoefficients& distCoefficients, const std::string& path, double focalLength,
    double principalPointX, double principalPointY)
    : m_width(-1)
    , m_height(-1)
    , m_validRect(validRect)
{
    readCalibrationFile(path);
    generateMapFromParams(tiltH, distCoefficients, focalLength, principalPointX, principalPointY);
}

UndistorterJson::~UndistorterJson() = default;

// A file that cannot be opened is logged and flagged but does not throw. A file that opens but
// holds bad JSON, lacks a key or has a non-integer value ends in an exception, which also ends the
// constructor.
void UndistorterJson::readCalibrationFile(const std::string& path)
{
    // Through Qt so that compiled-in resources (":/...") are found as well.
    QFile file;
    const QString name = QString::fromStdString(path);
    // Names that begin with a colon are Qt resources and are opened by QFile itself. The comma
    // operator sets the name first and then yields the result of open.
    const bool opened = name.startsWith(QLatin1Char(':'))
        ? (file.setFileName(name), file.open(QIODevice::ReadOnly | QIODevice::Text))
        : oal::openRegularFile(file, name);
    if (!opened) {
        LoggerSingleton::instance().logWarning(
            kTag, "Warning: No calibration (json) file found at '%s'", path.c_str());
        m_calibrationFileMissing = true;
        return;
    }
    // The text stream honours a byte-order mark and UTF-16 files; the JSON
    // reader wants UTF-8.
    QTextStream text(&file);
    std::istringstream stream(text.readAll().toUtf8().toStdString());

    namespace pt = boost::property_tree;
    pt::ptree tree;
    try {
        pt::read_json(stream, tree);
    } catch (const pt::json_parser_error& error) {
        // The parser saw just a stream and knows no file name, so the error is thrown again with
        // the path added and its message and line kept.
        throw pt::json_parser_error(error.message(), path, error.line());
    }

    m_width = readInteger(tree, kWidthKey, path);
    m_height = readInteger(tree, kHeightKey, path);
    const int halWidth = readInteger(tree, kHalWidthKey, path);

    // Only a rectangle given in this sensor's incoming frame is turned.
    if (halWidth == m_height) {
        // Same turn as in the constructor that takes a size, with halWidth in the role of the
        // height, which it equals here. If the two differ, the rectangle stays as it was passed
        // in.
        const ImageRegion incoming = m_validRect;
        m_validRect = {incoming.y0, halWidth - incoming.x1, incoming.y1, halWidth - incoming.x0};
    }
}

void UndistorterJson::generateMapFromParams(const Homography& tiltH,
    const DistortionCoefficients& distCoefficients, double focalLength, double principalPointX,
    double principalPointY)
{
    // cv::Mat merely wraps the caller's array here. The clone gives the matrix storage of its own,
    // so m_distCoeffs below does not point into a parameter that may be gone later.
    const cv::Mat tilt = cv::Mat(3, 3, CV_64F, const_cast<double*>(tiltH.data())).clone();
    m_distCoeffs = cv::Mat(1, 5, CV_64F, const_cast<double*>(distCoefficients.data())).clone();
    m_cameraMatrix = (cv::Mat_<double>(3, 3) << focalLength, 0.0, principalPointX, //
        0.0, focalLength, principalPointY, //
        0.0, 0.0, 1.0);

    LoggerSingleton::instance().logInfo(kTag, "generateMapFromParams");

    // cv::invert leaves the zero matrix for a singular input.
    cv::Mat cameraInverse;
    cv::Mat tiltInverse;
    cv::invert(m_cameraMatrix, cameraInverse, cv::DECOMP_LU);
    cv::invert(tilt, tiltInverse, cv::DECOMP_LU);
    // The product first undoes the tilt and then the camera matrix, turning an output pixel into a
    // viewing ray. With an identity tilt, focal length 1000 and principal point (500, 400), pixel
    // (600, 400) gives the ray (0.1, 0, 1). If either inverse is the zero matrix the product is
    // zero too, which checkCalibration looks for.
    cv::gemm(cameraInverse, tiltInverse, 1.0, cv::noArray(), 0.0, m_imgToRay);
}

void UndistorterJson::undistort(
    const Utilities::Types::Basic::SharedIplImage& in, const Utilities::Types::Basic::SharedIplImage& out)
{
    undistortInto(in, out, nullptr);
}

// The result says whether the gray image was made, not whether undistorting worked. Without a gray
// image it is therefore false even after a good run.
bool UndistorterJson::undistortWithGray(const Utilities::Types::Basic::SharedIplImage& in,
    const Utilities::Types::Basic::SharedIplImage& out, const Utilities::Types::Basic::SharedIplImage& gray)
{
    if (!gray)
        return undistortInto(in, out, nullptr);
    cv::Mat grayMat = gray.roiMat();
    return undistortInto(in, out, &grayMat);
}

// This version makes no gray image, and false tells the caller that gray was left untouched.
bool UndistorterJson::undistortMatWithGray(const cv::Mat& in, cv::Mat& out, cv::Mat& /*gray*/)
{
    undistortMat(in, out);
    return false;
}

bool UndistorterJson::undistortInto(const Utilities::Types::Basic::SharedIplImage& in,
    const Utilities::Types::Basic::SharedIplImage& out, cv::Mat* gray)
{
    if (!in || !out) {
        LoggerSingleton::instance().logError(kTag, "undistort: %s image missing", !in ? "input" : "output");
        return false;
    }
    const cv::Mat input = in.roiMat();
    const cv::Mat target = out.roiMat();
    // Copies just the matrix header, so result starts out on the caller's pixels. An undistorter
    // that finds size and type fitting writes straight into the output image. One that has to
    // reallocate moves result to a new buffer and leaves target as it was.
    cv::Mat result = target;
    bool grayMade = false;
    if (gray)
        grayMade = undistortMatWithGray(input, result, *gray);
    else
        undistortMat(input, result);
    // A result of another size or type went into a buffer of its own; an
    // empty result means the undistorter reported its failure itself.
    if (!result.empty() && result.data != target.data) {
        LoggerSingleton::instance().logError(kTag,
            "undistort: output image %d x %d (type %d) does not fit the undistorted frame %d x %d (type %d);"
            " left unchanged",
            target.cols, target.rows, target.type(), result.cols, result.rows, result.type());
        return false;
    }
    return grayMade;
}

// The sides are exchanged because the output is turned by a quarter: a 1280 x 960 frame gives {0,
// 0, 960, 1280}. The requested region has no influence.
ImageRegion UndistorterJson::outputRegion(const ImageRegion& /*region*/) const
{
    return {0, 0, m_height, m_width};
}

namespace {

std::string cornersText(const ImageRegion& corners)
{
    return "(" + std::to_string(corners.x0) + ", " + std::to_string(corners.y0) + ", "
        + std::to_string(corners.x1) + ", " + std::to_string(corners.y1) + ")";
}

} // namespace

void UndistorterJson::checkCalibration(const DistortionCoefficients& distCoefficients, double focalLength,
    double principalPointX, double principalPointY, const Homography& tiltH) const
{
    // Checked first because the rectangle test below measures against these sides. The -1 left by
    // a calibration file that could not be opened is caught here.
    if (width() < 1 || height() < 1 || width() > kMaxFrameSide || height() > kMaxFrameSide)
        throw Utilities::Exceptions::BadUserDataException("Undistorter frame size " + std::to_string(width())
            + " x " + std::to_string(height()) + " is out of range (1 to " + std::to_string(kMaxFrameSide)
            + ")");

    const ImageRegion& rect = validRect();
    // x1 and y1 lie one past the last pixel. In a frame 640 wide, x1 may be 640 but not 641, and
    // x0 equal to x1 means an empty rectangle.
    if (rect.x0 < 0 || rect.y0 < 0 || rect.x1 > width() || rect.y1 > height() || rect.x0 >= rect.x1
        || rect.y0 >= rect.y1)
        throw Utilities::Exceptions::BadUserDataException("Valid rectangle " + cornersText(rect)
            + " is empty or leaves the " + std::to_string(width()) + " x " + std::to_string(height())
            + " undistorter frame");

    bool finite
        = std::isfinite(focalLength) && std::isfinite(principalPointX) && std::isfinite(principalPointY);
    for (double value : distCoefficients)
        finite = finite && std::isfinite(value);
    for (double value : tiltH)
        finite = finite && std::isfinite(value);
    if (!finite)
        throw Utilities::Exceptions::BadUserDataException(
            "Camera calibration holds a value that is not a finite number");
    if (!(focalLength > 0.0))
        throw Utilities::Exceptions::BadUserDataException(
            "Focal length " + std::to_string(focalLength) + " is not positive");
    // The focal length is known to be finite and positive by now, so an all-zero product is put
    // down to the tilt.
    if (cv::countNonZero(imgToRay()) == 0)
        throw Utilities::Exceptions::BadUserDataException("Tilt homography is singular");
}

// Maps an output pixel to the source position it is sampled from: pixel to ray, lens distortion on
// the ray, then camera matrix. With the numbers used for the ray matrix and k1 = 0.1 as the sole
// coefficient, pixel (600, 400) has r2 = 0.01 and radial = 1.001, so u is 600.1 and v is 400. On
// false, u and v keep their old values.
bool UndistorterJson::sourceOf(double x, double y, double& u, double& v) const
{
    const cv::Matx33d ray = m_imgToRay;
    const cv::Matx33d camera = m_cameraMatrix;
    const cv::Mat_<double> coefficients = m_distCoeffs;
    const double k1 = coefficients(0), k2 = coefficients(1), p1 = coefficients(2), p2 = coefficients(3),
                 k3 = coefficients(4);
    const cv::Vec3d q = ray * cv::Vec3d(x, y, 1.0);
    // A ray with q[2] equal to zero has no point on the image plane. The division then gives an
    // infinity or NaN, which carries through the sums and is caught by the isfinite test at the
    // end.
    const double rx = q[0] / q[2];
    const double ry = q[1] / q[2];
    const double r2 = rx * rx + ry * ry;
    const double radial = 1.0 + k1 * r2 + k2 * r2 * r2 + k3 * r2 * r2 * r2;
    const double xd = rx * radial + 2.0 * p1 * rx * ry + p2 * (r2 + 2.0 * rx * rx);
    const double yd = ry * radial + p1 * (r2 + 2.0 * ry * ry) + 2.0 * p2 * rx * ry;
    // Only the first two rows: the lens model's output already lies on the
    // image plane.
    const double uc = camera(0, 0) * xd + camera(0, 1) * yd + camera(0, 2);
    const double vc = camera(1, 0) * xd + camera(1, 1) * yd + camera(1, 2);
    if (!std::isfinite(uc) || !std::isfinite(vc))
        return false;
    u = uc;
    v = vc;
    return true;
}

} // namespace imgproc
