// CLOSE without arguments. No file statement exists in this runtime yet, so nothing is ever open.
#include "files/files.h"

void close_all_files() {}
