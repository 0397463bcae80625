/*
 * Builds 4x4 colour transforms for row vectors (r, g, b, 1), so the fourth row holds the offsets.
 * Each operation fills in a fresh matrix and hands it to multiply(), which puts it to the right of
 * the current one; operations therefore take effect in the order they are called. They set just
 * some of the cells and need a new ColorMatrix to start as the identity.
 */
#include "scans/adjust/ColorMatrix.h"

#include <cmath>

namespace {

constexpr float kWeights[3] = {ColorMatrix::kRedWeight, ColorMatrix::kGreenWeight, ColorMatrix::kBlueWeight};

constexpr float kInvSqrt2 = 0.70710677f;
constexpr float kInvSqrt3 = 0.57735026f;
constexpr float kSqrt2BySqrt3 = 0.81649661f;

} // namespace

void ColorMatrix::setIdentity()
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m_m[i][j] = i == j ? 1.0f : 0.0f;
}

void ColorMatrix::multiply(const ColorMatrix& other)
{
    // The product goes into a local array first, because the old cells are still being read and
    // other may be this very matrix.
    float result[4][4];
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += m_m[i][k] * other.m_m[k][j];
            result[i][j] = sum;
        }
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            m_m[i][j] = result[i][j];
}

void ColorMatrix::transformPoint(float r, float g, float b, float& outR, float& outG, float& outB) const
{
    outR = r * m_m[0][0] + g * m_m[1][0] + b * m_m[2][0] + m_m[3][0];
    outG = r * m_m[0][1] + g * m_m[1][1] + b * m_m[2][1] + m_m[3][1];
    outB = r * m_m[0][2] + g * m_m[1][2] + b * m_m[2][2] + m_m[3][2];
}

void ColorMatrix::scaleColors(float r, float g, float b)
{
    ColorMatrix x;
    x.m_m[0][0] = r;
    x.m_m[1][1] = g;
    x.m_m[2][2] = b;
    multiply(x);
}

void ColorMatrix::offset(float r, float g, float b)
{
    ColorMatrix x;
    x.m_m[3][0] = r;
    x.m_m[3][1] = g;
    x.m_m[3][2] = b;
    multiply(x);
}

void ColorMatrix::luminance()
{
    ColorMatrix x;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j)
            x.m_m[i][j] = j < 3 ? kWeights[i] : 0.0f;
    multiply(x);
}

// s = 1 gives the identity and s = 0 puts the same weighted sum into all three channels; in
// between the two are mixed.
void ColorMatrix::saturate(float s)
{
    ColorMatrix x;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            x.m_m[i][j] = (1.0f - s) * kWeights[i] + (i == j ? s : 0.0f);
    multiply(x);
}

void ColorMatrix::rotatePlane(int a, int b, float rs, float rc)
{
    ColorMatrix x;
    x.m_m[a][a] = rc;
    x.m_m[a][b] = rs;
    x.m_m[b][a] = -rs;
    x.m_m[b][b] = rc;
    multiply(x);
}

void ColorMatrix::rotateX(float rs, float rc)
{
    rotatePlane(1, 2, rs, rc);
}

void ColorMatrix::rotateY(float rs, float rc)
{
    rotatePlane(2, 0, rs, rc);
}

void ColorMatrix::rotateZ(float rs, float rc)
{
    rotatePlane(0, 1, rs, rc);
}

void ColorMatrix::shearZ(float dx, float dy)
{
    ColorMatrix x;
    x.m_m[0][2] = dx;
    x.m_m[1][2] = dy;
    multiply(x);
}

void ColorMatrix::rotateHue(float degrees)
{
    // Turn the grey axis onto the third axis, shear so that rotating about it
    // keeps the luminance, rotate, and undo the shear and the turn.
    ColorMatrix x;
    // These two turns take grey (1, 1, 1) first to (1, 0, 1.414) and then to (0, 0, 1.732).
    x.rotateX(kInvSqrt2, kInvSqrt2);
    x.rotateY(-kInvSqrt3, kSqrt2BySqrt3);
    float lx = 0, ly = 0, lz = 0;
    x.transformPoint(kRedWeight, kGreenWeight, kBlueWeight, lx, ly, lz);
    // With these factors the sheared third coordinate equals the luminance divided by lz, and a
    // turn about the third axis leaves that coordinate alone.
    const float zsx = lx / lz;
    const float zsy = ly / lz;
    x.shearZ(zsx, zsy);
    const double phi = double(degrees) * M_PI / 180.0;
    x.rotateZ(static_cast<float>(std::sin(phi)), static_cast<float>(std::cos(phi)));
    x.shearZ(-zsx, -zsy);
    x.rotateY(kInvSqrt3, kSqrt2BySqrt3);
    x.rotateX(-kInvSqrt2, kInvSqrt2);
    multiply(x);
}
