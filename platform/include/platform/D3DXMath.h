// D3DX maths: vectors, matrices, quaternions, planes and colours with Direct3D's conventions
// (left-handed, row vectors multiplied from the left as v * M, depth 0 to 1).
#pragma once

#include "platform/D3D9Types.h"

// D3DX_PI is a float literal, so expressions using it stay in single precision unless another
// operand is double; D3DX_1BYPI is its reciprocal, for multiplying instead of dividing by pi.
#define D3DX_PI ((FLOAT)3.141592654f)
#define D3DX_1BYPI ((FLOAT)0.318309886f)
// Multiplies by the ratio pi/180. The argument is parenthesised so an expression converts whole,
// e.g. D3DXToRadian(45 + 45) gives 90 * 0.0174533 = 1.5708.
#define D3DXToRadian(degree) ((degree) * (D3DX_PI / 180.0f))
// The inverse of D3DXToRadian: converting to radians and back returns the input up to float
// rounding, e.g. D3DXToDegree(D3DX_PI / 2) gives 90.
#define D3DXToDegree(radian) ((radian) * (180.0f / D3DX_PI))

struct D3DXMATRIX;

// Vectors, quaternions, planes and colours leave their members undefined when default-constructed,
// as Direct3D's do, so that they stay plain values inside records.

struct D3DXVECTOR2 {
  // x and y are read as an array of two floats by the FLOAT* conversions below, so they must stay
  // the only data members, in this order.
  FLOAT x, y;

  D3DXVECTOR2() = default;
  // Reads pf[0] and pf[1], so pf must point to at least two floats; the constructor is not
  // explicit, so a FLOAT* converts to a vector implicitly.
  D3DXVECTOR2(const FLOAT* pf) : x(pf[0]), y(pf[1]) {}
  D3DXVECTOR2(FLOAT fx, FLOAT fy) : x(fx), y(fy) {}

  operator FLOAT*() { return &x; }
  operator const FLOAT*() const { return &x; }

  D3DXVECTOR2& operator+=(const D3DXVECTOR2& v) {
    x += v.x;
    y += v.y;
    return *this;
  }
  D3DXVECTOR2& operator-=(const D3DXVECTOR2& v) {
    x -= v.x;
    y -= v.y;
    return *this;
  }
  D3DXVECTOR2& operator*=(FLOAT f) {
    x *= f;
    y *= f;
    return *this;
  }
  // Each component is divided by f as plain float division; f is not checked.
  D3DXVECTOR2& operator/=(FLOAT f) {
    x /= f;
    y /= f;
    return *this;
  }

  D3DXVECTOR2 operator+() const { return *this; }
  D3DXVECTOR2 operator-() const { return D3DXVECTOR2(-x, -y); }

  D3DXVECTOR2 operator+(const D3DXVECTOR2& v) const { return D3DXVECTOR2(x + v.x, y + v.y); }
  D3DXVECTOR2 operator-(const D3DXVECTOR2& v) const { return D3DXVECTOR2(x - v.x, y - v.y); }
  D3DXVECTOR2 operator*(FLOAT f) const { return D3DXVECTOR2(x * f, y * f); }
  D3DXVECTOR2 operator/(FLOAT f) const { return D3DXVECTOR2(x / f, y / f); }
  // Lets the scalar stand on the left, so 2.0f * v and v * 2.0f give the same vector.
  friend D3DXVECTOR2 operator*(FLOAT f, const D3DXVECTOR2& v) { return v * f; }

  // Exact component comparison with no tolerance: 0.0f and -0.0f compare equal, and a vector
  // holding a NaN is unequal even to itself.
  bool operator==(const D3DXVECTOR2& v) const { return x == v.x && y == v.y; }
  bool operator!=(const D3DXVECTOR2& v) const { return !(*this == v); }
};

// Inherits x, y and z from D3DVECTOR, so a D3DXVECTOR3 can be passed wherever Direct3D asks for a
// D3DVECTOR; the constructors assign in their bodies because base members cannot be named in a
// member initialiser list.
struct D3DXVECTOR3 : public D3DVECTOR {
  D3DXVECTOR3() = default;
  D3DXVECTOR3(const FLOAT* pf) {
    x = pf[0];
    y = pf[1];
    z = pf[2];
  }
  // Not explicit, so any D3DVECTOR converts silently to a D3DXVECTOR3, for instance when passed to
  // the operators below.
  D3DXVECTOR3(const D3DVECTOR& v) {
    x = v.x;
    y = v.y;
    z = v.z;
  }
  D3DXVECTOR3(FLOAT fx, FLOAT fy, FLOAT fz) {
    x = fx;
    y = fy;
    z = fz;
  }

