// File numbers and open files.
#pragma once

// CLOSE without arguments: closes every open file and device. Program or refresh thread.
void close_all_files();
