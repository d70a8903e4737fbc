#pragma once

// Window pixels the operator points at: the middle of each box and button,
// and a spot over no widget. The window is full screen at (0, 0), so these
// are screen pixels as well.

namespace harness {

struct Spot {
    int x, y;
};

namespace spots {
// The buttons panel.
constexpr Spot pole{166, 50};
constexpr Spot zero{447, 50};
constexpr Spot send{736, 50};
// The program panel.
constexpr Spot play{992, 50};
constexpr Spot nameBox{1166, 50};
constexpr Spot load{1109, 116};
constexpr Spot save{1216, 116};
constexpr Spot remove{1125, 160};
constexpr Spot add{1224, 160};
// The axis panels' entry boxes.
constexpr Spot gripperBox{978, 273};
constexpr Spot elbowBox{978, 346};
constexpr Spot shoulderBox{978, 406};
constexpr Spot baseBox{951, 490};
// Empty background.
constexpr Spot nowhere{600, 300};
}  // namespace spots

}  // namespace harness