  // Relies on x, y and z lying one after another in D3DVECTOR, giving three consecutive floats.
  operator FLOAT*() { return &x; }
  operator const FLOAT*() const { return &x; }

  D3DXVECTOR3& operator+=(const D3DXVECTOR3& v) {
    x += v.x;
    y += v.y;
    z += v.z;
    return *this;
  }
  D3DXVECTOR3& operator-=(const D3DXVECTOR3& v) {
    x -= v.x;
    y -= v.y;
    z -= v.z;
    return *this;
  }
  D3DXVECTOR3& operator*=(FLOAT f) {
    x *= f;
    y *= f;
    z *= f;
    return *this;
  }
  D3DXVECTOR3& operator/=(FLOAT f) {
    x /= f;
    y /= f;
    z /= f;
    return *this;
  }

  D3DXVECTOR3 operator+() const { return *this; }
  D3DXVECTOR3 operator-() const { return D3DXVECTOR3(-x, -y, -z); }

  // Component-wise: (1, 2, 3) + (4, 5, 6) gives (5, 7, 9); each binary operator returns a new
  // value and leaves both operands unchanged.
  D3DXVECTOR3 operator+(const D3DXVECTOR3& v) const { return D3DXVECTOR3(x + v.x, y + v.y, z + v.z); }
  D3DXVECTOR3 operator-(const D3DXVECTOR3& v) const { return D3DXVECTOR3(x - v.x, y - v.y, z - v.z); }
  D3DXVECTOR3 operator*(FLOAT f) const { return D3DXVECTOR3(x * f, y * f, z * f); }
  D3DXVECTOR3 operator/(FLOAT f) const { return D3DXVECTOR3(x / f, y / f, z / f); }
  friend D3DXVECTOR3 operator*(FLOAT f, const D3DXVECTOR3& v) { return v * f; }

  bool operator==(const D3DXVECTOR3& v) const { return x == v.x && y == v.y && z == v.z; }
  bool operator!=(const D3DXVECTOR3& v) const { return !(*this == v); }
};

struct D3DXVECTOR4 {
  FLOAT x, y, z, w;

  D3DXVECTOR4() = default;
  D3DXVECTOR4(const FLOAT* pf) : x(pf[0]), y(pf[1]), z(pf[2]), w(pf[3]) {}
  // Widens a three-component vector with a chosen w, e.g. w = 1 for a point that a matrix
  // translates and w = 0 for a direction it does not.
  D3DXVECTOR4(const D3DVECTOR& v, FLOAT fw) : x(v.x), y(v.y), z(v.z), w(fw) {}
  D3DXVECTOR4(FLOAT fx, FLOAT fy, FLOAT fz, FLOAT fw) : x(fx), y(fy), z(fz), w(fw) {}

  operator FLOAT*() { return &x; }
  operator const FLOAT*() const { return &x; }

  D3DXVECTOR4& operator+=(const D3DXVECTOR4& v) {
    x += v.x;
    y += v.y;
    z += v.z;
    w += v.w;
    return *this;
  }
  D3DXVECTOR4& operator-=(const D3DXVECTOR4& v) {
    x -= v.x;
    y -= v.y;
    z -= v.z;
    w -= v.w;
    return *this;
  }
  D3DXVECTOR4& operator*=(FLOAT f) {
    x *= f;
    y *= f;
    z *= f;
    w *= f;
    return *this;
  }
  D3DXVECTOR4& operator/=(FLOAT f) {
    x /= f;
    y /= f;
    z /= f;
    w /= f;
    return *this;
  }

  D3DXVECTOR4 operator+() const { return *this; }
  D3DXVECTOR4 operator-() const { return D3DXVECTOR4(-x, -y, -z, -w); }

