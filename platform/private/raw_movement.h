// Raw pointer valuators turned into whole units of movement, per source device.
#pragma once

struct MovementUnits {
    int dx = 0, dy = 0;
};

// Relative devices report movements, which are summed with the fractions left over before;
// absolute devices (tablets, the pointers of virtual machines) report positions, and move by
// the difference from their last report. One thread only.
class RawMovement {
  public:
    static constexpr int kMaxDevices = 256;  // XInput2 device ids are small numbers

    void forget_devices();
    void set_absolute(int device);
    // Valuators 0 and 1 of one event; given[i] says whether the event carried valuator i.
    MovementUnits take(int device, const bool given[2], const double values[2]);

  private:
    struct Device {
        bool absolute = false;
        bool have_last[2] = {false, false};
        double last[2] = {0.0, 0.0};
    };
    double movement_of(Device& device, int axis, double value);
    int whole_units(int axis, double movement);

    Device devices_[kMaxDevices];
    double remainder_[2] = {0.0, 0.0};  // fractions of a unit not yet reported
};
