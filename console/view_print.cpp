// VIEW PRINT: the rows that printing scrolls.
#include "console/console.h"
#include "console/private/error_numbers.h"
#include "console/private/image_store.h"
#include "errors/errors.h"

// VIEW PRINT [top TO bottom]: without rows the whole screen, its last row included.
void set_text_view(int32_t top, int32_t bottom, int32_t passed) {
    screen_image* image = destination_image;
    if (pending_error || !image) return;
    int32_t rows = image_rows(*image);
    if (!passed) {
        top = 1;
        bottom = rows;
    } else if (top < 1 || top > rows || bottom < top || bottom > rows) {
        runtime_error(kIllegalFunctionCall);
        return;
    }
    image->view_top = static_cast<int16_t>(top);
    image->view_bottom = static_cast<int16_t>(bottom);
    image->cursor_col = 1;
    image->cursor_row = static_cast<int16_t>(top);
    image->wrap_pending = 0;
}
