#pragma once
// The window the screen tests render: small enough for Mesa's software GL to
// keep the suite quick, wide like a phone held sideways.
namespace shots {
inline constexpr int kWidth = 640, kHeight = 400;
}  // namespace shots
