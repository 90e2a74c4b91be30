// The screenshot: a copy of the showing frame's pixels, written with libpng, beside the text.
#include "display/screenshot.h"

#include <png.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <vector>

#include "display/frame_pool.h"
#include "display/page_snapshot.h"
#include "platform/platform.h"

namespace {

constexpr int kPageWaitMs = 200;
// Set only after every file of a shot is written, so a failed shot leaves the names of the
// previous one.
ScreenshotFiles last_files;  // window thread

// Rows are packed without padding: pixel (x, y) is at y * width + x, as 0xAARRGGBB.
struct Picture {
    int32_t width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

// The frame the renderer shows: only the window thread moves a frame out of showing, so its
// pixels hold still while they are copied.
bool copy_showing_frame(Picture* picture) {
    for (display_frame& frame : frame_pool) {
        if (frame.state.load(std::memory_order_acquire) != kFrameShowing || !frame.pixels) continue;
        picture->width = frame.width;
        picture->height = frame.height;
        // The width is widened to size_t first, so the product is not computed in 32 bits.
        picture->pixels.assign(frame.pixels, frame.pixels + size_t(frame.width) * frame.height);
        return true;
    }
    return false;
}

bool write_png(const std::string& path, const Picture& picture) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Allocated before setjmp, because a libpng error jumps back there and must not skip the
    // vector's destructor.
    std::vector<png_byte> row(size_t(picture.width) * 3);
    bool written = false;
    // With no error handler given, libpng reports a failure by jumping back here with a nonzero
    // value. The block is then skipped, written stays false and the cleanup below still runs.
    if (info && !setjmp(png_jmpbuf(png))) {
        png_init_io(png, file);
        png_set_IHDR(png, info, picture.width, picture.height, 8, PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int32_t y = 0; y < picture.height; ++y) {
            for (int32_t x = 0; x < picture.width; ++x) {
                const uint32_t colour = picture.pixels[size_t(y) * picture.width + x];
                // Each cast keeps the low 8 bits, so 0xFF336699 becomes 33, 66, 99 in hex and the
                // alpha is dropped.
                row[size_t(x) * 3] = png_byte(colour >> 16);
                row[size_t(x) * 3 + 1] = png_byte(colour >> 8);
                row[size_t(x) * 3 + 2] = png_byte(colour);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
        written = true;
    }
    png_destroy_write_struct(&png, &info);
    // The close comes first so that it happens even after a failed write. Buffered data may reach
    // the disk only here, so a failing close counts as a failed file.
    return std::fclose(file) == 0 && written;
}

bool write_text(const std::string& path, const std::string& text) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fclose(file) == 0 && written;
}

std::string program_name() {
    const std::string name = program_short_name();
    return name.empty() ? "screenshot" : name;
}

// A name not taken yet in the folder: the time of day, then -2, -3 ... for a second shot in
// the same second.
std::string free_stem(const std::string& folder) {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    // Only the window thread takes screenshots, so the C library's shared result is safe.
    const std::tm* local = std::localtime(&now);
    // The stamp takes 15 characters and the terminator. When strftime returns 0 the buffer's
    // contents are unspecified, hence the reset to an empty string.
    if (!local || !std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", local)) stamp[0] = '\0';
    const std::string base = folder + "/" + program_name() + "-" + stamp;
    std::string stem = base;
    std::error_code error;
    // Both endings are tested so that a picture and its text share one stem: if only base.txt
    // exists, the result is base-2. The error overload returns false instead of throwing, so an
    // unreadable folder ends the loop and the failure appears when the file is opened.
    for (int n = 2; std::filesystem::exists(stem + ".png", error) ||
                    std::filesystem::exists(stem + ".txt", error);
         ++n) {
        stem = base + "-" + std::to_string(n);
    }
    return stem;
}

std::string current_folder() {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    return error ? "." : folder.string();
}

}  // namespace

// Must run on the window thread, which keeps the showing frame still during the copy. The pixels
// are copied once, then each folder is tried in turn until one takes all the files.
void take_screenshot() {
    Picture picture;
    if (!copy_showing_frame(&picture)) {
        write_to_stderr("Screenshot: nothing is shown yet\n");
        return;
    }
    PageSnapshot page;
    // The text is optional: without a snapshot, or with zero columns, the picture is saved alone.
    const bool has_text = take_page_snapshot(&page, kPageWaitMs) && page.columns > 0;
    std::string text = has_text ? page.whole_text() + "\n" : "";
    const char* home = std::getenv("HOME");
    for (const std::string& folder : {pictures_folder(), current_folder(), std::string(home ? home : "")}) {
        if (folder.empty()) continue;
        const std::string stem = free_stem(folder);
        ScreenshotFiles files{stem + ".png", has_text ? stem + ".txt" : ""};
        if (!write_png(files.png, picture)) continue;
        if (has_text && !write_text(files.text, text)) {
            // The picture is removed so that no half of a pair stays behind when the next folder
            // is tried.
            remove_file(files.png);
            continue;
        }
        last_files = files;
        write_to_stderr("Screenshot: " + files.png + (has_text ? " and " + files.text : "") + "\n");
        return;
    }
    write_to_stderr("Screenshot: no folder to write it in\n");
}

// The text name is empty when the last shot had no page text.
ScreenshotFiles last_screenshot_files() { return last_files; }
