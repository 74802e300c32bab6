#pragma once

#include <array>
#include <cmath>
#include <cstddef>

namespace ravok {

/// A point, direction or colour of N floats. Arithmetic works component by component.
template <size_t N>
struct Vector {
    std::array<float, N> components{};

    constexpr Vector() = default;

    template <class... Numbers>
    constexpr Vector(float first, float second, Numbers... rest)
        : components{first, second, static_cast<float>(rest)...} {
        static_assert(2 + sizeof...(rest) == N);
    }

    constexpr float& operator[](size_t index) { return components[index]; }
    constexpr float operator[](size_t index) const { return components[index]; }
    constexpr float x() const { return std::get<0>(components); }
    constexpr float y() const { return std::get<1>(components); }
    constexpr float z() const { return std::get<2>(components); }
    constexpr float w() const { return std::get<3>(components); }

    friend constexpr Vector operator+(Vector a, const Vector& b) {
        for (size_t i = 0; i < N; ++i) a[i] += b[i];
        return a;
    }
    friend constexpr Vector operator-(Vector a, const Vector& b) {
        for (size_t i = 0; i < N; ++i) a[i] -= b[i];
        return a;
    }
    friend constexpr Vector operator*(Vector a, const Vector& b) {
        for (size_t i = 0; i < N; ++i) a[i] *= b[i];
        return a;
    }
    friend constexpr Vector operator*(Vector a, float factor) {
        for (float& component : a.components) component *= factor;
        return a;
    }
    friend constexpr Vector operator/(Vector a, float divisor) {
        for (float& component : a.components) component /= divisor;
        return a;
    }
    friend constexpr Vector operator*(float factor, const Vector& a) { return a * factor; }
    constexpr Vector& operator+=(const Vector& other) { return *this = *this + other; }
    friend constexpr bool operator==(const Vector&, const Vector&) = default;

    friend constexpr float dot(const Vector& a, const Vector& b) {
        float sum = a[0] * b[0];
        for (size_t i = 1; i < N; ++i) sum += a[i] * b[i];
        return sum;
    }

    float magnitude() const { return std::sqrt(dot(*this, *this)); }
    Vector normalized() const { return *this / magnitude(); }
};

using Vector2 = Vector<2>;
using Vector3 = Vector<3>;
using Vector4 = Vector<4>;

}  // namespace ravok
