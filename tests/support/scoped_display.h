// Points DISPLAY at an X server (or unsets it) for the life of the object.
#pragma once

#include <stdlib.h>

#include <optional>
#include <string>

// An empty name unsets DISPLAY. The old value comes back in the destructor, so a failing
// assertion that leaves the scope early restores it too.
class ScopedDisplay {
  public:
    explicit ScopedDisplay(const std::string& name) {
        if (const char* old = getenv("DISPLAY")) saved_ = old;
        if (name.empty()) {
            unsetenv("DISPLAY");
        } else {
            setenv("DISPLAY", name.c_str(), 1);
        }
    }
    ~ScopedDisplay() {
        if (saved_) {
            setenv("DISPLAY", saved_->c_str(), 1);
        } else {
            unsetenv("DISPLAY");
        }
    }
    ScopedDisplay(const ScopedDisplay&) = delete;
    ScopedDisplay& operator=(const ScopedDisplay&) = delete;

  private:
    std::optional<std::string> saved_;
};
