// The selection's cells from window pixels through the renderer's view, and its overlay.
#include "display/selection.h"

#include <GL/glew.h>

#include <algorithm>

#include "display/frame_pool.h"
#include "display/page_snapshot.h"
#include "display/private/gl_state.h"
#include "display/private/hardware_image.h"
#include "display/private/renderer_state.h"
#include "display/renderer.h"

namespace {

struct Cell {
    int32_t column = 0, row = 0;
};

bool dragging = false, moved = false;
Cell anchor, current;
int32_t white_image = 0;  // the 1 x 1 white image the overlay is drawn with

// The cell under a window pixel, clamped to the page.
Cell cell_at(int32_t x, int32_t y, CellSize cell) {
    const View& view = renderer.view;
    const float frame_x = (x - view.x0) / (view.scale_x > 0 ? view.scale_x : 1.0f);
    const float frame_y = (y - view.y0) / (view.scale_y > 0 ? view.scale_y : 1.0f);
    const int32_t columns = std::max(1, frame_width.load(std::memory_order_relaxed) / cell.width);
    const int32_t rows = std::max(1, frame_height.load(std::memory_order_relaxed) / cell.height);
    const auto clamp_cell = [](float at, int32_t size, int32_t count) {
        const int32_t index = at < 0 ? 0 : static_cast<int32_t>(at) / size;
        return std::clamp(index + 1, 1, count);
    };
    return {clamp_cell(frame_x, cell.width, columns), clamp_cell(frame_y, cell.height, rows)};
}

CellRect rect_of(Cell a, Cell b) {
    return {std::min(a.column, b.column), std::min(a.row, b.row), std::max(a.column, b.column),
            std::max(a.row, b.row)};
}

// The picture changes on the window only: the renderer draws the whole frame again.
void show_change() { renderer_window_exposed(); }

hardware_img* white() {
    if (hardware_img* image = find_hardware_img(white_image)) return image;
    uint32_t pixel = 0xFFFFFFFF;
    white_image = create_hardware_img(1, 1, &pixel, 0);
    return find_hardware_img(white_image);
}

}  // namespace

bool selection_begin(int32_t x, int32_t y) {
    const CellSize cell = text_cell_size();
    if (cell.width <= 0 || cell.height <= 0) return false;
    dragging = true;
    moved = false;
    anchor = current = cell_at(x, y, cell);
    return true;
}

void selection_extend(int32_t x, int32_t y) {
    const CellSize cell = text_cell_size();
    if (!dragging || cell.width <= 0 || cell.height <= 0) return;
    const Cell now = cell_at(x, y, cell);
    if (now.column == current.column && now.row == current.row) return;
    current = now;
    moved = true;
    show_change();
}

bool selection_dragging() { return dragging; }

CellRect selection_end() {
    if (!dragging) return {};
    dragging = false;
    if (!moved) return {};
    show_change();
    return rect_of(anchor, current);
}

CellRect selection_shown() { return dragging && moved ? rect_of(anchor, current) : CellRect{}; }

void draw_selection_overlay() {
    const CellRect cells = selection_shown();
    const CellSize cell = text_cell_size();
    hardware_img* image = cells.empty() || cell.width <= 0 ? nullptr : white();
    if (!image) return;
    const ImageRect area{(cells.column1 - 1) * cell.width, (cells.row1 - 1) * cell.height,
                         cells.column2 * cell.width - 1, cells.row2 * cell.height - 1};
    batch_flush();
    gl_use_image(image, false, true);
    // White through "one minus the destination" inverts every colour under the rectangle.
    glBlendFunc(GL_ONE_MINUS_DST_COLOR, GL_ZERO);
    draw_image_on_window(image, {0, 0, 0, 0}, area, false, true);
    batch_flush();
    // The blend function went past the state cache: every state is set afresh next time.
    gl_state_invalidate();
}
