/*
 * Draws an SVG picture that depends on nothing but the account id. The id is hashed once, and both
 * the disc's hue and the pattern bits come from that one number, so an id gives the same text on
 * every call.
 */
#include "services/account_picture.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace fourteen {

namespace {

std::uint64_t Hash(const std::string& text) {
    std::uint64_t h = 1469598103934665603ull;
    // Bytes are read as unsigned, so ids outside ASCII hash alike whether or not plain char is
    // signed. The product wraps at 64 bits.
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    return h;
}

// Hue in degrees, saturation and lightness from 0 to 1, as "#rrggbb".
std::string Hsl(double hue, double s, double l) {
    // For hue 240, s 0.55 and l 0.45: c is 0.495, x is 0, m is 0.2025 and the sector is 4, which
    // gives "#3434b2".
    const double c = (1 - std::abs(2 * l - 1)) * s;
    const double x = c * (1 - std::abs(std::fmod(hue / 60, 2) - 1));
    const double m = l - c / 2;
    double r = 0, g = 0, b = 0;
    const int sector = static_cast<int>(hue / 60) % 6;
    const double table[6][3] = {{c, x, 0}, {x, c, 0}, {0, c, x}, {0, x, c}, {x, 0, c}, {c, 0, x}};
    r = table[sector][0], g = table[sector][1], b = table[sector][2];
    // Exactly seven characters and the terminator; s and l within 0 to 1 keep each channel at two
    // digits.
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<int>((r + m) * 255 + 0.5),
                  static_cast<int>((g + m) * 255 + 0.5), static_cast<int>((b + m) * 255 + 0.5));
    return text;
}

}  // namespace

std::string AccountPictureSvg(const std::string& accountId) {
    const std::uint64_t h = Hash(accountId);
    const double hue = static_cast<double>(h % 360);
    std::string svg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 100 100">)"
        R"(<circle cx="50" cy="50" r="50" fill=")" +
        Hsl(hue, 0.55, 0.45) + R"("/>)";
    const std::string ink = Hsl(std::fmod(hue + 180, 360), 0.35, 0.92);
    // Three columns of bits, mirrored to five.
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 3; ++col) {
            // Bits 9 to 23 hold the pattern; row 1, column 2 reads bit 14.
            if (!((h >> (9 + row * 3 + col)) & 1)) continue;
            for (int x : {col, 4 - col}) {
                char cell[96];
                std::snprintf(cell, sizeof cell, R"(<rect x="%d" y="%d" width="12" height="12" fill="%s"/>)",
                              20 + x * 12, 20 + row * 12, ink.c_str());
                svg += cell;
                // The middle column is its own mirror image, so it is drawn once.
                if (x == 2) break;
            }
        }
    return svg + "</svg>";
}

}  // namespace fourteen