  D3DXVECTOR4 operator+(const D3DXVECTOR4& v) const {
    return D3DXVECTOR4(x + v.x, y + v.y, z + v.z, w + v.w);
  }
  D3DXVECTOR4 operator-(const D3DXVECTOR4& v) const {
    return D3DXVECTOR4(x - v.x, y - v.y, z - v.z, w - v.w);
  }
  D3DXVECTOR4 operator*(FLOAT f) const { return D3DXVECTOR4(x * f, y * f, z * f, w * f); }
  D3DXVECTOR4 operator/(FLOAT f) const { return D3DXVECTOR4(x / f, y / f, z / f, w / f); }
  friend D3DXVECTOR4 operator*(FLOAT f, const D3DXVECTOR4& v) { return v * f; }

  bool operator==(const D3DXVECTOR4& v) const { return x == v.x && y == v.y && z == v.z && w == v.w; }
  bool operator!=(const D3DXVECTOR4& v) const { return !(*this == v); }
};

// Gets its sixteen floats from D3DMATRIX, reachable both as m[row][column] and as _11 to _44,
// where _rc is m[r - 1][c - 1].
struct D3DXMATRIX : public D3DMATRIX {
  D3DXMATRIX() = default;
  D3DXMATRIX(const FLOAT* pf) {
    // Fills row by row: pf[i] goes to row i / 4, column i % 4, so pf[6] lands in m[1][2] (_23); pf
    // must hold 16 floats.
    for (int i = 0; i < 16; ++i) m[i / 4][i % 4] = pf[i];
  }
  D3DXMATRIX(const D3DMATRIX& mat) : D3DMATRIX(mat) {}
  D3DXMATRIX(FLOAT f11, FLOAT f12, FLOAT f13, FLOAT f14, FLOAT f21, FLOAT f22, FLOAT f23, FLOAT f24,
             FLOAT f31, FLOAT f32, FLOAT f33, FLOAT f34, FLOAT f41, FLOAT f42, FLOAT f43, FLOAT f44) {
    // The arguments are copied into a row-major array so the same loop as the pointer constructor
    // fills the matrix; f41, f42, f43 form the fourth row, where translation sits under the
    // row-vector convention.
    const FLOAT af[16] = {f11, f12, f13, f14, f21, f22, f23, f24, f31, f32, f33, f34, f41, f42, f43, f44};
    for (int i = 0; i < 16; ++i) m[i / 4][i % 4] = af[i];
  }

  // No range check: uRow and uCol must be 0 to 3. The non-const form returns a reference, so M(3,
  // 0) = 5 writes _41.
  FLOAT& operator()(UINT uRow, UINT uCol) { return m[uRow][uCol]; }
  FLOAT operator()(UINT uRow, UINT uCol) const { return m[uRow][uCol]; }

  // Hands out the sixteen floats in row order starting at _11, the same layout the FLOAT*
  // constructor reads.
  operator FLOAT*() { return &_11; }
  operator const FLOAT*() const { return &_11; }

  // this * mat applies this first, then mat (as D3DXMatrixMultiply).
  D3DXMATRIX& operator*=(const D3DXMATRIX& mat);
  // Both products are defined at the end of the header, after D3DXMatrixMultiply is declared,
  // because they call it.
  D3DXMATRIX operator*(const D3DXMATRIX& mat) const;

  // All sixteen elements are compared exactly, in row order, stopping at the first difference.
  bool operator==(const D3DXMATRIX& mat) const {
    for (int i = 0; i < 16; ++i)
      if (m[i / 4][i % 4] != mat.m[i / 4][i % 4]) return false;
    return true;
  }
  bool operator!=(const D3DXMATRIX& mat) const { return !(*this == mat); }
};

// Arithmetic on this type is component-wise only; these members offer no quaternion product, so q
// * f scales all four components, w included.
struct D3DXQUATERNION {
  FLOAT x, y, z, w;

  D3DXQUATERNION() = default;
  D3DXQUATERNION(const FLOAT* pf) : x(pf[0]), y(pf[1]), z(pf[2]), w(pf[3]) {}
  D3DXQUATERNION(FLOAT fx, FLOAT fy, FLOAT fz, FLOAT fw) : x(fx), y(fy), z(fz), w(fw) {}

  operator FLOAT*() { return &x; }
  operator const FLOAT*() const { return &x; }

