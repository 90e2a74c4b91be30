// Raw pointer valuators turned into whole units of movement, per source device.
#include "platform/private/raw_movement.h"

#include <cmath>

namespace {
// A movement this large is no mouse's: a broken report, dropped rather than passed on.
constexpr double kLargestMovement = 1e6;
}  // namespace

// Every device counts as relative again until set_absolute marks it, and its last position is
// gone.
void RawMovement::forget_devices() {
    for (Device& device : devices_) device = Device{};
    remainder_[0] = remainder_[1] = 0.0;
}

void RawMovement::set_absolute(int device) {
    if (device >= 0 && device < kMaxDevices) devices_[device].absolute = true;
}

double RawMovement::movement_of(Device& device, int axis, double value) {
    if (!device.absolute) return value;
    // The first position on an axis only sets the baseline: reports of 500 then 503.5 move 0, then
    // 3.5.
    const double moved = device.have_last[axis] ? value - device.last[axis] : 0.0;
    device.last[axis] = value;
    device.have_last[axis] = true;
    return moved;
}

int RawMovement::whole_units(int axis, double movement) {
    const double total = remainder_[axis] + movement;
    // A NaN or infinity kept in the remainder would spoil every later sum; the bound also keeps
    // the cast to int in range.
    if (!std::isfinite(total) || std::fabs(total) > kLargestMovement) {
        remainder_[axis] = 0.0;
        return 0;
    }
    // Truncation is toward zero, so 0.6 twice gives 0, then 1 with about 0.2 left; -1.5 gives -1
    // and leaves -0.5.
    const double whole = std::trunc(total);
    remainder_[axis] = total - whole;
    return static_cast<int>(whole);
}

MovementUnits RawMovement::take(int device, const bool given[2], const double values[2]) {
    // An id outside the table gets this temporary relative device, so its values pass as
    // movements.
    Device unknown;
    Device& source = device >= 0 && device < kMaxDevices ? devices_[device] : unknown;
    double moved[2] = {0.0, 0.0};
    for (int axis = 0; axis < 2; ++axis) {
        if (given[axis]) moved[axis] = movement_of(source, axis, values[axis]);
    }
    return MovementUnits{whole_units(0, moved[0]), whole_units(1, moved[1])};
}
