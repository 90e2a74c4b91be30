"""A private Xvfb for the measuring scripts: started on a display number it picks itself."""
import os
import subprocess


def start_xvfb():
    """Starts Xvfb and returns (process, display name) once it accepts clients."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
                             "-nolisten", "tcp"], pass_fds=[write_end],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as numbers:
        return xvfb, ":" + numbers.readline().strip()