  D3DXQUATERNION& operator+=(const D3DXQUATERNION& q) {
    x += q.x;
    y += q.y;
    z += q.z;
    w += q.w;
    return *this;
  }
  D3DXQUATERNION& operator-=(const D3DXQUATERNION& q) {
    x -= q.x;
    y -= q.y;
    z -= q.z;
    w -= q.w;
    return *this;
  }
  D3DXQUATERNION& operator*=(FLOAT f) {
    x *= f;
    y *= f;
    z *= f;
    w *= f;
    return *this;
  }
  D3DXQUATERNION& operator/=(FLOAT f) {
    x /= f;
    y /= f;
    z /= f;
    w /= f;
    return *this;
  }

  D3DXQUATERNION operator+() const { return *this; }
  D3DXQUATERNION operator-() const { return D3DXQUATERNION(-x, -y, -z, -w); }

  D3DXQUATERNION operator+(const D3DXQUATERNION& q) const {
    return D3DXQUATERNION(x + q.x, y + q.y, z + q.z, w + q.w);
  }
  D3DXQUATERNION operator-(const D3DXQUATERNION& q) const {
    return D3DXQUATERNION(x - q.x, y - q.y, z - q.z, w - q.w);
  }
  D3DXQUATERNION operator*(FLOAT f) const { return D3DXQUATERNION(x * f, y * f, z * f, w * f); }
  D3DXQUATERNION operator/(FLOAT f) const { return D3DXQUATERNION(x / f, y / f, z / f, w / f); }
  friend D3DXQUATERNION operator*(FLOAT f, const D3DXQUATERNION& q) { return q * f; }

  bool operator==(const D3DXQUATERNION& q) const { return x == q.x && y == q.y && z == q.z && w == q.w; }
  bool operator!=(const D3DXQUATERNION& q) const { return !(*this == q); }
};

// Plane a*x + b*y + c*z + d = 0.
struct D3DXPLANE {
  FLOAT a, b, c, d;

  D3DXPLANE() = default;
  D3DXPLANE(const FLOAT* pf) : a(pf[0]), b(pf[1]), c(pf[2]), d(pf[3]) {}
  D3DXPLANE(FLOAT fa, FLOAT fb, FLOAT fc, FLOAT fd) : a(fa), b(fb), c(fc), d(fd) {}

  operator FLOAT*() { return &a; }
  operator const FLOAT*() const { return &a; }

  D3DXPLANE operator+() const { return *this; }
  // Negating all four coefficients keeps the same set of points but reverses the normal: (0, 1, 0,
  // -2) is the plane y = 2 facing +y, its negation (0, -1, 0, 2) is y = 2 facing -y.
  D3DXPLANE operator-() const { return D3DXPLANE(-a, -b, -c, -d); }

  bool operator==(const D3DXPLANE& p) const { return a == p.a && b == p.b && c == p.c && d == p.d; }
  bool operator!=(const D3DXPLANE& p) const { return !(*this == p); }
};

struct D3DXCOLOR {
  // r, g, b, a must stay the only members and in this order, because the casts to D3DCOLORVALUE
  // below reinterpret them as that structure's r, g, b, a.
  FLOAT r, g, b, a;

  D3DXCOLOR() = default;
  // From a packed A8R8G8B8 value.
  D3DXCOLOR(DWORD argb)
      : r(((argb >> 16) & 0xff) / 255.0f),
        g(((argb >> 8) & 0xff) / 255.0f),
        b((argb & 0xff) / 255.0f),
        a(((argb >> 24) & 0xff) / 255.0f) {}
  // Reads pf in r, g, b, a order, unlike the packed constructor above, which takes alpha from the
  // top byte.
  D3DXCOLOR(const FLOAT* pf) : r(pf[0]), g(pf[1]), b(pf[2]), a(pf[3]) {}
  D3DXCOLOR(const D3DCOLORVALUE& c) : r(c.r), g(c.g), b(c.b), a(c.a) {}
  D3DXCOLOR(FLOAT fr, FLOAT fg, FLOAT fb, FLOAT fa) : r(fr), g(fg), b(fb), a(fa) {}

