// The host's choice of front-end at start-up.
#pragma once

struct Frontend;

// Takes the front-end options out of argv (before COMMAND$ is built), prints --help and ends,
// or prints why no front-end can run and ends with exit code 1. Main thread, at start-up.
const Frontend* select_frontend(int* argc, char** argv);
