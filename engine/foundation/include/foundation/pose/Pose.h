#pragma once

#include <string>

class QTextStream;

namespace Utilities::Types::Basic {

// Position and heading (radians) of a frame in the scan plane. Headings are
// never wrapped: sums and differences serve displacements and increments;
// composition goes through poseToTransform and transformPose.
struct pose2 {
    double x = 0.0;
    double y = 0.0;
    double phi = 0.0;
};

// A 2-D affine map: (px, py) -> (a00 px + a01 py + tx, a10 px + a11 py + ty).
struct affine2 {
    double a00 = 1.0;
    double a01 = 0.0;
    double a10 = 0.0;
    double a11 = 1.0;
    double tx = 0.0;
    double ty = 0.0;

    static affine2 identity() { return affine2{}; }
};

pose2 operator+(const pose2& a, const pose2& b);
pose2 operator-(const pose2& a, const pose2& b);
// The factor is single precision; it is widened before multiplying.
pose2 operator*(const pose2& p, float f);
bool operator==(const pose2& a, const pose2& b);
bool operator!=(const pose2& a, const pose2& b);

// The rigid motion of a pose: rotation by phi, then translation by (x, y).
affine2 poseToTransform(const pose2& p);
// Maps p's position through t and adds t's rotation angle to its heading.
// With t = poseToTransform(q) this expresses p, given relative to q, in q's
// parent frame; the added angle is q.phi brought into (-pi, pi].
void transformPose(pose2& p, const affine2& t);

// "x, y, phi" at six significant digits.
std::string toString(const pose2& p);

// "x y phi" with the stream's own number settings; no line end.
QTextStream& operator<<(QTextStream& stream, const pose2& p);
QTextStream& operator>>(QTextStream& stream, pose2& p);

} // namespace Utilities::Types::Basic