  // Packed A8R8G8B8, each channel clamped to 0..1 and rounded.
  operator DWORD() const {
    // Packs alpha into the top byte, then red, green, blue: r = 1.2, g = 0.5, b = -0.1, a = 1
    // gives 0xFFFF8000, red clamped to 0xff, green 0.5 * 255 + 0.5 = 128 (0x80), blue clamped to
    // 0.
    return ((DWORD)ToByte(a) << 24) | ((DWORD)ToByte(r) << 16) | ((DWORD)ToByte(g) << 8) | (DWORD)ToByte(b);
  }
  operator FLOAT*() { return &r; }
  operator const FLOAT*() const { return &r; }
  // The pointer and reference conversions share storage with this colour, so writes through them
  // change it; they let a D3DXCOLOR be passed where Direct3D asks for a D3DCOLORVALUE.
  operator D3DCOLORVALUE*() { return reinterpret_cast<D3DCOLORVALUE*>(&r); }
  operator const D3DCOLORVALUE*() const { return reinterpret_cast<const D3DCOLORVALUE*>(&r); }
  operator D3DCOLORVALUE&() { return *reinterpret_cast<D3DCOLORVALUE*>(&r); }
  operator const D3DCOLORVALUE&() const { return *reinterpret_cast<const D3DCOLORVALUE*>(&r); }

  // Colour arithmetic does not clamp: channels may leave 0 to 1 (0.8 + 0.5 gives 1.3) and are
  // clamped only when packed into a DWORD.
  D3DXCOLOR& operator+=(const D3DXCOLOR& c) {
    r += c.r;
    g += c.g;
    b += c.b;
    a += c.a;
    return *this;
  }
  D3DXCOLOR& operator-=(const D3DXCOLOR& c) {
    r -= c.r;
    g -= c.g;
    b -= c.b;
    a -= c.a;
    return *this;
  }
  D3DXCOLOR& operator*=(FLOAT f) {
    r *= f;
    g *= f;
    b *= f;
    a *= f;
    return *this;
  }
  D3DXCOLOR& operator/=(FLOAT f) {
    r /= f;
    g /= f;
    b /= f;
    a /= f;
    return *this;
  }

  D3DXCOLOR operator+() const { return *this; }
  D3DXCOLOR operator-() const { return D3DXCOLOR(-r, -g, -b, -a); }

  D3DXCOLOR operator+(const D3DXCOLOR& c) const { return D3DXCOLOR(r + c.r, g + c.g, b + c.b, a + c.a); }
  D3DXCOLOR operator-(const D3DXCOLOR& c) const { return D3DXCOLOR(r - c.r, g - c.g, b - c.b, a - c.a); }
  D3DXCOLOR operator*(FLOAT f) const { return D3DXCOLOR(r * f, g * f, b * f, a * f); }
  D3DXCOLOR operator/(FLOAT f) const { return D3DXCOLOR(r / f, g / f, b / f, a / f); }
  friend D3DXCOLOR operator*(FLOAT f, const D3DXCOLOR& c) { return c * f; }

  bool operator==(const D3DXCOLOR& c) const { return r == c.r && g == c.g && b == c.b && a == c.a; }
  bool operator!=(const D3DXCOLOR& c) const { return !(*this == c); }

 private:
  // The comparisons run first so the cast only sees products from 0 to 255; the added 0.5 rounds
  // to nearest, e.g. 0.2 gives 51 and 0.999 gives 254.745 + 0.5, truncated to 255.
  static DWORD ToByte(FLOAT f) { return f >= 1.0f ? 0xff : f <= 0.0f ? 0x00 : (DWORD)(f * 255.0f + 0.5f); }
};

typedef D3DXVECTOR2* LPD3DXVECTOR2;
typedef D3DXVECTOR3* LPD3DXVECTOR3;
typedef D3DXVECTOR4* LPD3DXVECTOR4;
typedef D3DXMATRIX* LPD3DXMATRIX;
typedef D3DXQUATERNION* LPD3DXQUATERNION;
typedef D3DXPLANE* LPD3DXPLANE;
typedef D3DXCOLOR* LPD3DXCOLOR;

// Every function returns its out pointer (or null where said), so calls can be chained.
// Out may be the same object as an input.

TOLVEK_PLATFORM_EXPORT FLOAT D3DXVec3Dot(const D3DXVECTOR3* pV1, const D3DXVECTOR3* pV2);
TOLVEK_PLATFORM_EXPORT D3DXVECTOR3* D3DXVec3Cross(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV1,
                                                  const D3DXVECTOR3* pV2);
