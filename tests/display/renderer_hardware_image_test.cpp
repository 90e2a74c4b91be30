// Hardware images made with deferred upload (no GL needed), their freeing, and the command queue.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "display/private/hardware_image.h"
#include "display/private/renderer_state.h"
#include "display/renderer.h"
#include "errors/errors.h"

namespace {

// Makes images from pixels in memory, frees them directly or through queued commands, and checks
// the outcome through the image list and the alerts shown. The fixture resets the renderer around
// each test and sends message boxes to record_box, so boxes holds what the current test caused.
// Queued frees carry a sequence number, which run_old_commands and run_frame_commands compare with
// the number of the frame being drawn. An empty boxes afterwards shows that no image was freed
// twice, since a second free raises an alert.
std::vector<std::string> boxes;

// Answers at once instead of waiting for a user, and joins caption and text so that a test can
// compare both as one string.
MessageBoxAnswer record_box(const char* text, const char* caption, MessageBoxType) {
    boxes.push_back(std::string(caption) + ": " + text);
    return MessageBoxAnswer::Ok;
}

// With kDeferred the image takes over the caller's buffer and frees it later, so the buffer must
// come from malloc. With kDeferredCopy the caller keeps its buffer, which is why the fixture's own
// array can be passed.
constexpr int32_t kDeferred = 1, kDeferredCopy = 3;

class HardwareImages : public ::testing::Test {
  protected:
    void SetUp() override {
        renderer_init();
        boxes.clear();
        set_message_box_handler(record_box);
    }
    void TearDown() override {
        set_message_box_handler(nullptr);
        renderer_init();
    }
    // A deferred 2 x 2 image with its own copy of the pixels.
    int32_t make_image() { return create_hardware_img(2, 2, pixels, kDeferredCopy); }
    // The braces zero the remaining fields, so disabled is 0 and the command will run. Kind 3
    // frees the image named in source.
    static hardware_graphics_command free_command(uint64_t sequence, int32_t image) {
        hardware_graphics_command c{};
        c.sequence = sequence;
        c.kind = 3;
        c.source = image;
        return c;
    }
    uint32_t pixels[4] = {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004};
};

TEST_F(HardwareImages, DeferredImageKeepsACopyUntilItsFirstUse) {
    const int32_t handle = make_image();
    ASSERT_GT(handle, 0);
    hardware_img* image = find_hardware_img(handle);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 2);
    EXPECT_EQ(image->texture, 0u);
    EXPECT_EQ(image->valid, 1);
    EXPECT_EQ(image->usable, 1);
    EXPECT_EQ(image->min_filter, -1);
    ASSERT_NE(image->pixel_copy, nullptr);
    // A different address with equal bytes proves a real copy; sizeof covers the whole array, 4
    // pixels of 4 bytes.
    EXPECT_NE(image->pixel_copy, pixels);
    EXPECT_EQ(std::memcmp(image->pixel_copy, pixels, sizeof pixels), 0);
}

TEST_F(HardwareImages, DeferredImageWithoutCopyTakesTheBufferOver) {
    auto* buffer = static_cast<uint32_t*>(std::malloc(3 * 5 * 4));
    const int32_t handle = create_hardware_img(3, 5, buffer, kDeferred);
    ASSERT_GT(handle, 0);
    EXPECT_EQ(find_hardware_img(handle)->pixel_copy, buffer);
    free_hardware_img(handle);  // frees the buffer; the leak checker would see it otherwise
    EXPECT_EQ(find_hardware_img(handle), nullptr);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(HardwareImages, UnusableArgumentsGiveNoHandle) {
    struct Case {
        const char* name;
        int32_t width, height;
        bool pixels;
    };
    // The last row asks for 2^30 pixels, 2^32 bytes, while the array behind the pointer holds four
    // pixels, so the refusal must come before any pixel is read.
    const Case cases[] = {{"zero width", 0, 2, true},     {"negative height", 2, -1, true},
                          {"no pixels", 2, 2, false},     {"too many pixels", 1 << 15, 1 << 15, true}};
    for (const Case& c : cases) {
        EXPECT_EQ(create_hardware_img(c.width, c.height, c.pixels ? pixels : nullptr, kDeferredCopy), 0)
            << c.name;
    }
    // A refused image must not leave an entry behind in the list.
    EXPECT_EQ(list_count(hardware_images), 0);
}

TEST_F(HardwareImages, FreeingAnUnknownImageShowsTheAlertOnly) {
    const int32_t handle = make_image();
    free_hardware_img(handle);
    EXPECT_TRUE(boxes.empty());
    // The bad handles are one already freed, zero, a negative one and one beyond the list; each
    // must give its own alert.
    for (const int32_t bad : {handle, 0, -3, 99}) free_hardware_img(bad);
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0], "Alert: free_hardware_img: image does not exist");
    EXPECT_EQ(make_image(), handle) << "the freed handle is reused";
}

TEST_F(HardwareImages, CommandsOlderThanTheFrameRunOnceInOrder) {
    const int32_t first = make_image(), second = make_image(), later = make_image();
    submit_hardware_command(free_command(3, first));
    submit_hardware_command(free_command(4, second));
    submit_hardware_command(free_command(9, later));
    EXPECT_TRUE(hardware_commands_waiting());

    // Sequences 3 and 4 are below 5 and run; 9 stays queued.
    run_old_commands(5);
    EXPECT_EQ(find_hardware_img(first), nullptr);
    EXPECT_EQ(find_hardware_img(second), nullptr);
    EXPECT_NE(find_hardware_img(later), nullptr) << "a command not older than the frame waits";
    EXPECT_TRUE(hardware_commands_waiting());

    // Running 3 or 4 again would free a missing image and put an alert in boxes.
    run_old_commands(5);  // the same frame drawn again after a reshape
    EXPECT_TRUE(boxes.empty()) << "nothing may be freed twice";
}

TEST_F(HardwareImages, TheFramesOwnCommandsRunAtTheFirstHardwarePositionOnly) {
    const int32_t image = make_image();
    hardware_graphics_command skipped = free_command(7, image);
    // Both commands name the same image, so if the disabled one ran too, the second free would
    // raise an alert.
    skipped.disabled = 1;
    submit_hardware_command(skipped);
    submit_hardware_command(free_command(7, image));

    run_frame_commands(7, -1, false);
    EXPECT_NE(find_hardware_img(image), nullptr) << "frees wait for the first hardware position";
    run_frame_commands(7, 0, true);
    EXPECT_EQ(find_hardware_img(image), nullptr);
    run_frame_commands(7, 0, true);
    // For frame 8 the commands of frame 7 count as old, but they have already run and must be
    // passed over.
    run_old_commands(8);
    EXPECT_TRUE(boxes.empty()) << "each command runs once";
    EXPECT_FALSE(hardware_commands_waiting());
}

TEST_F(HardwareImages, ExecutedCommandsAreReleasedBehindTheWalk) {
    int32_t highest_number = 0;
    for (uint64_t sequence = 1; sequence <= 100; ++sequence) {
        highest_number = std::max(highest_number, submit_hardware_command(free_command(sequence, make_image())));
        // One more than the sequence just queued makes that command older than the frame, so it
        // runs in this round.
        run_old_commands(sequence + 1);
    }
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(highest_number, 2) << "only the last drawn command is kept as the walk's anchor";
    // The images are gone by now, yet the count is 1: it counts numbers handed out, including
    // freed ones waiting for reuse.
    EXPECT_EQ(list_count(hardware_images), 1) << "each freed image number was reused";
    EXPECT_FALSE(hardware_commands_waiting());
}

}  // namespace
