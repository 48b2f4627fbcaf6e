#pragma once

#include <cstddef>

namespace screen {

// What choose_file gives back.
constexpr int kChooseNoFiles = -1;  // no file matched; the user has seen " ERROR: No files found"
constexpr int kChooseCancelled = 0;
constexpr int kChooseChosen = 1;

// Lets the user pick a file of the working directory from a small scrolling list drawn on the
// text screen, and puts the screen back as it was.
//
// The pattern is '*' followed by the rest of the name, as "*.vhx"; the rest is matched without
// regard to case against the names of the directory's regular files. The list shows each match
// without that rest, in byte order; only names of 1 to 8 characters without a further '.' are
// listed (longer ones are skipped, never cut), and only names that fit in path_size with their
// terminating NUL.
//
// On kChooseChosen the path holds the real directory entry's name ("NAME.VHX" for a file written
// on DOS, "name.vhx" for one written here). Otherwise the path is left as it was.
int choose_file(const char* pattern, char* path, std::size_t path_size);

}  // namespace screen
