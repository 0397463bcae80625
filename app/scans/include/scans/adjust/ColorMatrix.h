#pragma once

// A 4 x 4 affine colour matrix in the row-vector convention: a colour
// (r, g, b) maps to (r, g, b, 1) * M. Every operation appends its matrix X,
// M := M * X, so operations act in the order they are called. The hue
// rotation turns colours about the grey axis while keeping their luminance
// (weights 0.3086, 0.6094, 0.0820 for red, green and blue).
class ColorMatrix {
public:
    using Array = float[4][4];

    static constexpr float kRedWeight = 0.3086f;
    static constexpr float kGreenWeight = 0.6094f;
    static constexpr float kBlueWeight = 0.0820f;

    ColorMatrix() { setIdentity(); }

    void setIdentity();
    float at(int row, int column) const { return m_m[row][column]; }
    const Array& values() const { return m_m; }

    void scaleColors(float r, float g, float b);
    void offset(float r, float g, float b);
    void luminance();
    void saturate(float s);
    void rotateX(float rs, float rc);
    void rotateY(float rs, float rc);
    void rotateZ(float rs, float rc);
    void shearZ(float dx, float dy);
    // Appends a hue rotation by the angle in degrees; greys stay grey.
    void rotateHue(float degrees);

    // M := M * other.
    void multiply(const ColorMatrix& other);
    void transformPoint(float r, float g, float b, float& outR, float& outG, float& outB) const;

private:
    // Appends a rotation in the plane of colour axes a and b: a turns
    // towards b by the angle whose sine and cosine are rs and rc.
    void rotatePlane(int a, int b, float rs, float rc);

    float m_m[4][4];
};