// A zero vector normalises to zero.
TOLVEK_PLATFORM_EXPORT D3DXVECTOR3* D3DXVec3Normalize(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV);
// (x, y, z, 1) * M, divided by the resulting w: a point.
TOLVEK_PLATFORM_EXPORT D3DXVECTOR3* D3DXVec3TransformCoord(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV,
                                                           const D3DXMATRIX* pM);
// Screen space back to object space; null when world * view * projection cannot be inverted.
TOLVEK_PLATFORM_EXPORT D3DXVECTOR3* D3DXVec3Unproject(D3DXVECTOR3* pOut, const D3DXVECTOR3* pV,
                                                      const D3DVIEWPORT9* pViewport,
                                                      const D3DXMATRIX* pProjection, const D3DXMATRIX* pView,
                                                      const D3DXMATRIX* pWorld);

// Matrices. Products follow the row-vector convention: M1 * M2 applies M1 first.
TOLVEK_PLATFORM_EXPORT D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* pOut);
TOLVEK_PLATFORM_EXPORT BOOL D3DXMatrixIsIdentity(const D3DXMATRIX* pM);
// Computes M1 * M2, so M1 acts first: translating by (1, 0, 0) then scaling by 2 sends the origin
// to (2, 0, 0), while the reverse order sends it to (1, 0, 0).
TOLVEK_PLATFORM_EXPORT D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* pOut, const D3DXMATRIX* pM1,
                                                      const D3DXMATRIX* pM2);
TOLVEK_PLATFORM_EXPORT D3DXMATRIX* D3DXMatrixTranspose(D3DXMATRIX* pOut, const D3DXMATRIX* pM);
// Null (and pOut untouched) when M is singular; pDeterminant, when given, receives the determinant.
TOLVEK_PLATFORM_EXPORT D3DXMATRIX* D3DXMatrixInverse(D3DXMATRIX* pOut, FLOAT* pDeterminant,
                                                     const D3DXMATRIX* pM);
TOLVEK_PLATFORM_EXPORT D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* pOut, FLOAT sx, FLOAT sy, FLOAT sz);
TOLVEK_PLATFORM_EXPORT D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* pOut, FLOAT x, FLOAT y, FLOAT z);
// A rotation by an angle in radians, clockwise when looking along the axis toward the origin.
TOLVEK_PLATFORM_EXPORT D3DXMATRIX* D3DXMatrixRotationAxis(D3DXMATRIX* pOut, const D3DXVECTOR3* pAxis,
                                                          FLOAT angle);
// Roll about z first, then pitch about x, then yaw about y.
TOLVEK_PLATFORM_EXPORT D3DXMATRIX* D3DXMatrixRotationYawPitchRoll(D3DXMATRIX* pOut, FLOAT yaw, FLOAT pitch,
                                                                  FLOAT roll);
TOLVEK_PLATFORM_EXPORT D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* pOut, const D3DXVECTOR3* pEye,
                                                      const D3DXVECTOR3* pAt, const D3DXVECTOR3* pUp);
// Depth maps zn..zf to 0..1.
TOLVEK_PLATFORM_EXPORT D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* pOut, FLOAT fovy, FLOAT aspect,
                                                              FLOAT zn, FLOAT zf);

// Axis-aligned box of NumVertices positions dwStride bytes apart; D3DERR_INVALIDCALL without
// positions or outputs.
TOLVEK_PLATFORM_EXPORT HRESULT D3DXComputeBoundingBox(const D3DXVECTOR3* pFirstPosition, DWORD NumVertices,
                                                      DWORD dwStride, D3DXVECTOR3* pMin, D3DXVECTOR3* pMax);

// Passes this as both output and first input, which the rule above that out may equal an input
// allows; m *= t makes m apply its own transform and then t.
inline D3DXMATRIX& D3DXMATRIX::operator*=(const D3DXMATRIX& mat) {
  D3DXMatrixMultiply(this, this, &mat);
  return *this;
}

// r starts undefined and is filled wholly by D3DXMatrixMultiply; a * b returns a new matrix that
// applies a then b, leaving both operands untouched.
inline D3DXMATRIX D3DXMATRIX::operator*(const D3DXMATRIX& mat) const {
  D3DXMATRIX r;
  D3DXMatrixMultiply(&r, this, &mat);
  return r;
}
